// A fee earner's way through time recording in the running program: the Time module from the main window,
// one entry posted from the single time entry window, then written off, then a small time sheet posted, and
// the matter's time ledger, its time balance and the time accounts agree after each.
#include "ShellFixture.h"

#include "posting/LedgerInvariant.h"
#include "time/windows/frmTime.h"
#include "time/windows/frmTimeEntry.h"
#include "time/windows/frmTimeSheets.h"
#include "time/windows/frmTimeWriteOff.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace shelltest;
using namespace testsupport;

namespace {

const QString kJourneyMatter = QStringLiteral("OBA001001");

// The fixture adds one fee earner, one client and one matter with nil balances to the practice, so
// whatever time the ledger holds was posted by the test itself. Its tear-down checks the whole
// ledger as well, beyond the matter the test looks at.
class TimeJourneyTest : public ShellTest
{
protected:
    // The rows go in before startAsManager, so the running program finds the time unit, the fee
    // earner and the manager's link to him already there.
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        platform::db::Connection &c = common::DataConnection;
        c.execute(QStringLiteral("UPDATE SystemSettings SET TimeUnit = 6"));
        // The two time accounts are added only where the practice lacks them, so a code is not
        // entered twice. expectTimeAgrees reads their balances and needs both rows.
        for (const char *code : {"7503", "7504"})
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal WHERE Code = ?"), {QLatin1String(code)})
                    .toInt() == 0)
                c.execute(
                    QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                                   "(?, 'Time', 'N', 0)"),
                    {QLatin1String(code)});
        // The charge of 120 is for one unit, not one hour, and Multi1 to Multi4 are the factors a
        // multiplier picks by its number. Multiplier 2 therefore means Multi2, which is 1.5, and
        // not a doubling.
        c.execute(QStringLiteral("INSERT INTO FeeEarners (Code, Description, Cost, Charge, Multi1, Multi2, "
                                 "Multi3, Multi4) VALUES ('JS', 'Jane Smith', ?, ?, 1, 1.5, 2, 3)"),
                  {Currency::fromUnits(40), Currency::fromUnits(120)});
        c.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
                                 "('OBA001', 'Olive', 'Bashir')"));
        c.execute(QStringLiteral("INSERT INTO Matter_Details (\"Number\", Reference, Description, Status, "
                                 "Fee_Earner, Office_Bal, Client_Bal, Time_Bal, UserName, Process) VALUES "
                                 "(?, 'OBA001', 'Lease', 'O', 'JS', 0, 0, 0, '', 0)"),
                  {kJourneyMatter});
        // This link is why the entry window opens with JS already in its fee earner box, which the
        // test checks before typing anything.
        c.execute(QStringLiteral("UPDATE Users SET FECode = 'JS' WHERE UserName = 'MANAGER'"));
        startAsManager();
    }
    // Unanswered expectations are checked first, then the windows go, the ones opened from the
    // module before the module itself. The ledger check needs the connection, so it comes before
    // the base tear-down and is skipped when the connection is already closed.
    void TearDown() override
    {
        messages().verifyAllUsed();
        unloadAsAtQuit({"frmTimeEntry", "frmTimeWriteOff", "frmTimeSheets", "frmTime"});
        if (common::DataConnection.isOpen())
            postingtest::expectLedgerInvariant(common::DataConnection);
        ShellTest::TearDown();
    }
    static Currency money(const QString &sql, const platform::db::Params &params = {})
    {
        return platform::db::currencyOf(common::DataConnection.scalar(sql, params));
    }
    // The matter's time ledger as its lines give it, its stored balance and the time control account.
    void expectTimeAgrees(Currency expected)
    {
        // Debits count as plus and other lines as minus. COALESCE turns the null sum of a matter
        // without lines into 0, so a matter with no time compares equal to nil.
        const Currency lines =
            money(QStringLiteral(
                      "SELECT COALESCE(SUM(CASE WHEN l.DebitCredit = 'D' THEN t.Net ELSE -t.Net END), 0) "
                      "FROM TimeTrans l JOIN Transactions t ON t.\"Number\" = l.TransLink AND t.SubNumber "
                      "= l.SubLink WHERE l.MatterRef = ?"),
                  {kJourneyMatter});
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(money(QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE \"Number\" = ?"),
                        {kJourneyMatter}),
                  expected);
        // The two accounts mirror each other: with 540.00 on the matter, 7503 stands at 540.00 and
        // 7504 at -540.00.
        EXPECT_EQ(money(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '7503'")), expected);
        EXPECT_EQ(money(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '7504'")), -expected);
    }
    // Polls for up to two seconds until the window exists and is active, since typed keys go to
    // the active window. A timeout is recorded without stopping the test, and the result is null
    // when no window was found, so callers assert it before use.
    template <class T> T *waitFor()
    {
        T *w = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                w = Forms::find<T>();
                return w && w->isActiveWindow();
            },
            2000));
        // A short run of the event loop lets events still queued from the activation be handled
        // before the test types.
        QTest::qWait(10);
        return w;
    }
};

