// The Cancel Paid Bill window as a user works it: a bill of 120.00 paid 50.00 out of client money and
// 70.00 into the office bank is accepted with its figures, cancelled and the window closed; a bill that
// cannot be cancelled is refused with the reason; the entry is checked before anything is posted.
#include "BillingWindowFixture.h"

#include "billing/windows/frmCancelPaidBill.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "posting/BillFixture.h"
#include "posting/BillPosting.h"
#include "posting/CostPayment.h"
#include "posting/LedgerLines.h"
#include "support/WidgetDriver.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace billingtest;
using namespace testsupport;
using billing::frmCancelPaidBill;
using billtest::cents;

namespace {

// Starts each test with 200.00 of client money on the matter and one unpaid bill of 120.00. The
// tests then differ in how pay() settles that bill, which decides whether the window accepts it
// and whether a client bank is needed.
class CancelPaidBillWindowTest : public BillingWindowFixture
{
protected:
    void SetUp() override
    {
        BillingWindowFixture::SetUp();
        // The account the first test names for the fee adjustment; its balance there shows what
        // the cancellation posted.
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                           "('0051', 'Fee adjustments', 'N', 0)"));
        {
            // The receipt's lines are committed as one unit: 200.00 credited to the matter's
            // client side, with bank 7700 debited and client control credited. The block ends the
            // guard before the bill is posted.
            platform::db::TransactionGuard unit(conn());
            posting::LedgerLines in(conn(), {QDate(2026, 6, 1),
                                             QStringLiteral("Funds"),
                                             {},
                                             QStringLiteral("0"),
                                             {},
                                             cents(20000),
                                             700000,
                                             1,
                                             posting::TransType::BankReceipt});
            in.matter(kMatter, posting::Side::ClientCredit,
                      posting::MatterBill{.status = posting::BillStatus::NotBillable});
            in.nominal(QStringLiteral("7700"), posting::Side::Debit);
            in.nominal(posting::FixedNominal::ClientControl, posting::Side::Credit);
            unit.commit();
        }
        // VAT is passed as an amount, not worked out from the fixture's 17.5%, which would give
        // 17.50. So 100.00 and 20.00 make a bill of 120.00.
        posting::BillEntry e = billtest::feesBillEntry(kMatter, QDate(2026, 6, 12), QStringLiteral("INV1"),
                                                       cents(10000), cents(2000));
        const posting::BillResult bill = posting::Post_Bill(e);
        ASSERT_TRUE(bill.committed());
        billTrans = bill.transNumber;
        ASSERT_TRUE(showMain());
    }
    // Pays part or all of the bill into office bank 7650, out of client bank 7700 when fromClient
    // is set. A failed assertion here ends only this helper, not the calling test.
    void pay(qint64 amountCents, const QDate &date, bool fromClient)
    {
        posting::CostPaymentEntry p;
        p.matter = kMatter;
        p.billNumber = 1;
        p.date = date;
        p.officeBank = QStringLiteral("7650");
        if (fromClient)
            p.transferAccount = QStringLiteral("7700");
        p.items = {{{billTrans, 1}, cents(amountCents)}};
        ASSERT_TRUE(posting::Post_Cost_Payment(p).committed());
    }
    // Uses EXPECT, not ASSERT, because a function returning a value cannot hold a fatal assertion.
    // Whether the bill was accepted is left to the caller, who looks at where the focus went.
    frmCancelPaidBill *openOnTheBill()
    {
        auto *w = showChild<frmCancelPaidBill>();
        EXPECT_TRUE(focusTo(w->txtTrans));
        typeText(w->txtTrans, kMatter);
        setBox(w->txtBillNumber, QStringLiteral("1"));
        // Leaving the bill number box is what makes the window look the bill up.
        testsupport::tab();
        return w;
    }
    // Transaction number of the posted bill, which pay() needs to say what its money is set
    // against.
    qint32 billTrans = 0;
};

