// Credit notes against a bill, the cancellation of a wholly unpaid bill, and the cancellation of a paid bill:
// their lines, balances, items and Bills rows, and what they refuse or roll back.
#include "BillFixture.h"
#include "PostingFixture.h"

#include "datafiles/UpgradeSteps.h"
#include "platform/db/DbError.h"
#include "platform/runtime/Conversions.h"
#include "posting/BalanceCheck.h"
#include "posting/BillLock.h"
#include "posting/BillPayments.h"
#include "posting/BillPosting.h"
#include "posting/CostPayment.h"
#include "posting/CreditNote.h"
#include "posting/PaidBillCancel.h"
#include "posting/PaidItemRemainders.h"

using namespace postingtest;
using namespace posting;
using billtest::cents;

namespace {

// Every test here posts to this one matter, so bill numbers run 1, 2 and so on within a test. That
// is why the tests can name a bill by a literal number.
const QString kNoteMatter = QStringLiteral("CRN001001");
// The bill date comes before every payment date and the note date used below (15, 20 and 25 June),
// so each posting follows the bill it settles or reverses.
const QDate kNoteBillDate(2026, 6, 12);
const QDate kNoteDate(2026, 6, 25);

// Adds one matter and nominal 0051 to the posting fixture. The helpers below build bills and notes
// and read results back with SQL from the tables, so the assertions check what was stored and not
// only what the posting call returned.
class CreditNoteTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The VAT basis is a global, so it is set again for each test; a test that switched to "C"
        // would otherwise pass its basis on to the next. On "I" the tests look for the bill's VAT
        // in 8200; on "C" it waits in suspense 7501 until payment. A test that wants "C" must set
        // it before it issues its bill.
        common::SystemVatType = QStringLiteral("I");
        addMatter(kNoteMatter);
        // The paid bill cancellations name 0051 as their fee adjustment account, and the balances
        // expected on it are built up from postings made in the test.
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                           "('0051', 'Fee adjustments', 'N', 0)"));
    }

    // A bill of costs with their VAT under `costsCode`, taking the outlays and time given.
    BillResult issue(qint64 costsNet, qint64 costsVat, const QVector<LineLink> &outlays = {},
                     qint64 disbNet = 0, qint64 disbVat = 0, const QVector<LineLink> &time = {},
                     const QString &costsCode = QStringLiteral("1"))
    {
        // Amounts come in as whole cents. The outlay totals are passed beside the outlay links and
        // nothing here adds the links up, so the caller must keep the two in step: an outlay of
        // 100.00 and 20.00 goes with disbNet 10000 and disbVat 2000.
        BillEntry e = billtest::feesBillEntry(kNoteMatter, kNoteBillDate, QStringLiteral("INV"),
                                              cents(costsNet), cents(costsVat));
        e.vatCode = costsCode;
        e.disbNet = cents(disbNet);
        e.disbVat = cents(disbVat);
        e.disbursements = outlays;
        e.time = time;
        const BillResult r = Post_Bill(e);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. A bill that fails to post is reported here, and the test goes on with
        // the result it got.
        EXPECT_TRUE(r.committed()) << r.reason.toStdString();
        return r;
    }
    static CreditNoteEntry note(qint16 bill, const QVector<ItemAllocation> &items, bool cancelling = false)
    {
        // Two shapes are used: a plain note lists the items to credit, while a cancelling note
        // passes an empty list, since it takes the whole bill. An empty list without the
        // cancelling flag is refused, as the rollback test below checks.
        CreditNoteEntry n;
        n.matter = kNoteMatter;
        n.billNumber = bill;
        n.date = kNoteDate;
        n.reference = QStringLiteral("CN1");
        n.details = QStringLiteral("Credit Note");
        n.cancelling = cancelling;
        n.items = items;
        return n;
    }
    static Currency money4(const QString &sql, const platform::db::Params &params = {})
    {
        // Reads a single value, so the query must be an aggregate or select one row. Queries on
        // Bills or Matter_Details without a WHERE rely on the test having just one row there.
        return platform::db::currencyOf(conn().scalar(sql, params));
    }
    static QString outstandingOf(LineLink item)
    {
        // Puts net and VAT into one text so that one comparison covers both. Trailing zeros are
        // dropped: 50.00 and 10.00 read "50 10", and a stray ten-thousandth shows as "0.0001",
        // which a value rounded to cents would hide.
        const platform::db::Recordset rs =
            conn().query(QStringLiteral("SELECT OutNet, OutVat FROM MatterTrans WHERE TransLink = ? AND "
                                        "SubLink = ?"),
                         {item.transLink, item.subLink});
        return platform::runtime::CStr(rs.currency(QStringLiteral("OutNet"))) + QStringLiteral(" ") +
               platform::runtime::CStr(rs.currency(QStringLiteral("OutVat")));
    }
    static Currency lineNet(qint32 trans, int sub)
    {
        return money4(QStringLiteral("SELECT Net FROM Transactions WHERE Number = ? AND SubNumber = ?"),
                      {trans, sub});
    }
    static qint64 lines(qint32 trans)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ?"), {trans});
    }
};

