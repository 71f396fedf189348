// The time sheet: rows valued from the fee earner's rates, the standard hours and the batch-total question,
// a sheet posted (each matter's time ledger, time balance and the time accounts agreeing), the fee earner
// fixed once a row exists, a refused row kept while the rest posts, a failed posting keeping the sheet, and
// the window's own rights and period checks.
#include "TimeWindowsFixture.h"

#include "platform/db/DbError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "posting/Writers.h"
#include "time/windows/frmTimeSheets.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

using namespace testsupport;
using namespace timewindows;
using platform::runtime::Currency;
using platform::ui::MsgResult;
using timerec::frmTimeSheets;

namespace {

// One line of the sheet as text to be typed. Tests fill it by position, so the order of the fields
// matters: {kMatterA, "74"} means 74 units at multiplier 1 in week 23 with no reference.
struct SheetEntry
{
    QString matter;
    QString units;
    QString multiplier = QStringLiteral("1");
    QString week = QStringLiteral("23");
    QString reference = {};
};

// Drives the time sheet through its named boxes and buttons and checks the result in three places:
// the labels and grid, the window's batch, and the database. Rows are typed with fillIn or
// insertRow, after openSheet has set the fee earner whose rates value them. Answers to message
// boxes are queued before the click or unload that raises them.
class TimeSheetTest : public TimeWindowsFixture
{
protected:
    QLineEdit *sheetBox(frmTimeSheets *w, const char *name)
    {
        return control<QLineEdit>(w, QLatin1String(name));
    }
    QString sheetLabel(frmTimeSheets *w, const char *name)
    {
        return control<QLabel>(w, QLatin1String(name))->text();
    }
    QPushButton *sheetButton(frmTimeSheets *w, const char *name)
    {
        return control<QPushButton>(w, QLatin1String(name));
    }
    void type(frmTimeSheets *w, const char *name, const QString &text)
    {
        QLineEdit *b = sheetBox(w, name);
        // A failed ASSERT returns from this helper only, and the calling test carries on, so the
        // box name is added to the message to show where the typing stopped.
        ASSERT_TRUE(focusTo(b)) << name;
        clearText(b);
        typeText(b, text);
    }
    // Opens the sheet for JS.
    frmTimeSheets *openSheet()
    {
        frmTimeSheets *w = openChild<frmTimeSheets>();
        if (!w)
            return nullptr;
        // The fee earner comes first because each row is valued at his rates, and the box is
        // disabled once a row exists.
        type(w, "txtFeeEarner", QStringLiteral("JS"));
        return w;
    }
    // Types the entry and leaves the last box for Insert, as a user would.
    void fillIn(frmTimeSheets *w, const SheetEntry &e)
    {
        type(w, "txtTrans", e.matter);
        type(w, "txtWeekNumber", e.week);
        // An empty reference leaves the box as the window filled it, rather than clearing it.
        if (!e.reference.isEmpty())
            type(w, "txtTransRef", e.reference);
        type(w, "txtUnits", e.units);
        type(w, "txtMultiplier", e.multiplier);
        ASSERT_TRUE(focusTo(sheetButton(w, "cmdInsert")));
    }
    // Kept apart from fillIn so that a test can read the worked-out labels between the typing and
    // the click, as the rates test does.
    void insertRow(frmTimeSheets *w, const SheetEntry &e)
    {
        fillIn(w, e);
        click(sheetButton(w, "cmdInsert"));
    }
    static QString gridText(frmTimeSheets *w, int row, int column)
    {
        const QAbstractItemModel *m = w->DataGrid1->model();
        return m->data(m->index(row, column)).toString();
    }
    // Reads the balance from the database, so a test that wants the effect of a posting takes it
    // before and after and compares the difference.
    static Currency nominal(const char *code)
    {
        return platform::db::currencyOf(common::DataConnection.scalar(
            QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"), {QLatin1String(code)}));
    }
    // The matter's time ledger as "units/value/minutes/multiplier/fee earner", oldest first.
    static QStringList timeLedger(const QString &matter)
    {
        // Joins each time line to its transaction for the value. The sixth part of a line is the
        // cost amount: 3 units at multiplier 2 read "3/540.00/18/2/JS/120.00". A matter with
        // nothing posted gives an empty list.
        platform::db::Recordset r = common::DataConnection.query(
            QStringLiteral("SELECT l.Units, t.Net, l.ActualTime, l.Multiplier, l.FeeEarner, l.CostAmount "
                           "FROM TimeTrans l JOIN Transactions t ON t.Number = l.TransLink WHERE "
                           "l.MatterRef = ? AND t.Type = 'UI' ORDER BY t.Number"),
            {matter});
        QStringList lines;
        for (; !r.eof(); r.moveNext())
            lines << QStringLiteral("%1/%2/%3/%4/%5/%6")
                         .arg(r.integer(QStringLiteral("Units")))
                         .arg(platform::runtime::Format(r.currency(QStringLiteral("Net")),
                                                        QStringLiteral("0.00")))
                         .arg(r.integer(QStringLiteral("ActualTime")))
                         .arg(r.integer(QStringLiteral("Multiplier")))
                         .arg(r.text(QStringLiteral("FeeEarner")))
                         .arg(platform::runtime::Format(r.currency(QStringLiteral("CostAmount")),
                                                        QStringLiteral("0.00")));
        return lines;
    }
    static void shoot(QWidget *w, const QString &file)
    {
        // Pictures are taken only when the variable names a folder that exists or can be made. The
        // result of the save is not checked, so a picture cannot fail a test.
        const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            w->grab().save(QDir(dir).filePath(file));
    }
};

TEST_F(TimeSheetTest, RowsAreValuedFromTheFeeEarnersRates)
{
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Time Sheet (1 Unit = 6min)"));
    EXPECT_EQ(sheetLabel(w, "labFeeName"), QStringLiteral("Jane Smith"));
    EXPECT_EQ(sheetLabel(w, "labChargeRate"), QStringLiteral("120.00"));
    // What the labels must show for an entry, and its cost in whole currency units. The multiplier
    // typed is a choice and not the factor: 1, 2, 3 and 4 stand for 1, 1.5, 2 and 3. For the first
    // case the value is 3 x 120.00 x 1.5 = 540.00, while the cost is 3 x 40.00 = 120, as the
    // factor does not touch the cost.
    struct Case
    {
        SheetEntry entry;
        const char *rate, *value, *minutes;
        qint64 cost;
    };
    // Charge 120.00 and cost 40.00 per unit; factors 1, 1.5, 2 and 3.
    const Case cases[] = {
        {{kMatterA, QStringLiteral("3"), QStringLiteral("2")}, "1.50", "540.00", "18 min", 120},
        {{kMatterB, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("24")},
         "1.00",
         "120.00",
         "6 min",
         40},
        {{kMatterA, QStringLiteral("10"), QStringLiteral("4")}, "3.00", "3600.00", "60 min", 400},
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The labels are read before Insert is clicked, because inserting resets the entry boxes
        // for the next row.
        fillIn(w, c.entry);
        EXPECT_EQ(sheetLabel(w, "labRate"), QLatin1String(c.rate));
        EXPECT_EQ(sheetLabel(w, "labTransNet"), QLatin1String(c.value));
        EXPECT_EQ(sheetLabel(w, "labHours"), QLatin1String(c.minutes));
        click(sheetButton(w, "cmdInsert"));
        // The time sheet uses the general batch row in its own way: Gross holds the value, Net the
        // number of units, Vat the cost and VatCode the multiplier choice. The first case is
        // stored as Gross 540, Net 3, Vat 120, VatCode "2".
        const posting::BatchRow &stored = w->batch().row(row);
        EXPECT_EQ(stored.Matter, c.entry.matter);
        EXPECT_EQ(stored.Gross, platform::runtime::CCur(QLatin1String(c.value)));
        EXPECT_EQ(stored.Net, platform::runtime::CCur(c.entry.units));
        EXPECT_EQ(stored.Vat, Currency::fromUnits(c.cost)) << "the cost value";
        EXPECT_EQ(stored.VatCode, c.entry.multiplier);
        EXPECT_EQ(stored.WeekNumber, c.entry.week.toInt());
        EXPECT_EQ(gridText(w, row, 6), c.entry.units);
        // The grid groups thousands and the label does not: the third case shows 3,600.00 here and
        // 3600.00 in labTransNet.
        EXPECT_EQ(gridText(w, row, 7), platform::runtime::Format(stored.Gross, QStringLiteral("#,##0.00")));
        // The next entry starts with the matter and week of this one, the rest cleared.
        EXPECT_EQ(sheetBox(w, "txtTrans")->text(), c.entry.matter);
        EXPECT_EQ(sheetBox(w, "txtWeekNumber")->text(), c.entry.week);
        EXPECT_EQ(sheetBox(w, "txtTransDetails")->text(), QStringLiteral("Time Charged"));
        EXPECT_EQ(sheetBox(w, "txtUnits")->text(), QStringLiteral("0"));
        EXPECT_EQ(sheetBox(w, "txtMultiplier")->text(), QStringLiteral("1"));
        EXPECT_EQ(sheetLabel(w, "labTransStatus"), QStringLiteral("New Transaction"));
        ++row;
    }
    EXPECT_EQ(w->batch().usedRows(), 3);

    // No units: the value is 0.00 and the entry check refuses it, the batch unchanged.
    fillIn(w, {kMatterA, QStringLiteral("0")});
    messages().answer(MsgResult::vbOK, QStringLiteral("     Invalid value, must be greater then zero."));
    click(sheetButton(w, "cmdInsert"));
    EXPECT_EQ(w->batch().usedRows(), 3);

    // A row edited and updated unchanged keeps its value and cost.
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(0, 1));
    // Sending the grid's own signal opens the row for editing without a mouse position to work
    // out. Row 0 is shown as transaction 1. Until Update or Delete ends the edit, the grid and
    // Insert stay disabled.
    emit w->DataGrid1->doubleClicked(w->DataGrid1->currentIndex());
    EXPECT_EQ(sheetLabel(w, "labTransStatus"), QStringLiteral("Edit Transaction 1"));
    EXPECT_EQ(sheetLabel(w, "labHours"), QStringLiteral("18 min"));
    EXPECT_FALSE(w->DataGrid1->isEnabled());
    EXPECT_FALSE(sheetButton(w, "cmdInsert")->isEnabled());
    ASSERT_TRUE(focusTo(sheetButton(w, "cmdUpdate")));
    click(sheetButton(w, "cmdUpdate"));
    EXPECT_EQ(w->batch().row(0).Gross, Currency::fromUnits(540));
    EXPECT_EQ(w->batch().row(0).Vat, Currency::fromUnits(120));
    shoot(w, QStringLiteral("frmTimeSheets.png"));
    // Closing with rows in the batch asks first, so the answer must be queued before unload.
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w->unload();
}

TEST_F(TimeSheetTest, ASheetPostedAgreesWithEachMattersTimeLedger)
{
    // Taken before anything is posted, since the checks below compare changes and not absolute
    // balances. Inside this test the name control hides the lookup helper, so widgets are reached
    // through sheetButton.
    const Currency control = nominal("7503"), suspense = nominal("7504");
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    insertRow(w, {kMatterA, QStringLiteral("3"), QStringLiteral("2")});
    insertRow(w, {kMatterB, QStringLiteral("5"), QStringLiteral("1")});
    // Choice 3 is the factor 2, so this row is 2 x 120.00 x 2 = 480. With the first row's 540,
    // matter A comes to 1020.
    insertRow(w, {kMatterA, QStringLiteral("2"), QStringLiteral("3")});
    QPointer<frmTimeSheets> sheet(w);
    // No total was typed, and the sheet must then post without the batch-total question.
    click(sheetButton(w, "cmdUpdateLedgers"));
    messages().verifyAllUsed();
    // The window may close only after the click has returned, so events are run for up to two
    // seconds. The check asks Forms and not w, which may be gone by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !platform::ui::Forms::isLoaded<frmTimeSheets>(); }, 2000))
        << "a sheet posted whole closes without a question";

    EXPECT_EQ(timeLedger(kMatterA), (QStringList{"3/540.00/18/2/JS/120.00", "2/480.00/12/3/JS/80.00"}));
    EXPECT_EQ(timeLedger(kMatterB), QStringList{"5/600.00/30/1/JS/200.00"});
    EXPECT_EQ(timeBalance(kMatterA), Currency::fromUnits(1020));
    EXPECT_EQ(timeBalance(kMatterB), Currency::fromUnits(600));
    // 540 + 600 + 480 = 1620 goes to one account and the same sum comes off the other, so the pair
    // still balances.
    EXPECT_EQ(nominal("7503") - control, Currency::fromUnits(1620));
    EXPECT_EQ(nominal("7504") - suspense, Currency::fromUnits(-1620));
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(TimeSheetTest, StandardHoursAskTheBatchTotalQuestion)
{
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    // The total is typed in hours: 7.5 hours are 450 minutes, or 75 units of six minutes. The
    // single row has 74, so the totals differ by one unit and the question must come.
    type(w, "txtTotal", QStringLiteral("7.5"));
    insertRow(w, {kMatterA, QStringLiteral("74")});
    EXPECT_EQ(sheetBox(w, "txtTotal")->text(), QStringLiteral("7.5"));
    EXPECT_EQ(sheetLabel(w, "labTotUnits"), QStringLiteral("75"));
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("Batch total does not equal transactions entered. Do you want to update "
                                     "anyway?"));
    click(sheetButton(w, "cmdUpdateLedgers"));
    // No must stop before the first write and leave the row in the batch.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    EXPECT_EQ(w->batch().usedRows(), 1);
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w->unload();
}

TEST_F(TimeSheetTest, TheFeeEarnerIsFixedOnceARowExists)
{
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    EXPECT_TRUE(sheetBox(w, "txtFeeEarner")->isEnabled());
    insertRow(w, {kMatterA, QStringLiteral("3")});
    EXPECT_FALSE(sheetBox(w, "txtFeeEarner")->isEnabled()) << "the rows were valued at JS's rates";
    EXPECT_FALSE(sheetButton(w, "cmdFeeList")->isEnabled());
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(0, 1));
    // Delete works on the row being edited, so the row is opened first.
    emit w->DataGrid1->doubleClicked(w->DataGrid1->currentIndex());
    click(sheetButton(w, "cmdDelete"));
    EXPECT_EQ(w->batch().usedRows(), 0);
    EXPECT_TRUE(sheetBox(w, "txtFeeEarner")->isEnabled());
    // No answer is queued here, as an empty batch closes without asking.
    w->unload();
}

TEST_F(TimeSheetTest, ARefusedRowIsKeptWithItsReasonAndTheRestPosts)
{
    // Sixty-minute units: 999 units are 59940 minutes, more than the ledger's minutes can hold.
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET TimeUnit = 60"));
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    // With 60-minute units an hour is one unit, so 1001 matches 999 + 2 and the batch-total
    // question stays away. Only the count of posted entries is then expected.
    type(w, "txtTotal", QStringLiteral("1001"));
    insertRow(w, {kMatterA, QStringLiteral("999")});
    insertRow(w, {kMatterB, QStringLiteral("2")});
    messages().answer(MsgResult::vbOK, QStringLiteral("1 of 2 entries were posted."));
    click(sheetButton(w, "cmdUpdateLedgers"));
    messages().verifyAllUsed();
    ASSERT_TRUE(platform::ui::Forms::isLoaded<frmTimeSheets>()) << "the refused row was lost with the window";
    // The total typed is the row left's, so that it posts again without the total's question.
    EXPECT_EQ(sheetLabel(w, "labTotUnits"), QStringLiteral("999"));
    EXPECT_DOUBLE_EQ(sheetBox(w, "txtTotal")->text().toDouble(), 999.0) << "hours of 60-minute units";
    // The rates are per unit, whatever its length: 2 units are 240.00 and cost 80.00, but now 120
    // minutes.
    EXPECT_EQ(timeLedger(kMatterB), QStringList{"2/240.00/120/1/JS/80.00"})
        << "the refused row stopped the rest";
    EXPECT_EQ(timeBalance(kMatterA), Currency());
    ASSERT_EQ(w->batch().usedRows(), 1);
    EXPECT_EQ(w->batch().row(0).Matter, kMatterA);
    EXPECT_EQ(w->batch().row(0).EntryNumber, 1);
    const QAbstractItemModel *m = w->DataGrid1->model();
    // The reason for the refusal is read from the tooltip of the row's cell in column 1.
    EXPECT_TRUE(m->data(m->index(0, 1), Qt::ToolTipRole).toString().contains(QStringLiteral("not posted")));
    EXPECT_FALSE(sheetBox(w, "txtFeeEarner")->isEnabled());
    EXPECT_TRUE(sheetButton(w, "cmdInsert")->isEnabled());
    shoot(w, QStringLiteral("frmTimeSheets-refused.png"));
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w->unload();
}

TEST_F(TimeSheetTest, AFailedPostingKeepsTheSheet)
{
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    insertRow(w, {kMatterA, QStringLiteral("3")});
    insertRow(w, {kMatterB, QStringLiteral("2")});
    {
        // Stands in for a table locked by another user by throwing when Transactions is about to
        // be written. The inner block ends the hook, so the second posting below meets no lock.
        posting::WriteHookScope locked([](const QString &table) {
            if (table == QStringLiteral("Transactions"))
                throw platform::db::DbError(platform::db::ErrorCategory::TableLocked, 1,
                                            QStringLiteral("locked"));
        });
        // One Cancel is queued for two rows: giving up on the lock ends the whole run, and the
        // closing count then reports 0 of 2.
        messages().answer(MsgResult::vbCancel, QStringLiteral("Another user has locked the table"));
        messages().answer(MsgResult::vbOK, QStringLiteral("0 of 2 entries were posted."));
        click(sheetButton(w, "cmdUpdateLedgers"));
        messages().verifyAllUsed();
    }
    ASSERT_TRUE(platform::ui::Forms::isLoaded<frmTimeSheets>());
    EXPECT_EQ(w->batch().usedRows(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    // Posted again once the table is free.
    click(sheetButton(w, "cmdUpdateLedgers"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !platform::ui::Forms::isLoaded<frmTimeSheets>(); }, 2000));
    // 3 + 2 units at 120.00 make 600. A row posted twice over the two attempts would show here.
    EXPECT_EQ(timeBalance(kMatterA) + timeBalance(kMatterB), Currency::fromUnits(600));
}

TEST_F(TimeSheetTest, TheWindowChecksTheRightAndThePeriodItself)
{
    common::UserRights.TimeRec = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    // Opened directly and not through openSheet, as a refused window comes back null and there is
    // no box to type in.
    EXPECT_FALSE(openChild<frmTimeSheets>());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmTimeSheets>());
    common::UserRights.TimeRec = true;
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    messages().answer(MsgResult::vbOK, QStringLiteral("year has ended"));
    EXPECT_FALSE(openChild<frmTimeSheets>());
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 12"));
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    insertRow(w, {kMatterA, QStringLiteral("3")});
    // The right, then the period, changed while the window was open.
    common::UserRights.TimeRec = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("rights"));
    click(sheetButton(w, "cmdUpdateLedgers"));
    // The right is given back before the period is moved, so that the second click gets past the
    // rights check and reaches the one for the period.
    common::UserRights.TimeRec = true;
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    messages().answer(MsgResult::vbOK, QStringLiteral("year has ended"));
    click(sheetButton(w, "cmdUpdateLedgers"));
    messages().verifyAllUsed();
    // Both refused clicks must leave the ledgers empty and the row still in the batch.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    EXPECT_EQ(w->batch().usedRows(), 1);
    messages().answer(MsgResult::vbYes);
    w->unload();
}

