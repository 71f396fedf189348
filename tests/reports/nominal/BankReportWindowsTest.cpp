// The bank and VAT report windows: the criteria each takes and refuses, the right each opens under, and a
// run of each from OK into the print-command file.
#include "NominalReportsFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reports/nominal/windows/frmNR_BankReports.h"
#include "reports/nominal/windows/frmNR_SavedBankRec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "support/WidgetDriver.h"

using namespace nominalreportstest;
using namespace nominalreports;
using namespace testsupport;

namespace {

// Drives the windows through their controls and OK handler, against a small chart written to the
// test database. Each test loads a window, types or clicks, and then checks the control state, the
// queued messages or the printed rows. Typed criteria go through leaves(), which exercises the
// check made when focus moves on, while runs() presses OK and takes an unloaded window as success.
// An expected message has to be queued before the action that raises it. The user rights, the
// current period and the database are shared state, so they are set before the window that depends
// on them is created.
class BankReportWindowsTest : public NominalReportsTest
{
protected:
    // Sets current period 5 and three accounts: 7650 and 7700 carry the bank flag, 7800 does not.
    // The tests rely on 7800 existing in the chart and still being refused as a bank account. The
    // base set-up runs first because the insert needs its database.
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        setPeriod(5);
        db().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, BankAccount, TransType) "
                           "VALUES ('7650', 'Office Bank', 0, 1, 'G'), ('7700', 'Client Bank', 0, 1, 'G'), "
                           "('7800', 'Petty Cash', 0, 0, 'G')"));
    }
    // Leaves `box` holding `text` for the next control; true when the box let the focus go.
    static bool leaves(QLineEdit *box, const QString &text, QWidget *next)
    {
        // False here means the box never took the focus, which a caller can't tell from a refused
        // value. The refusal tests therefore also check that the expected message was used, or
        // that a label changed.
        if (!focusTo(box))
            return false;
        // The old text is selected and deleted first, since typing would otherwise add to what the
        // box already holds.
        box->selectAll();
        box->del();
        testsupport::typeText(box, text);
        return focusTo(next);
    }
    // OK is taken to have succeeded when the window is no longer loaded; a refused criterion
    // leaves it open. After a true result the caller's window may be gone, so it is held in a
    // QPointer and not used again without a check.
    template <class W> static bool runs(W *w)
    {
        w->PrintType = 0;
        w->cmdOk_Click();
        return !Forms::isLoaded<W>();
    }
    // Joins the non-empty cells of each row with a bar, so that a whole printed row can be
    // compared as one string, such as "Date|Reference|Value".
    QStringList rows() const
    {
        QStringList out;
        for (const PrintedRow &r : printed())
            out << r.filled().join(QLatin1Char('|'));
        return out;
    }
    // Gives the position of the first row holding the text, or -1. Callers test for 0 or more,
    // because row 0 is a valid find.
    int indexOf(const QString &text) const
    {
        const QVector<PrintedRow> all = printed();
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).has(text))
                return i;
        return -1;
    }
};

TEST_F(BankReportWindowsTest, EachWindowOpensOnlyForTheHolderOfAllNominalReports)
{
    // Each entry creates its window when called, not when the array is built, so one window type
    // can be opened twice: once without the right and once with it.
    const std::function<Form *()> windows[] = {[] { return Forms::instance<frmNR_Balancing>(); },
                                               [] { return Forms::instance<frmNR_HighValue>(); },
                                               [] { return Forms::instance<frmNR_SavedBankRec>(); },
                                               [] { return Forms::instance<frmNR_BankRegister>(); },
                                               [] { return Forms::instance<frmNR_VATPayments>(); }};
    for (const auto &open : windows) {
        common::UserRights.NomAllReports = false;
        messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
        QPointer<Form> w = open();
        // The name is read before the window is shown, because a refused window might not outlive
        // the call. It is compared later with the name of the second window.
        const QString name = w->objectName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(w->showModeless());
        messages().verifyAllUsed();
        common::UserRights.NomAllReports = true;
        w = open();
        EXPECT_TRUE(w->showModeless());
        EXPECT_EQ(w->objectName(), name);
        w->unload();
    }
}

