// The figures of the enquiry and of the three supplier reports on a small ledger: what is outstanding, the
// totals, the group amounts, the balances report's rows, the third-party return's totals and the ageing.
#include "SupplierFixture.h"

#include "platform/files/AnsiText.h"
#include "platform/printer/Surface.h"
#include "platform/ui/MessageBox.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/SupplierReports.h"
#include "suppliers/windows/frmSR_AgedSupplier.h"
#include "suppliers/windows/frmSR_S239Returns.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"
#include "support/QueryPlan.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

using namespace supplierstest;
using namespace testsupport;

namespace {

// Fills a small supplier ledger before each test and checks the supplier code against it in two
// ways. Some tests call the ledger, totals and printing functions directly and compare the values
// returned, or the page and progress counts. Others load a report window, set its fields and press
// OK through runToCsv, then look for exact rows in the file written. Several tests update or
// delete rows, so each counts on starting from the filled ledger. The same few amounts recur
// across the tests, so a change to the ledger's lines moves figures in many of them.
class SupplierFiguresTest : public SupplierLedgerFixture
{
protected:
    void SetUp() override
    {
        SupplierLedgerFixture::SetUp();
        fillLedger();
    }
    // Works out where the run will write its file and prepares the answer to the message that
    // reports it. The message holds the full path, so a wrong title or folder also fails to match.
    // It must be called before the run, because the message comes up during it.
    QStringList csvOf(const QString &title)
    {
        const QString csv = outputRoot() + QStringLiteral("/CSVs/JOHN/") + title + QStringLiteral(".csv");
        messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at:-\n\n") + csv);
        return {csv};
    }
    // Works with any window that has PrintType and cmdOk_Click. The title is read before OK is
    // pressed, since a completed run can unload the window; a caller wanting a second run fetches
    // the window again.
    template <class W> QStringList runToCsv(W *window)
    {
        const QString csv = csvOf(window->windowTitle()).first();
        window->PrintType = reportout::PrintToCsv;
        window->cmdOk_Click();
        return platform::files::readLines(csv);
    }
};

TEST_F(SupplierFiguresTest, EnquiryShowsWhatIsOutstandingAndTheTotals)
{
    const suppliers::SupplierLedger l =
        suppliers::supplierLedger(common::DataConnection, QStringLiteral("AAA001"), false);
    ASSERT_EQ(l.lines.size(), 6);
    QList<int> order;
    for (const auto &line : l.lines)
        order << line.number;
    EXPECT_EQ(order, (QList<int>{5, 11, 12, 15, 13, 14})) << "date, then number";
    EXPECT_EQ(l.lines[1].outstanding, money(140)) << "240.00 with 100.00 allocated";
    EXPECT_TRUE(l.lines[2].outstanding.isZero()) << "wholly allocated";
    EXPECT_EQ(l.lines[4].outstanding, money(110)) << "an empty Allocated is wholly open";
    EXPECT_TRUE(l.lines[5].memo);
    EXPECT_EQ(l.debitTotal, money(650));
    EXPECT_EQ(l.creditTotal, money(350)) << "the memo line is in neither total";
}

TEST_F(SupplierFiguresTest, GroupedLinesCarryTheirTotalOnTheLastOfTheGroup)
{
    const suppliers::SupplierLedger l =
        suppliers::supplierLedger(common::DataConnection, QStringLiteral("DDD001"), true);
    ASSERT_EQ(l.lines.size(), 3);
    // A line that does not close its group has no amount at all, rather than a zero. The next line
    // closes the group with 10.00 + 15.00 = 25.00.
    EXPECT_FALSE(l.lines[0].groupAmount);
    EXPECT_EQ(l.lines[1].groupAmount, money(25));
    EXPECT_EQ(l.lines[2].groupAmount, money(5))
        << "the debit of the same date and reference is a group of its own";
}

TEST_F(SupplierFiguresTest, BalancesReportPrintsOwedMoneyPositiveAndTheTotal)
{
    struct Case
    {
        bool zero, creditOnly;
        QStringList refs;
        const char *total;
    };
    // The balances are 250.00, -40.00, zero and 20.00 in order of reference. The total is thus
    // 230.00 with or without the zero one, and 250.00 + 20.00 = 270.00 once the negative one is
    // left out.
    const Case cases[] = {
        {false, false, {"AAA001", "BBB001", "DDD001"}, "230.00"},
        {true, false, {"AAA001", "BBB001", "CCC001", "DDD001"}, "230.00"},
        {false, true, {"AAA001", "DDD001"}, "270.00"},
    };
    for (const Case &c : cases) {
        // Fetched inside the loop because each run unloads the window, as checked below, so every
        // case starts from a newly loaded one.
        auto *w = Forms::instance<suppliers::frmSR_SupplierDetails>();
        ASSERT_TRUE(w->load());
        w->chkZeroBal->setChecked(c.zero);
        w->chkCreditBal->setChecked(c.creditOnly);
        const QStringList rows = runToCsv(w);
        EXPECT_FALSE(Forms::isLoaded<suppliers::frmSR_SupplierDetails>());
        QStringList refs;
        // Walks the rows in file order, so the comparison checks the order of the suppliers and
        // would show a repeated one. Headings and the total row do not begin with a quoted
        // reference and add nothing.
        for (const QString &row : rows)
            for (const char *r : {"AAA001", "BBB001", "CCC001", "DDD001"})
                if (row.startsWith(QStringLiteral("\"%1\"").arg(QLatin1String(r))))
                    refs << QLatin1String(r);
        EXPECT_EQ(refs, c.refs);
        EXPECT_TRUE(
            rows.contains(QStringLiteral("\"AAA001\",\"Alpha Supplies\",\"BU\",\"\",\"\",\"250.00\"")));
        if (!c.creditOnly) {
            EXPECT_TRUE(rows.contains(QStringLiteral("\"BBB001\",\"Beta Ltd\",\"\",\"\",\"\",\"-40.00\"")));
        }
        EXPECT_TRUE(rows.last().endsWith(QStringLiteral("\"Total:\",\"%1\"").arg(QLatin1String(c.total))))
            << rows.last().toStdString();
    }
}

TEST_F(SupplierFiguresTest, BalancesWithTransactionsBringTheBalanceForwardAndRunIt)
{
    auto *w = Forms::instance<suppliers::frmSR_SupplierDetails>();
    ASSERT_TRUE(w->load());
    // The same reference at both ends narrows the range to one supplier.
    w->txtSupAccount[0]->setText(QStringLiteral("AAA001"));
    w->txtSupAccount[1]->setText(QStringLiteral("AAA001"));
    w->chkIncTrans->setChecked(true);
    w->chkShowBalance->setChecked(true);
    w->txtOBDate->setText(QStringLiteral("01/04/2026"));
    const QStringList rows = runToCsv(w);
    // Line 5 (a debit of 500.00) lies before the date: brought forward as a debit.
    EXPECT_TRUE(rows.contains(
        QStringLiteral("\"\",\"\",\"\",\"Balance at 01/04/2026\",\"\",\"\",\"500.00\",\"\",\"\"")))
        << rows.join(QLatin1Char('\n')).toStdString();
    // The running balance is credits less debits: -500.00 brought forward + 240.00 = -260.00.
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "\"10/04/2026\",\"11\",\"INV1\",\"Line 11\",\"SI\",\"\",\"\",\"240.00\",\"-260.00\"")));
    // A memo line prints with neither an amount nor a balance, and so leaves the running figure
    // alone.
    EXPECT_TRUE(rows.contains(
        QStringLiteral("\"20/06/2026\",\"14\",\"MEMO\",\"Line 14\",\"MM\",\"\",\"\",\"\",\"\"")));
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "\"15/06/2026\",\"13\",\"INV2\",\"Line 13\",\"SI\",\"\",\"\",\"110.00\",\"-300.00\"")));
}