// An item of 100.00 net and 20.00 VAT credited with 60.00, then again with 60.00: each time 50.00 and 10.00.
TEST_F(CreditNoteTest, TwoCreditsOfSixtySplitByTheItemsShareAndClearIt)
{
    // The bill comes to 240.00: costs of 100.00 and 20.00 VAT, and this outlay of 100.00 and 20.00
    // VAT. Both items have the same net to gross share, 100/120, so 60.00 credited to either gives
    // 50.00 net and 10.00 VAT.
    const LineLink outlay = billtest::addOutlay(conn(), kNoteMatter, QDate(2026, 6, 2), cents(10000),
                                                cents(2000), QStringLiteral("Search"));
    const BillResult bill = issue(10000, 2000, {outlay}, 10000, 2000);
    const LineLink costs{bill.transNumber, 1};
    // Balances are read after the bill and before the note, because the bill itself moves them and
    // only the note's effect is to be compared.
    const Currency office = officeBalance(kNoteMatter);
    const Currency vat8200 = nominalBalance(QStringLiteral("8200"));
    const Currency costs0050 = nominalBalance(QStringLiteral("0050"));

    const CreditNoteResult first = Post_Credit_Note(note(1, {{costs, cents(6000)}, {outlay, cents(6000)}}));
    ASSERT_TRUE(first.committed()) << first.reason.toStdString();
    EXPECT_EQ(first.gross, cents(12000));
    EXPECT_EQ(outstandingOf(costs), QStringLiteral("50 10"));
    EXPECT_EQ(outstandingOf(outlay), QStringLiteral("50 10"));
    EXPECT_EQ(money4(QStringLiteral("SELECT SUM(Net) FROM BillPayments WHERE PaidTransNumber = ? AND "
                                    "PaidTransSub = 1"),
                     {first.transNumber}),
              cents(10000));
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(24000 - 12000));
    EXPECT_EQ(officeBalance(kNoteMatter), office - cents(12000));
    // Nominal balances count debits as positive. The note debits the costs account, the outlay
    // account 4150 and VAT control: 50.00 + 50.00 + 20.00, which equals the 120.00 taken off the
    // matter's office balance.
    EXPECT_EQ(nominalBalance(QStringLiteral("0050")), costs0050 + cents(5000));
    EXPECT_EQ(nominalBalance(QStringLiteral("4150")), cents(5000));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), vat8200 + cents(2000));
    EXPECT_EQ(lineNet(first.transNumber, 1), cents(12000));
    EXPECT_EQ(lineNet(first.transNumber, 2), cents(5000));
    EXPECT_EQ(lineNet(first.transNumber, 3), cents(5000));
    // VAT of both items shares code 1 and so lands on one line, 10.00 + 10.00.
    EXPECT_EQ(money4(QStringLiteral("SELECT Vat FROM Transactions WHERE Number = ? AND SubNumber = 4 AND "
                                    "Details = 'Credit Note Vat'"),
                     {first.transNumber}),
              cents(2000));

    // The costs item owes exactly 50.00 and 10.00 by now, so this 60.00 must clear both parts to
    // zero. The outlay is left alone, which leaves 240.00 - 120.00 - 60.00 = 60.00 on the bill.
    const CreditNoteResult second = Post_Credit_Note(note(1, {{costs, cents(6000)}}));
    ASSERT_TRUE(second.committed()) << second.reason.toStdString();
    EXPECT_EQ(outstandingOf(costs), QStringLiteral("0 0"));
    EXPECT_EQ(money4(QStringLiteral("SELECT Net FROM BillPayments WHERE PaidTransNumber = ?"),
                     {second.transNumber}),
              cents(5000));
    EXPECT_EQ(lines(second.transNumber), 3) << "costs only: lines 1, 3 and the VAT line";
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(6000));
}

