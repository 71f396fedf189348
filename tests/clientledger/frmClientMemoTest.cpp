// The memo window: its checks, a memo posted and the window cleared for the next on the same date, a memo
// that was not committed said and kept, and the question on closing.
#include "EntryWindowFixture.h"

#include "clientledger/windows/frmClientMemo.h"
#include "common/DataConnection.h"

using namespace cltranstest;
using clientledger::frmClientMemo;
using platform::ui::MsgResult;
using postingtest::ErrorCategory;
using postingtest::FailingWrites;

namespace {

// Every test starts with one matter holding 20 in office and 30 in client money. A memo is a
// transaction of type MM that moves neither, so the tests tell a posted memo from a refused one by
// the count of those transactions and by what is left in the boxes.
class ClientMemoWindow : public EntryWindowTest
{
protected:
    void SetUp() override
    {
        EntryWindowTest::SetUp();
        addMatter(kM1, money(20), money(30));
    }
    qint64 memos() { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM'")); }
};

TEST_F(ClientMemoWindow, AnEmptyMatterIsWarnedOfAndNothingIsPosted)
{
    frmClientMemo &w = openWindow<frmClientMemo>();
    // The window gathers its warnings under one heading, and the expected text includes the line
    // breaks and the indent.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("The following warnings occured :-\r\n\r\n     You have not "
                                     "entered a valid Matter Reference.\r\n"));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
    EXPECT_EQ(memos(), 0);
}

TEST_F(ClientMemoWindow, APostedMemoClearsTheWindowAndKeepsItsDate)
{
    frmClientMemo &w = openWindow<frmClientMemo>();
    w.txtTrans1->setText(kM1);
    EXPECT_EQ(w.labMatDetails1->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(w.labOfficeBalance->text(), QStringLiteral("20.00 Dr"));
    EXPECT_EQ(w.labClientbalance->text(), QStringLiteral("30.00 Cr"));
    // Typed as day, month, year and stored the other way round: 08/06/2026 is 8 June, read back as
    // 2026-06-08.
    ASSERT_TRUE(enter(w, w.txtTransDate, QStringLiteral("08/06/2026"), w.txtTransRef));
    w.txtTransRef->setText(QStringLiteral("M-1"));
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_EQ(memos(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Date FROM Transactions WHERE Type = 'MM'")).toString(),
              QStringLiteral("2026-06-08"));
    EXPECT_EQ(officeBalance(kM1), money(20));
    EXPECT_EQ(clientBalance(kM1), money(30));
    EXPECT_EQ(w.txtTrans1->text(), QString());
    EXPECT_EQ(w.txtTransRef->text(), QString());
    // The details return to their default instead of being emptied, and only the date keeps what
    // was typed.
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("Memo"));
    EXPECT_EQ(w.txtTransDate->text(), QStringLiteral("08/06/2026"));
    // Posting also stores the details as a quick description of type CLME.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM QuickDes WHERE QDType = 'CLME' AND QDDescription = 'Memo'")),
              1);
}

TEST_F(ClientMemoWindow, AMemoThatWasNotCommittedIsSaidAndStaysAsTyped)
{
    frmClientMemo &w = openWindow<frmClientMemo>();
    w.txtTrans1->setText(kM1);
    w.txtTransRef->setText(QStringLiteral("M-2"));
    // Being a local object, it lives until the test ends, so the click below runs under it.
    const FailingWrites fail({1}, ErrorCategory::DuplicateKey);
    messages().answer(MsgResult::vbOK, QStringLiteral("The memo was not posted."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(memos(), 0);
    EXPECT_EQ(w.txtTrans1->text(), kM1);
    EXPECT_EQ(w.txtTransRef->text(), QStringLiteral("M-2"));
    // A memo that fails leaves no quick description behind either, unlike the posted one above.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QuickDes")), 0);
}

TEST_F(ClientMemoWindow, ClosingWithNineCharactersAsksFirst)
{
    frmClientMemo &w = openWindow<frmClientMemo>();
    w.txtTrans1->setText(QStringLiteral("ABC00"));
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon this memo?"));
    // The question goes by length, not by whether the matter exists: these nine characters ask,
    // the five in ABC00 do not.
    w.txtTrans1->setText(QStringLiteral("ABC001009")); // no such matter: asked all the same
    // unload returns false when the answer is No, and the window stays open.
    EXPECT_FALSE(w.unload());
    messages().verifyAllUsed();
    w.txtTrans1->setText(QStringLiteral("ABC00"));
    EXPECT_TRUE(w.unload());
}

} // namespace