TEST_F(SupplierFiguresTest, WithTransactionsEachSupplierStartsAPageOfItsOwn)
{
    platform::printer::MeasuringSurface surface;
    reportout::RepPrint rep;
    rep.PrintFilePath = tempFile(QStringLiteral("pages.fso"));
    suppliers::startSupplierReport(rep, surface, QStringLiteral("Supplier Balances"), 1);
    suppliers::BalancesCriteria c;
    c.withTransactions = true;
    // Gamma's balance is zero; without this it would be left out and the count would be three
    // pages.
    c.zeroBalances = true;
    suppliers::Print_Supplier_Balances(rep, common::DataConnection, c);
    rep.EndPrint();
    EXPECT_EQ(rep.MaxPage, 4) << "four suppliers, a page each";
}

TEST_F(SupplierFiguresTest, ThirdPartyTotalsCountTheYearsPaymentsAndTheMatterLinesThatNameTheSupplier)
{
    // A start in the year 100 leaves the range open at the front, so the earlier year's 500.00 has
    // to be kept out by something other than its date.
    const auto totals =
        suppliers::thirdPartyTotals(common::DataConnection, 10, QDate(100, 1, 1), QDate(2026, 6, 15));
    ASSERT_EQ(totals.size(), 2) << "only the flagged suppliers";
    EXPECT_EQ(totals[0].reference, QStringLiteral("AAA001"));
    EXPECT_EQ(totals[0].total, money(175))
        << "BP 100 + BP 50 + matter line 25; the earlier year's 500 and invoices out";
    EXPECT_EQ(totals[1].reference, QStringLiteral("CCC001"));
    EXPECT_EQ(totals[1].total, money(75));
    // The range opens one day after CCC001's payment of 05/05/2026, so that supplier stays in the
    // list with a zero total. AAA001 loses its payment of 50.00: 175.00 - 50.00 = 125.00.
    const auto may =
        suppliers::thirdPartyTotals(common::DataConnection, 10, QDate(2026, 5, 6), QDate(2026, 5, 31));
    EXPECT_EQ(may[0].total, money(125));
    EXPECT_TRUE(may[1].total.isZero());
    // A matter line names its supplier as it was typed: in another case it is the same supplier.
    db().execute(
        QStringLiteral("UPDATE MatterTrans SET SuppCode = lower(SuppCode) WHERE SuppCode IS NOT NULL"));
    const auto typed =
        suppliers::thirdPartyTotals(common::DataConnection, 10, QDate(100, 1, 1), QDate(2026, 6, 15));
    ASSERT_EQ(typed.size(), 2);
    // Matching by exact case would lose the matter lines: AAA001 would fall to 150.00, and CCC001,
    // whose 75.00 is a matter payment, to zero.
    EXPECT_EQ(typed[0].total, money(175));
    EXPECT_EQ(typed[1].total, money(75));
}