TEST_F(BankReportWindowsTest, BalancingPeriodBoxTakesTheClosedPeriodsOnly)
{
    // The highest period taken is the one before the current period, but no more than 12. With
    // current period 5, "4" passes and "5" fails; with 14, "12" passes and "13" fails although 13
    // is already past. In period 1 nothing is closed, so the option itself is disabled.
    struct Case
    {
        int current;
        bool periodic;
        QStringList accepted, refused;
    } cases[] = {
        {1, false, {}, {}},
        {5, true, {"1", "4"}, {"0", "5", ""}},
        {14, true, {"12"}, {"13"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        setPeriod(c.current);
        QPointer<frmNR_Balancing> w = Forms::instance<frmNR_Balancing>();
        ASSERT_TRUE(w->showModeless());
        // Qt gives keyboard focus only to widgets in the active window, so the checks made on
        // leaving a box need this first.
        ASSERT_TRUE(testsupport::showActive(w));
        EXPECT_TRUE(w->optCurrent->isChecked());
        EXPECT_FALSE(w->txtPeriod->isEnabled());
        EXPECT_EQ(w->txtPeriod->text(), "1");
        EXPECT_EQ(w->optPeriod->isEnabled(), c.periodic);
        if (c.periodic) {
            w->optPeriod->click();
            for (const QString &p : c.accepted)
                EXPECT_TRUE(leaves(w->txtPeriod, p, w->chkZeroBalances)) << p.toStdString();
            for (const QString &p : c.refused) {
                // Said on leaving, and again by OK.
                messages().answer(MsgResult::vbOK, QStringLiteral("Invalid period number."));
                messages().answer(MsgResult::vbOK, QStringLiteral("Invalid period number."));
                EXPECT_FALSE(leaves(w->txtPeriod, p, w->chkZeroBalances)) << p.toStdString();
                EXPECT_FALSE(runs(w.data())) << "OK checks the period again";
                messages().verifyAllUsed();
            }
        }
        w->unload();
    }
}

// Choosing a period unticks and disables the box. Going back to the current balances enables it
// but doesn't tick it again, so the run at the end prints "N" for it. Unticking zero balances
// disables it too, since there are then no zero accounts left to exclude.
TEST_F(BankReportWindowsTest, BalancingZeroClosedBoxFollowsTheOtherCriteria)
{
    QPointer<frmNR_Balancing> w = Forms::instance<frmNR_Balancing>();
    ASSERT_TRUE(w->showModeless());
    EXPECT_TRUE(w->chkZeroBalances->isChecked());
    EXPECT_TRUE(w->chkZeroClosed->isChecked());
    EXPECT_TRUE(w->chkZeroClosed->isEnabled());
    w->optPeriod->click();
    EXPECT_FALSE(w->chkZeroClosed->isChecked());
    EXPECT_FALSE(w->chkZeroClosed->isEnabled());
    EXPECT_TRUE(w->txtPeriod->isEnabled());
    w->optCurrent->click();
    EXPECT_FALSE(w->chkZeroClosed->isChecked());
    EXPECT_TRUE(w->chkZeroClosed->isEnabled());
    w->chkZeroBalances->click();
    EXPECT_FALSE(w->chkZeroClosed->isEnabled());
    w->chkZeroBalances->click();
    EXPECT_TRUE(w->chkZeroClosed->isEnabled());
    ASSERT_TRUE(runs(w.data()));
    EXPECT_GE(indexOf(QStringLiteral("Include zero balances: Y      Exclude zero and closed: N")), 0);
}

TEST_F(BankReportWindowsTest, HighValueCountMustBeANumberAboveNothing)
{
    // The count is judged by its value, not its length: "000" is refused as zero, while "050"
    // runs. The heading then repeats the text as typed, "Top 050", rather than the number 50.
    struct Case
    {
        const char *count;
        bool runs;
    } cases[] = {{"", false}, {"0", false}, {"000", false}, {"050", true}, {"1", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        QPointer<frmNR_HighValue> w = Forms::instance<frmNR_HighValue>();
        ASSERT_TRUE(w->showModeless());
        EXPECT_EQ(w->txtNumberTrans->text(), "50");
        w->txtNumberTrans->setText(QString::fromLatin1(c.count));
        EXPECT_EQ(runs(w.data()), c.runs);
        if (c.runs) {
            EXPECT_GE(indexOf(QStringLiteral("Top ") + QString::fromLatin1(c.count)), 0);
        }
        // The QPointer is null if the window was destroyed after a successful run. A refused
        // window is still open and has to be unloaded before the next case, which expects the
        // default of 50.
        if (w)
            w->unload();
    }
}

TEST_F(BankReportWindowsTest, SavedBankRecOffersTheSavedPeriodsOfAnAcceptedAccount)
{
    // The periods are saved out of order to show that the list is sorted as numbers: 3, 5, 13.
    // Sorted as text, "13" would come first.
    for (int period : {5, 3, 13})
        saved(QStringLiteral("7700"), period, QStringLiteral("B"), QStringLiteral("2026-03-31"),
              QStringLiteral("Balance"), 100);
    QPointer<frmNR_SavedBankRec> w = Forms::instance<frmNR_SavedBankRec>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    QLineEdit *account = w->txtNomAccount[0];
    // Three ways to fail: a part of a code, an account without the bank flag, and a code that is
    // not in the chart.
    for (const char *refused : {"770", "7800", "9999"}) {
        messages().answer(
            MsgResult::vbOK,
            QStringLiteral("Bank account %1 does not exist.").arg(QString::fromLatin1(refused)));
        EXPECT_FALSE(leaves(account, QString::fromLatin1(refused), w->cmdOk)) << refused;
        messages().verifyAllUsed();
    }
    // The box still holds 9999 from the last pass of the loop, so OK repeats the check and raises
    // the same message.
    messages().answer(MsgResult::vbOK, QStringLiteral("Bank account 9999 does not exist."));
    EXPECT_FALSE(runs(w.data()));
    messages().verifyAllUsed();
    // A bank account without a saved reconciliation is told by the label.
    EXPECT_FALSE(leaves(account, QStringLiteral("7650"), w->cmdOk));
    EXPECT_EQ(w->labPeriod->text(), "No saved bank rec. for 7650");
    EXPECT_FALSE(w->cboPeriod->isEnabled());
    EXPECT_TRUE(leaves(account, QStringLiteral("7700"), w->cmdOk));
    EXPECT_EQ(w->labPeriod->text(), "Saved for period");
    ASSERT_EQ(w->cboPeriod->count(), 3);
    EXPECT_EQ(w->cboPeriod->currentText(), "3");
    EXPECT_EQ(w->cboPeriod->itemText(2), "13");
    w->unload();
}

TEST_F(BankReportWindowsTest, SavedBankRecPrintsTheStatementAsItWasSaved)
{
    // The cheques are saved with the later one first, yet the statement must list them by date.
    saved(QStringLiteral("7700"), 4, QStringLiteral("B"), QStringLiteral("2026-04-30"),
          QStringLiteral("Balance"), 100000);
    saved(QStringLiteral("7700"), 4, QStringLiteral("C"), QStringLiteral("2026-04-20"),
          QStringLiteral("CHQ2"), 5000);
    saved(QStringLiteral("7700"), 4, QStringLiteral("C"), QStringLiteral("2026-04-10"),
          QStringLiteral("CHQ1"), 15000);
    saved(QStringLiteral("7700"), 4, QStringLiteral("L"), QStringLiteral("2026-04-29"),
          QStringLiteral("LOD1"), 30000);
    saved(QStringLiteral("7700"), 6, QStringLiteral("L"), QStringLiteral("2026-06-29"),
          QStringLiteral("LOD9"), -2550);
    // The statement works back from the nominal balance: add the cheques, take off the lodgements.
    // For period 4 that is 1000.00 + 200.00 - 300.00 = 900.00, then 700.00 after the cheques and
    // 1000.00 after the lodgements. For period 6 it is 0.00 + 0.00 - (-25.50) = 25.50.
    struct Case
    {
        const char *period;
        QStringList expected;
    } cases[] = {
        {"4",
         {"SAVED Bank reconciliation statement for period 4.  Date saved: 30/04/2026",
          "Bank Account: 7700  Client Bank", "Balance as per bank statement|900.00",
          "(negative balance = overdraft)", "(Add)/Deduct outstanding cheques", "Date|Reference|Value",
          "10/04/2026|CHQ1|150.00", "20/04/2026|CHQ2|50.00", "200.00", "700.00",
          "(Deduct)/Add outstanding lodgements", "Date|Reference|Value", "29/04/2026|LOD1|300.00", "300.00",
          "Balance as per Nominal Bank Account|1000.00"}},
        // No balance line: no date, a balance of nothing; lodgements alone still follow an empty cheques
        // part.
        {"6",
         {"SAVED Bank reconciliation statement for period 6.  Date saved:", "Bank Account: 7700  Client Bank",
          "Balance as per bank statement|25.50", "(negative balance = overdraft)",
          "(Add)/Deduct outstanding cheques", "Date|Reference|Value", "0.00", "25.50",
          "(Deduct)/Add outstanding lodgements", "Date|Reference|Value", "29/06/2026|LOD9|-25.50", "-25.50",
          "Balance as per Nominal Bank Account|0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        QPointer<frmNR_SavedBankRec> w = Forms::instance<frmNR_SavedBankRec>();
        ASSERT_TRUE(w->showModeless());
        ASSERT_TRUE(testsupport::showActive(w));
        ASSERT_TRUE(leaves(w->txtNomAccount[0], QStringLiteral("7700"), w->cmdOk));
        w->cboPeriod->setCurrentText(QString::fromLatin1(c.period));
        ASSERT_TRUE(runs(w.data()));
        QStringList body = rows();
        // The comparison starts at the statement's own heading, so page header rows above it don't
        // matter. From there the rows must match one for one, and an extra row inside the block
        // fails the test.
        const qsizetype head = body.indexOf(c.expected.first());
        ASSERT_GE(head, 0) << body.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(body.mid(head, c.expected.size()), c.expected);
    }
}

TEST_F(BankReportWindowsTest, RegisterAndVatPaymentsRunFromTheirCriteria)
{
    QPointer<frmNR_BankRegister> reg = Forms::instance<frmNR_BankRegister>();
    ASSERT_TRUE(reg->showModeless());
    ASSERT_TRUE(testsupport::showActive(reg));
    messages().answer(MsgResult::vbOK, QStringLiteral("Bank account 7800 does not exist."));
    EXPECT_FALSE(leaves(reg->txtNomAccount[0], QStringLiteral("7800"), reg->txtNomAccount[1]));
    EXPECT_TRUE(leaves(reg->txtNomAccount[0], QStringLiteral("7700"), reg->txtNomAccount[1]));
    messages().answer(MsgResult::vbOK, QStringLiteral("The To box may not come before the From box."));
    EXPECT_FALSE(leaves(reg->txtNomAccount[1], QStringLiteral("7650"), reg->cmdOk)) << "To sorts below From";
    messages().verifyAllUsed();
    // An empty To box leaves the range open upwards. The run then starts at 7700, so Client Bank
    // is listed and Office Bank, which sorts below it, is not.
    reg->txtNomAccount[1]->clear();
    ASSERT_TRUE(runs(reg.data()));
    EXPECT_GE(indexOf(QStringLiteral("From Bank: 7700     To Bank: ")), 0);
    EXPECT_GE(indexOf(QStringLiteral("7700  Client Bank")), 0);
    EXPECT_EQ(indexOf(QStringLiteral("7650  Office Bank")), -1);

    QPointer<frmNR_VATPayments> vat = Forms::instance<frmNR_VATPayments>();
    ASSERT_TRUE(vat->showModeless());
    EXPECT_EQ(vat->windowTitle(), "Vat Payments");
    EXPECT_TRUE(vat->chkIncludeRefunds->isChecked());
    // With the box unticked the report says so in its heading and leaves out the refunds total as
    // well as the refund lines.
    vat->chkIncludeRefunds->setChecked(false);
    ASSERT_TRUE(runs(vat.data()));
    EXPECT_GE(indexOf(QStringLiteral("Refunds excluded")), 0);
    EXPECT_EQ(indexOf(QStringLiteral("Total Refunds")), -1);
}

} // namespace
