// The posting of a bill: its lines, balances, marks and Bills row; what it refuses and rolls back; the
// invoice number held for it; and the bill lock and the net share of the payment and credit windows.
#include "BillFixture.h"
#include "PostingFixture.h"

#include "platform/db/DbError.h"
#include "platform/runtime/Conversions.h"
#include "posting/BillLock.h"
#include "posting/BillPosting.h"
#include "posting/CostPayment.h"
#include "support/TestServer.h"

#include <vector>

using namespace postingtest;
using namespace posting;
using billtest::cents;

namespace {

// The one matter billed and paid throughout. Several queries below read Matter_Details without a
// WHERE and rely on it being the only matter.
const QString kBillMatter = QStringLiteral("ABC001001");
const QDate kBillDate(2026, 6, 12);

// Sets up a matter with nothing on it and offers the worked example as a bill entry. The links to
// its outlay and time are kept in members, so a test can find or change those items after posting.
class BillPostingTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // With "I" the VAT of a bill goes to account 8200 at once, and with "C" it waits in 7501
        // until it is paid. The setting is shared by the whole program and some tests switch it to
        // "C", so it is set again before each test.
        common::SystemVatType = QStringLiteral("I");
        addMatter(kBillMatter);
    }

    // The worked example: fees 100.00 with 17.50 VAT, an outlay of 50.00 with 10.00 VAT and 3 units of time
    // worth 75.00 (cost 30.00).
    BillEntry workedExample()
    {
        // Posts real ledger lines on each call, so calling it twice leaves two outlays and two
        // time lines on the matter, and the members then point to the latest pair.
        outlay = billtest::addOutlay(conn(), kBillMatter, QDate(2026, 6, 2), cents(5000), cents(1000),
                                     QStringLiteral("Search fee"));
        time = billtest::addTime(conn(), kBillMatter, QDate(2026, 6, 3), cents(7500), 3, cents(3000),
                                 QStringLiteral("Attendance"));
        BillEntry e =
            billtest::feesBillEntry(kBillMatter, kBillDate, QStringLiteral("57"), cents(10000), cents(1750));
        // The outlay totals must agree with the stored amounts of the linked lines. Posting
        // compares them and rolls the bill back when they differ.
        e.disbNet = cents(5000);
        e.disbVat = cents(1000);
        e.disbursements = {outlay};
        e.time = {time};
        return e;
    }

    static QVariant value(const QString &sql, const platform::db::Params &params = {})
    {
        return conn().scalar(sql, params);
    }
    // Reads a money value by way of currencyOf, so comparisons are made in exact Currency and not
    // in floating point.
    static Currency money4(const QString &sql, const platform::db::Params &params = {})
    {
        return platform::db::currencyOf(value(sql, params));
    }
    static qint64 billCount() { return count(QStringLiteral("SELECT COUNT(*) FROM Bills")); }

    // Both links are empty until workedExample has run.
    LineLink outlay;
    LineLink time;
};

