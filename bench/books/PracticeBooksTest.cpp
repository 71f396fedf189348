// The books of a generated practice are a real firm's: every transaction balances, the trial balance is
// nil, every stored balance is its lines, the client bank, the client ledger and the client control agree,
// no client account is in debit but the few payments in error that the breach report must find, every bill
// has its row and its outstanding amount is what was billed less what was paid and credited, the VAT of
// bills waits in suspense until they are paid on the cash basis, and nothing points at what is not there.
// Run on the practice named by TOLVANE_BOOKS_DATA, a folder or a server's address (run-bench and
// run-bench-server run it after making one); read only.
#include "posting/LedgerInvariant.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/os/Folders.h"
#include "posting/BalanceCheck.h"
#include "posting/Codes.h"
#include "reports/client/MatterLedger.h"
#include "reports/nominal/BankReports.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using platform::db::Connection;
using platform::runtime::Currency;
namespace Fixed = posting::FixedNominal;

// The few rows of a finding worth reading, and how many there were.
void expectNone(Connection &conn, const char *what, const QString &sql,
                const platform::db::Params &params = {})
{
    // found counts each row the query gives, while shown keeps the text of the first twenty. With
    // 25 faulty rows the message says 25 and lists 20, so a broken practice does not flood the log
    // yet its true count is still seen.
    int found = 0;
    QStringList shown;
    conn.forEachRow(sql, params, [&](const QVector<QVariant> &row) {
        // The count goes up before the test, so rows past the twentieth are still counted although
        // they are not formatted.
        if (++found > 20)
            return;
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        shown << cells.join(QStringLiteral(", "));
    });
    // EXPECT and not ASSERT: a finding fails the test but lets the checks after it run, so one run
    // shows every kind of fault in that test.
    EXPECT_EQ(found, 0) << what << ":\n  " << shown.join(QStringLiteral("\n  ")).toStdString();
}

// The first column of each row as a set, so repeated keys fold into one. QString keys compare with
// case, unlike the NOCASE joins in the queries here, so two sets agree only when their queries
// spell a key alike.
QSet<QString> keysOf(Connection &conn, const QString &sql)
{
    QSet<QString> keys;
    conn.forEachRow(sql, {}, [&](const QVector<QVariant> &row) { keys.insert(row.at(0).toString()); });
    return keys;
}

// Sorted first, because a QSet has no fixed order and the message would otherwise change from run
// to run. At most twenty keys are named; a shorter list is given whole.
QString listed(const QSet<QString> &keys)
{
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted.mid(0, 20).join(QStringLiteral(", "));
}

// A matter line joined to its transaction line.
const QString kMatterLine = QStringLiteral(
    " FROM MatterTrans mt JOIN Transactions t ON t.Number = mt.TransLink AND t.SubNumber = mt.SubLink ");

// Each test opens the practice afresh and closes it again. conn is a reference to the program's
// global connection and not one of its own, since functions such as mattersHadNegativeBalances are
// given no connection.
class PracticeBooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the variable the test is skipped, not failed. GTEST_SKIP returns from SetUp, so
        // nothing below it runs and the test body is left out, but TearDown is still called.
        const QString place = qEnvironmentVariable("TOLVANE_BOOKS_DATA");
        if (place.isEmpty())
            GTEST_SKIP() << "TOLVANE_BOOKS_DATA names no practice";
        // Open_Data_Connection takes no argument, so the place is set in the global before it is
        // called. A server's address goes in as it stands; only a folder is passed through
        // asFolderWithSlash.
        common::DataPath = platform::db::namesServer(place) ? place : platform::os::asFolderWithSlash(place);
        common::Open_Data_Connection();
        common::Load_System_Settings();
    }
    void TearDown() override { common::DataConnection.close(); }

    Connection &conn = common::DataConnection;
};

