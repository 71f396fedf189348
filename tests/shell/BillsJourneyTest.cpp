// Issuing a bill in the running program: MANAGER opens the clients module from the main window, and from
// its Issue Costs button bills a matter's fees with VAT and an outlay the practice paid for it, then takes
// part of it through Pay Costs and credits 60.00 of it through Credit Note; a second bill, wholly unpaid, is
// cancelled there, and a third, paid in full, is cancelled from the Tools menu with its payment refunded.
// After each the matter, the bill, its items and the nominal balances agree, and every balance still equals
// its lines.
#include "ShellFixture.h"

#include "billing/windows/frmCancelPaidBill.h"
#include "billing/windows/frmCostPayment.h"
#include "billing/windows/frmCreditNote.h"
#include "billing/windows/frmIssueCosts.h"
#include "clients/windows/frmClients.h"
#include "posting/BillFixture.h"
#include "posting/BillPosting.h"
#include "posting/CostPayment.h"
#include "posting/LedgerInvariant.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace shelltest;
using namespace testsupport;
using billing::frmIssueCosts;
using billtest::cents;

namespace {

// Belongs to client JON001, whose reference begins the number; each bill in the test is on this
// matter.
const QString kBilledMatter = QStringLiteral("JON001001");

// Prepares a matter with one paid outlay and the nominal accounts its bills need. Each step of the
// journey leaves its balances for the next, so the steps cannot be reordered without working out
// the expected figures again.
class BillsJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        platform::db::Connection &conn = common::DataConnection;
        // The expected VAT rests on this rate: 17.5% of 200.00 is 35.00, and of 100.00 is 17.50.
        conn.execute(QStringLiteral("UPDATE Vat_Rates SET Rate = 0.175 WHERE Code = 1"));
        // The outlay is paid from this account, costs are received into it and the refund goes out
        // of it.
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                    "VALUES ('7650', 'Office Bank', 'G', 1)"));
        // Takes the fees of a paid bill when it is cancelled, apart from the ordinary fee account
        // 0050.
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                    "VALUES ('0051', 'Fee Adjustments', 'N', 0)"));
        conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
                                    "('JON001', 'Mary', 'Jones')"));
        conn.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                                    "Status) VALUES (?, 'JON001', 'FE1', 'Sale of 2 Mill Lane', 'O')"),
                     {kBilledMatter});
        // The outlay is 120.00 with 24.00 VAT, 144.00 in all. Its link is kept so that the test
        // can follow the same matter line as it is billed and then paid.
        outlay = billtest::addOutlay(conn, kBilledMatter, QDate(2026, 6, 10), cents(12000), cents(2400),
                                     QStringLiteral("Land Registry fee"));
        startAsManager();
    }

    void TearDown() override
    {
        // A question that was expected but not asked fails the test here, before the windows are
        // unloaded.
        messages().verifyAllUsed();
        // The task windows are named ahead of frmClients, the module that most of them were opened
        // from.
        unloadAsAtQuit(
            {"frmCancelPaidBill", "frmCreditNote", "frmCostPayment", "frmIssueCosts", "frmClients"});
        ShellTest::TearDown();
    }

    // A bill of fees only, 100.00 with 17.50 VAT, on the matter; its transaction number.
    static qint32 feesBill()
    {
        // Posted without the window, since issuing by hand is covered by the first bill. EXPECT is
        // used and not ASSERT because ASSERT cannot return from a function that gives back a
        // value.
        posting::BillEntry e = billtest::feesBillEntry(kBilledMatter, QDate(2026, 6, 12),
                                                       QStringLiteral("INV"), cents(10000), cents(1750));
        const posting::BillResult r = posting::Post_Bill(e);
        EXPECT_TRUE(r.committed()) << r.reason.toStdString();
        return r.transNumber;
    }
    static QString lockOf(int bill)
    {
        // Joins the user and the process holding the bill: "MANAGER/2" while Credit Note has it,
        // "/0" when it is free. A null UserName would make the whole text null, so "/0" also shows
        // that the name was emptied.
        return common::DataConnection
            .scalar(QStringLiteral("SELECT UserName || '/' || Process FROM Bills WHERE BillNumber = ?"),
                    {bill})
            .toString();
    }

    posting::LineLink outlay;
};