// Follows one bill through every table it touches. The figures tie together: fees 100.00 and their
// VAT 17.50, with the outlay 50.00 and its VAT 10.00, make the 177.50 that is expected on the
// office account, on the control account and in the Bills row alike.
TEST_F(BillPostingTest, TheWorkedExamplePostsCostsVatAndTimeAndMarksItsItems)
{
    QVector<QString> invoices;
    // Stands in for the real invoice maker while it is in scope and notes what it is called with.
    // The comparison with a list of one entry also shows that it is called once.
    InvoiceMakerScope maker([&](const QString &matter, qint16 bill, const QDate &date,
                                const QString &number) {
        invoices
            << QStringLiteral("%1/%2/%3/%4").arg(matter).arg(bill).arg(date.toString(Qt::ISODate), number);
    });
    BillEntry e = workedExample();
    e.createInvoice = true;
    const BillResult r = Post_Bill(e);
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // The fixture numbers its own lines from 800001, so the bill still gets transaction number 1.
    EXPECT_EQ(r.billNumber, 1);
    EXPECT_EQ(r.transNumber, 1);
    // The time totals are not part of the entry. They come back from the posting, which adds them
    // up from the linked time lines.
    EXPECT_EQ(r.timeNet, cents(7500));
    EXPECT_EQ(r.timeUnits, 3);
    EXPECT_EQ(r.timeCost, cents(3000));
    EXPECT_EQ(invoices, QVector<QString>{QStringLiteral("ABC001001/1/2026-06-12/57")});

    // The transaction: costs, VAT on the bill, time billed.
    const auto line = [](int sub, const QString &column) {
        return value(
            QStringLiteral("SELECT %1 FROM Transactions WHERE Number = 1 AND SubNumber = ?").arg(column),
            {sub});
    };
    EXPECT_EQ(line(1, QStringLiteral("Type")).toString(), QStringLiteral("CI"));
    EXPECT_EQ(line(1, QStringLiteral("Details")).toString(), QStringLiteral("Issue Cost"));
    EXPECT_EQ(platform::db::currencyOf(line(1, QStringLiteral("Net"))), cents(10000));
    EXPECT_EQ(platform::db::currencyOf(line(1, QStringLiteral("Vat"))), cents(1750));
    EXPECT_EQ(line(2, QStringLiteral("Details")).toString(), QStringLiteral("VAT on Bill"));
    // The VAT line gathers the VAT of the whole bill, 17.50 on the fees and 10.00 on the outlay,
    // and has 27.50 as its Net as well as its Vat.
    EXPECT_EQ(platform::db::currencyOf(line(2, QStringLiteral("Net"))), cents(2750));
    EXPECT_EQ(platform::db::currencyOf(line(2, QStringLiteral("Vat"))), cents(2750));
    EXPECT_EQ(line(3, QStringLiteral("Type")).toString(), QStringLiteral("UB"));
    EXPECT_EQ(platform::db::currencyOf(line(3, QStringLiteral("Net"))), cents(7500));

    // The bill's matter lines and its items.
    const auto matterLine = [](qint32 trans, int sub) {
        const platform::db::Recordset rs = conn().query(
            QStringLiteral(
                "SELECT DebitCredit, BillStatus, BillNumber, OutNet, OutVat FROM MatterTrans WHERE "
                "TransLink = ? AND SubLink = ?"),
            {trans, sub});
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(rs.text(QStringLiteral("DebitCredit")))
            .arg(rs.integer(QStringLiteral("BillStatus")))
            .arg(rs.integer(QStringLiteral("BillNumber")))
            .arg(platform::runtime::CStr(rs.currency(QStringLiteral("OutNet"))),
                 platform::runtime::CStr(rs.currency(QStringLiteral("OutVat"))));
    };
    EXPECT_EQ(matterLine(1, 1), QStringLiteral("OD 5 1 100 17.5"));
    // The VAT line owes nothing itself. Its 27.50 is already outstanding on the items, 17.50 on
    // the fees and 10 on the outlay, and would be counted twice if it stood here too.
    EXPECT_EQ(matterLine(1, 2), QStringLiteral("OD 4 1 0 0"));
    EXPECT_EQ(matterLine(outlay.transLink, 1), QStringLiteral("OD 1 1 50 10"));
    // Checks two columns through one number: status 1 and bill number 1 give 1 * 100 + 1 = 101.
    EXPECT_EQ(count(QStringLiteral("SELECT Status * 100 + BillNumber FROM TimeTrans WHERE TransLink = ?"),
                    {time.transLink}),
              101);
    // The bill writes a credit against the time it takes, with the same 3 units and the cost of
    // 30.00, so the unbilled time is cancelled out and not just marked.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE TransLink = 1 AND SubLink = 3 AND "
                                   "DebitCredit = 'C' AND Status = 1 AND Units = 3 AND CostAmount = ?"),
                    {cents(3000)}),
              1);

    // Balances.
    EXPECT_EQ(officeBalance(kBillMatter), cents(17750));
    // The 75.00 recorded by the fixture less the 75.00 billed.
    EXPECT_EQ(money4(QStringLiteral("SELECT Time_Bal FROM Matter_Details")), Currency());
    // Must equal the matter's office balance: 50.00 from the outlay, then 100.00 fees and 27.50
    // VAT from the bill.
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), cents(17750));
    EXPECT_EQ(nominalBalance(QStringLiteral("0050")), -cents(10000));
    // The outlay had debited 10.00 of VAT here, and the bill credits 27.50, which leaves 17.50 in
    // credit.
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), cents(1000) - cents(2750));
    EXPECT_EQ(nominalBalance(QStringLiteral("7501")), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("7503")), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("7504")), Currency());
    // The matter keeps the number of its latest bill, from which the next one is counted.
    EXPECT_EQ(count(QStringLiteral("SELECT BillNumber FROM Matter_Details")), 1);

    // The Bills row.
    const platform::db::Recordset bill = conn().query(QStringLiteral("SELECT * FROM Bills"));
    ASSERT_EQ(bill.recordCount(), 1);
    EXPECT_EQ(bill.integer(QStringLiteral("BillNumber")), 1);
    EXPECT_EQ(bill.currency(QStringLiteral("CostsNet")), cents(10000));
    EXPECT_EQ(bill.currency(QStringLiteral("CostsVat")), cents(1750));
    EXPECT_EQ(bill.currency(QStringLiteral("DisbNet")), cents(5000));
    EXPECT_EQ(bill.currency(QStringLiteral("DisbVat")), cents(1000));
    // The sum of the four amounts checked above it: 100.00 + 17.50 + 50.00 + 10.00.
    EXPECT_EQ(bill.currency(QStringLiteral("Outstanding")), cents(17750));
    // Points to the fees line, 1/1, which stands for the bill in the ledger.
    EXPECT_EQ(bill.integer(QStringLiteral("TransLink")), 1);
    EXPECT_EQ(bill.integer(QStringLiteral("SubLink")), 1);
    EXPECT_FALSE(bill.yesNo(QStringLiteral("Canceled")));

    // Its items, as the payment and credit windows list them.
    const platform::db::Recordset items = Bill_Items(kBillMatter, 1);
    // The two items are the fees and the outlay. The VAT line also carries the bill's number but
    // is not offered for payment.
    ASSERT_EQ(items.recordCount(), 2);
    EXPECT_EQ(items.integer(QStringLiteral("TransLink")), outlay.transLink)
        << "the outlay is dated before the bill";
}

TEST_F(BillPostingTest, TheShapeOfTheTransactionFollowsWhatTheBillCarries)
{
    struct Case
    {
        const char *name;
        const char *vatType;
        qint64 costsNet, costsVat;
        bool withOutlay, withTime;
        // Kept apart from withTime, so that time can be linked to the bill and still be worth
        // nothing, in which case no time line is written.
        qint64 timeCharge;
        QVector<int> lines;
        // The account that takes the VAT under the case's VatType.
        const char *vatAccount;
    };
    const Case cases[] = {
        {"fees only", "I", 20000, 0, false, false, 0, {1}, "8200"},
        {"fees and VAT on the cash basis", "C", 20000, 3500, false, false, 0, {1, 2}, "7501"},
        {"outlay only", "I", 0, 0, true, false, 0, {1, 2}, "8200"},
        {"fees and time, no VAT", "I", 7500, 0, false, true, 7500, {1, 3}, "8200"},
        {"time worth nothing", "I", 1000, 0, false, true, 0, {1}, "8200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves just the current case's row in Bills, so Outstanding can be read without a WHERE.
        // The bill number is kept on the matter and goes on counting.
        conn().execute(QStringLiteral("DELETE FROM Bills"));
        common::SystemVatType = QString::fromLatin1(c.vatType);
        BillEntry e;
        e.matter = kBillMatter;
        e.date = kBillDate;
        e.details = QStringLiteral("Issue Cost");
        e.vatCode = QStringLiteral("1");
        e.costsNet = cents(c.costsNet);
        e.costsVat = cents(c.costsVat);
        if (c.withOutlay) {
            e.disbursements = {billtest::addOutlay(conn(), kBillMatter, kBillDate, cents(4000), cents(800),
                                                   QStringLiteral("Fee"))};
            e.disbNet = cents(4000);
            e.disbVat = cents(800);
        }
        if (c.withTime)
            e.time = {billtest::addTime(conn(), kBillMatter, kBillDate, cents(c.timeCharge), 2, {},
                                        QStringLiteral("Letter"))};
        // The balances are taken after the outlay has been posted. Taken earlier, they would
        // include the outlay's own 8.00 of VAT and its 40.00 in the difference put down to the
        // bill.
        const Currency vatBefore = nominalBalance(QString::fromLatin1(c.vatAccount));
        const Currency officeBefore = officeBalance(kBillMatter);
        const qint64 before = nextTransNumber();
        const BillResult r = Post_Bill(e);
        ASSERT_TRUE(r.committed()) << r.reason.toStdString();
        QVector<int> lines;
        platform::db::Recordset rs = conn().query(
            QStringLiteral("SELECT SubNumber FROM Transactions WHERE Number = ? ORDER BY SubNumber"),
            {r.transNumber});
        for (; !rs.eof(); rs.moveNext())
            lines << static_cast<int>(rs.integer(QStringLiteral("SubNumber")));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(r.transNumber, before);
        // For the outlay-only case this is 0 + 8.00: the VAT of an outlay is billed even where
        // there are no fees.
        const Currency totalVat = cents(c.costsVat) + (c.withOutlay ? cents(800) : Currency());
        // The bill credits the VAT account, so its balance falls by the total.
        EXPECT_EQ(nominalBalance(QString::fromLatin1(c.vatAccount)), vatBefore - totalVat);
        // The outlay was on the office account already; the bill adds its fees and all its VAT.
        EXPECT_EQ(officeBalance(kBillMatter), officeBefore + cents(c.costsNet) + totalVat);
        // Fees make two nominal entries, one on the office control account and one on income. A
        // bill without fees has its first line in Transactions but no nominal entry under it.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE TransLink = ? AND SubLink = 1"),
                  {r.transNumber}),
            c.costsNet ? 2 : 0);
        // All that the client owes: fees with their VAT, and 48.00 where the outlay is billed.
        EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")),
                  cents(c.costsNet + c.costsVat) + (c.withOutlay ? cents(4800) : Currency()));
    }
    // Five cases, five bills: deleting the Bills rows did not set the numbering back.
    EXPECT_EQ(count(QStringLiteral("SELECT BillNumber FROM Matter_Details")), 5);
}

