// The single time entry: an entry typed, valued and posted as time charged, the fee earner locked, the
// warnings of the entry check, an entry the posting refuses kept on the window, and the window's own
// rights and period checks.
#include "TimeWindowsFixture.h"

#include "platform/db/DbError.h"
#include "posting/Writers.h"
#include "time/windows/frmTimeEntry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using namespace timewindows;
using timerec::frmTimeEntry;

namespace {

// Finds the window's boxes and labels by name and fills them the way a user would. The tests share
// one pattern: enter the fields, move the focus so that the last one is checked, then press the
// button and compare the tables with the window.
class TimeEntryTest : public TimeWindowsFixture
{
protected:
    QLineEdit *box(frmTimeEntry *w, const char *name) { return control<QLineEdit>(w, QLatin1String(name)); }
    QString label(frmTimeEntry *w, const char *name)
    {
        return control<QLabel>(w, QLatin1String(name))->text();
    }
    // Types into the box after moving the focus there by the window's rules.
    void enter(frmTimeEntry *w, const char *name, const QString &text)
    {
        // Moving the focus runs the check of the box being left, so a wrong value there makes this
        // step fail, under the name of the box that could not be reached.
        QLineEdit *b = box(w, name);
        ASSERT_TRUE(focusTo(b)) << name;
        // Some boxes hold a default, such as "1" in the multiplier, which has to go before the new
        // text is typed.
        clearText(b);
        typeText(b, text);
    }
};

// Takes one entry through its whole life: looked up, valued, posted to both tables, and the window
// made ready again. A second entry is then begun to test the closing question.
TEST_F(TimeEntryTest, AnEntryIsValuedPostedAndTheWindowReadyForTheNext)
{
    frmTimeEntry *w = openChild<frmTimeEntry>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Enter Time (1 Unit = 6min)"));
    EXPECT_EQ(box(w, "txtFeeEarner")->text(), QStringLiteral("JS"));
    EXPECT_EQ(label(w, "labFeeName"), QStringLiteral("Jane Smith   CR: 120.00"));
    EXPECT_FALSE(w->FeeEarnerLocked) << "the look-up of the opening does not lock";
    // An accepted matter is what locks the fee earner; from here on the entry belongs to JS and
    // the box cannot be changed.
    enter(w, "txtTrans", kMatterA);
    EXPECT_TRUE(w->FeeEarnerLocked);
    EXPECT_FALSE(box(w, "txtFeeEarner")->isEnabled());
    EXPECT_TRUE(label(w, "labMatDetails").contains(QStringLiteral("Purchase")));
    enter(w, "txtTransRef", QStringLiteral("R1"));
    enter(w, "txtUnits", QStringLiteral("3"));
    enter(w, "txtMultiplier", QStringLiteral("2"));
    // The multiplier was typed last, so the focus must leave its box before the rate and the value
    // on the labels are final.
    ASSERT_TRUE(focusTo(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers"))));
    // The label shows the factor that multiplier 2 stands for, not the 2 typed. The value is
    // 120.00 × 1.5 × 3 units = 540.00.
    EXPECT_EQ(label(w, "labRate"), QStringLiteral("1.50"));
    EXPECT_EQ(label(w, "labTransNet"), QStringLiteral("540.00"));
    click(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers")));

    // Joins the transaction to its time row; a count of one shows that both were written and are
    // linked by the number.
    const platform::db::Recordset t = common::DataConnection.query(QStringLiteral(
        "SELECT t.Type, t.Net, t.Reference, t.Details, l.* FROM Transactions t JOIN TimeTrans l "
        "ON l.TransLink = t.\"Number\""));
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.text(QStringLiteral("Type")), QStringLiteral("UI"));
    EXPECT_EQ(t.currency(QStringLiteral("Net")), Currency::fromUnits(540));
    EXPECT_EQ(t.text(QStringLiteral("Reference")), QStringLiteral("R1"));
    EXPECT_EQ(t.text(QStringLiteral("Details")), QStringLiteral("Time Charged"));
    EXPECT_EQ(t.integer(QStringLiteral("Units")), 3);
    // 3 units of 6 minutes.
    EXPECT_EQ(t.integer(QStringLiteral("ActualTime")), 18);
    // The row stores the multiplier as typed, 2, and not the factor 1.5.
    EXPECT_EQ(t.integer(QStringLiteral("Multiplier")), 2);
    // Cost is 40.00 × 3 units; the factor raises the charge but not the cost.
    EXPECT_EQ(t.currency(QStringLiteral("CostAmount")), Currency::fromUnits(120));
    EXPECT_EQ(t.text(QStringLiteral("FeeEarner")), QStringLiteral("JS"));
    EXPECT_EQ(timeBalance(kMatterA), Currency::fromUnits(540));

    // Matter and units are emptied and the multiplier returns to 1, while reference, date and fee
    // earner stay for a run of entries by the same person.
    EXPECT_TRUE(box(w, "txtTrans")->text().isEmpty());
    EXPECT_TRUE(box(w, "txtUnits")->text().isEmpty());
    EXPECT_EQ(box(w, "txtMultiplier")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(w, "txtTransRef")->text(), QStringLiteral("R1")) << "the reference stays";
    EXPECT_EQ(box(w, "txtTransDate")->text(), QStringLiteral("15/06/2026"));
    EXPECT_EQ(focused(), box(w, "txtTrans"));
    EXPECT_FALSE(box(w, "txtFeeEarner")->isEnabled()) << "still locked after a posting";

    // The next entry begun is asked about before it is abandoned.
    enter(w, "txtTrans", kMatterA);
    // No keeps the window and the entry begun; the second press, answered Yes, closes it.
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon this time entry?"));
    click(control<QPushButton>(w, QStringLiteral("cmdAbandon")));
    EXPECT_TRUE(w->isLoaded());
    messages().answer(MsgResult::vbYes, QStringLiteral("abandon this time entry"));
    click(control<QPushButton>(w, QStringLiteral("cmdAbandon")));
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmTimeEntry>());
}

// With every entry posted nothing is pending: the window closes at the first click, asking nothing.
TEST_F(TimeEntryTest, AfterAPostingTheWindowClosesWithoutAQuestion)
{
    frmTimeEntry *w = openChild<frmTimeEntry>();
    ASSERT_TRUE(w);
    enter(w, "txtTrans", kMatterA);
    enter(w, "txtUnits", QStringLiteral("2"));
    // Leaves the units box, so that the units count before the button is pressed.
    ASSERT_TRUE(focusTo(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers"))));
    click(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers")));
    // Without a posted entry the rest of the test would prove nothing, hence the fatal check.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TimeTrans")), 1);
    // The fee earner is still locked at this point, so the lock alone must not be taken for an
    // entry in progress.
    ASSERT_TRUE(w->FeeEarnerLocked);
    click(control<QPushButton>(w, QStringLiteral("cmdAbandon")));
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmTimeEntry>());
    // The list covers the whole test: the posting itself reports nothing either.
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(TimeEntryTest, TheBoxesRefuseWhatTheyMayNotTake)
{
    frmTimeEntry *w = openChild<frmTimeEntry>();
    ASSERT_TRUE(w);
    enter(w, "txtTrans", kMatterA);
    // Multipliers run from 1 to 4. The refused 5 holds the focus in the box and is replaced by 1,
    // so the next attempt to leave succeeds.
    enter(w, "txtMultiplier", QStringLiteral("5"));
    EXPECT_FALSE(focusTo(box(w, "txtUnits")));
    EXPECT_EQ(box(w, "txtMultiplier")->text(), QStringLiteral("1"));
    // A refused week, unlike the multiplier, stays as typed for the user to correct, and 0 is
    // raised to 1 and accepted. After 54 the focus is still in the week box, where the next row
    // starts.
    const struct
    {
        const char *typed;
        bool passes;
        const char *after;
    } weeks[] = {{"53", true, "53"}, {"54", false, "54"}, {"0", true, "1"}};
    for (const auto &c : weeks) {
        SCOPED_TRACE(c.typed);
        enter(w, "txtWeekNumber", QLatin1String(c.typed));
        EXPECT_EQ(focusTo(box(w, "txtTransRef")), c.passes);
        EXPECT_EQ(box(w, "txtWeekNumber")->text(), QLatin1String(c.after));
    }
    enter(w, "txtWeekNumber", QStringLiteral("1"));
    // An empty date does not hold the focus; leaving the box fills it in again.
    enter(w, "txtTransDate", QString());
    ASSERT_TRUE(focusTo(box(w, "txtTransRef")));
    EXPECT_EQ(box(w, "txtTransDate")->text(), QStringLiteral("15/06/2026")) << "refilled with the last date";
    messages().answer(MsgResult::vbOK, QStringLiteral("not open"));
    // The matter exists but has status C, so the look-up refuses it with a message and empties the
    // box.
    enter(w, "txtTrans", kClosedMatter);
    EXPECT_TRUE(box(w, "txtTrans")->text().isEmpty());
    w->unload();
}

TEST_F(TimeEntryTest, TheEntryCheckListsItsWarningsAndPostsNothing)
{
    // Without a fee earner code for the user, the window opens with that box empty, which is how
    // all three warnings can come up together.
    common::DataConnection.execute(QStringLiteral("UPDATE Users SET FECode = NULL"));
    frmTimeEntry *w = openChild<frmTimeEntry>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(box(w, "txtFeeEarner")->text().isEmpty());
    EXPECT_FALSE(focusTo(box(w, "txtTrans"))) << "no fee earner, no leaving the box";
    // The three lines must follow one another directly: with date and week at the values the
    // window opened with, no warning about them may stand between.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("     You have not entered a valid Fee Earner\r\n     You "
                                     "have not entered a Matter reference.\r\n     Invalid "
                                     "value, must be greater then zero."));
    // The focus cannot leave the empty box, so the press comes by code.
    control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers"))->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    w->unload();
}

// Simulates a locked table to show that a failed posting leaves no transaction and loses nothing
// of what was typed.
TEST_F(TimeEntryTest, AnEntryThePostingRefusesStaysOnTheWindow)
{
    frmTimeEntry *w = openChild<frmTimeEntry>();
    ASSERT_TRUE(w);
    enter(w, "txtTrans", kMatterA);
    enter(w, "txtUnits", QStringLiteral("2"));
    // The units are taken as the focus leaves their box, so the entry passes its own check and
    // gets as far as the posting.
    ASSERT_TRUE(focusTo(box(w, "txtMultiplier")));
    // Throws when the posting is about to write to Transactions; writes to other tables pass. The
    // scope object keeps the hook in place until the test ends.
    posting::WriteHookScope locked([](const QString &table) {
        if (table == QStringLiteral("Transactions"))
            throw platform::db::DbError(platform::db::ErrorCategory::TableLocked, 1,
                                        QStringLiteral("locked"));
    });
    // Two messages come in this order: the one about the locked table, where Cancel gives up
    // trying, and then the window's own, that the entry was not posted.
    messages().answer(MsgResult::vbCancel, QStringLiteral("Another user has locked the table"));
    messages().answer(MsgResult::vbOK, QStringLiteral("This time entry has not been posted."));
    click(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    EXPECT_EQ(box(w, "txtTrans")->text(), kMatterA) << "the entry is kept";
    EXPECT_EQ(box(w, "txtUnits")->text(), QStringLiteral("2"));
    // The entry kept on the window is still pending, so closing asks.
    messages().answer(MsgResult::vbYes);
    w->unload();
}

// The right is tested at two moments, on opening and again on posting, with the period limit in
// between.
TEST_F(TimeEntryTest, TheWindowChecksTheRightAndThePeriodItself)
{
    common::UserRights.TimeRec = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(openChild<frmTimeEntry>());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmTimeEntry>());
    common::UserRights.TimeRec = true;
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    messages().answer(MsgResult::vbOK, QStringLiteral("year has ended"));
    EXPECT_FALSE(openChild<frmTimeEntry>());
    // 12 is the highest period that still opens the window, next to the 13 refused above.
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 12"));
    frmTimeEntry *w = openChild<frmTimeEntry>();
    ASSERT_TRUE(w);
    enter(w, "txtTrans", kMatterA);
    enter(w, "txtUnits", QStringLiteral("1"));
    ASSERT_TRUE(focusTo(box(w, "txtMultiplier")));
    // The right taken away while the window was open.
    common::UserRights.TimeRec = false;
    // A complete entry is on the window, so the missing right is the reason for the refusal, and
    // nothing may reach the ledger.
    messages().answer(MsgResult::vbOK, QStringLiteral("rights"));
    click(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    messages().answer(MsgResult::vbYes);
    w->unload();
}

} // namespace

namespace {

// Derives from the entry tests to reuse their helpers on a window opened under other settings.
class TimeEntrySettingsTest : public TimeEntryTest
{
};

TEST_F(TimeEntrySettingsTest, BoxesThePracticeLeavesOutKeepTheirDefaults)
{
    // Must be set before the window opens: a 1 in each of these columns leaves the box disabled.
    common::DataConnection.execute(
        QStringLiteral("UPDATE SystemSettings SET TimeRef = 1, TimeWeekNum = 1, TimeMultiplier = 1"));
    frmTimeEntry *w = openChild<frmTimeEntry>();
    ASSERT_TRUE(w);
    EXPECT_FALSE(box(w, "txtTransRef")->isEnabled());
    EXPECT_FALSE(box(w, "txtWeekNumber")->isEnabled());
    EXPECT_EQ(box(w, "txtWeekNumber")->text(), QStringLiteral("1"));
    EXPECT_FALSE(box(w, "txtMultiplier")->isEnabled());
    enter(w, "txtTrans", kMatterA);
    enter(w, "txtUnits", QStringLiteral("2"));
    ASSERT_TRUE(focusTo(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers"))));
    // 120.00 × 1 × 2 units.
    EXPECT_EQ(label(w, "labTransNet"), QStringLiteral("240.00")) << "factor 1";
    click(control<QPushButton>(w, QStringLiteral("cmdUpdateLedgers")));
    // The disabled boxes still supply their values: week 1 and multiplier 1 are stored, not zero
    // or NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WeekNumber FROM TimeTrans")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Multiplier FROM TimeTrans")), 1);
    w->unload();
}

} // namespace