TEST_F(SupplierFiguresTest, ThirdPartyReturnReportsTotalsAtOrAboveTheLimit)
{
    // Leaves one settings row holding the limit. This comes before the window is loaded, because
    // loading puts the stored limit into the box.
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    db().execute(QStringLiteral("INSERT INTO SystemSettings (S239Limit) VALUES (?)"), {money(75)});
    auto *w = Forms::instance<suppliers::frmSR_S239Returns>();
    ASSERT_TRUE(w->load());
    EXPECT_EQ(w->txtLimit->text(), QStringLiteral("75.00"));
    w->chkIncTrans->setChecked(true);
    QStringList rows = runToCsv(w);
    // The field code's column shows "A.8 :" whole.
    const QStringList totals = rows.filter(QStringLiteral("\"Total Payments / Other Consideration\""));
    EXPECT_EQ(totals,
              (QStringList{QStringLiteral("\"Total Payments / Other Consideration\",\"A.8 :\",\"175.00\""),
                           QStringLiteral("\"Total Payments / Other Consideration\",\"A.8 :\",\"75.00\"")}))
        << "a total equal to the limit is reported";
    EXPECT_TRUE(
        rows.contains(QStringLiteral("\"Nature Of Services Or Rights Provided\",\":\",\"Building works\"")));
    EXPECT_TRUE(rows.contains(
        QStringLiteral("\"Nature Of Services Or Rights Provided\",\":\",\"No code specified\"")));
    // CCC001 reaches the limit through a matter payment alone, so its supplier payments section
    // has to say that it is empty.
    EXPECT_TRUE(rows.contains(QStringLiteral("\"\",\"\",\"\",\"No Supplier Payments\",\"\",\"\"")));
    EXPECT_TRUE(rows.contains(
        QStringLiteral("\"05/05/2026\",\"18\",\"MP\",\"Matter payment 18: ABC001001\",\"CP\",\"75.00\"")));

    w = Forms::instance<suppliers::frmSR_S239Returns>();
    ASSERT_TRUE(w->load());
    // The limit typed here overrides the stored one. One hundredth above 75.00 drops CCC001 and
    // leaves AAA001 with 175.00.
    w->txtLimit->setText(QStringLiteral("75.01"));
    rows = runToCsv(w);
    EXPECT_EQ(rows.filter(QStringLiteral("\"Total Payments / Other Consideration\"")).size(), 1);
}

