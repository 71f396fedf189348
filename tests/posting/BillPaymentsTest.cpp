// The bill-payment writers, the overdraw question and the matter lock.
#include "PostingFixture.h"

#include "posting/BillPayments.h"
#include "posting/Codes.h"

using namespace postingtest;
using namespace posting;
using platform::db::TransactionGuard;

namespace {

// Both lock helpers and most tests below work on this one matter. The tests run as user ANN, which
// is why a lock taken through the posting code reads back as "ANN/..." further down.
const QString kM = QStringLiteral("ABC001001");

// The helpers stage what the posting code is asked about: rows in an entry batch, and the lock
// columns of Matter_Details. The columns are written and read with plain SQL, so a test can put
// any user's lock in place and then check what is stored without going through the functions under
// test.
class BillPaymentsTest : public PostingTest
{
protected:
    // Puts a row at the zero-based position given, with Gross kept equal to Net plus Vat: net 75
    // and VAT 15 are stored with a gross of 90.
    static void entry(EntryBatch &batch, int at, const QString &matter, qint64 net, qint64 vat = 0)
    {
        batch.moveTo(at);
        BatchRow row;
        row.Matter = matter;
        row.Date = QDate(2026, 6, 1);
        row.Gross = money(net + vat);
        row.Net = money(net);
        row.Vat = money(vat);
        Save_Batch_Row(batch, row, kBatchSize);
    }
    // Writes the holder straight into the matter's row and asks nothing, so another user's lock
    // can be staged without a question being raised.
    static void lockMatter(const QString &user, int process)
    {
        conn().execute(QStringLiteral("UPDATE Matter_Details SET UserName = ?, Process = ? WHERE Number = ?"),
                       {user, process, kM});
    }
    // Gives the name and the process as one text, such as "BOB/1". A freed matter reads "/0": the
    // name is emptied and the process set to 0. In standard SQL a NULL name would make the whole
    // joined text NULL, so the check on "/0" also shows that an empty name is stored.
    static QString lockHolder()
    {
        return conn()
            .scalar(QStringLiteral("SELECT UserName || '/' || Process FROM Matter_Details WHERE Number = ?"),
                    {kM})
            .toString();
    }
};

// The client account holds 250. The two rows of this matter come to 80 and 90 with VAT, so a new
// 100 gives 250 - 100 - 80 - 90 = -20 and the question is asked. The 500 on the other matter must
// stay out of the sum.
TEST_F(BillPaymentsTest, TheOverdrawQuestionCountsTheOtherRowsOfTheSameMatter)
{
    addMatter(kM, money(0), money(250));
    addMatter(QStringLiteral("ABC001002"));
    EntryBatch batch;
    Open_Batch(batch, kBatchSize);
    entry(batch, 0, kM, 80);
    entry(batch, 1, QStringLiteral("ABC001002"), 500);
    entry(batch, 2, kM, 75, 15);
    const QString question =
        QStringLiteral("This transaction in combination with other entries in this batch, will put "
                       "the CLIENT account into DEBIT.\r\nDo you want to process the transaction "
                       "anyway?");
    // Answers are used in the order they are queued, so the first call meets No and the second
    // Yes. The return value says whether to go on with the transaction: false after No, true after
    // Yes.
    messages().answer(MsgResult::vbNo, question).answer(MsgResult::vbYes, question);
    EXPECT_FALSE(Check_Overdraw_Warning(kM, money(100), Side::ClientDebit, &batch, 0));
    EXPECT_TRUE(Check_Overdraw_Warning(kM, money(100), Side::ClientDebit, &batch, 0));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!!"));
    EXPECT_EQ(messages().last().buttons, MsgButtons::vbYesNo);
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);