// The item is re-read inside the unit: one credited meanwhile by another workstation rolls the note back.
TEST_F(CreditNoteTest, AnItemCreditedMeanwhileRollsTheNoteBack)
{
    const BillResult bill = issue(10000, 2000);
    // Stands in for the other workstation: it credits 100.00 of the 120.00, leaving 20.00 owing.
    ASSERT_TRUE(Post_Credit_Note(note(1, {{{bill.transNumber, 1}, cents(10000)}})).committed());
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
    // The window listed the item as it was before: 120.00 owed.
    const CreditNoteResult r =
        Post_Credit_Note(note(1, {{{bill.transNumber, 1}, cents(6000), cents(12000)}}));
    // The third value of the allocation is what the item owed when listed. 120.00 no longer
    // matches the 20.00 now stored, so the note is rolled back with that reason, and neither the
    // transaction lines nor the bill's outstanding amount may move.
    EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("changed since they were listed")))
        << r.reason.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), before);
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(2000));
    // A note with nothing to credit ends as Refused, a different outcome from RolledBack; callers
    // can tell bad input from data that changed under them.
    EXPECT_EQ(Post_Credit_Note(note(1, {})).outcome, BillOutcome::Refused);
}

// Costs 500.00 with 100.00 VAT under code 11 and an outlay of 50.00 with 10.00 VAT, and time billed: line 1
// is 610.00, line 3 500.00, the VAT 110.00, the time comes back on its own line, apart from code 11's VAT
// line 14, and the outlay and time are unbilled again.
TEST_F(CreditNoteTest, CancellingAWhollyUnpaidBillReversesItAndFreesItsItems)
{
    const LineLink outlay = billtest::addOutlay(conn(), kNoteMatter, QDate(2026, 6, 2), cents(5000),
                                                cents(1000), QStringLiteral("Search"));
    const LineLink time = billtest::addTime(conn(), kNoteMatter, QDate(2026, 6, 3), cents(7500), 3,
                                            cents(3000), QStringLiteral("Attendance"));
    const BillResult bill = issue(50000, 10000, {outlay}, 5000, 1000, {time}, QStringLiteral("11"));
    // Checked while nothing has been paid or credited; the cancellation below depends on it.
    ASSERT_TRUE(Can_Cancel_Bill(kNoteMatter, 1));
    const Currency office = officeBalance(kNoteMatter);
    const Currency vat8200 = nominalBalance(QStringLiteral("8200"));

    const CreditNoteResult r = Post_Credit_Note(note(1, {}, true));
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // -1 is the number of a cancelled bill. It replaces the real number in the result, the Bills
    // row, the bill's matter rows and the note's own matter row, so the old number no longer finds
    // any of them.
    EXPECT_EQ(r.billNumber, -1);
    EXPECT_EQ(lineNet(r.transNumber, 1), cents(61000));
    EXPECT_EQ(lines(r.transNumber), 5) << "lines 1, 3, VAT of codes 1 and 11, and the time";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ? AND SubNumber = 2"),
                    {r.transNumber}),
              0);
    EXPECT_EQ(lineNet(r.transNumber, 3), cents(50000));
    EXPECT_EQ(money4(QStringLiteral("SELECT Vat FROM Transactions WHERE Number = ? AND SubNumber = 14"),
                     {r.transNumber}),
              cents(10000));
    EXPECT_EQ(money4(QStringLiteral("SELECT Vat FROM Transactions WHERE Number = ? AND SubNumber = 4"),
                     {r.transNumber}),
              cents(1000));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), vat8200 + cents(11000));
    EXPECT_EQ(officeBalance(kNoteMatter), office - cents(61000));
    // The matter stood at 660.00 after the bill; taking off 610.00 leaves the 50.00 spent on the
    // search, which is still to be billed.
    EXPECT_EQ(officeBalance(kNoteMatter), cents(5000)) << "the outlay's net stays on the matter";

    EXPECT_EQ(count(QStringLiteral("SELECT BillNumber FROM Bills")), -1);
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), Currency());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE TransLink = ? AND BillNumber = -1"),
              {bill.transNumber}),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT BillNumber FROM MatterTrans WHERE TransLink = ? AND SubLink = 1"),
                    {r.transNumber}),
              -1);
    EXPECT_EQ(outstandingOf({bill.transNumber, 1}), QStringLiteral("0 0"));
    // Status and bill number are folded into one figure, which is 0 only if both were cleared: a
    // bill number left at 1 or -1 would show.
    EXPECT_EQ(
        count(QStringLiteral("SELECT BillStatus * 100 + BillNumber FROM MatterTrans WHERE TransLink = ?"),
              {outlay.transLink}),
        0);
    EXPECT_EQ(count(QStringLiteral("SELECT Status * 100 + BillNumber FROM TimeTrans WHERE TransLink = ?"),
                    {time.transLink}),
              0);
    // The time line is found by its own constant because the VAT lines take up the numbers after
    // 3; a plain "next number" could collide with the line of a high VAT code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ? AND SubNumber = ? "
                                   "AND Type = 'UD' AND Details = 'Costs Canceled' AND Net = ?"),
                    {r.transNumber, kCreditTimeLine, cents(7500)}),
              1);
    EXPECT_EQ(money4(QStringLiteral("SELECT Time_Bal FROM Matter_Details")), cents(7500));
    // The time is back at its full value on both sides, 75.00 debit on 7503 and 75.00 credit on
    // 7504, matching the matter's time balance.
    EXPECT_EQ(nominalBalance(QStringLiteral("7503")), cents(7500));
    EXPECT_EQ(nominalBalance(QStringLiteral("7504")), -cents(7500));
    // The freed items can go on a new bill. One time record, not two, also shows that the line the
    // cancellation adds for the returned time is not itself offered for billing.
    EXPECT_EQ(Unbilled_Disbursements(kNoteMatter).recordCount(), 1);
    EXPECT_EQ(Unbilled_Time(kNoteMatter).recordCount(), 1);
}