TEST_F(TimeSheetTest, AWeekNumberThePracticeLeavesOutStaysOne)
{
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET TimeWeekNum = 1"));
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    EXPECT_FALSE(sheetBox(w, "txtWeekNumber")->isEnabled());
    // The boxes are typed one by one because fillIn would try to focus the week box, which is
    // disabled here. Two rounds are needed: the second shows that the reset after an insert puts
    // the week back to 1.
    for (int n = 0; n < 2; ++n) {
        type(w, "txtTrans", kMatterA);
        type(w, "txtUnits", QStringLiteral("2"));
        ASSERT_TRUE(focusTo(sheetButton(w, "cmdInsert")));
        click(sheetButton(w, "cmdInsert"));
        EXPECT_EQ(sheetBox(w, "txtWeekNumber")->text(), QStringLiteral("1"));
    }
    ASSERT_EQ(w->batch().usedRows(), 2) << "the second entry was refused for its week";
    EXPECT_EQ(w->batch().row(1).WeekNumber, 1);
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(0, 1));
    emit w->DataGrid1->doubleClicked(w->DataGrid1->currentIndex());
    // Delete resets the entry boxes too, so the week is checked again after it.
    click(sheetButton(w, "cmdDelete"));
    EXPECT_EQ(sheetBox(w, "txtWeekNumber")->text(), QStringLiteral("1")) << "after Delete";
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w->unload();
}