    // Empties the record of boxes shown, so that the check at the end covers the calls from here
    // on.
    messages().clearRecord();
    EXPECT_TRUE(Check_Overdraw_Warning(kM, money(100), Side::ClientDebit, nullptr, 0))
        << "250 - 100 is no debit";
    // Changing row 3 itself: its own amount is not counted twice, and the batch is left on it.
    batch.moveTo(0);
    // The last argument counts rows from 1, with 0 for a row not in the batch yet. Leaving out row
    // 3's own 90 gives 250 - 170 - 80 = 0, which is not a debit; counting it would give -90 and
    // raise the question.
    EXPECT_TRUE(Check_Overdraw_Warning(kM, money(170), Side::ClientDebit, &batch, 3));
    // Positions count from 0, so row 3 is position 2. The batch stood at 0 before the call, so the
    // call itself moved it.
    EXPECT_EQ(batch.position(), 2);
    EXPECT_TRUE(messages().messages().isEmpty());
}

// Client balances grow in credit and office balances in debit, so a client debit and an office
// credit both lower their balance, and the question comes when the result is below 0. A client
// balance of 50 less 60 is -10 and asks; 30 less 30 is exactly 0 and does not. A balance already
// below 0 gets the "further into" wording.
TEST_F(BillPaymentsTest, TheOverdrawQuestionsOfEachSide)
{
    const struct
    {
        const char *what;
        qint64 office, client, amount;
        Side side;
        // Also decides the expected return value, since a question in this test is answered No.
        const char *message; // nullptr: no question
    } cases[] = {
        {"client debit into debit", 0, 50, 60, Side::ClientDebit,
         "This transaction will put the CLIENT account into DEBIT."},
        {"client already in debit", 0, -10, 5, Side::ClientDebit,
         "This transaction will put the CLIENT account further into DEBIT."},
        {"office credit into credit", 20, 0, 30, Side::OfficeCredit,
         "This transaction will put the OFFICE account into CREDIT."},
        {"office already in credit", -5, 0, 1, Side::OfficeCredit,
         "This transaction will put the OFFICE account further into CREDIT."},
        {"office credit to exactly 0", 30, 0, 30, Side::OfficeCredit, nullptr},
        {"client debit to exactly 0", 0, 30, 30, Side::ClientDebit, nullptr},
        {"another side", -5, -5, 100, Side::OfficeDebit, nullptr},
    };
    // Gives every case a matter of its own, ABC001010 to ABC001016, so no balance carries over
    // from one case to the next.
    int n = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString matter = QStringLiteral("ABC0010%1").arg(n++);
        addMatter(matter, money(c.office), money(c.client));
        messages().clearRecord();
        if (c.message)
            messages().answer(MsgResult::vbNo,
                              QString::fromLatin1(c.message) +
                                  QStringLiteral("\r\nDo you want to process the transaction anyway?"));
        // No is the only answer queued, so the result is true just where no question is expected.
        EXPECT_EQ(Check_Overdraw_Warning(matter, money(c.amount), c.side, nullptr, 0), c.message == nullptr);
        // A question that was expected but not asked leaves its answer in the queue and is caught
        // here; the count after it catches a box that was not expected.
        messages().verifyAllUsed();
        EXPECT_EQ(messages().messages().size(), c.message ? 1 : 0);
    }
    EXPECT_TRUE(Check_Overdraw_Warning(QStringLiteral("ABC999999"), money(1), Side::ClientDebit, nullptr, 0))
        << "a matter with no record";
}