TEST_F(BillPostingTest, AnOfficeCreditLineIsBilledWithItsStoredAmountsAndLowersTheOutlays)
{
    const LineLink refund = billtest::addOutlay(conn(), kBillMatter, kBillDate, cents(1000), cents(200),
                                                QStringLiteral("Refund"), Side::OfficeCredit);
    BillEntry e;
    e.matter = kBillMatter;
    e.date = kBillDate;
    e.vatCode = QStringLiteral("1");
    e.costsNet = cents(10000);
    e.disbNet = -cents(1000);
    e.disbVat = -cents(200);
    e.disbursements = {refund};
    const BillResult r = Post_Bill(e);
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // Weighs the VAT by 1000 so that one figure checks both columns: 10.00 + 2.00 * 1000 =
    // 2010.00. Swapped or negative amounts would give another result.
    EXPECT_EQ(money4(QStringLiteral("SELECT OutNet + OutVat * 1000 FROM MatterTrans WHERE TransLink = ?"),
                     {refund.transLink}),
              cents(1000) + cents(200) * 1000);
    // 100.00 of fees less the 12.00 refunded leaves 88.00.
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(10000) - cents(1200));
    // The refund credited 2.00 of VAT when it was posted, and the bill debits the same 2.00, so
    // nothing is left.
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), -cents(200) + cents(200));
}

// Another user billed the outlay after it was listed: the bill is rolled back whole and its number is not
// taken; nothing of it stays.
TEST_F(BillPostingTest, ItemsBilledOrChangedMeanwhileRollTheBillBack)
{
    struct Case
    {
        const char *name;
        const char *change;
    };
    // Each statement is given the outlay's transaction number. The time is posted straight after
    // the outlay and so has the next number, which is how "? + 1" finds it.
    const Case cases[] = {
        {"outlay billed meanwhile",
         "UPDATE MatterTrans SET BillStatus = 1, BillNumber = 7 WHERE TransLink = ?"},
        {"outlay amount changed", "UPDATE Transactions SET Net = Net + 100 WHERE Number = ?"},
        {"time billed meanwhile", "UPDATE TimeTrans SET Status = 1 WHERE TransLink = ? + 1"},
    };
    // Built once, before the changes, so it plays the part of a list that has gone out of date by
    // the time it is posted.
    const BillEntry e = workedExample();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The change is committed in a unit of its own, as another workstation's would be, so
        // rolling the bill back does not undo it.
        platform::db::TransactionGuard unit(conn());
        conn().execute(QString::fromLatin1(c.change), {outlay.transLink});
        unit.commit();
        const Currency office = officeBalance(kBillMatter);
        const BillResult r = Post_Bill(e);
        EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
        EXPECT_TRUE(r.reason.contains(QStringLiteral("have changed since they were listed")))
            << r.reason.toStdString();
        EXPECT_EQ(billCount(), 0);
        // Counts below 800000 only, which leaves out the fixture's own outlay and time.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 800000")), 0);
        // The matter has had no bill, so its number may be stored as NULL or as 0; both count as 0
        // here.
        EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(BillNumber, 0) FROM Matter_Details")), 0);
        EXPECT_EQ(nextTransNumber(), 1) << "the number goes back with the unit";
        EXPECT_EQ(officeBalance(kBillMatter), office);
        // The third case itself sets Status to 1 but gives no bill number. The second condition
        // keeps that line out, so the count finds only marks that a bill has made.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE Status = 1 AND BillNumber <> 0")), 0);
        // Put the item back for the next case.
        platform::db::TransactionGuard back(conn());
        conn().execute(
            QStringLiteral("UPDATE MatterTrans SET BillStatus = 0, BillNumber = 0 WHERE TransLink = ?"),
            {outlay.transLink});
        // Puts back the 50.00 that the second case had raised by 100.
        conn().execute(QStringLiteral("UPDATE Transactions SET Net = ? WHERE Number = ?"),
                       {cents(5000), outlay.transLink});
        conn().execute(QStringLiteral("UPDATE TimeTrans SET Status = 0 WHERE TransLink = ?"),
                       {time.transLink});
        back.commit();
    }
    // With all items put back, the very same entry posts. The refusals above therefore came from
    // the changes and from nothing in the entry.
    EXPECT_TRUE(Post_Bill(e).committed());
}