TEST_F(CancelPaidBillWindowTest, APaidBillIsCancelledWithARefundAndTheClientMoneyBack)
{
    // 50.00 from client money and 70.00 from elsewhere settle the 120.00 exactly. The different
    // dates let the test see which one the window proposes.
    pay(5000, QDate(2026, 6, 15), true);
    pay(7000, QDate(2026, 6, 20), false);
    frmCancelPaidBill *w = openOnTheBill();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cancel Paid Bill (No Outlays)"));
    ASSERT_EQ(testsupport::focused(), w->txtTransDate) << "the bill is accepted";
    EXPECT_EQ(w->labAmountPaid->text(), QStringLiteral("120.00"));
    EXPECT_EQ(w->labClientAmount->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w->labVatAmount->text(), QStringLiteral("20.00"));
    EXPECT_EQ(w->labNet->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->txtOutstanding->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtTransDate->text(), QStringLiteral("20/06/2026")) << "the latest payment";
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Cancel paid bill - INV1  SMI001001/1"));
    // Enabled because 50.00 of the bill came out of client money, which has to go back to a client
    // bank.
    EXPECT_TRUE(w->txtClientBank->isEnabled());
    EXPECT_FALSE(w->frame1->isEnabled()) << "the bill can no longer be changed";

    setBox(w->txtOfficeBank, QStringLiteral("7650"));
    setBox(w->txtClientBank, QStringLiteral("7700"));
    setBox(w->txtFeeAdjust, QStringLiteral("0051"));
    // The answer is set up before the click, since the message comes up while the click is being
    // handled.
    messages().answer(MsgResult::vbOK, QStringLiteral("Bill number 1 canceled on SMI001001"));
    click(w->cmdCancelBill);
    EXPECT_EQ(messages().last().title, QStringLiteral("Cancel Paid Bill"));
    EXPECT_FALSE(Forms::isLoaded<frmCancelPaidBill>()) << "the window closes after the cancellation";
    // The window is gone by now, so the outcome is read from the tables. The file holds a single
    // bill and a single matter, so no WHERE is needed.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Canceled FROM Bills")).toInt(), 1);
    // 200.00 received, less 50.00 paid to the bill, plus 50.00 returned, is 200.00 again.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Client_Bal FROM Matter_Details")).toLongLong(),
              cents(20000).raw());
    // Only the net fees of 100.00 reach the adjustment account, not the 20.00 VAT.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '0051'")).toLongLong(),
              cents(10000).raw());
}

TEST_F(CancelPaidBillWindowTest, ABillThatCannotBeCancelledIsRefusedWithTheReason)
{
    // 50.00 against 120.00 leaves the 70.00 that the refusal must quote.
    pay(5000, QDate(2026, 6, 15), false);
    auto *w = showChild<frmCancelPaidBill>();
    ASSERT_TRUE(focusTo(w->txtTrans));
    typeText(w->txtTrans, kMatter);
    ASSERT_TRUE(focusTo(w->txtBillNumber));
    typeText(w->txtBillNumber, QStringLiteral("1"));
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("This bill has not been paid in full. 70.00 outstanding."));
    testsupport::tab();
    // A refusal keeps the user on the bill number to correct it, and the rest of the entry stays
    // disabled.
    EXPECT_EQ(testsupport::focused(), w->txtBillNumber);
    EXPECT_EQ(messages().last().title, QStringLiteral("Cannot Cancel."));
    EXPECT_FALSE(w->Frame2->isEnabled());
    // Nothing accepted yet: closing asks nothing.
    click(w->cmdAbandon);
    EXPECT_FALSE(Forms::isLoaded<frmCancelPaidBill>());
}

TEST_F(CancelPaidBillWindowTest, TheEntryIsCheckedAndAbandoningAsks)
{
    // Paid in full with no client money, so the bill is accepted but no client bank is wanted.
    pay(12000, QDate(2026, 6, 15), false);
    frmCancelPaidBill *w = openOnTheBill();
    ASSERT_EQ(testsupport::focused(), w->txtTransDate);
    EXPECT_FALSE(w->txtClientBank->isEnabled()) << "nothing was paid out of client money";
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("    You have not entered a valid Office Bank Account."));
    // The bank and adjustment boxes are still empty. One message names both missing accounts, and
    // leaves out the client bank because that box is disabled here.
    click(w->cmdCancelBill);
    EXPECT_NE(messages().last().text.indexOf(QStringLiteral("valid Fee Adjustment Account")), -1);
    EXPECT_EQ(messages().last().text.indexOf(QStringLiteral("Client Bank")), -1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Canceled FROM Bills")).toInt(), 0);
    // Once a bill is accepted, abandoning asks first: No keeps the window open, Yes closes it.
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon?"));
    click(w->cmdAbandon);
    EXPECT_TRUE(Forms::isLoaded<frmCancelPaidBill>());
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon?"));
    click(w->cmdAbandon);
    EXPECT_FALSE(Forms::isLoaded<frmCancelPaidBill>());
}

} // namespace