TEST_F(PracticeBooks, EveryTransactionBalancesAndTheTrialBalanceIsNil)
{
    // arg puts the same sum in both places of %1. A credit counts as minus and anything else as
    // plus, and the account's TransType picks the amount: G takes net and VAT, V the VAT, others
    // the net. With net 100 and VAT 20, a debit on a G account and credits on a V account and
    // another give 120 - 20 - 100 = 0. Grouping is by TransLink alone, so the lines of one
    // transaction may offset each other across their sub-numbers.
    expectNone(
        conn, "transaction whose nominal lines do not balance",
        QStringLiteral(
            "SELECT n.TransLink, %1 AS Difference FROM NominalTrans n JOIN Nominal a ON a.Code COLLATE "
            "NOCASE = n.NomCode COLLATE NOCASE JOIN Transactions t ON t.Number = n.TransLink AND t.SubNumber "
            "= n.SubLink "
            "WHERE t.Type <> 'MM' GROUP BY n.TransLink HAVING %1 <> 0")
            .arg(QStringLiteral("SUM(CASE n.DebitCredit WHEN 'C' THEN -1 ELSE 1 END * CASE a.TransType WHEN "
                                "'G' THEN t.Net + t.Vat WHEN 'V' THEN t.Vat ELSE t.Net END)")));
    // The sum above starts from NominalTrans, so a transaction without a nominal line forms no
    // group there and would go unseen. This looks from the other side, line by line, and lets a
    // line pass when both its amounts are nil.
    expectNone(
        conn, "transaction line with an amount and no nominal line",
        QStringLiteral("SELECT t.Number, t.SubNumber, t.Type, t.Net, t.Vat FROM Transactions t "
                       "WHERE t.Type <> 'MM' AND (t.Net <> 0 OR t.Vat <> 0) AND NOT EXISTS (SELECT 1 "
                       "FROM NominalTrans n WHERE n.TransLink = t.Number AND n.SubLink = t.SubNumber)"));
    // Debits and credits stand in Balance with opposite signs, so the accounts of balanced books
    // add up to nothing. COALESCE turns the null sum of an empty table into 0.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COALESCE(SUM(Balance), 0) FROM Nominal")).toLongLong(), 0)
        << "the trial balance is not nil";
    // Books with no lines would pass every check above, so some must be there.
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM NominalTrans")).toLongLong(), 0);
}

TEST_F(PracticeBooks, EveryStoredBalanceIsItsLines)
{
    // The same question is put in several ways: the shared ledger invariant, then the program's
    // own balance checks for matters, nominal accounts and suppliers. An empty list passes; each
    // finding adds a failure of its own and the loops carry on, so all of them are reported.
    postingtest::expectLedgerInvariant(conn);
    for (const posting::MatterFinding &f : posting::Matter_Balance_Faults(conn))
        ADD_FAILURE() << posting::Matter_Fault_Text(f).toStdString();
    for (const posting::AccountFinding &f : posting::Nominal_Balance_Faults(conn))
        ADD_FAILURE() << posting::Nominal_Fault_Text(f).toStdString();
    for (const posting::AccountFinding &f : posting::Supplier_Balance_Faults(conn))
        ADD_FAILURE() << posting::Supplier_Fault_Text(f).toStdString();
}

TEST_F(PracticeBooks, ClientBankClientLedgerAndControlAgree)
{
    // The total must be above nil as well as equal to the other two, or a practice holding no
    // client money would pass with three noughts. Bank and control are both set against
    // clientTotal, so a failure shows which of them strays.
    const nominalreports::BalancingStatement s = nominalreports::clientBalancing(conn, {});
    EXPECT_TRUE(s.hasControl);
    EXPECT_GT(s.clientTotal, Currency());
    EXPECT_EQ(s.bankTotal, s.clientTotal);
    EXPECT_EQ(s.control, s.clientTotal);
}