TEST_F(SupplierFiguresTest, ProgressCountsEverySupplierOfTheRangeWhateverTheType)
{
    platform::printer::MeasuringSurface surface;
    reportout::RepPrint rep;
    rep.PrintFilePath = tempFile(QStringLiteral("balances.fso"));
    suppliers::startSupplierReport(rep, surface, QStringLiteral("Supplier Balances"), 1);
    // Starting at -1 tells a callback that was never called from one that was given zero.
    int shown = -1, steps = 0, closed = 0;
    const suppliers::ReportProgress progress{[&](int n) { shown = n; }, [&] { ++steps; }, [&] { ++closed; }};
    suppliers::BalancesCriteria c;
    c.zeroBalances = true;
    // Alpha has this type and Beta has none, yet the steps must still reach the announced count of
    // 4, so a supplier passed over by the type also counts as a step.
    c.type = QStringLiteral("BU");
    suppliers::Print_Supplier_Balances(rep, common::DataConnection, c, progress);
    rep.EndPrint();
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(closed, 1);
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using SupplierFiguresInAFolder = SupplierFiguresTest;

// The whole-ledger reads go through the indexes of the lines: a supplier's matter lines by SuppCode, the
// range's supplier lines by CreditorRef, each transaction line by its key.
TEST_F(SupplierFiguresInAFolder, ReturnAndAgeingReadThroughTheLineIndexes)
{
    // Each entry pairs a statement and its parameters with a pattern for the step expected in its
    // query plan. The patterns are regular expressions, hence the escaped brackets and question
    // marks. TABLE is optional because SQLite's wording of a plan differs between versions.
    const struct
    {
        QString sql;
        platform::db::Params params;
        const char *index;
    } reads[] = {
        {suppliers::ThirdPartyMatterTotalsSql,
         {true, 10, QDate(100, 1, 1), QDate(2026, 6, 15)},
         "SEARCH (TABLE )?m USING INDEX MatterTrans_SuppCode \\(SuppCode=\\?\\)"},
        {suppliers::ThirdPartyLedgerTotalsSql,
         {QStringLiteral("AAA001"), QStringLiteral("BP"), QStringLiteral("PP"), 10, QDate(100, 1, 1),
          QDate(2026, 6, 15)},
         "SEARCH (TABLE )?ct USING (COVERING )?INDEX CreditorTrans_Creditor \\(CreditorRef=\\?"},
        {suppliers::AgedOpenItemsSql,
         {QString(QStringLiteral("")), QStringLiteral("ZZZZZZ")},
         "SEARCH (TABLE )?ct USING INDEX CreditorTrans_Creditor \\(CreditorRef>\\? AND CreditorRef<\\?\\)"},
    };
    for (const auto &read : reads) {
        const QString text = testsupport::queryPlan(db(), read.sql, read.params);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(read.index))));
        // SQLite gives this name to the index it makes itself for a table's key, so the check
        // depends on how Transactions declares that key.
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("SEARCH (TABLE )?t USING INDEX sqlite_autoindex_Transactions_1"))));
        // The word boundary keeps the alias t from matching a longer name that starts with the
        // same letter. Scans of other tables are not ruled out.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("SCAN (TABLE )?(m|ct|t)\\b"))));
    }
}

TEST(AgeBucketTest, EdgesOfTheBuckets)
{
    // Takes the days on both sides of each edge. Each upper edge belongs to the younger bucket: 30
    // days is still Current and 31 is the first of Days30. A negative age is a date still to come.
    const std::pair<int, suppliers::AgeBucket> cases[] = {
        {-1, suppliers::Future}, {0, suppliers::Current}, {30, suppliers::Current}, {31, suppliers::Days30},
        {60, suppliers::Days30}, {61, suppliers::Days60}, {90, suppliers::Days60},  {91, suppliers::Days90}};
    for (const auto &[days, bucket] : cases)
        EXPECT_EQ(suppliers::ageBucket(days), bucket) << days;
}

