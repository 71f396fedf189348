// The write-off, transfer and memo windows: a matter accepted and locked at its ninth character, ticks and
// totals, the postings and what they leave on both matters' time ledgers, refusals, and the closing
// questions.
#include "TimeWindowsFixture.h"

#include "posting/TimePosting.h"
#include "time/windows/frmTimeMemo.h"
#include "time/windows/frmTimeRec.h"
#include "time/windows/frmTimeTransfers.h"
#include "time/windows/frmTimeWriteOff.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace testsupport;
using namespace timewindows;

namespace {

// Adds to the fixture what the open-time windows need: time already charged on a matter, a way to
// tick rows, and a look at the matter's lock. The entries are posted straight through the posting
// unit, so no entry window takes part.
class OpenTimeWindowsTest : public TimeWindowsFixture
{
protected:
    // Time charged on the matter, one entry per amount (in hundredths).
    static void chargeTime(const QString &matter, std::initializer_list<qint64> hundredths)
    {
        for (qint64 h : hundredths) {
            // Currency's raw value counts ten-thousandths, hence the factor 100: 1000 hundredths
            // become raw 100000, which is 10.00. The amounts are given outright and need not agree
            // with the units or the charge rate.
            const posting::RowResult r = posting::Post_Time_Entry(
                {QStringLiteral("JS"), matter, QStringLiteral("01/06/2026"), QStringLiteral("Work"),
                 QStringLiteral("W"), 23, 1, 6, Currency::fromRaw(h * 100), Currency::fromUnits(40), 1});
            // A fatal assertion leaves only this helper; the calling test is marked failed but
            // runs on.
            ASSERT_TRUE(r.posted());
        }
    }
    // Sets the check state of column 0 directly instead of clicking. The windows' totals must
    // follow the change of the item itself, however it comes about.
    static void tick(QTreeWidget *list, int row, bool on)
    {
        list->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // Joins the two lock columns into one text: "/0" is a free matter, as the fixture inserts it,
    // and "ANN/2" one held by the logged-on user through these windows.
    static QString lockOf(const QString &matter)
    {
        const platform::db::Recordset r = common::DataConnection.query(
            QStringLiteral("SELECT UserName, Process FROM Matter_Details WHERE Number = ?"), {matter});
        return r.text(QStringLiteral("UserName")) + QLatin1Char('/') + r.text(QStringLiteral("Process"));
    }
};

// Follows one write-off from the typed matter to the posting and the emptied window. Three entries
// make the total wrong in a visible way if a row is counted twice or left out.
TEST_F(OpenTimeWindowsTest, AWriteOffTicksTotalsAndPostsOneCredit)
{
    chargeTime(kMatterA, {1000, 2000, 3050});
    auto *w = openChild<timerec::frmTimeWriteOff>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Write Off Time"));
    QLineEdit *matter = control<QLineEdit>(w, QStringLiteral("txtTrans"));
    ASSERT_TRUE(focusTo(matter));
    // No focus change follows the typing, so the acceptance checked next can only come from the
    // text reaching nine characters.
    typeText(matter, kMatterA);
    EXPECT_TRUE(w->matterAccepted()) << "accepted at the ninth character";
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_EQ(lockOf(kMatterA), QStringLiteral("ANN/2"));
    QTreeWidget *list = w->lsvTimeList;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The third entry charged, 3050 hundredths, stands in the third row: the rows used by number
    // below rely on the order of charging.
    EXPECT_EQ(list->topLevelItem(2)->text(5), QStringLiteral("30.50"));
    expectColumnsFitTheirTexts(list);
    QLabel *amount = control<QLabel>(w, QStringLiteral("labWOAmount"));
    click(w->cmdSelectAll);
    EXPECT_EQ(amount->text(), QStringLiteral("60.50"));
    // Takes the 20.00 of the second entry off again: 60.50 − 20.00 = 40.50.
    tick(list, 1, false);
    EXPECT_EQ(amount->text(), QStringLiteral("40.50"));
    // Two rows are already ticked here, so just the missing 20.00 may be added. Adding all three
    // amounts to the running total would show 101.00.
    click(w->cmdSelectAll);
    EXPECT_EQ(amount->text(), QStringLiteral("60.50")) << "each row counted once";
    tick(list, 1, false);
    // Rows one and three are ticked, 10.00 + 30.50. They must leave as a single 'UL' transaction
    // of 40.50, raw 405000, with the unticked 20.00 remaining as the matter's balance.
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(timeBalance(kMatterA), Currency::fromUnits(20));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'UL' AND Net = ?"),
                     {Currency::fromRaw(405000)}),
              1);
    EXPECT_EQ(lockOf(kMatterA), QStringLiteral("/0")) << "the lock is released";
    EXPECT_TRUE(matter->text().isEmpty());
    // After posting, the window is back at its start: details text restored, matter box empty and
    // its frame enabled for the next write-off.
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Time Written Off"));
    EXPECT_TRUE(w->Frame1->isEnabled());
    w->unload();
}