TEST_F(PracticeBooks, OnlyThePaymentsInErrorTakeClientMoneyIntoDebit)
{
    // The matters that may be overdrawn, known by the text of the transaction's Details and a CD
    // matter line. Changing that wording where the practice is made empties this set.
    const QSet<QString> inError =
        keysOf(conn, QStringLiteral("SELECT DISTINCT mt.MatterRef") + kMatterLine +
                         QStringLiteral("WHERE t.Details = 'Paid in error' AND mt.DebitCredit = 'CD'"));
    // ASSERT stops the test here: with an empty set, a report that found nothing would match it
    // below and prove nothing.
    ASSERT_FALSE(inError.isEmpty()) << "the practice has no breach for the reports to find";

    // This reads the balances as they stand now, whereas the report further down looks at the
    // whole past.
    const QSet<QString> inDebit =
        keysOf(conn, QStringLiteral("SELECT Number FROM Matter_Details WHERE Client_Bal < 0"));
    // Only one direction is asked for. With A and B paid in error, A alone in debit passes, since
    // B may have come back to nil or above; A and C in debit fails and names C.
    EXPECT_TRUE(inError.contains(inDebit))
        << "client accounts in debit without a payment in error: " << listed(inDebit - inError).toStdString();
    expectNone(conn, "office account in credit",
               QStringLiteral("SELECT Number, Office_Bal FROM Matter_Details WHERE Office_Bal < 0"));

    // The report of matters having had negative balances, over all time, finds exactly those.
    QSet<QString> found;
    // The dates are set far wider than any practice's, so no line falls outside the period.
    const clientreports::MatterSet had =
        clientreports::mattersHadNegativeBalances(QDate(100, 1, 1), QDate(9999, 12, 31));
    // The report's query is set in as a subquery, with its own parameters bound. The join ignores
    // case but the key is taken from Matter_Details, so found holds the spelling kept there and
    // not the report's; the set comparison below minds case.
    conn.forEachRow(QStringLiteral("SELECT m.Number FROM Matter_Details m INNER JOIN (") + had.sql +
                        QStringLiteral(") n ON n.Had COLLATE NOCASE = m.Number COLLATE NOCASE"),
                    had.params, [&](const QVector<QVariant> &row) { found.insert(row.at(0).toString()); });
    const int matters = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details")).toInt();
    EXPECT_GT(matters, 0);
    // Here the sets must be equal, so the report may neither miss a matter nor name one too many.
    // The message gives both differences.
    EXPECT_EQ(found, inError) << "found and not paid in error: " << listed(found - inError).toStdString()
                              << "; paid in error and not found: " << listed(inError - found).toStdString();
}