// Refused differs from RolledBack in that nothing has been started. A bill whose four amounts are
// all zero is refused even with items linked to it, and so is one on an unknown matter, whose
// number is given in the reason.
TEST_F(BillPostingTest, ABillIsRefusedBeforeAnythingIsWritten)
{
    BillEntry e = workedExample();
    e.costsNet = e.costsVat = e.disbNet = e.disbVat = {};
    BillResult r = Post_Bill(e);
    EXPECT_EQ(r.outcome, BillOutcome::Refused);
    // Makes a fresh entry, as the first one has lost its amounts. The second outlay and time that
    // this puts on the matter do no harm to the checks, which look at bills and numbers only.
    e = workedExample();
    e.matter = QStringLiteral("ZZZ001001");
    r = Post_Bill(e);
    EXPECT_EQ(r.outcome, BillOutcome::Refused);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("ZZZ001001")));
    // Still 1: no transaction number was drawn for either refusal.
    EXPECT_EQ(nextTransNumber(), 1);
    EXPECT_EQ(billCount(), 0);
}

// The user's Cancel ends the whole bill and not just the write that was blocked: no Bills row is
// left and no matter line stays marked.
TEST_F(BillPostingTest, CancelAtTheLockQuestionRollsTheBillBackAndSaysSo)
{
    const BillEntry e = workedExample();
    // Two conflicts are retried without a word, as ARetriedBillIsWrittenOnce shows with {1, 2}. A
    // third in a row is needed to bring up the question. The entry is made before this, so the
    // fixture's own writes do not use up the failures.
    FailingWrites conflicts({1, 2, 3}, platform::db::ErrorCategory::RecordLocked);
    messages().answer(MsgResult::vbCancel,
                      QStringLiteral("Unable to update costs issued, one of the accounts to be "
                                     "updated is locked by another user."));
    const BillResult r = Post_Bill(e);
    EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(messages().last().title, QStringLiteral("Data Access Warning."));
    EXPECT_EQ(billCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE BillStatus = 1")), 0);
}

// What the handler was asked about before its Cancel: another user's lock on the table, or on a server the
// connection lost (in a folder a lost connection ends the program). A bill and a cost payment say which.
struct CancelledBy
{
    // Names the case in the trace of a failed check.
    const char *what;
    ErrorCategory category;
    const char *told; // the handler's box, answered Cancel or OK
    const char *said; // in the reason
};
std::vector<CancelledBy> cancels()
{
    // The locked table is tested on either kind of database. The lost connection joins it only
    // where onServerLegOnly hands the case back, so the loops that use this list may run once or
    // twice.
    std::vector<CancelledBy> cases = {{"a locked table", ErrorCategory::TableLocked,
                                       "Another user has locked the table",
                                       "another user has locked the table"}};
    for (const CancelledBy &c : testsupport::onServerLegOnly(std::vector<CancelledBy>{
             {"the connection lost", ErrorCategory::ConnectionLost, "Try again when the server is back.",
              "The connection to the server was lost before the"}}))
        cases.push_back(c);
    return cases;
}

// The reason given to the user has to match the box they answered. Each case fails the very first
// write and expects its own wording in the reason, with the bill undone and its number free again.
TEST_F(BillPostingTest, ABillCancelledByTheHandlerSaysWhatStoppedIt)
{
    for (const CancelledBy &c : cancels()) {
        SCOPED_TRACE(c.what);
        // Comes before the failing writes are switched on, since it writes the outlay and the time
        // itself.
        const BillEntry e = workedExample();
        const qint64 number = nextTransNumber();
        // Declared inside the loop, so the failures of one case end with it and do not reach the
        // postings of the next.
        const FailingWrites fail({1}, c.category);
        // The box for a locked table is left with Cancel, while the one for a lost connection is
        // answered with OK.
        messages().answer(c.category == ErrorCategory::TableLocked ? MsgResult::vbCancel : MsgResult::vbOK,
                          QString::fromLatin1(c.told));
        const BillResult r = Post_Bill(e);
        messages().verifyAllUsed();
        EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
        EXPECT_TRUE(r.reason.contains(QString::fromLatin1(c.said))) << r.reason.toStdString();
        // That is the wording for a locked record. It must not be given for these causes, and the
        // table message, "another user has locked the table", does not contain it.
        EXPECT_FALSE(r.reason.contains(QStringLiteral("locked by another user"))) << r.reason.toStdString();
        EXPECT_EQ(billCount(), 0);
        EXPECT_EQ(nextTransNumber(), number);
    }
}

// The invoice is made after the bill has been committed. An error there cannot undo the bill, so
// the result still counts as committed and the error's text is handed over in invoiceProblem.
TEST_F(BillPostingTest, AnInvoiceThatCannotBeMadeLeavesTheBillPosted)
{
    InvoiceMakerScope maker([](const QString &, qint16, const QDate &, const QString &) {
        throw platform::runtime::Error(5, QStringLiteral("no printer"));
    });
    BillEntry e = workedExample();
    e.createInvoice = true;
    const BillResult r = Post_Bill(e);
    EXPECT_TRUE(r.committed());
    EXPECT_EQ(r.invoiceProblem, QStringLiteral("no printer"));
    EXPECT_EQ(billCount(), 1);
}

// The counter holds the next number to hand out. Reserving gives 57 and moves it to 58. Giving 57
// back is possible only while the counter is still at 58; once 58 is taken as well it stands at
// 59, and turning it back would hand out 58 a second time. The 57 then stays unused.
TEST_F(BillPostingTest, TheInvoiceNumberIsReservedAndGivenBackOnlyWhileNoLaterOneWasTaken)
{
    // The counter is 0 at this point, which means that numbers are not handed out, and 0 is
    // returned in place of a number.
    EXPECT_EQ(Reserve_Invoice_Number(), 0) << "a practice that hands out no numbers";
    conn().execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = 57"));
    EXPECT_EQ(Reserve_Invoice_Number(), 57);
    EXPECT_EQ(count(QStringLiteral("SELECT InvoiceNumber FROM Counters")), 58);
    EXPECT_TRUE(Give_Back_Invoice_Number(57));
    EXPECT_EQ(count(QStringLiteral("SELECT InvoiceNumber FROM Counters")), 57);
    EXPECT_EQ(Reserve_Invoice_Number(), 57);
    EXPECT_EQ(Reserve_Invoice_Number(), 58) << "another workstation";
    EXPECT_FALSE(Give_Back_Invoice_Number(57));
    EXPECT_EQ(count(QStringLiteral("SELECT InvoiceNumber FROM Counters")), 59);
}

// Each list must leave out the other matter's lines and the other kind of item, so the matter gets
// two outlays and one time line and a second matter gets an outlay too.
TEST_F(BillPostingTest, TheUnbilledListsHoldOnlyTheMattersUnbilledLinesInDateOrder)
{
    // Posted first although its date is later, so a list in order of transaction number would show
    // it first and fail the check.
    billtest::addOutlay(conn(), kBillMatter, QDate(2026, 6, 9), cents(100), {}, QStringLiteral("Later"));
    billtest::addOutlay(conn(), kBillMatter, QDate(2026, 6, 1), cents(200), {}, QStringLiteral("Earlier"));
    addMatter(QStringLiteral("ABC001002"));
    billtest::addOutlay(conn(), QStringLiteral("ABC001002"), QDate(2026, 6, 1), cents(300), {},
                        QStringLiteral("Other matter"));
    billtest::addTime(conn(), kBillMatter, QDate(2026, 6, 4), cents(500), 2, {}, QStringLiteral("Call"));
    platform::db::Recordset rs = Unbilled_Disbursements(kBillMatter);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("Details")), QStringLiteral("Earlier"));
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("Details")), QStringLiteral("Later"));
    const platform::db::Recordset unbilled = Unbilled_Time(kBillMatter);
    ASSERT_EQ(unbilled.recordCount(), 1);
    EXPECT_EQ(unbilled.integer(QStringLiteral("Units")), 2);
}