// A unit retried after write conflicts runs again from its start: the time is summed once.
TEST_F(CreditNoteTest, ARetriedCancellationReturnsTheTimeOnce)
{
    const LineLink time = billtest::addTime(conn(), kNoteMatter, QDate(2026, 6, 3), cents(7500), 3,
                                            cents(3000), QStringLiteral("Attendance"));
    issue(10000, 2000, {}, 0, 0, {time});
    // Created after the bill is posted, so that the failures hit the cancellation and not the
    // setup. Writes 2 and 3 fail with a lock conflict, which makes the unit start over.
    FailingWrites conflicts({2, 3}, platform::db::ErrorCategory::RecordLocked);
    const CreditNoteResult r = Post_Credit_Note(note(1, {}, true));
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // With writes 2 and 3 failing, a commit needs at least a fourth, so this proves the retries
    // took place and the test did not pass on an undisturbed first run.
    EXPECT_GE(conflicts.writes(), 4);
    // The total must be reset at the start of each attempt. A sum kept from an abandoned attempt
    // would give 150.00 or more here, in the result as well as in the balance.
    EXPECT_EQ(r.timeNet, cents(7500));
    EXPECT_EQ(money4(QStringLiteral("SELECT Time_Bal FROM Matter_Details")), cents(7500));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE TransLink = ?"), {r.transNumber}),
              1);
}

// Whether the bill may be cancelled is asked again inside the unit: a bill part-paid since it was shown, or
// of an earlier period, is not cancelled.
TEST_F(CreditNoteTest, ABillPaidMeanwhileOrOfAnEarlierPeriodIsNotCancelled)
{
    // Part payment is tested first: 10.00 off 120.00 is enough to stop the cancellation, both in
    // the check a window would make and inside the posting. The bill must keep its number 1 and
    // not turn to -1.
    const BillResult bill = issue(10000, 2000);
    CostPaymentEntry pay;
    pay.matter = kNoteMatter;
    pay.billNumber = 1;
    pay.date = kNoteDate;
    pay.officeBank = QStringLiteral("7650");
    pay.items = {{{bill.transNumber, 1}, cents(1000)}};
    ASSERT_TRUE(Post_Cost_Payment(pay).committed());
    EXPECT_FALSE(Can_Cancel_Bill(kNoteMatter, 1));
    const CreditNoteResult r = Post_Credit_Note(note(1, {}, true));
    EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("can no longer be cancelled")));
    EXPECT_EQ(count(QStringLiteral("SELECT BillNumber FROM Bills")), 1);

    // A second, unpaid bill isolates the period rule: it can be cancelled until the period
    // changes, so the later refusal cannot come from a payment.
    issue(5000, 1000);
    EXPECT_TRUE(Can_Cancel_Bill(kNoteMatter, 2));
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 2"));
    // Period 1 is closed at a transaction number 100 above the first bill's. The second bill was
    // posted only a few numbers later, so it falls inside the closed period while the current one
    // is 2.
    conn().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (1, ?)"),
                   {bill.transNumber + 100});
    EXPECT_FALSE(Can_Cancel_Bill(kNoteMatter, 2));
    EXPECT_EQ(Post_Credit_Note(note(2, {}, true)).outcome, BillOutcome::RolledBack);
}

