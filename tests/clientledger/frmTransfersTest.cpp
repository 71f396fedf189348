// The single-transfer window: the bank account boxes, the checks before posting, the overdraw question of
// a client to office transfer, a posted transfer clearing the window, and one that was not committed said
// and kept as typed.
#include "EntryWindowFixture.h"

#include "clientledger/windows/frmTransfers.h"

#include "common/Globals.h"
#include "posting/BillFixture.h"
#include "posting/BillPosting.h"

using namespace cltranstest;
using clientledger::frmTransfers;
using platform::ui::MsgResult;
using postingtest::ErrorCategory;
using postingtest::FailingWrites;

namespace {

// The tests type a transfer box by box, click Update Ledgers and then look in two places: the
// ledgers for what was posted, and the boxes for whether the window was cleared or kept what was
// typed. Questions need their answers queued before the click, and verifyAllUsed then proves that
// each was really asked.
class TransfersWindow : public EntryWindowTest
{
protected:
    // From the client account of kM1 to the office account of kM2 unless told otherwise.
    static void fill(frmTransfers &w, const QString &amount, const QString &fromBank = QStringLiteral("7700"),
                     const QString &toBank = QStringLiteral("7650"), const QString &toMatter = kM2)
    {
        // Goes through the boxes in an order that checks each bank account before its matter. The
        // date, reference and details are left as the window set them, so the reference is still
        // TRANS afterwards.
        ASSERT_TRUE(enter(w, w.txtBankAccount1, fromBank, w.txtTrans1));
        ASSERT_TRUE(enter(w, w.txtTrans1, kM1, w.txtBankAccount2));
        ASSERT_TRUE(enter(w, w.txtBankAccount2, toBank, w.txtTrans2));
        ASSERT_TRUE(enter(w, w.txtTrans2, toMatter, w.txtTransDate));
        ASSERT_TRUE(enter(w, w.txtTransGross, amount, w.txtTransRef));
    }
    // A single transfer counts as one here, so zero means that nothing was posted.
    qint64 transfers()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'TD'"));
    }
};

TEST_F(TransfersWindow, ABankAccountBoxTakesOnlyAnOpenBankInTheBands)
{
    frmTransfers &w = openWindow<frmTransfers>();
    // Added after the window opened, yet 765B is accepted below, so the accounts are looked up
    // when a code is entered and not when the window loads.
    conn().execute(
        QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Status) VALUES "
                       "('7701', 'Closed', 'G', 1, 'C'), ('7702', 'Not a bank', 'G', 0, 'O'), "
                       "('765b', 'Office 3', 'G', 1, 'O')"));
    // An unfinished code cannot be left, but it is not called invalid either: the label stays
    // empty.
    EXPECT_FALSE(enter(w, w.txtBankAccount1, QStringLiteral("765"), w.txtTrans1));
    EXPECT_EQ(w.labAccountName1->text(), QString());
    // One account is closed, one is not flagged as a bank, and 7799 is not among the rows added.
    // All get the same label and a beep.
    for (const char *code : {"7701", "7702", "7799"}) {
        const int beeps = messages().beeps();
        EXPECT_FALSE(enter(w, w.txtBankAccount1, QString::fromLatin1(code), w.txtTrans1)) << code;
        EXPECT_EQ(w.labAccountName1->text(), QStringLiteral("Invalid or Closed Account")) << code;
        EXPECT_GT(messages().beeps(), beeps) << code;
    }
    // The chart's code in another case.
    EXPECT_TRUE(enter(w, w.txtBankAccount1, QStringLiteral("765B"), w.txtTrans1));
    EXPECT_EQ(w.labAccountName1->text(), QStringLiteral("Office 3"));
    EXPECT_TRUE(enter(w, w.txtBankAccount1, QStringLiteral("7650"), w.txtTrans1));
    // The accepted code sets the title of the frame and the kind of balance shown: 7650 makes this
    // side office, and 7700 makes the other side client.
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("From Office Account"));
    EXPECT_EQ(w.labBalType1->text(), QStringLiteral("Office Balance"));
    EXPECT_EQ(w.labAccountName1->text(), QStringLiteral("Account 7650"));
    EXPECT_TRUE(enter(w, w.txtBankAccount2, QStringLiteral("7700"), w.txtTrans2));
    EXPECT_EQ(w.Frame2->title(), QStringLiteral("To Client Account"));
}