// The payment and credit windows' lock on a bill, and the single-precision split.
class BillLockTest : public BillPostingTest
{
protected:
    // Posts the worked example, so each test starts with bill 1 on the matter, free of any lock.
    void SetUp() override
    {
        BillPostingTest::SetUp();
        ASSERT_TRUE(Post_Bill(workedExample()).committed());
    }
    // Same form as the matter lock: "BOB/1" for a held bill, "/0" for a freed one.
    static QString billLock()
    {
        return value(QStringLiteral("SELECT UserName || '/' || Process FROM Bills WHERE BillNumber = 1"))
            .toString();
    }
    // Stages a lock without asking. It has no WHERE, as the SetUp posts a single bill.
    static void markBill(const QString &user, int process)
    {
        conn().execute(QStringLiteral("UPDATE Bills SET UserName = ?, Process = ?"), {user, process});
    }
};

TEST_F(BillLockTest, AMarkedBillIsWarnedOfAndTakenOverOnlyOnYes)
{
    EXPECT_TRUE(Take_Bill_Lock(kBillMatter, 1, BillProcess::Paying));
    EXPECT_EQ(billLock(), QStringLiteral("ANN/1"));

    struct Case
    {
        int process;
        const char *phrase;
    };
    // The warning must tell what the holder is doing, not what the asker wants. ANN asks to credit
    // the bill in both rounds, and the text still follows BOB's process.
    for (const Case c : {Case{1, "  is currently paying this bill."},
                         Case{2, "  is currently issuing a credit note against this bill."}}) {
        markBill(QStringLiteral("BOB"), c.process);
        const QString text =
            QStringLiteral("User  BOB") + QString::fromLatin1(c.phrase) +
            QStringLiteral("\r\nIf you continue you could cause a corruption in the system.\r\n\r\n"
                           "Do you want to continue?");
        // The same text is expected twice: after No the bill is still BOB's, so the second call
        // has to ask again.
        messages().answer(MsgResult::vbNo, text).answer(MsgResult::vbYes, text);
        EXPECT_FALSE(Take_Bill_Lock(kBillMatter, 1, BillProcess::Crediting));
        // No leaves the holder and the process as they were.
        EXPECT_EQ(billLock(), QStringLiteral("BOB/%1").arg(c.process));
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!!!!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
        EXPECT_EQ(messages().last().defaultIndex, 1);
        EXPECT_TRUE(Take_Bill_Lock(kBillMatter, 1, BillProcess::Crediting));
        EXPECT_EQ(billLock(), QStringLiteral("ANN/2"));
    }
    // A name with process 0 is no lock.
    markBill(QStringLiteral("BOB"), 0);
    // No answer is queued here: the process decides whether a bill is held, and a name left behind
    // with process 0 raises no question.
    EXPECT_TRUE(Take_Bill_Lock(kBillMatter, 1, BillProcess::Paying));
    EXPECT_FALSE(Take_Bill_Lock(kBillMatter, 9, BillProcess::Paying)) << "no such bill";
}

// A lock is freed only if both the user and the process match. This protects a window whose bill
// was taken over while it was open: when it closes, it must not free the lock of the user who has
// it now.
TEST_F(BillLockTest, OnlyTheHolderFreesTheBill)
{
    ASSERT_TRUE(Take_Bill_Lock(kBillMatter, 1, BillProcess::Paying));
    EXPECT_FALSE(Clear_Bill_Lock(kBillMatter, 1, BillProcess::Crediting)) << "not the process it holds";
    markBill(QStringLiteral("BOB"), 1);
    EXPECT_FALSE(Clear_Bill_Lock(kBillMatter, 1, BillProcess::Paying)) << "taken over by another user";
    EXPECT_EQ(billLock(), QStringLiteral("BOB/1"));
    // ANN's own mark again, this time with the process that the call names.
    markBill(QStringLiteral("ANN"), 1);
    EXPECT_TRUE(Clear_Bill_Lock(kBillMatter, 1, BillProcess::Paying));
    EXPECT_EQ(billLock(), QStringLiteral("/0"));
}