TEST_F(PracticeBooks, EveryBillHasItsRowAndOwesWhatWasBilledLessPaidAndCredited)
{
    // The queries below look for faulty rows and would find none in a practice without bills.
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Bills")).toLongLong(), 0);
    // Payments and credits are summed per bill before they are joined; joined line by line, a bill
    // with several of each would count them many times over. A bill with neither counts 0 through
    // COALESCE. Costs 100 and 20 VAT with outlays 30 and 6 VAT make 156; with 50 paid and 36
    // credited, 70 must be outstanding. A bill number not above 0 takes the ELSE branch: nothing
    // outstanding, nothing paid, and 100 + 20 + 6 = 126 credited, the 30 left out.
    expectNone(
        conn,
        "bill whose outstanding amount is not billed less paid less credited, or a cancelled bill not "
        "credited whole",
        QStringLiteral(
            "SELECT b.MatterRef, b.BillNumber, b.Outstanding, b.CostsNet + b.CostsVat + b.DisbNet + "
            "b.DisbVat AS Billed, COALESCE(p.Paid, 0) AS Paid, COALESCE(c.Credited, 0) AS Credited "
            "FROM Bills b "
            "LEFT JOIN (SELECT mt.MatterRef, mt.BillNumber, SUM(t.Net) AS Paid") +
            kMatterLine +
            QStringLiteral("WHERE t.Type = 'CP' AND mt.DebitCredit = 'OC' GROUP BY mt.MatterRef, "
                           "mt.BillNumber) p ON p.MatterRef = b.MatterRef AND p.BillNumber = b.BillNumber "
                           "LEFT JOIN (SELECT mt.MatterRef, mt.BillNumber, SUM(t.Net) AS Credited") +
            kMatterLine +
            QStringLiteral("WHERE t.Type = 'CC' AND mt.DebitCredit = 'OC' GROUP BY mt.MatterRef, "
                           "mt.BillNumber) c ON c.MatterRef = b.MatterRef AND c.BillNumber = b.BillNumber "
                           "WHERE CASE WHEN b.BillNumber > 0 THEN b.Outstanding <> b.CostsNet + b.CostsVat "
                           "+ b.DisbNet + b.DisbVat - COALESCE(p.Paid, 0) - COALESCE(c.Credited, 0) "
                           // A cancellation credits the costs and all the VAT, and gives the outlays
                           // back to be billed again.
                           "ELSE b.Outstanding <> 0 OR COALESCE(p.Paid, 0) <> 0 OR COALESCE(c.Credited, 0) "
                           "<> b.CostsNet + b.CostsVat + b.DisbVat END"));
    // The same outstanding amount reached by another road, from what is left on the bill's own
    // matter lines and not from payments and credits. A bill with no such line must have nothing
    // outstanding.
    expectNone(
        conn, "bill whose outstanding amount is not what its items still owe",
        QStringLiteral("SELECT b.MatterRef, b.BillNumber, b.Outstanding, i.Owed FROM Bills b LEFT JOIN "
                       "(SELECT MatterRef, BillNumber, SUM(OutNet + OutVat) AS Owed FROM MatterTrans "
                       "WHERE BillStatus IN (1, 5) GROUP BY MatterRef, BillNumber) i ON i.MatterRef = "
                       "b.MatterRef AND i.BillNumber = b.BillNumber WHERE b.BillNumber > 0 AND "
                       "b.Outstanding <> COALESCE(i.Owed, 0)"));
    // The test is <> 0 and not > 0, so lines with a negative bill number need their row too.
    expectNone(conn, "bill line without its Bills row",
               QStringLiteral("SELECT mt.MatterRef, mt.BillNumber, mt.TransLink, mt.SubLink, mt.BillStatus "
                              "FROM MatterTrans mt WHERE mt.BillNumber <> 0 AND NOT EXISTS (SELECT 1 FROM "
                              "Bills b WHERE b.MatterRef = mt.MatterRef AND b.BillNumber = mt.BillNumber)"));
    expectNone(conn, "time billed without its Bills row",
               QStringLiteral("SELECT tt.MatterRef, tt.BillNumber, tt.TransLink FROM TimeTrans tt WHERE "
                              "tt.BillNumber <> 0 AND NOT EXISTS (SELECT 1 FROM Bills b WHERE b.MatterRef = "
                              "tt.MatterRef AND b.BillNumber = tt.BillNumber)"));
    // A CI line may carry only status 4 or 5, whatever its bill number.
    expectNone(conn, "bill's costs or VAT line without the bill's status",
               QStringLiteral("SELECT mt.MatterRef, mt.BillNumber, mt.TransLink, mt.SubLink, mt.BillStatus") +
                   kMatterLine + QStringLiteral("WHERE t.Type = 'CI' AND mt.BillStatus NOT IN (4, 5)"));
    // The reverse of the bill line check above: from the Bills row to its line. Transaction,
    // sub-number, matter, bill number and status 5 must all match on one line, so a line of
    // another bill cannot stand in. No bill number is left out.
    expectNone(
        conn, "Bills row without its costs line",
        QStringLiteral("SELECT b.MatterRef, b.BillNumber, b.TransLink FROM Bills b WHERE NOT EXISTS "
                       "(SELECT 1 FROM MatterTrans mt WHERE mt.TransLink = b.TransLink AND mt.SubLink = "
                       "b.SubLink AND mt.MatterRef = b.MatterRef AND mt.BillNumber = b.BillNumber AND "
                       "mt.BillStatus = 5)"));
}