TEST_F(TimeJourneyTest, AnEntryIsPostedAndWrittenOffFromTheTimeModule)
{
    const shell::frmMain::ModuleControls &time = main->module(shell::Time);
    // The module has two buttons, and the one on top is used when it is visible, otherwise the one
    // at the left.
    QPushButton *button = time.top->isVisible() ? time.top : time.left;
    ASSERT_TRUE(button->isEnabled());
    click(button);
    auto *module = Forms::find<timerec::frmTime>();
    ASSERT_TRUE(module && module->isVisible()) << "the Time button opens the module window";
    EXPECT_FALSE(module->cmdTimeImport->isEnabled());

    click(module->cmdTimeEntry);
    auto *entry = waitFor<timerec::frmTimeEntry>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fields->txtFeeEarner->text(), QStringLiteral("JS"));
    // Focus is moved from field to field as a user would, so that whatever a field does on being
    // left has run before the next is filled.
    ASSERT_TRUE(focusTo(entry->fields->txtTrans));
    typeText(entry->fields->txtTrans, kJourneyMatter);
    ASSERT_TRUE(focusTo(entry->fields->txtUnits));
    typeText(entry->fields->txtUnits, QStringLiteral("3"));
    ASSERT_TRUE(focusTo(entry->fields->txtMultiplier));
    // The multiplier box can already hold a value, and typing would add to it rather than replace
    // it.
    testsupport::clearText(entry->fields->txtMultiplier);
    typeText(entry->fields->txtMultiplier, QStringLiteral("2"));
    ASSERT_TRUE(focusTo(entry->fields->txtTransRef));
    // 3 units x 120.00 x 1.5 (the factor under multiplier 2) = 540.00. The label is read only
    // after the focus has left the multiplier.
    EXPECT_EQ(entry->fields->labTransNet->text(), QStringLiteral("540.00"));
    // Pictures are taken only where this folder already exists; it is not created, and the test
    // goes on without it.
    const QDir shots(QStringLiteral("/work/shots-time"));
    if (shots.exists())
        entry->grab().save(shots.filePath(QStringLiteral("frmTimeEntry.png")));
    click(entry->cmdUpdateLedgers);
    expectTimeAgrees(Currency::fromUnits(540));
    click(entry->cmdAbandon);
    // Objects marked for later deletion go when control returns to the event loop, which does not
    // happen inside the test body. Delivering those events here makes the deletion happen now, so
    // that isLoaded can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Forms::isLoaded<timerec::frmTimeEntry>());

    click(module->cmdTimeWO);
    auto *writeOff = waitFor<timerec::frmTimeWriteOff>();
    ASSERT_TRUE(writeOff);
    ASSERT_TRUE(focusTo(writeOff->txtTrans1));
    typeText(writeOff->txtTrans1, kJourneyMatter);
    // One row, because the entry just posted is the only time on the matter.
    ASSERT_EQ(writeOff->lsvTimeList->topLevelItemCount(), 1);
    click(writeOff->cmdSelectAll);
    EXPECT_EQ(writeOff->labWOAmount->text(), QStringLiteral("540.00"));
    if (shots.exists())
        writeOff->grab().save(shots.filePath(QStringLiteral("frmTimeWriteOff.png")));
    click(writeOff->cmdUpdateLedgers);
    // A default Currency is nil: the write-off of 540.00 cancels the entry in the lines, in the
    // stored balance and in both accounts.
    expectTimeAgrees(Currency());
    // A nil balance alone would not show that the entry is closed, so the status of both lines is
    // checked too.
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE MatterRef = ? AND Status = 6"),
                          {kJourneyMatter})
                  .toInt(),
              2)
        << "the entry and its write-off, neither open again";
    click(writeOff->cmdAbandon);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A small time sheet: three units at factor 1 and two at factor 2.
    click(module->cmdTimeSheet);
    auto *sheet = waitFor<timerec::frmTimeSheets>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Time Sheet (1 Unit = 6min)"));
    timerec::TimeEntryFields &f = *sheet->fields;
    ASSERT_TRUE(focusTo(f.txtFeeEarner));
    typeText(f.txtFeeEarner, QStringLiteral("JS"));
    // The multiplier is again the number of a factor: 3 x 120.00 x 1 = 360.00, and 2 x 120.00 x
    // 1.5 = 360.00.
    const struct
    {
        const char *units, *multiplier, *value;
    } rows[] = {{"3", "1", "360.00"}, {"2", "2", "360.00"}};
    // The matter, week, units and multiplier are cleared in each round, as text left from the row
    // before would otherwise run together with the new. The fee earner is typed once, before the
    // loop, because the batch belongs to him.
    for (const auto &r : rows) {
        ASSERT_TRUE(focusTo(f.txtTrans));
        testsupport::clearText(f.txtTrans);
        typeText(f.txtTrans, kJourneyMatter);
        ASSERT_TRUE(focusTo(f.txtWeekNumber));
        testsupport::clearText(f.txtWeekNumber);
        typeText(f.txtWeekNumber, QStringLiteral("25"));
        ASSERT_TRUE(focusTo(f.txtUnits));
        testsupport::clearText(f.txtUnits);
        typeText(f.txtUnits, QLatin1String(r.units));
        ASSERT_TRUE(focusTo(f.txtMultiplier));
        testsupport::clearText(f.txtMultiplier);
        typeText(f.txtMultiplier, QLatin1String(r.multiplier));
        // Moving to the Insert button leaves the multiplier, so the value is checked before the
        // row goes into the batch.
        ASSERT_TRUE(focusTo(sheet->cmdInsert));
        EXPECT_EQ(f.labTransNet->text(), QLatin1String(r.value));
        click(sheet->cmdInsert);
    }
    EXPECT_EQ(sheet->batch().usedRows(), 2);
    EXPECT_FALSE(f.txtFeeEarner->isEnabled()) << "the rows are JS's";
    // This folder comes from the environment and is created if need be; the picture is of the main
    // window and not of the sheet alone.
    if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR"); !dir.isEmpty() && QDir().mkpath(dir))
        main->grab().save(QDir(dir).filePath(QStringLiteral("journey-frmTimeSheets.png")));
    click(sheet->cmdUpdateLedgers);
    // The sheet closes by itself after posting, unlike the entry window, which the test had to
    // abandon. The wait gives it up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded<timerec::frmTimeSheets>(); }, 2000));
    // 360.00 + 360.00 = 720.00, with nothing carried over, because the earlier entry was written
    // off to nil.
    expectTimeAgrees(Currency::fromUnits(720));
}

} // namespace