TEST_F(BillPaymentsTest, TheLockWarningNamesTheHolderAndDefaultsToNo)
{
    EXPECT_EQ(Check_Matter_Lock(MatterProcess::Free, QStringLiteral("BOB")), MatterLockAnswer::Continue);
    // Process 3 is neither of the two processes that have a warning text in these tests. Like a
    // free matter it lets the user go on without a box, even though a holder's name is given.
    EXPECT_EQ(Check_Matter_Lock(static_cast<MatterProcess>(3), QStringLiteral("BOB")),
              MatterLockAnswer::Continue);
    EXPECT_TRUE(messages().messages().isEmpty());

    // The first answer takes whatever button the box has as its default, which shows that pressing
    // Enter gives up; the second is an outright Yes.
    messages().answerDefault().answer(MsgResult::vbYes);
    EXPECT_EQ(Check_Matter_Lock(MatterProcess::TimeTransfer, QStringLiteral("BOB")), MatterLockAnswer::GiveUp)
        << "No is the default";
    // The whole text is compared, with its double spaces round the name and its spelling, so a
    // change of wording in the posting code has to be made here too.
    EXPECT_EQ(messages().last().text,
              QStringLiteral("User  BOB  is currently transfering or writing off time on this "
                             "matter.\r\nIf you continue you could cause a corruption in the "
                             "system.\r\n\r\nDo you want to continue?"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!!!!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
    // Buttons count from 0, so index 1 is the No of a Yes/No box.
    EXPECT_EQ(messages().last().defaultIndex, 1);
    EXPECT_EQ(Check_Matter_Lock(MatterProcess::Billing, QStringLiteral("BOB")), MatterLockAnswer::Continue);
    EXPECT_TRUE(messages().last().text.startsWith(
        QStringLiteral("User  BOB  is currently issuing a bill for this matter.")));
}

// The holder's name decides: BOB's lock stays as it was and the call returns false, while ANN's
// own lock is freed. The call takes no process, so her lock for process 2 goes without her having
// to name it.
TEST_F(BillPaymentsTest, ClearingFreesOnlyTheUsersOwnLock)
{
    addMatter(kM);
    lockMatter(QStringLiteral("BOB"), 1);
    EXPECT_FALSE(Clear_Matter_Lock(kM));
    EXPECT_EQ(lockHolder(), QStringLiteral("BOB/1")) << "another user's lock was freed";
    lockMatter(QStringLiteral("ANN"), 2);
    EXPECT_TRUE(Clear_Matter_Lock(kM));
    EXPECT_EQ(lockHolder(), QStringLiteral("/0"));
}

// A free matter is taken without a question. A held one is taken over on Yes, which replaces both
// the name and the process, and on No the row keeps its holder.
TEST_F(BillPaymentsTest, TakingALockAsksAboutItsHolderAndTakingOverIsTheUsersChoice)
{
    addMatter(kM);
    EXPECT_TRUE(Take_Matter_Lock(kM, MatterProcess::Billing)) << "a free matter";
    EXPECT_EQ(lockHolder(), QStringLiteral("ANN/1"));
    EXPECT_TRUE(messages().messages().isEmpty());

    lockMatter(QStringLiteral("BOB"), 2);
    messages().answer(MsgResult::vbNo, QStringLiteral("User  BOB  is currently transfering"));
    EXPECT_FALSE(Take_Matter_Lock(kM, MatterProcess::Billing));
    EXPECT_EQ(lockHolder(), QStringLiteral("BOB/2"));
    messages().answer(MsgResult::vbYes, QStringLiteral("User  BOB  is currently transfering"));
    EXPECT_TRUE(Take_Matter_Lock(kM, MatterProcess::TimeTransfer));
    EXPECT_EQ(lockHolder(), QStringLiteral("ANN/2"));
    // A matter with no row cannot be marked, so the result is false. No answer is queued for this
    // call, as there is no holder to ask about.
    EXPECT_FALSE(Take_Matter_Lock(QStringLiteral("ABC999999"), MatterProcess::Billing));
}

// The answer to a warning holds just for the holder it named. The lock must therefore be compared
// with the stored holder again after the question closes; a plain overwrite would take CAT's lock
// on the strength of a Yes given about BOB.
TEST_F(BillPaymentsTest, ALockTakenByAnotherUserWhileTheQuestionWasOpenIsAskedAboutAgain)
{
    addMatter(kM);
    lockMatter(QStringLiteral("BOB"), 1);
    // While ANN reads BOB's warning, CAT takes the matter over.
    class TakeOverWhileAsked : public platform::ui::MessageAnswerer
    {
    public:
        int asked = 0;
        QStringList texts;
        MsgResult answerMessage(const platform::ui::MessageRequest &request) override
        {
            texts << request.text;
            // Runs while the first question is still open, which puts the other user's change
            // exactly between the reading of the lock and the writing of it. The statement needs
            // no WHERE, as kM is the one matter this test adds.
            if (++asked == 1)
                conn().execute(QStringLiteral("UPDATE Matter_Details SET UserName = 'CAT', Process = 2"));
            // Yes to both questions, so the lock ends with ANN, but only after CAT has been named
            // to her.
            return MsgResult::vbYes;
        }
        QString answerInput(const platform::ui::InputRequest &) override { return {}; }
        void beep() override {}
    } answerer;
    // The answerer in place is kept and put back before the checks. A failed ASSERT leaves the
    // test at once, and the local answerer would then be gone while still installed.
    platform::ui::MessageAnswerer *previous = platform::ui::setMessageAnswerer(&answerer);
    const bool taken = Take_Matter_Lock(kM, MatterProcess::Billing);
    platform::ui::setMessageAnswerer(previous);
    EXPECT_TRUE(taken);
    // Has to stop the test on failure, since the next check reads the second text.
    ASSERT_EQ(answerer.asked, 2);
    EXPECT_TRUE(answerer.texts.at(1).startsWith(QStringLiteral("User  CAT ")))
        << "the new holder was not named";
    EXPECT_EQ(lockHolder(), QStringLiteral("ANN/1"));
}

// The two writers are tested apart from any payment: one replaces the outstanding amounts of a
// billed line, the other records what was paid off it. Neither works out its figures from the
// other, so the caller has to keep them in step, here 100 - 60 = 40 net and 20 - 12 = 8 VAT.
TEST_F(BillPaymentsTest, TheBillPaymentWritersStoreWhatTheyAreGiven)
{
    addMatter(kM);
    TransactionGuard unit(conn());
    MatterT().AddTrans(
        kM, 7, 1, Side::OfficeDebit,
        {.status = BillStatus::BillCosts, .number = 3, .outNet = money(100), .outVat = money(20)});
    // The amounts are the new outstanding figures, not what is to be taken off.
    Set_Outstanding_Amounts(unit, money(40), money(8), 7, 1);
    // After the amounts comes the billed line, 7/1, and then the paying transaction, 9/2. Four
    // integers in a row are easily swapped, so all four columns are read back below.
    Add_Bill_Payment(unit, money(60), money(12), 7, 1, 9, 2);
    // Reads on the same connection as the open unit, so it sees what the unit has written although
    // nothing has been committed.
    const platform::db::Recordset line =
        conn().query(QStringLiteral("SELECT OutNet, OutVat FROM MatterTrans WHERE TransLink = 7"));
    EXPECT_EQ(line.currency(QStringLiteral("OutNet")), money(40));
    EXPECT_EQ(line.currency(QStringLiteral("OutVat")), money(8));
    const platform::db::Recordset paid = conn().query(QStringLiteral("SELECT * FROM BillPayments"));
    ASSERT_EQ(paid.recordCount(), 1);
    EXPECT_EQ(paid.integer(QStringLiteral("TransLink")), 7);
    EXPECT_EQ(paid.integer(QStringLiteral("SubLink")), 1);
    EXPECT_EQ(paid.integer(QStringLiteral("PaidTransNumber")), 9);
    EXPECT_EQ(paid.integer(QStringLiteral("PaidTransSub")), 2);
    EXPECT_EQ(paid.currency(QStringLiteral("Net")), money(60));
    EXPECT_EQ(paid.currency(QStringLiteral("Vat")), money(12));
}

} // namespace