TEST_F(PracticeBooks, BillsVatWaitsInSuspenseUntilPaidOnTheCashBasis)
{
    // On any other basis VAT does not wait for payment, so the figures below need not agree.
    if (common::SystemVatType != posting::CashVatType)
        GTEST_SKIP() << "the practice accounts for VAT on the invoice basis";
    // The VAT still open on the bills' OD lines, taken from the matter side; the nominal side
    // follows.
    const qint64 owed =
        conn.scalar(
                QStringLiteral("SELECT COALESCE(SUM(OutVat), 0) FROM MatterTrans WHERE BillNumber > 0 AND "
                               "BillStatus IN (1, 5) AND DebitCredit = 'OD'"))
            .toLongLong();
    const qint64 suspense =
        conn.scalar(
                QStringLiteral("SELECT Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                {Fixed::VatSuspense})
            .toLongLong();
    EXPECT_GT(owed, 0);
    // Credits are negative in Nominal, hence the minus: bills owing VAT of 300 and 200 need a
    // suspense balance of -500. Both figures are whole numbers, so they must agree exactly.
    EXPECT_EQ(-suspense, owed) << "VAT suspense is not the VAT the bills still owe";
    // The agreement above would also hold if no bill had ever been paid. At least one CP line must
    // have reached the VAT control account, so that the move out of suspense has been put to the
    // test.
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM NominalTrans n JOIN Transactions t ON "
                                         "t.Number = n.TransLink AND t.SubNumber = n.SubLink WHERE "
                                         "t.Type = 'CP' AND n.NomCode = ?"),
                          {Fixed::VatControl})
                  .toLongLong(),
              0)
        << "no cost payment moved its VAT";
}

TEST_F(PracticeBooks, NothingPointsAtWhatIsNotThere)
{
    // One line in any of the four ledgers is enough. Unlike the check in the first test, this one
    // leaves out no type and no nil amount.
    expectNone(conn, "transaction line with no ledger line",
               QStringLiteral("SELECT t.Number, t.SubNumber, t.Type FROM Transactions t WHERE NOT EXISTS "
                              "(SELECT 1 FROM NominalTrans l WHERE l.TransLink = t.Number AND l.SubLink = "
                              "t.SubNumber) AND NOT EXISTS (SELECT 1 FROM MatterTrans l WHERE l.TransLink = "
                              "t.Number AND l.SubLink = t.SubNumber) AND NOT EXISTS (SELECT 1 FROM "
                              "TimeTrans l WHERE l.TransLink = t.Number AND l.SubLink = t.SubNumber) AND "
                              "NOT EXISTS (SELECT 1 FROM CreditorTrans l WHERE l.TransLink = t.Number AND "
                              "l.SubLink = t.SubNumber)"));
    expectNone(
        conn, "matter without its client",
        QStringLiteral("SELECT m.Number FROM Matter_Details m WHERE NOT EXISTS (SELECT 1 FROM "
                       "Client_Details c WHERE c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE)"));
    expectNone(conn, "bill without its matter or its transaction",
               QStringLiteral("SELECT b.MatterRef, b.BillNumber FROM Bills b WHERE NOT EXISTS (SELECT 1 FROM "
                              "Matter_Details m WHERE m.Number = b.MatterRef) OR NOT EXISTS (SELECT 1 FROM "
                              "Transactions t WHERE t.Number = b.TransLink AND t.SubNumber = b.SubLink)"));
    // A BillPayments row points two ways: TransLink and SubLink to the item on the matter,
    // PaidTransNumber and PaidTransSub to the payment. Either one missing makes it a finding.
    expectNone(
        conn, "bill payment without its item or its payment",
        QStringLiteral("SELECT p.TransLink, p.SubLink, p.PaidTransNumber FROM BillPayments p WHERE NOT "
                       "EXISTS (SELECT 1 FROM MatterTrans mt WHERE mt.TransLink = p.TransLink AND "
                       "mt.SubLink = p.SubLink) OR NOT EXISTS (SELECT 1 FROM Transactions t WHERE "
                       "t.Number = p.PaidTransNumber AND t.SubNumber = p.PaidTransSub)"));
    expectNone(conn, "undertaking without its matter",
               QStringLiteral("SELECT u.MatterRef FROM Undertakings u WHERE NOT EXISTS (SELECT 1 FROM "
                              "Matter_Details m WHERE m.Number = u.MatterRef)"));
    // A blank fee earner is allowed; only a code that is filled in must exist, in whatever case it
    // was typed.
    expectNone(
        conn, "time line of a fee earner that does not exist",
        QStringLiteral(
            "SELECT tt.TransLink, tt.FeeEarner FROM TimeTrans tt WHERE tt.FeeEarner <> '' "
            "AND NOT EXISTS (SELECT 1 FROM FeeEarners f WHERE f.Code COLLATE NOCASE = tt.FeeEarner COLLATE "
            "NOCASE)"));
}

} // namespace