TEST_F(SupplierFiguresTest, AgedAnalysisAgesOpenItemsEmptyValuesCountingAsZero)
{
    db().execute(QStringLiteral("UPDATE Transactions SET Vat = NULL WHERE Number = 13"));
    const auto aged =
        suppliers::agedSuppliers(common::DataConnection, QString(), QString(), QDate(2026, 6, 15));
    // Counts the suppliers in the range, including the one without open items that the list leaves
    // out. For the same reason index 2 below is DDD001, not CCC001.
    EXPECT_EQ(aged.suppliersInRange, 4);
    ASSERT_EQ(aged.suppliers.size(), 3) << "Gamma has no open item";
    EXPECT_EQ(aged.suppliers[2].buckets[suppliers::Days30], money(20)) << "45 days: 10 + 15 - 5";
    const auto &a = aged.suppliers[0];
    EXPECT_EQ(a.reference, QStringLiteral("AAA001"));
    // The balance is not the sum of the buckets, which here is 60.00 + 140.00 = 200.00, so the two
    // are checked separately.
    EXPECT_EQ(a.balance, money(250));
    EXPECT_EQ(a.items.size(), 3) << "the allocated payment, the closed old payment and the memo are not open";
    EXPECT_EQ(a.buckets,
              (std::array<Currency, 5>{Currency(), money(60), Currency(), money(140), Currency()}));
    const auto &b = aged.suppliers[1];
    EXPECT_EQ(b.buckets,
              (std::array<Currency, 5>{money(-20), Currency(), Currency(), Currency(), money(300)}));
    EXPECT_EQ(b.balance, money(-40));

    const auto one = suppliers::agedSuppliers(common::DataConnection, QStringLiteral("BBB001"),
                                              QStringLiteral("BBB001"), QDate(2026, 6, 15));
    EXPECT_EQ(one.suppliersInRange, 1);
    ASSERT_EQ(one.suppliers.size(), 1);
}

// A supplier's lines written in another case than its row, read by its reference typed in a third: the
// enquiry and the ageing find them on both engines.
TEST_F(SupplierFiguresTest, LinesAndReferenceInAnotherCaseThanTheRowAreTheSuppliers)
{
    db().execute(
        QStringLiteral("UPDATE CreditorTrans SET CreditorRef = 'bbb001' WHERE TransLink IN (16, 17)"));
    const suppliers::SupplierLedger l =
        suppliers::supplierLedger(common::DataConnection, QStringLiteral("Bbb001"), false);
    EXPECT_EQ(l.lines.size(), 2);
    const auto aged = suppliers::agedSuppliers(common::DataConnection, QStringLiteral("bBB001"),
                                               QStringLiteral("bbB001"), QDate(2026, 6, 15));
    EXPECT_EQ(aged.suppliersInRange, 1);
    ASSERT_EQ(aged.suppliers.size(), 1);
    // The reference comes back as the supplier's row has it, not as typed in the range or written
    // on the lines.
    EXPECT_EQ(aged.suppliers[0].reference, QStringLiteral("BBB001"));
    EXPECT_EQ(aged.suppliers[0].buckets,
              (std::array<Currency, 5>{money(-20), Currency(), Currency(), Currency(), money(300)}));
}

TEST_F(SupplierFiguresTest, AgedReportTotalsEveryColumnAndRefusesAnEmptyDate)
{
    auto *w = Forms::instance<suppliers::frmSR_AgedSupplier>();
    ASSERT_TRUE(w->load());
    EXPECT_EQ(w->txtAgeDate->text(), QStringLiteral("15/06/2026"));
    w->txtAgeDate->clear();
    w->PrintType = reportout::PrintToCsv;
    // Prepared before OK is pressed; verifyAllUsed then proves that the message really appeared.
    messages().answer(MsgResult::vbOK, QStringLiteral("Enter the date to age the items against."));
    w->cmdOk_Click();
    EXPECT_TRUE(Forms::isLoaded<suppliers::frmSR_AgedSupplier>()) << "nothing runs without an ageing date";
    messages().verifyAllUsed();
    w->txtAgeDate->setText(QStringLiteral("15/06/2026"));
    w->chkDetailed->setChecked(false);
    // The refused run left this window loaded, so it is used again without being fetched.
    const QStringList rows = runToCsv(w);
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "\"AAA001\",\"Alpha Supplies\",\"250.00\",\"0.00\",\"60.00\",\"0.00\",\"140.00\",\"0.00\"")));
    // Each column is summed over the suppliers: the balances 250.00 - 40.00 + 20.00 = 230.00, then
    // the five buckets from Future to Days90.
    EXPECT_TRUE(rows.last().endsWith(
        QStringLiteral("\"\",\"\",\"230.00\",\"-20.00\",\"60.00\",\"20.00\",\"140.00\",\"300.00\"")))
        << rows.last().toStdString();
}

} // namespace