// Cash basis: the VAT goes back to suspense; VAT of a code outside 1 to 15 has its own line, so the lines and
// the balance carry the same VAT.
TEST_F(CreditNoteTest, OnTheCashBasisTheVatGoesToSuspenseUnderEveryCode)
{
    // Set before the bill is issued, so that the bill puts its own VAT into suspense and the note
    // has something to take back from there.
    common::SystemVatType = QStringLiteral("C");
    const BillResult bill = issue(10000, 2000, {}, 0, 0, {}, QStringLiteral("0"));
    const Currency suspense = nominalBalance(QStringLiteral("7501"));
    const CreditNoteResult r = Post_Credit_Note(note(1, {{{bill.transNumber, 1}, cents(6000)}}));
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // 60.00 on an item of 100.00 and 20.00 carries 10.00 VAT. The same 10.00 must be on the
    // suspense account and on a transaction line; code 0 has no line in the numbered range, and
    // without the separate line the two would differ.
    EXPECT_EQ(nominalBalance(QStringLiteral("7501")), suspense + cents(1000));
    EXPECT_EQ(money4(QStringLiteral("SELECT Vat FROM Transactions WHERE Number = ? AND SubNumber = ?"),
                     {r.transNumber, kCreditOtherVatLine}),
              cents(1000));
}

// A bill of 100.00 with 20.00 VAT paid 50.00 out of client money and 70.00 into the office bank.
class PaidBillCancelTest : public CreditNoteTest
{
protected:
    void SetUp() override
    {
        CreditNoteTest::SetUp();
        {
            // Gives the matter 200.00 of client money to pay from. The block ends the unit before
            // the bill and payments open units of their own, and the commit must come before the
            // block closes.
            platform::db::TransactionGuard unit(conn());
            LedgerLines in(conn(), {kNoteBillDate,
                                    QStringLiteral("Funds"),
                                    {},
                                    QStringLiteral("0"),
                                    {},
                                    cents(20000),
                                    700000,
                                    1,
                                    TransType::BankReceipt});
            in.matter(kNoteMatter, Side::ClientCredit, MatterBill{.status = BillStatus::NotBillable});
            // The debit to the client bank is matched by the credit to client control, which keeps
            // the ledger in balance; the matter line above records whose money it is.
            in.nominal(QStringLiteral("7700"), Side::Debit);
            in.nominal(FixedNominal::ClientControl, Side::Credit);
            unit.commit();
        }
        bill = issue(10000, 2000);
        CostPaymentEntry pay;
        pay.matter = kNoteMatter;
        pay.billNumber = 1;
        pay.date = QDate(2026, 6, 15);
        pay.officeBank = QStringLiteral("7650");
        // A transfer account makes this payment come out of client money at 7700. It is cleared
        // for the second payment, which therefore goes straight into the office bank; 50.00 +
        // 70.00 settles the 120.00 in full.
        pay.transferAccount = QStringLiteral("7700");
        pay.items = {{{bill.transNumber, 1}, cents(5000)}};
        ASSERT_TRUE(Post_Cost_Payment(pay).committed());
        pay.date = QDate(2026, 6, 20);
        pay.transferAccount.clear();
        pay.items = {{{bill.transNumber, 1}, cents(7000)}};
        ASSERT_TRUE(Post_Cost_Payment(pay).committed());
    }
    PaidBillCancelEntry cancellation() const
    {
        // The figures are read from the bill and copied into the entry, as a window would show
        // them. The posting compares them with the bill again, so an entry must be built after the
        // last payment and before the cancellation under test.
        const PaidBillFigures f = Read_Paid_Bill(kNoteMatter, 1);
        PaidBillCancelEntry e;
        e.matter = kNoteMatter;
        e.billNumber = 1;
        e.date = kNoteDate;
        e.reference = QStringLiteral("RF1");
        e.details = QStringLiteral("Cancel paid bill");
        e.officeBank = QStringLiteral("7650");
        e.clientBank = QStringLiteral("7700");
        e.feeAdjust = QStringLiteral("0051");
        e.amountPaid = f.amountPaid;
        e.paymentVat = f.paymentVat;
        e.clientAmount = f.clientAmount;
        return e;
    }
    BillResult bill;
};