// The share of the net in an item, 100.00 / 117.50, is held as a float and prints as 0.8510638.
// Stored payments depend on the exact rounding, so a change to double would alter the amounts
// checked here.
TEST(BillNetRatio, ReproducesTheSinglePrecisionSplit)
{
    EXPECT_EQ(QString::number(Calc_Net_Ratio(cents(10000), cents(1750)), 'g', 7),
              QStringLiteral("0.8510638"));
    // Without VAT the share is exactly 1, and the whole payment is net.
    EXPECT_EQ(Calc_Net_Ratio(cents(10000), {}), 1.0f);
    const float r = Calc_Net_Ratio(cents(10000), cents(1750));
    // 50.00 * 0.8510638 is 42.5532 to the four decimals that Currency keeps, which is 425532 in
    // raw units.
    EXPECT_EQ(Net_Part(cents(5000), r), Currency::fromRaw(425532));
    // The VAT is the payment less its net part, 7.4468, and is not worked out with a ratio of its
    // own. The two parts therefore add up to the payment.
    EXPECT_EQ(cents(5000) - Net_Part(cents(5000), r), Currency::fromRaw(74468));
    // Paying the item in full gives back the whole net, as the float's error is lost in the
    // rounding to four decimals.
    EXPECT_EQ(Net_Part(cents(11750), r), cents(10000));
    // At this size the float's error shows. The nearest float to 1000000 / 1200000 lies just below
    // it, so the net part of 1,200,000.00 comes to 999,999.9762 and not to a round million. The
    // test holds on to that result.
    const float big = Calc_Net_Ratio(cents(100000000), cents(20000000));
    EXPECT_EQ(Net_Part(cents(120000000), big), Currency::fromRaw(9999999762));
}

// The row of the period before the current one, here 3 for period 4, gives the first transaction
// number of the current period. 120 itself is therefore inside and 119 is not.
TEST_F(BillLockTest, ATransactionIsInTheCurrentPeriodFromTheFirstNumberAfterTheLastMonthEnd)
{
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 4"));
    conn().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (3, 120)"));
    EXPECT_TRUE(Is_Current_Period_Trans(120));
    EXPECT_FALSE(Is_Current_Period_Trans(119));
}

} // namespace

namespace {

// Payments against the worked example's bill of fees 100.00 with 17.50 VAT.
class CostPaymentTest : public BillPostingTest
{
protected:
    // Posts the bill that the payments go against. As the first posting of the test it becomes
    // bill 1 and transaction 1, and the helpers below count on both numbers.
    void SetUp() override
    {
        BillPostingTest::SetUp();
        BillEntry e;
        e.matter = kBillMatter;
        e.date = kBillDate;
        e.vatCode = QStringLiteral("1");
        e.costsNet = cents(10000);
        e.costsVat = cents(1750);
        // The derived fixture sets the flag before calling this. The refund lowers what the bill
        // owes from 117.50 to 105.50.
        if (withRefund) {
            refund = billtest::addOutlay(conn(), kBillMatter, kBillDate, cents(1000), cents(200),
                                         QStringLiteral("Refund"), Side::OfficeCredit);
            e.disbursements = {refund};
            e.disbNet = -cents(1000);
            e.disbVat = -cents(200);
        }
        ASSERT_TRUE(Post_Bill(e).committed());
    }
    // Gives the amount to the bill's fees line, transaction 1 sub-number 1, and pays it into the
    // office bank 7650. listedOwed stays unset, so a test that wants the comparison with a listed
    // amount has to fill it in.
    static CostPaymentEntry payment(qint64 amountCents)
    {
        CostPaymentEntry p;
        p.matter = kBillMatter;
        p.billNumber = 1;
        p.date = QDate(2026, 6, 20);
        p.reference = QStringLiteral("RCPT");
        p.details = QStringLiteral("Cost Payment");
        p.officeBank = QStringLiteral("7650");
        p.items = {{{1, 1}, cents(amountCents)}};
        return p;
    }
    // Net and VAT still owed on the fees line, as text with up to four decimals, so that fractions
    // of a cent show.
    static QString outstandingOfCosts()
    {
        const platform::db::Recordset rs = conn().query(
            QStringLiteral("SELECT OutNet, OutVat FROM MatterTrans WHERE TransLink = 1 AND SubLink = 1"));
        return platform::runtime::CStr(rs.currency(QStringLiteral("OutNet"))) + QStringLiteral(" ") +
               platform::runtime::CStr(rs.currency(QStringLiteral("OutVat")));
    }
    // What a given payment has paid off the bill's transaction, found by the number of the paying
    // transaction.
    static QString billPayment(qint32 paidTrans)
    {
        const platform::db::Recordset rs = conn().query(
            QStringLiteral("SELECT Net, Vat FROM BillPayments WHERE PaidTransNumber = ? AND TransLink = 1"),
            {paidTrans});
        return platform::runtime::CStr(rs.currency(QStringLiteral("Net"))) + QStringLiteral(" ") +
               platform::runtime::CStr(rs.currency(QStringLiteral("Vat")));
    }
    // Has to be set before CostPaymentTest::SetUp runs; setting it in the body of a test is too
    // late.
    bool withRefund = false;
    LineLink refund;
};

// The first 50.00 is split into 42.5532 and 7.4468, which leaves 57.4468 and 10.0532. The second
// payment takes exactly those, 67.50 together, so both amounts end at 0 and no fraction of a cent
// keeps the bill open.
TEST_F(CostPaymentTest, TwoPartPaymentsSplitByTheItemsNetShareAndClearItExactly)
{
    const CostPaymentResult first = Post_Cost_Payment(payment(5000));
    ASSERT_TRUE(first.committed()) << first.reason.toStdString();
    EXPECT_EQ(billPayment(first.transNumber), QStringLiteral("42.5532 7.4468"));
    EXPECT_EQ(outstandingOfCosts(), QStringLiteral("57.4468 10.0532"));
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(6750));
    // 117.50 less 50.00. The matter's office balance, the control account 7500 and the bill's
    // Outstanding must all move by the payment.
    EXPECT_EQ(officeBalance(kBillMatter), cents(6750));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), cents(5000));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), cents(6750));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ?"), {first.transNumber}), 1)
        << "invoice basis: no VAT lines";
    EXPECT_EQ(
        count(QStringLiteral("SELECT BillStatus FROM MatterTrans WHERE TransLink = ?"), {first.transNumber}),
        2);

    const CostPaymentResult second = Post_Cost_Payment(payment(6750));
    ASSERT_TRUE(second.committed());
    // The split of the last payment equals what was left, which is what makes the item close at
    // exactly zero.
    EXPECT_EQ(billPayment(second.transNumber), QStringLiteral("57.4468 10.0532"));
    EXPECT_EQ(outstandingOfCosts(), QStringLiteral("0 0"));
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), Currency());
    EXPECT_EQ(officeBalance(kBillMatter), Currency());
}