TEST_F(TransfersWindow, ClientToOfficeAsksOnceAboutTheClientAccountAndPosts)
{
    // 150 out of 100 of client money leaves -50 and raises the client question. The office side
    // goes from 150 to exactly 0, which is not a credit, so no second question follows.
    addMatter(kM1, money(150), money(100));
    addMatter(kM2);
    frmTransfers &w = openWindow<frmTransfers>();
    fill(w, QStringLiteral("150"), QStringLiteral("7700"), QStringLiteral("7650"), kM1);
    // Leaving the box rewrites the typed 150 with two decimals.
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("150.00"));
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("This transaction will put the CLIENT account into DEBIT."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(clientBalance(kM1), -money(50));
    EXPECT_EQ(officeBalance(kM1), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")), -money(150));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(150));
    // Cleared for the next one.
    EXPECT_EQ(w.txtTrans1->text(), QString());
    EXPECT_EQ(w.txtBankAccount1->text(), QString());
    // The reference and the details go back to their defaults, while the matters and the bank
    // accounts are emptied.
    EXPECT_EQ(w.txtTransRef->text(), QStringLiteral("TRANS"));
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("Bank Transfer"));
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("From"));
}

// Client money moved to office on a matter with a bill outstanding pays no bill: the transfer posts, the
// bill stays outstanding, and the window says once that Pay Cost pays a bill from client money.
TEST_F(TransfersWindow, ClientToOfficeOnAMatterWithABillOutstandingSaysPayCostPaysIt)
{
    common::SystemVatType = QStringLiteral("I");
    addMatter(kM1, {}, money(1350));
    // Fees of 1125 and VAT of 225 make a bill of 1350, the same as the client money held, so the
    // transfer below brings both balances to exactly zero without an overdraw question.
    const posting::BillResult bill = posting::Post_Bill(
        billtest::feesBillEntry(kM1, QDate(2026, 6, 2), QStringLiteral("B001"), money(1125), money(225)));
    ASSERT_TRUE(bill.committed()) << bill.reason.toStdString();
    frmTransfers &w = openWindow<frmTransfers>();
    fill(w, QStringLiteral("1350"), QStringLiteral("7700"), QStringLiteral("7650"), kM1);
    messages().answer(MsgResult::vbOK, QStringLiteral("This matter has outstanding bills: to pay a bill from "
                                                      "client money use Pay Cost."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(messages().messages().size(), 1) << "said once";
    EXPECT_EQ(transfers(), 1);
    EXPECT_EQ(clientBalance(kM1), Currency());
    EXPECT_EQ(officeBalance(kM1), Currency());
    // The office balance is zero by now, but the bill still counts as outstanding, so the balance
    // alone does not show whether a bill is paid.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Bills WHERE MatterRef = ? AND Outstanding > 0"), {kM1}), 1)
        << "a transfer pays no bill";
    EXPECT_EQ(w.txtTrans1->text(), QString()) << "cleared as after any posting";
}

TEST_F(TransfersWindow, NoToTheOverdrawQuestionPostsNothing)
{
    // Taking 20 from 100 of client money is no problem, but the receiving matter has only 10 of
    // office debit: 10 - 20 = -10, so the question is about the office account.
    addMatter(kM1, {}, money(100));
    addMatter(kM2, money(10));
    frmTransfers &w = openWindow<frmTransfers>();
    fill(w, QStringLiteral("20"));
    messages().answer(MsgResult::vbNo, QStringLiteral("will put the OFFICE account into CREDIT."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(transfers(), 0);
    // A No leaves the transfer as typed, so it can be changed and tried again.
    EXPECT_EQ(w.txtTrans1->text(), kM1);
}

TEST_F(TransfersWindow, TheChecksCollectEveryWarning)
{
    addMatter(kM1);
    frmTransfers &w = openWindow<frmTransfers>();
    ASSERT_TRUE(enter(w, w.txtBankAccount1, QStringLiteral("7700"), w.txtTrans1));
    // Goes from the first matter straight to the date, so the To account, the To matter and the
    // amount are all missing at once.
    ASSERT_TRUE(enter(w, w.txtTrans1, kM1, w.txtTransDate));
    // The three warnings come in a single message, in this order. The amount line is indented by
    // four spaces where the others have five, so this text and the window's have to change
    // together.
    messages().answer(
        MsgResult::vbOK,
        QStringLiteral("The following warnings occured :-\r\n\r\n     You have not entered a valid To "
                       "Bank Account.\r\n     You have not entered a valid To Matter Reference.\r\n    "
                       "Invalid transaction amount, must be greater than zero.\r\n"));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(transfers(), 0);
}

TEST_F(TransfersWindow, ATransferThatWasNotCommittedIsSaidAndStaysAsTyped)
{
    addMatter(kM1, {}, money(100));
    addMatter(kM2);
    frmTransfers &w = openWindow<frmTransfers>();
    fill(w, QStringLiteral("20"), QStringLiteral("7700"), QStringLiteral("7700"));
    // The failure is made to happen during the posting, after the entry checks have passed, and
    // its text contains the word looked for below.
    const FailingWrites fail({2}, ErrorCategory::Other);
    messages().answer(MsgResult::vbOK, QStringLiteral("The transfer was not posted."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("injected")));
    // This kind of failure is reported without asking the whole program to quit.
    EXPECT_FALSE(common::QuitRequested);
    EXPECT_EQ(transfers(), 0);
    // Nothing of the transfer may remain: no transaction, and the client money still at its full
    // 100.
    EXPECT_EQ(clientBalance(kM1), money(100));
    EXPECT_EQ(w.txtTrans1->text(), kM1);
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("20.00"));
}

// A date before the opening date left by Tab, and typed on at once: what is typed goes into the next box,
// the question comes once it is there, and the focus goes back there after a Yes; after a No it goes back to
// the date, which is asked about again before it is left.
TEST_F(TransfersWindow, TheDateQuestionComesOnceTheFocusHasMovedOnAndTakesNothingTypedForTheNextBox)
{
    using testsupport::focused;
    addMatter(kM1);
    addMatter(kM2);
    frmTransfers &w = openWindow<frmTransfers>();
    fill(w, QStringLiteral("10"), QStringLiteral("7650"), QStringLiteral("7650"));
    // Both dates typed below fall in 2025, before this day, so each of them raises the question.
    // The value is global, which is why the test resets it at the end.
    common::OpeningBalanceDate = QDate(2026, 1, 1);
    for (const MsgResult answer : {MsgResult::vbYes, MsgResult::vbNo}) {
        SCOPED_TRACE(answer == MsgResult::vbYes ? "yes" : "no");
        ASSERT_TRUE(testsupport::focusTo(w.txtTransDate));
        w.txtTransDate->selectAll();
        // The second round types a different date, so it does not repeat the one already answered
        // with Yes.
        testsupport::typeText(w.txtTransDate, answer == MsgResult::vbYes ? QStringLiteral("01/06/2025")
                                                                         : QStringLiteral("02/06/2025"));
        // Forgets the messages of the round before, so the check for no messages speaks only of
        // this Tab.
        messages().clearRecord();
        testsupport::tab();
        // The focus has moved on although the date is still in doubt; the question waits for the
        // event loop.
        ASSERT_EQ(focused(), w.txtTransRef);
        EXPECT_TRUE(messages().messages().isEmpty()) << "no question while the cashier types on";
        // Puts the cursor at the end with nothing selected, so the 9 is added to the text instead
        // of replacing it.
        w.txtTransRef->end(false);
        testsupport::typeText(focused(), QStringLiteral("9"));
        messages().answer(answer, QStringLiteral("is prior to your opening balance date"));
        // The waiting question is shown here, so its answer has to be queued before this call.
        QCoreApplication::processEvents();
        messages().verifyAllUsed();
        // The box is not reset between the rounds: the first makes TRANS into TRANS9 and the
        // second adds another 9. Neither answer loses the typed character.
        EXPECT_EQ(w.txtTransRef->text(),
                  answer == MsgResult::vbYes ? QStringLiteral("TRANS9") : QStringLiteral("TRANS99"));
        // The casts give both branches the type that focused() is compared as.
        EXPECT_EQ(focused(), answer == MsgResult::vbYes ? static_cast<QWidget *>(w.txtTransRef)
                                                        : static_cast<QWidget *>(w.txtTransDate));
    }
    // Said No to: leaving the date again asks at once, and a No keeps it there.
    messages().answer(MsgResult::vbNo, QStringLiteral("is prior to your opening balance date"));
    // No events are processed after this Tab: the question comes during the key press itself, and
    // the focus never reaches the next box.
    testsupport::tab();
    messages().verifyAllUsed();
    EXPECT_EQ(focused(), w.txtTransDate);
    common::OpeningBalanceDate = QDate();
}

TEST_F(TransfersWindow, ClosingWithAMatterTypedAsksFirst)
{
    addMatter(kM1);
    frmTransfers &w = openWindow<frmTransfers>();
    // A matter in the To box alone is enough to make closing ask; with it cleared, the window
    // closes without a question.
    w.txtTrans2->setText(kM1);
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon this transfer?"));
    EXPECT_FALSE(w.unload());
    messages().verifyAllUsed();
    w.txtTrans2->clear();
    EXPECT_TRUE(w.unload());
}

} // namespace