// Covers two ways a complete matter number is still not accepted, and checks that neither changes
// the lock found on the matter.
TEST_F(OpenTimeWindowsTest, AMatterWithoutOpenTimeOrHeldByAnotherIsNotTaken)
{
    auto *w = openChild<timerec::frmTimeWriteOff>();
    ASSERT_TRUE(w);
    QLineEdit *matter = control<QLineEdit>(w, QStringLiteral("txtTrans"));
    ASSERT_TRUE(focusTo(matter));
    // This matter is open but has no time charged on it.
    typeText(matter, kMatterB);
    EXPECT_FALSE(w->matterAccepted());
    EXPECT_FALSE(w->lsvTimeList->isEnabled());
    // The reason appears as a row of the disabled list, in column 2, and not as a message.
    EXPECT_EQ(w->lsvTimeList->topLevelItem(0)->text(2), QStringLiteral("No time entries to write off"));
    // While the matter is not accepted, the focus cannot move on to the reference box.
    EXPECT_FALSE(focusTo(w->txtTransRef));
    EXPECT_EQ(lockOf(kMatterB), QStringLiteral("/0"));
    // The box is emptied so that the next number again reaches its ninth character by typing.
    clearText(matter);

    chargeTime(kMatterA, {1000});
    // The lock is written straight into the matter's row, as if BOB were at work on it at another
    // workstation.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Matter_Details SET UserName = 'BOB', Process = 1 WHERE Number = ?"),
        {kMatterA});
    // The answer has to be ready before the typing, since the question comes up while the last
    // character goes in. No gives the matter up, which empties the box and leaves BOB's lock
    // alone.
    messages().answer(MsgResult::vbNo, QStringLiteral("is currently issuing a bill"));
    typeText(matter, kMatterA);
    EXPECT_FALSE(w->matterAccepted());
    EXPECT_TRUE(matter->text().isEmpty());
    EXPECT_EQ(lockOf(kMatterA), QStringLiteral("BOB/1"));
    w->unload();
}

TEST_F(OpenTimeWindowsTest, NothingTickedIsRefusedAndClosingAsks)
{
    chargeTime(kMatterA, {1000});
    auto *w = openChild<timerec::frmTimeWriteOff>();
    ASSERT_TRUE(w);
    QLineEdit *matter = control<QLineEdit>(w, QStringLiteral("txtTrans"));
    ASSERT_TRUE(focusTo(matter));
    typeText(matter, kMatterA);
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("    Invalid write off amount, must be greater than zero."));
    // The matter is accepted but no row is ticked, so the amount is zero. The refusal writes no
    // transaction and puts the focus on the date box.
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(focused(), w->txtTransDate);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'UL'")), 0);
    // The same question is answered twice: No must keep the window loaded, Yes closes it and must
    // free the matter, which would otherwise stay locked for other users.
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("Are you sure you want to abandon this time write off?"));
    click(w->cmdAbandon);
    EXPECT_TRUE(w->isLoaded());
    messages().answer(MsgResult::vbYes, QStringLiteral("abandon this time write off"));
    click(w->cmdAbandon);
    EXPECT_EQ(lockOf(kMatterA), QStringLiteral("/0")) << "released as the window closed";
}