TEST_F(TimeSheetTest, AFullSheetTakesNoMoreUntilARowIsDeleted)
{
    frmTimeSheets *w = openSheet();
    ASSERT_TRUE(w);
    insertRow(w, {kMatterA, QStringLiteral("1")});
    // Each row gets its own number as its units, so a row can be recognised later by its Net. Only
    // the insert that fills the batch has an answer queued, as the message belongs to that one
    // alone.
    for (int n = 2; n <= posting::kBatchSize; ++n) {
        // The matter and week stay from the row before.
        type(w, "txtUnits", QString::number(n));
        ASSERT_TRUE(focusTo(sheetButton(w, "cmdInsert")));
        if (n == posting::kBatchSize)
            messages().answer(MsgResult::vbOK,
                              QStringLiteral("You have reached the maximum number of entries in a batch."));
        click(sheetButton(w, "cmdInsert"));
    }
    messages().verifyAllUsed();
    EXPECT_EQ(w->batch().usedRows(), posting::kBatchSize);
    EXPECT_FALSE(sheetButton(w, "cmdInsert")->isEnabled());
    // Index 4 is the fifth row, the one with 5 units.
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(4, 1));
    emit w->DataGrid1->doubleClicked(w->DataGrid1->currentIndex());
    EXPECT_EQ(sheetLabel(w, "labTransStatus"), QStringLiteral("Edit Transaction 5"));
    click(sheetButton(w, "cmdDelete"));
    EXPECT_TRUE(sheetButton(w, "cmdInsert")->isEnabled());
    // Deleting keeps the batch at its full length: the later rows move up, the entry numbers run
    // from 1 without a gap, and an unused row is left at the end.
    ASSERT_EQ(w->batch().size(), posting::kBatchSize);
    for (int i = 0; i < posting::kBatchSize; ++i)
        EXPECT_EQ(w->batch().row(i).EntryNumber, i + 1);
    // The row that had 6 units now stands at index 4, so nothing else was removed.
    EXPECT_EQ(w->batch().row(4).Net, Currency::fromUnits(6)) << "exactly row 5 went";
    EXPECT_FALSE(w->batch().row(posting::kBatchSize - 1).used());
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w->unload();
}

} // namespace