// Follows one cancellation from the figures shown to the lines and balances it leaves. Of the
// 120.00 paid, all goes out of the office bank, and the 50.00 that came from client money is
// received back on the client side.
TEST_F(PaidBillCancelTest, ThePaymentsAreRefundedAndTheClientMoneyReceivedBack)
{
    const PaidBillFigures f = Read_Paid_Bill(kNoteMatter, 1);
    // An empty refusal means the bill may be cancelled; any other text is the reason shown.
    EXPECT_EQ(Paid_Bill_Refusal(f), QString());
    EXPECT_EQ(f.amountPaid, cents(12000));
    // The VAT is summed over both payments: about 8.33 of the 50.00 and 11.67 of the 70.00 make
    // 20.00.
    EXPECT_EQ(f.paymentVat, cents(2000));
    EXPECT_EQ(f.clientAmount, cents(5000));
    EXPECT_EQ(f.amountCredit, Currency());
    EXPECT_EQ(f.lastPaymentDate, QDate(2026, 6, 20));
    const Currency bank = nominalBalance(QStringLiteral("7650"));
    const Currency vat = nominalBalance(QStringLiteral("8200"));
    const Currency client = clientBalance(kNoteMatter);
    const Currency office = officeBalance(kNoteMatter);

    const PaidBillCancelResult r = Post_Bill_Cancellation(cancellation());
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // Gives type, net and VAT of one line as a single text, so that a wrong type fails along with
    // a wrong amount.
    const auto line = [&](int sub) {
        const platform::db::Recordset rs = conn().query(
            QStringLiteral("SELECT Type, Net, Vat FROM Transactions WHERE Number = ? AND SubNumber = ?"),
            {r.transNumber, sub});
        return rs.text(QStringLiteral("Type")) + QStringLiteral(" ") +
               platform::runtime::CStr(rs.currency(QStringLiteral("Net"))) + QStringLiteral(" ") +
               platform::runtime::CStr(rs.currency(QStringLiteral("Vat")));
    };
    EXPECT_EQ(line(0), QStringLiteral("BP 100 20"));
    EXPECT_EQ(line(1), QStringLiteral("MM 0 0"));
    EXPECT_EQ(line(2), QStringLiteral("BR 50 0"));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), bank - cents(12000));
    EXPECT_EQ(nominalBalance(QStringLiteral("0051")), cents(10000));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), vat + cents(2000));
    EXPECT_EQ(clientBalance(kNoteMatter), client + cents(5000));
    EXPECT_EQ(officeBalance(kNoteMatter), office);
    EXPECT_EQ(count(QStringLiteral("SELECT Canceled FROM Bills")), 1);
    // The figures are read afresh: the Canceled flag set by the posting is what turns the same
    // bill from accepted to refused.
    EXPECT_EQ(Paid_Bill_Refusal(Read_Paid_Bill(kNoteMatter, 1)),
              QStringLiteral("This bill has already been canceled."));
}

// Checked again inside the unit: the second of two workstations that both showed the bill cancels nothing.
TEST_F(PaidBillCancelTest, APaidBillIsCancelledOnceOnly)
{
    // One entry is used for both calls, like two windows opened on the same bill. The second must
    // fail for being cancelled already, although its figures are those of the first, and must
    // leave no lines behind.
    const PaidBillCancelEntry e = cancellation();
    ASSERT_TRUE(Post_Bill_Cancellation(e).committed());
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
    const PaidBillCancelResult again = Post_Bill_Cancellation(e);
    EXPECT_EQ(again.outcome, BillOutcome::RolledBack);
    EXPECT_EQ(again.reason, QStringLiteral("This bill has already been canceled."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), before);
}

// Checks each refusal text by spoiling one figure of a bill that is otherwise fit to cancel. Only
// one thing is wrong at a time, so the order in which the checks are made is not covered.
TEST_F(PaidBillCancelTest, ABillThatCannotBeCancelledSaysWhy)
{
    PaidBillFigures f = Read_Paid_Bill(kNoteMatter, 1);
    const struct
    {
        std::function<void(PaidBillFigures &)> change;
        QString refusal;
    } cases[] = {
        {[](PaidBillFigures &b) { b.outstanding = cents(1); },
         QStringLiteral("This bill has not been paid in full. 0.01 outstanding.")},
        {[](PaidBillFigures &b) { b.billNumber = -1; },
         QStringLiteral("This bill has already been canceled.")},
        {[](PaidBillFigures &b) { b.outlays = cents(500); },
         QStringLiteral("This bill has outlays of 5.00 and cannot be canceled with this option")},
        {[](PaidBillFigures &b) { b.amountPaid = {}; },
         QStringLiteral("There are no payments against this bill.")},
    };
    for (const auto &c : cases) {
        // A fresh copy for each case, so that one change does not carry over and trigger the
        // refusal of an earlier case.
        PaidBillFigures b = f;
        c.change(b);
        EXPECT_EQ(Paid_Bill_Refusal(b), c.refusal);
    }
    // Figures that changed since they were shown roll the cancellation back.
    PaidBillCancelEntry e = cancellation();
    // 50.00 is what a window opened between the two payments would have shown; the bill now has
    // 120.00 paid. The flag staying 0 shows that nothing of the cancellation was kept.
    e.amountPaid = cents(5000);
    EXPECT_EQ(Post_Bill_Cancellation(e).outcome, BillOutcome::RolledBack);
    EXPECT_EQ(count(QStringLiteral("SELECT Canceled FROM Bills")), 0);
}