// The counterpart for payments of the bill's test above. Each round leaves the bill as it was, so
// the next one can offer the same 50.00 again.
TEST_F(CostPaymentTest, APaymentCancelledByTheHandlerSaysWhatStoppedIt)
{
    for (const CancelledBy &c : cancels()) {
        SCOPED_TRACE(c.what);
        const qint64 number = nextTransNumber();
        const FailingWrites fail({1}, c.category);
        messages().answer(c.category == ErrorCategory::TableLocked ? MsgResult::vbCancel : MsgResult::vbOK,
                          QString::fromLatin1(c.told));
        const CostPaymentResult r = Post_Cost_Payment(payment(5000));
        messages().verifyAllUsed();
        EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
        EXPECT_TRUE(r.reason.contains(QString::fromLatin1(c.said))) << r.reason.toStdString();
        EXPECT_FALSE(r.reason.contains(QStringLiteral("locked by another user"))) << r.reason.toStdString();
        EXPECT_EQ(nextTransNumber(), number);
        // Still the full 117.50: the failed payment has taken nothing off the bill.
        EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(11750));
    }
}

// Needs a bill that was itself posted on the cash basis, as that is what puts VAT into 7501. The
// one from SetUp was posted under "I", so it is dropped from Bills and a new one is posted after
// the switch.
TEST_F(CostPaymentTest, OnTheCashBasisTheVatPaidMovesFromSuspenseToControl)
{
    common::SystemVatType = QStringLiteral("C");
    conn().execute(QStringLiteral("DELETE FROM Bills"));
    BillEntry e;
    e.matter = kBillMatter;
    e.date = kBillDate;
    e.vatCode = QStringLiteral("1");
    e.costsNet = cents(10000);
    e.costsVat = cents(1750);
    // States the matter's latest bill number, so that the new bill is number 2 whatever rows Bills
    // holds.
    conn().execute(QStringLiteral("UPDATE Matter_Details SET BillNumber = 1"));
    const BillResult bill = Post_Bill(e);
    ASSERT_TRUE(bill.committed());
    ASSERT_EQ(bill.billNumber, 2);
    CostPaymentEntry p = payment(5000);
    p.billNumber = 2;
    // The item must point to the new bill's transaction; the default from payment() would pay the
    // fees line of the first bill.
    p.items = {{{bill.transNumber, 1}, cents(5000)}};
    // Balances are compared by their difference, since the first bill has left its VAT in 8200 and
    // the second its VAT in 7501.
    const Currency suspense = nominalBalance(QStringLiteral("7501"));
    const Currency control = nominalBalance(QStringLiteral("8200"));
    const CostPaymentResult r = Post_Cost_Payment(p);
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // The VAT of the payment gets a line of its own, at sub-number 3 for VAT code 1. Its amount is
    // the VAT part of 50.00, which is 7.4468.
    EXPECT_EQ(money4(QStringLiteral("SELECT Vat FROM Transactions WHERE Number = ? AND SubNumber = 3 AND "
                                    "Details = 'Cost Payment Vat' AND VatCode = '1'"),
                     {r.transNumber}),
              Currency::fromRaw(74468));
    // The bill had credited 7501, so the share now paid is debited there and credited to 8200. The
    // rest waits for later payments.
    EXPECT_EQ(nominalBalance(QStringLiteral("7501")), suspense + Currency::fromRaw(74468));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), control - Currency::fromRaw(74468));
}

// Two ways for a payment to have a second line. The first payment is moved over from the client
// bank 7700; the second has 5.00 of tax held back, which goes to account 0100 and never reaches
// the bank.
TEST_F(CostPaymentTest, APaymentOutOfClientMoneyOrLessRetentionTaxHasItsSecondLine)
{
    // Client money to pay from.
    {
        // Lives in a block of its own, so the unit is over before the payment opens its own.
        platform::db::TransactionGuard unit(conn());
        LedgerLines in(conn(), {kBillDate,
                                QStringLiteral("Funds"),
                                {},
                                QStringLiteral("0"),
                                {},
                                cents(20000),
                                700000,
                                1,
                                TransType::BankReceipt});
        in.matter(kBillMatter, Side::ClientCredit, MatterBill{.status = BillStatus::NotBillable});
        in.nominal(QStringLiteral("7700"), Side::Debit);
        in.nominal(FixedNominal::ClientControl, Side::Credit);
        unit.commit();
    }
    // 200.00 of client money less 50.00 leaves 150.00, on the matter and in the client bank alike.
    CostPaymentEntry p = payment(5000);
    p.transferAccount = QStringLiteral("7700");
    // Given on purpose along with a transfer account: the transfer takes precedence and the
    // retention is left out.
    p.retentionAccount = QStringLiteral("0100");
    p.retention = cents(500);
    const CostPaymentResult r = Post_Cost_Payment(p);
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    EXPECT_EQ(clientBalance(kBillMatter), cents(15000));
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")), cents(15000));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE NomCode = '0100'")), 0)
        << "no retention with a transfer";

    // A fresh entry without a transfer account, so this time the retention counts. It settles the
    // remaining 67.50 in full, although only 62.50 reaches the bank.
    p = payment(6750);
    p.retentionAccount = QStringLiteral("0100");
    p.retention = cents(500);
    const CostPaymentResult kept = Post_Cost_Payment(p);
    ASSERT_TRUE(kept.committed());
    EXPECT_EQ(nominalBalance(QStringLiteral("0100")), cents(500));
    // 50.00 from the first payment and 67.50 - 5.00 from the second make 112.50.
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), cents(5000 + 6750 - 500))
        << "each payment comes into the office bank; the transfer line takes it from the client bank";
    // The retention is sub-number 2 of the payment, and its details name the matter and, in
    // brackets, the bill.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ? AND SubNumber = 2 AND "
                                   "Type = 'BR' AND Details = 'ABC001001 (1) Ret. Tax'"),
                    {kept.transNumber}),
              1);
}