TEST_F(OpenTimeWindowsTest, AWriteOffThatIsNotPostedKeepsTheWindowAsItWas)
{
    chargeTime(kMatterA, {1000, 2000});
    auto *w = openChild<timerec::frmTimeWriteOff>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(focusTo(w->txtTrans1));
    typeText(w->txtTrans1, kMatterA);
    // Both entries are ticked, 30.00 in all, before one of them is changed behind the window's
    // back.
    click(w->cmdSelectAll);
    // Another workstation writes the first entry off meanwhile.
    common::DataConnection.execute(QStringLiteral("UPDATE TimeTrans SET Status = 6 WHERE TransLink = 1"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Nothing has been posted."));
    click(w->cmdUpdateLedgers);
    // Posting is all or nothing: the second entry is still open, yet it may not be written off
    // alone. The single row with status 6 is the one this test set itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'UL'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE Status = 6")), 1);
    EXPECT_EQ(w->labWOAmount->text(), QStringLiteral("30.00")) << "the ticks stay";
    EXPECT_EQ(lockOf(kMatterA), QStringLiteral("ANN/2")) << "and so does the lock";
    // Undoes the simulated change, because TearDown still runs the ledger invariant check over
    // this data.
    common::DataConnection.execute(QStringLiteral("UPDATE TimeTrans SET Status = 0 WHERE TransLink = 1"));
    messages().answer(MsgResult::vbYes);
    w->unload();
}

// A write-off its unit refuses by an error (a balance that would go past the money range) comes back to the
// window, which says nothing has been posted, with the reason; the ticks and the lock stay.
TEST_F(OpenTimeWindowsTest, AWriteOffRolledBackByAnErrorIsSaidByTheWindow)
{
    chargeTime(kMatterA, {1000, 2000});
    // The real balance is kept so that it can be put back at the end of the test.
    const QVariant suspense = common::DataConnection.scalar(
        QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"), {posting::FixedNominal::TimeSuspense});
    // With the account already at the highest amount Currency can hold, the posting's own addition
    // overflows. The error thus arises inside the posting, after the window's checks have passed.
    common::DataConnection.execute(QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = ?"),
                                   {Currency::max(), posting::FixedNominal::TimeSuspense});
    auto *w = openChild<timerec::frmTimeWriteOff>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(focusTo(w->txtTrans1));
    typeText(w->txtTrans1, kMatterA);
    click(w->cmdSelectAll);
    // Forgets earlier messages, so that the count of one below covers just what the click on the
    // update button brings up.
    messages().clearRecord();
    messages().answer(MsgResult::vbOK, QStringLiteral("Nothing has been posted."));
    click(w->cmdUpdateLedgers);
    messages().verifyAllUsed();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().last().text, QStringLiteral("Nothing has been posted.\r\n\r\nOverflow"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'UL'")), 0);
    // No entry may keep the written-off status: whatever the posting changed before the error has
    // to be rolled back with it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE Status = 6")), 0);
    EXPECT_EQ(w->labWOAmount->text(), QStringLiteral("30.00")) << "the ticks stay";
    EXPECT_EQ(lockOf(kMatterA), QStringLiteral("ANN/2")) << "and so does the lock";
    // The saved balance must return before TearDown, where the invariant check would otherwise
    // meet the altered account.
    common::DataConnection.execute(QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = ?"),
                                   {suspense, posting::FixedNominal::TimeSuspense});
    // The ticked write-off is still pending, so closing asks; Yes lets the window go.
    messages().answer(MsgResult::vbYes);
    w->unload();
}

TEST_F(OpenTimeWindowsTest, ATransferMovesTheTickedEntriesToTheOtherMatter)
{
    // 100.00 and 250.50, together the 350.50 that is to move.
    chargeTime(kMatterA, {10000, 25050});
    auto *w = openChild<timerec::frmTimeTransfers>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(focusTo(w->txtTrans1));
    typeText(w->txtTrans1, kMatterA);
    ASSERT_TRUE(w->matterAccepted());
    tick(w->lsvTimeList, 0, true);
    tick(w->lsvTimeList, 1, true);
    EXPECT_EQ(w->labTransferAmt->text(), QStringLiteral("350.50"));
    // Unticking and ticking again shows that the total goes down as well as up, and leaves both
    // rows ticked for the posting.
    tick(w->lsvTimeList, 0, false);
    EXPECT_EQ(w->labTransferAmt->text(), QStringLiteral("250.50"));
    tick(w->lsvTimeList, 0, true);
    // A picture of the window is saved only where this folder already exists; elsewhere the step
    // is skipped and the test is the same.
    if (const QDir shots(QStringLiteral("/work/shots-time")); shots.exists())
        w->grab().save(shots.filePath(QStringLiteral("frmTimeTransfers.png")));
    ASSERT_TRUE(focusTo(w->txtTrans2));
    // A transfer to the matter it comes from is refused when the focus tries to leave the second
    // matter box, not while the number is typed.
    typeText(w->txtTrans2, kMatterA);
    EXPECT_FALSE(focusTo(w->txtTransRef)) << "not the from-matter";
    clearText(w->txtTrans2);
    typeText(w->txtTrans2, kMatterB);
    ASSERT_TRUE(focusTo(w->txtTransRef));
    typeText(w->txtTransRef, QStringLiteral("TT1"));
    click(w->cmdUpdateLedgers);
    // The whole 350.50 changes matters, raw 3505000, and nothing stays behind. Two 'UD'
    // transactions match the two ticked entries, while a single 'UC' carries the reference.
    EXPECT_EQ(timeBalance(kMatterA), Currency());
    EXPECT_EQ(timeBalance(kMatterB), Currency::fromRaw(3505000));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'UD'")), 2);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'UC' AND Reference = 'TT1'")),
        1);
    EXPECT_EQ(lockOf(kMatterA), QStringLiteral("/0"));
    EXPECT_TRUE(w->txtTrans1->text().isEmpty());
    EXPECT_TRUE(w->txtTrans2->text().isEmpty());
    w->unload();
}

TEST_F(OpenTimeWindowsTest, AMemoPostsANoteThatMovesNoBalance)
{
    chargeTime(kMatterA, {1000});
    auto *w = openChild<timerec::frmTimeMemo>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Memo"));
    messages().answer(MsgResult::vbOK, QStringLiteral("     You have not entered a valid Matter Reference."));
    // Pressed with the matter box still empty: the memo is refused with a message and the window
    // stays open for the entry below.
    click(w->cmdUpdateLedgers);
    ASSERT_TRUE(focusTo(w->txtTrans1));
    typeText(w->txtTrans1, kMatterA);
    ASSERT_TRUE(focusTo(w->txtTransRef));
    typeText(w->txtTransRef, QStringLiteral("M1"));
    click(w->cmdUpdateLedgers);
    // The join proves that the note has its row in both tables, tied by the transaction number,
    // with status 2 on the time side.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions t JOIN TimeTrans l ON l.TransLink = "
                                    "t.Number WHERE t.Type = 'MM' AND l.Status = 2 AND t.Reference = 'M1'")),
              1);
    // Still the 10.00 charged at the start, so the memo has not touched the balance.
    EXPECT_EQ(timeBalance(kMatterA), Currency::fromUnits(10));
    EXPECT_TRUE(w->txtTrans1->text().isEmpty());
    EXPECT_EQ(focused(), w->txtTrans1);
    // The focus is back in the matter box after the posting, so typing can start at once. A matter
    // typed but not posted is enough to make closing ask.
    typeText(w->txtTrans1, kMatterB);
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this memo?"));
    click(w->cmdAbandon);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<timerec::frmTimeMemo>());
}

} // namespace