// The payment that settles the rest of an item takes its net and VAT exactly, whatever the single-precision
// split of the part payments before it; a fully paid bill then leaves nothing on its item or in VAT suspense,
// and its cancellation reverses exactly what was billed. Each of these splits left 0.0001 or more before.
TEST_F(CreditNoteTest, TheLastPaymentClearsTheItemExactlyAndTheCancellationReversesTheBill)
{
    // In each case the payments add up to net plus VAT exactly, for example 768.5714 + 1,308.6486
    // = 2,077.22 = 1,731.02 + 346.20. The last case pays a single ten-thousandth first, the
    // smallest amount the type can hold.
    const struct
    {
        qint64 net, vat; // ten-thousandths
        QVector<qint64> payments;
    } cases[] = {
        {17310200, 3462000, {7685714, 13086486}}, // the worked case: 640.4774 + 1,090.5427 before
        {17310200, 3462000, {20772200}},
        {25000000, 5000000, {30000000}},
        {100000000, 20000000, {50000000, 70000000}},
        {200000000, 40000000, {1, 239999999}},
    };
    // The cash basis is needed because each payment then moves its share of VAT from suspense to
    // control, so a split that is off by 0.0001 would leave a trace in 7501 as well as on the
    // item.
    common::SystemVatType = QStringLiteral("C");
    qint16 billNumber = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.net);
        // Taken anew for each case: all cases share one ledger, and 0051 keeps growing by the net
        // of each bill cancelled.
        const Currency suspense = nominalBalance(QStringLiteral("7501"));
        const Currency fees = nominalBalance(QStringLiteral("0051"));
        const Currency control = nominalBalance(QStringLiteral("8200"));
        BillEntry e = billtest::feesBillEntry(kNoteMatter, kNoteBillDate, QStringLiteral("INV"),
                                              Currency::fromRaw(c.net), Currency::fromRaw(c.vat));
        const BillResult bill = Post_Bill(e);
        ASSERT_TRUE(bill.committed()) << bill.reason.toStdString();
        // Follows the numbering of the matter's bills, which starts at 1 and goes up by one per
        // bill; another bill posted in this loop would need to be counted too.
        ++billNumber;
        const LineLink costs{bill.transNumber, 1};
        for (const qint64 amount : c.payments) {
            CostPaymentEntry pay;
            pay.matter = kNoteMatter;
            pay.billNumber = billNumber;
            pay.date = kNoteDate;
            pay.officeBank = QStringLiteral("7650");
            pay.items = {{costs, Currency::fromRaw(amount)}};
            const CostPaymentResult r = Post_Cost_Payment(pay);
            ASSERT_TRUE(r.committed()) << r.reason.toStdString();
        }
        EXPECT_EQ(outstandingOf(costs), QStringLiteral("0 0"));
        // Selected by the item settled and not by the paying transaction, so the nets of all its
        // payments are added together; the last one has to make up any rounding in those before
        // it.
        EXPECT_EQ(
            money4(QStringLiteral("SELECT SUM(Net) FROM BillPayments WHERE TransLink = ? AND SubLink = 1"),
                   {bill.transNumber}),
            Currency::fromRaw(c.net));
        EXPECT_EQ(nominalBalance(QStringLiteral("7501")), suspense);

        const PaidBillFigures f = Read_Paid_Bill(kNoteMatter, billNumber);
        // No client bank or client amount is given, since these payments all went directly into
        // the office bank.
        PaidBillCancelEntry cancel;
        cancel.matter = kNoteMatter;
        cancel.billNumber = billNumber;
        cancel.date = kNoteDate;
        cancel.officeBank = QStringLiteral("7650");
        cancel.feeAdjust = QStringLiteral("0051");
        cancel.amountPaid = f.amountPaid;
        cancel.paymentVat = f.paymentVat;
        const PaidBillCancelResult r = Post_Bill_Cancellation(cancel);
        ASSERT_TRUE(r.committed()) << r.reason.toStdString();
        EXPECT_EQ(nominalBalance(QStringLiteral("0051")), fees + Currency::fromRaw(c.net));
        // Control is back where it stood before the bill: the payments moved the VAT there from
        // suspense and the cancellation took out the same amount.
        EXPECT_EQ(nominalBalance(QStringLiteral("8200")), control);
    }
}