TEST_F(BillsJourneyTest, ABillWithFeesVatAndAnOutlayIsIssuedFromTheClientsModule)
{
    auto *module = openModule<clients::frmClients>(shell::Clients);
    ASSERT_TRUE(module && module->isVisible());
    click(module->cmdIssueCosts);
    auto *w = Forms::find<frmIssueCosts>();
    ASSERT_TRUE(w && w->isVisible()) << "the Issue Costs button opens the window";

    ASSERT_TRUE(focusTo(w->txtTrans));
    typeText(w->txtTrans, kBilledMatter);
    // Leaving the matter box is what looks the matter up and lists its unbilled outlay, so the
    // list is read after the focus has moved.
    ASSERT_TRUE(focusTo(w->txtTransDate));
    ASSERT_EQ(w->lsvDisbList->topLevelItemCount(), 1);
    // Ticking the outlay puts it on the bill; unticked, it would stay off and the total would be
    // 144.00 less.
    w->lsvDisbList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(focusTo(w->txtTransNet));
    // The box may already hold an amount, and typing would add to it; selecting the text first
    // makes the typing replace it.
    w->txtTransNet->selectAll();
    typeText(w->txtTransNet, QStringLiteral("200"));
    // The focus passes through the VAT code on the way, so that the VAT is worked out from the net
    // and the code: 200.00 at 17.5% is 35.00.
    ASSERT_TRUE(focusTo(w->txtVatCode));
    ASSERT_TRUE(focusTo(w->txtTransVat));
    EXPECT_EQ(w->txtTransVat->text(), QStringLiteral("35.00"));
    // 200.00 fees + 35.00 VAT + 120.00 outlay + 24.00 VAT = 379.00.
    EXPECT_EQ(w->labTotGross->text(), QStringLiteral("379.00"));
    click(w->cmdUpdateLedgers);

    // The bill and its items.
    const platform::db::Recordset bill = common::DataConnection.query(QStringLiteral("SELECT * FROM Bills"));
    // Stops the test if there is no single bill, as the reads below need its row.
    ASSERT_EQ(bill.recordCount(), 1);
    EXPECT_EQ(bill.text(QStringLiteral("MatterRef")), kBilledMatter);
    EXPECT_EQ(bill.integer(QStringLiteral("BillNumber")), 1);
    EXPECT_EQ(bill.currency(QStringLiteral("CostsNet")), cents(20000));
    EXPECT_EQ(bill.currency(QStringLiteral("CostsVat")), cents(3500));
    EXPECT_EQ(bill.currency(QStringLiteral("DisbNet")), cents(12000));
    EXPECT_EQ(bill.currency(QStringLiteral("DisbVat")), cents(2400));
    EXPECT_EQ(bill.currency(QStringLiteral("Outstanding")), cents(37900));
    // The transaction number that ties the bill to its lines in MatterTrans and Transactions.
    const qint64 billLine = bill.integer(QStringLiteral("TransLink"));
    EXPECT_EQ(
        storedAmount(QStringLiteral("SELECT OutNet FROM MatterTrans WHERE TransLink = ? AND SubLink = 1"),
                     {billLine}),
        cents(20000));
    // The outlay's own line from before the bill now carries bill number 1, with its 144.00 still
    // to be paid.
    EXPECT_EQ(
        storedAmount(
            QStringLiteral("SELECT OutNet + OutVat FROM MatterTrans WHERE TransLink = ? AND BillStatus = 1 "
                           "AND BillNumber = 1"),
            {outlay.transLink}),
        cents(14400));
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Net FROM Transactions WHERE Number = ? AND SubNumber = 2"),
                           {billLine}),
              cents(5900))
        << "the VAT on the bill: the fees' and the outlay's";

    // The matter and the nominal ledger.
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                           {kBilledMatter}),
              cents(12000 + 20000 + 5900));
    // The matter's office balance and account 7500 move together: 120.00 from the outlay, 200.00
    // fees and 59.00 VAT make 379.00.
    EXPECT_EQ(nominalBalance("7500"), cents(12000 + 20000 + 5900));
    // Credits are negative here, so fees earned show as -200.00.
    EXPECT_EQ(nominalBalance("0050"), -cents(20000));
    // The outlay's 24.00 VAT was a debit when it was paid and the bill's 59.00 is a credit, which
    // leaves -35.00.
    EXPECT_EQ(nominalBalance("8200"), cents(2400) - cents(5900));
    // Nothing has been received yet, so the bank shows just the outlay's 144.00 going out. The
    // four accounts add up to nil: 379.00 - 200.00 - 35.00 - 144.00.
    EXPECT_EQ(nominalBalance("7650"), -cents(14400));
    // Once the bill is posted the matter must be free again, with no user name and process 0.
    EXPECT_EQ(
        common::DataConnection
            .scalar(QStringLiteral("SELECT UserName || '/' || Process FROM Matter_Details WHERE Number = ?"),
                    {kBilledMatter})
            .toString(),
        QStringLiteral("/0"));
    postingtest::expectLedgerInvariant(common::DataConnection);
    EXPECT_TRUE(w->txtTrans->text().isEmpty()) << "ready for the next bill";

    // The client pays 100.00 of it into the office bank, spread over the bill's items in date order.
    click(module->cmdCostPayment);
    auto *pay = Forms::find<billing::frmCostPayment>();
    ASSERT_TRUE(pay && pay->isVisible()) << "the Pay Costs button opens the window";
    // The bank account is entered before the matter, and each box is left in turn so that its
    // check runs.
    ASSERT_TRUE(focusTo(pay->txtNomAccount));
    typeText(pay->txtNomAccount, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(pay->txtTrans));
    typeText(pay->txtTrans, kBilledMatter);
    ASSERT_TRUE(focusTo(pay->txtTransDate));
    // With a single bill outstanding the window fills in the number by itself.
    EXPECT_EQ(pay->txtBillNumber->text(), QStringLiteral("1"));
    ASSERT_EQ(pay->lsvDisbList->topLevelItemCount(), 2) << "the outlay and the costs";
    ASSERT_TRUE(focusTo(pay->txtTransGross));
    pay->txtTransGross->selectAll();
    typeText(pay->txtTransGross, QStringLiteral("200"));
    click(pay->cmdAutoAlloc);
    // The outlay is the earlier item, so it takes 144.00 of the 200.00 first and the costs get the
    // remaining 56.00.
    EXPECT_EQ(pay->lsvDisbList->topLevelItem(0)->text(6), QStringLiteral("144.00")) << "the outlay in full";
    EXPECT_EQ(pay->lsvDisbList->topLevelItem(1)->text(6), QStringLiteral("56.00"));
    click(pay->cmdUpdateLedgers);
    // 379.00 less the 200.00 received is 179.00.
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Outstanding FROM Bills")), cents(17900));
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                           {kBilledMatter}),
              cents(37900 - 20000));
    // -144.00 + 200.00 leaves the office bank at 56.00.
    EXPECT_EQ(nominalBalance("7650"), -cents(14400) + cents(20000));
    // A default Currency is zero: the outlay was paid in full and has nothing left outstanding.
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT OutNet + OutVat FROM MatterTrans WHERE TransLink = ?"),
                           {outlay.transLink}),
              Currency());
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT UserName || '/' || Process FROM Bills"))
                  .toString(),
              QStringLiteral("/0"));
    postingtest::expectLedgerInvariant(common::DataConnection);

    // 60.00 of what is left of the costs is credited through Credit Note.
    const Currency office = storedAmount(
        QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"), {kBilledMatter});
    // Taken before the credit so that the check afterwards measures the credit's effect alone.
    const Currency costs = nominalBalance("0050");
    click(module->cmdCreditNote);
    auto *credit = Forms::find<billing::frmCreditNote>();
    ASSERT_TRUE(credit && credit->isVisible()) << "the Credit Note button opens the window";
    ASSERT_TRUE(focusTo(credit->txtTrans));
    typeText(credit->txtTrans, kBilledMatter);
    ASSERT_TRUE(focusTo(credit->txtTransDate));
    // Choosing the matter has also taken its one bill, which is now held by MANAGER until the
    // credit is posted.
    EXPECT_EQ(lockOf(1), QStringLiteral("MANAGER/2"));
    EXPECT_FALSE(credit->cmdCancelBill->isEnabled()) << "part-paid: it can only be credited";
    ASSERT_TRUE(focusTo(credit->txtTransGross));
    credit->txtTransGross->selectAll();
    typeText(credit->txtTransGross, QStringLiteral("60"));
    // Leaving the amount box makes the 60.00 available to allocate before an item is ticked.
    ASSERT_TRUE(focusTo(credit->txtTransRef));
    // Item 1 is the costs, with 179.00 still owed, so the whole 60.00 fits on it.
    credit->lsvDisbList->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(credit->lsvDisbList->topLevelItem(1)->text(6), QStringLiteral("60.00"));
    click(credit->cmdUpdateLedgers);
    // 179.00 less 60.00 leaves 119.00 to pay.
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Outstanding FROM Bills WHERE BillNumber = 1")),
              cents(17900 - 6000));
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                           {kBilledMatter}),
              office - cents(6000));
    // The 60.00 includes VAT, and the fee account gives back the net part alone. That part is read
    // from the rows stored for the newest CC transaction, so the test does not repeat the split.
    EXPECT_EQ(nominalBalance("0050"),
              costs + storedAmount(QStringLiteral("SELECT SUM(Net) FROM BillPayments WHERE "
                                                  "PaidTransNumber = (SELECT MAX(Number) FROM "
                                                  "Transactions WHERE Type = 'CC')")));
    EXPECT_EQ(lockOf(1), QStringLiteral("/0"));
    postingtest::expectLedgerInvariant(common::DataConnection);

    // A second bill, nothing of it paid, is cancelled whole.
    const qint32 second = feesBill();
    // The bill has just credited 100.00 to 0050; adding it back gives the balance before the bill,
    // which the cancellation must restore.
    const Currency beforeSecond = nominalBalance("0050") + cents(10000);
    // The Credit Note window was already open when the second bill was posted, so the matter is
    // typed again to have its bills looked up afresh.
    ASSERT_TRUE(focusTo(credit->txtTrans));
    typeText(credit->txtTrans, kBilledMatter);
    ASSERT_TRUE(focusTo(credit->txtBillNumber));
    EXPECT_TRUE(credit->txtBillNumber->text().isEmpty()) << "two bills outstanding: the user chooses";
    typeText(credit->txtBillNumber, QStringLiteral("2"));
    ASSERT_TRUE(focusTo(credit->txtTransDate));
    ASSERT_TRUE(credit->cmdCancelBill->isEnabled());
    // The answer has to be queued first, because the question comes up during the click.
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to cancel this bill"));
    click(credit->cmdCancelBill);
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Outstanding FROM Bills WHERE TransLink = ?"), {second}),
              Currency());
    // A bill cancelled here keeps its row but has its number negated, 2 becoming -2. It is
    // therefore found by its transaction number, and its lock is read under -2.
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT BillNumber FROM Bills WHERE TransLink = ?"), {second})
                  .toInt(),
              -2);
    EXPECT_EQ(lockOf(-2), QStringLiteral("/0"));
    EXPECT_EQ(nominalBalance("0050"), beforeSecond) << "the fees are reversed";
    // The bill added 117.50 to the matter and its cancellation took the same off, so the balance
    // stands where the 60.00 credit left it.
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                           {kBilledMatter}),
              office - cents(6000));
    postingtest::expectLedgerInvariant(common::DataConnection);

    // A third bill, paid in full into the office bank, is cancelled from the Tools menu.
    const qint32 third = feesBill();
    posting::CostPaymentEntry paid;
    paid.matter = kBilledMatter;
    // The cancelled second bill did not free its number, so this one is 3.
    paid.billNumber = 3;
    paid.date = QDate(2026, 6, 14);
    paid.officeBank = QStringLiteral("7650");
    paid.items = {{{third, 1}, cents(11750)}};
    ASSERT_TRUE(posting::Post_Cost_Payment(paid).committed());
    // Read after the payment has come in, so that the refund shows as a fall of 117.50.
    const Currency bank = nominalBalance("7650");
    main->chooseMenuEntry(QStringLiteral("mnuToolsCancelPB"));
    auto *cancel = Forms::find<billing::frmCancelPaidBill>();
    ASSERT_TRUE(cancel && cancel->isVisible()) << "the Tools menu opens the window";
    ASSERT_TRUE(focusTo(cancel->txtTrans));
    typeText(cancel->txtTrans, kBilledMatter);
    ASSERT_TRUE(focusTo(cancel->txtBillNumber));
    typeText(cancel->txtBillNumber, QStringLiteral("3"));
    testsupport::tab();
    // The focus arriving at the date shows that the bill number was accepted; a refused number
    // would have kept it.
    ASSERT_EQ(testsupport::focused(), cancel->txtTransDate);
    EXPECT_EQ(cancel->labAmountPaid->text(), QStringLiteral("117.50"));
    // The refund leaves the office bank, and the fees are taken back through the adjustment
    // account.
    for (const auto &[box, code] :
         {std::pair{cancel->txtOfficeBank, "7650"}, std::pair{cancel->txtFeeAdjust, "0051"}}) {
        ASSERT_TRUE(focusTo(box));
        typeText(box, QString::fromLatin1(code));
    }
    messages().answer(MsgResult::vbOK, QStringLiteral("Bill number 3 canceled on JON001001"));
    click(cancel->cmdCancelBill);
    // The window is looked up first, so that the pointer is not followed once the window has gone.
    EXPECT_FALSE(Forms::find<billing::frmCancelPaidBill>() && cancel->isLoaded());
    // Unlike the bill cancelled through Credit Note, this one keeps the number 3 and is marked by
    // Canceled.
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT Canceled FROM Bills WHERE BillNumber = 3"))
                  .toInt(),
              1);
    EXPECT_EQ(nominalBalance("7650"), bank - cents(11750));
    // Just the net fees of 100.00 reach the adjustment account; the 17.50 VAT does not.
    EXPECT_EQ(nominalBalance("0051"), cents(10000));
    postingtest::expectLedgerInvariant(common::DataConnection);
}

} // namespace