// listedOwed carries what the window showed, and posting compares it with what the item owes at
// that moment. A difference rolls the payment back, so nobody pays on the strength of old figures.
TEST_F(CostPaymentTest, AnItemPaidMeanwhileRollsThePaymentBack)
{
    ASSERT_TRUE(Post_Cost_Payment(payment(10000)).committed());
    // The window listed 117.50 outstanding; another workstation's payment left 17.50.
    CostPaymentEntry late = payment(5000);
    // The 50.00 is also more than the 17.50 still owed, yet the reason speaks of the change. The
    // comparison with the listed amount therefore comes before the check for too large an
    // allocation.
    late.items[0].listedOwed = cents(11750);
    const CostPaymentResult r = Post_Cost_Payment(late);
    EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("changed since they were listed")))
        << r.reason.toStdString();
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(1750));
    // Only the first payment's record is there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillPayments")), 1);
    // An entry with nothing filled in is refused at the start, which is a different outcome from
    // the rollback above.
    EXPECT_EQ(Post_Cost_Payment(CostPaymentEntry{}).outcome, BillOutcome::Refused);
}

// More allocated to an item than it owes is refused as what it is, whether or not the item was listed.
TEST_F(CostPaymentTest, AnItemAllocatedMoreThanItOwesRollsThePaymentBackAndSaysSo)
{
    // Runs with and without a listed amount, since the check against what is owed must not depend
    // on the window having passed one.
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        // 150.00 against an item that owes 117.50.
        CostPaymentEntry p = payment(15000);
        if (listed)
            p.items[0].listedOwed = cents(11750);
        const CostPaymentResult r = Post_Cost_Payment(p);
        EXPECT_EQ(r.outcome, BillOutcome::RolledBack);
        EXPECT_EQ(r.errorNumber, OverAllocatedItem::Number);
        EXPECT_TRUE(r.reason.startsWith(QStringLiteral("150.00 is allocated to the item ")))
            << r.reason.toStdString();
        EXPECT_TRUE(r.reason.contains(QStringLiteral("which owes only 117.50: the allocation is more than "
                                                     "there is to pay.")))
            << r.reason.toStdString();
        // The user must not be told to list the items again when the amount typed is what needs
        // correcting.
        EXPECT_FALSE(r.reason.contains(QStringLiteral("changed")));
        EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), cents(11750));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillPayments")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'CP'")), 0);
    }
}

class CostPaymentCreditTest : public CostPaymentTest
{
protected:
    // Sets the flag and then runs the base SetUp, which reads it. The other way round, the bill
    // would be posted without its refund.
    void SetUp() override
    {
        withRefund = true;
        CostPaymentTest::SetUp();
    }
};

// The credit is settled together with the fees: 117.50 less 12.00 is the 105.50 actually paid, and
// both items and the bill end at 0.
TEST_F(CostPaymentCreditTest, ACreditItemIsUsedUpWithNegativeAmounts)
{
    CostPaymentEntry p = payment(11750);
    // A credit item is allocated as a negative amount, here the whole of its 10.00 and 2.00 VAT.
    p.items.append({refund, -cents(1200)});
    const CostPaymentResult r = Post_Cost_Payment(p);
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // The payment record keeps the minus sign, so adding up the records of a bill gives the money
    // received.
    EXPECT_EQ(
        money4(QStringLiteral("SELECT Net + Vat FROM BillPayments WHERE TransLink = ?"), {refund.transLink}),
        -cents(1200));
    // The refund's matter line held its 12.00 as a positive amount, and the negative allocation
    // has to bring it down to 0 and not up to 24.00.
    EXPECT_EQ(money4(QStringLiteral("SELECT OutNet + OutVat FROM MatterTrans WHERE TransLink = ?"),
                     {refund.transLink}),
              Currency());
    EXPECT_EQ(money4(QStringLiteral("SELECT Outstanding FROM Bills")), Currency());
    EXPECT_EQ(r.net + r.vat, cents(11750 - 1200));
}

} // namespace

namespace {

// A write conflict retried silently runs the whole bill again: the time is summed once and every mark and
// line is written once.
TEST_F(BillPostingTest, ARetriedBillIsWrittenOnce)
{
    // Made before the failing writes begin, so the conflicts hit the bill and not the fixture.
    const BillEntry e = workedExample();
    // Two conflicts stay below the number that brings up the question, so no answer is queued.
    FailingWrites conflicts({1, 2}, platform::db::ErrorCategory::RecordLocked);
    const BillResult r = Post_Bill(e);
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // The two failed writes and at least one that went through, which shows that the retries
    // really took place.
    EXPECT_GE(conflicts.writes(), 3);
    // Totals carried over from a failed attempt would show here as 150.00 or more, and as 6 units
    // in place of 3.
    EXPECT_EQ(r.timeNet, cents(7500));
    EXPECT_EQ(r.timeUnits, 3);
    EXPECT_EQ(billCount(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT BillNumber FROM Matter_Details")), 1);
    // Fees, VAT and time, once each. The limit leaves out the fixture's own lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 800000")), 3);
}

// VAT paid under a code outside 1 to 15 still gets its line, so the two VAT balances move only by lines.
TEST_F(CostPaymentTest, CashBasisVatOfAnotherCodeHasALineOfItsOwn)
{
    common::SystemVatType = QStringLiteral("C");
    // Changes the code on the bill's fees line after posting, as the payment takes the VAT code
    // from the item it pays and not from its own entry.
    conn().execute(
        QStringLiteral("UPDATE Transactions SET VatCode = '0' WHERE Number = 1 AND SubNumber = 1"));
    const CostPaymentResult r = Post_Cost_Payment(payment(5000));
    ASSERT_TRUE(r.committed()) << r.reason.toStdString();
    // Codes outside the range share sub-number 18, where code 1 had its line at 3. The amount is
    // the same 7.4468 of VAT in the 50.00.
    EXPECT_EQ(money4(QStringLiteral("SELECT Vat FROM Transactions WHERE Number = ? AND SubNumber = 18"),
                     {r.transNumber}),
              Currency::fromRaw(74468));
    // One entry for each of the two VAT accounts, so the move between them has both its sides.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE TransLink = ? AND NomCode IN "
                                   "('8200', '7501')"),
                    {r.transNumber}),
              2);
}

} // namespace