// Items older versions left owing nothing gross with a remainder: the check names them, and the upgrade sets
// them to 0 and 0 once; on the cash basis the VAT taken off them moves from suspense to control through the
// ledger, as the payment that settled them would have moved it, on the invoice basis no nominal line is
// written. An item still owing, or one that owes a remainder of its own, stays.
TEST_F(CreditNoteTest, TheUpgradeClearsTheRemaindersOfItemsThatOweNothing)
{
    posting::Give_Upgrade_Repairs();
    // The expected move comes from the remainders planted below: VAT of -0.0001 on one item and
    // 0.0002 on the other make 0.0001. It is posted as one pair of lines for the sum, hence 2
    // lines and not a pair per item.
    const struct
    {
        const char *basis;
        qint64 suspenseMoves; // raw, debit +; control moves the other way
        int linesAdded;
    } cases[] = {{"I", 0, 0}, {"C", 1, 2}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.basis);
        common::SystemVatType = QString::fromLatin1(k.basis);
        // The basis is held both in the global and in the settings table; they are kept equal so
        // that it does not matter which one a step reads.
        conn().execute(QStringLiteral("UPDATE SystemSettings SET VatType = ?"), {common::SystemVatType});
        const BillResult bill = issue(10000, 2000);
        const LineLink outlay = billtest::addOutlay(conn(), kNoteMatter, QDate(2026, 6, 2), cents(1000),
                                                    cents(200), QStringLiteral("Search"));
        const BillResult second = issue(5000, 1000, {outlay}, 1000, 200);
        const LineLink paid{bill.transNumber, 1};
        const LineLink owing{second.transNumber, 1};
        // Writes the outstanding amounts straight onto the item, past the payment code, because a
        // payment that settles an item now clears it exactly and could not leave such a remainder.
        const auto plant = [&](LineLink item, qint64 outNet, qint64 outVat) {
            platform::db::TransactionGuard unit(conn());
            Set_Outstanding_Amounts(unit, Currency::fromRaw(outNet), Currency::fromRaw(outVat),
                                    item.transLink, item.subLink);
            unit.commit();
        };
        // The first two owe nothing gross: 0.0001 - 0.0001 and -0.0002 + 0.0002. The third still
        // owes 0.0001, so it must be neither reported nor changed.
        plant(paid, 1, -1);
        plant(outlay, -2, 2);
        plant(owing, 1, 0);
        // Counted after the bills are posted, as these write nominal lines themselves.
        const qint64 nominalLines = count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans"));
        const Currency control = nominalBalance(QStringLiteral("8200"));
        const Currency suspense = nominalBalance(QStringLiteral("7501"));

        const QVector<BillItemFinding> found = Bill_Item_Faults();
        // Also holds on the second pass: the items cleared on the first are at zero, and the one
        // left owing 0.0001 there is still not a fault.
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(found[0].transLink, paid.transLink);
        EXPECT_EQ(found[1].transLink, outlay.transLink);
        EXPECT_EQ(Bill_Item_Fault_Text(found[0]),
                  QStringLiteral("Matter: CRN001001\r\n     Bill item %1/1 owes nothing but keeps Net 0.0001 "
                                 "and VAT -0.0001")
                      .arg(paid.transLink));

        // Removes the mark of a finished upgrade, without which the step would be skipped on the
        // second basis. It stays outside the loop below, so that the second run meets the mark set
        // by the first and must add no further lines.
        conn().execute(QStringLiteral("DELETE FROM UpgradeDone"));
        for (int run = 0; run < 2; ++run)
            datafiles::Upgrade_Paid_Item_Remainders(conn(), common::DataPath);
        EXPECT_EQ(outstandingOf(paid), QStringLiteral("0 0"));
        EXPECT_EQ(outstandingOf(outlay), QStringLiteral("0 0"));
        EXPECT_EQ(outstandingOf(owing), QStringLiteral("0.0001 0"));
        EXPECT_TRUE(Bill_Item_Faults().isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans")), nominalLines + k.linesAdded);
        // Suspense is debited and control credited by the same 0.0001, so the two accounts
        // together do not change; on the invoice basis both differences are zero.
        EXPECT_EQ(nominalBalance(QStringLiteral("7501")), suspense + Currency::fromRaw(k.suspenseMoves));
        EXPECT_EQ(nominalBalance(QStringLiteral("8200")), control - Currency::fromRaw(k.suspenseMoves));
    }
}

} // namespace