namespace {

class TimeWindowRightsTest : public TimeWindowsFixture
{
};

// Each window checks the right and the period itself, however it was opened.
TEST_F(TimeWindowRightsTest, EveryPostingWindowRefusesWithoutTheRightOrAfterTheYear)
{
    // openChild takes the window's type as a template argument, so each type needs a function of
    // its own before one loop can run them all.
    const std::function<bool()> opens[] = {
        [this] { return openChild<timerec::frmTimeTransfers>() != nullptr; },
        [this] { return openChild<timerec::frmTimeWriteOff>() != nullptr; },
        [this] { return openChild<timerec::frmTimeMemo>() != nullptr; },
        [this] { return openChild<timerec::frmTimeRec>() != nullptr; },
    };
    for (const auto &open : opens) {
        common::UserRights.TimeRec = false;
        messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
        EXPECT_FALSE(open());
        common::UserRights.TimeRec = true;
        // The right is given back first, so this refusal can come from the period alone: 13 lies
        // past the last period of the year.
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
        messages().answer(MsgResult::vbOK, QStringLiteral("year has ended"));
        EXPECT_FALSE(open());
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 1"));
        // The window refused stays made, and opens once it may.
        ASSERT_TRUE(open());
        // The window just opened is the last one loaded. It is closed and its deferred deletion
        // carried out at once, so that each round starts with the main window alone.
        platform::ui::Forms::loaded().last()->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(platform::ui::Forms::count(), 1) << "only the main window";
}

} // namespace
