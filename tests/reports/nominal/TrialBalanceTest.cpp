// The trial balance on its four bases, the profit or loss carried across at account 4999, and the checks
// of its OK.
#include "NominalReportsFixture.h"

#include "common/DataConnection.h"
#include "platform/db/StatementCount.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"
#include "support/WidgetDriver.h"

#include <QLineEdit>
#include <QRadioButton>

#include <optional>

using namespace nominalreportstest;
using nominalreports::frmNR_TrialBalance;
using platform::ui::Forms;
using testsupport::MsgResult;

namespace {

class TrialBalanceTest : public NominalReportsTest
{
protected:
    void TearDown() override
    {
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    frmNR_TrialBalance &open()
    {
        w = Forms::instance<frmNR_TrialBalance>();
        EXPECT_TRUE(w->showModeless());
        return *w;
    }
    // To date: the window asks nothing but its warning that only this year's data counts.
    void chooseToDate(frmNR_TrialBalance &tb, const QString &date)
    {
        testsupport::click(tb.optDate);
        tb.txtDate->setText(date);
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("Only data from the current financial year will be included."));
    }
    // The basis a case names: period 2 for the periodic one, 30/06/2026 for the one to date.
    void chooseBasis(frmNR_TrialBalance &tb, const QString &basis)
    {
        if (basis == QLatin1String("Periodic")) {
            testsupport::click(tb.optPeriod);
            tb.txtPeriod->setText(QStringLiteral("2"));
        } else if (basis == QLatin1String("Opening")) {
            testsupport::click(tb.optOpening);
        } else if (basis == QLatin1String("To Date")) {
            chooseToDate(tb, QStringLiteral("30/06/2026"));
        }
    }
    // The four totals of the last row.
    QStringList totals() const { return lastRow().filled(); }
    QPointer<frmNR_TrialBalance> w;
};

TEST_F(TrialBalanceTest, TheProfitOrLossLineCarriesTheDifferenceAcrossBeforeAccount4999)
{
    struct Case
    {
        const char *name;
        qint64 fees;     // income, a credit balance when negative
        qint64 salaries; // expenditure
        const char *line;
        QStringList lineCells; // code, description, I&E Dr, I&E Cr, BS Dr, BS Cr
        QStringList total;
    };
    // The bank holds what the year made or lost, so the ledger balances.
    const Case cases[] = {
        {"profit",
         -100000,
         60000,
         "PROFIT TO DATE",
         {"", "PROFIT TO DATE", "400.00", "", "", "400.00"},
         {"1,000.00", "1,000.00", "400.00", "400.00"}},
        {"loss",
         -30000,
         60000,
         "LOSS TO DATE",
         {"", "LOSS TO DATE", "", "300.00", "300.00", ""},
         {"600.00", "600.00", "300.00", "300.00"}},
        {"equal",
         -60000,
         60000,
         "NO PROFIT OR LOSS TO DATE",
         {"", "NO PROFIT OR LOSS TO DATE", "", "0.00", "0.00", ""},
         {"600.00", "600.00", "0.00", "0.00"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        db().execute(QStringLiteral("DELETE FROM Nominal"));
        addAccount(QStringLiteral("0100"), QStringLiteral("Fees"), k.fees);
        addAccount(QStringLiteral("2000"), QStringLiteral("Salaries"), k.salaries);
        addAccount(QStringLiteral("4999"), QStringLiteral("Last Year"), 0);
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"), -(k.fees + k.salaries));
        build(open());
        const QVector<PrintedRow> rows = printed();
        int at = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).has(QString::fromLatin1(k.line)))
                at = i;
        ASSERT_GE(at, 0);
        EXPECT_EQ(rows.at(at).cells, k.lineCells);
        // Between the two sides: every code above it is below 4999, every code under it 4999 or above.
        for (int i = 0; i < rows.size(); ++i) {
            const QString code = rows.at(i).cells.value(0);
            if (code.size() == 4 && code.at(0).isDigit()) {
                EXPECT_EQ(code >= QStringLiteral("4999"), i > at) << code.toStdString();
            }
        }
        EXPECT_EQ(totals(), k.total);
        EXPECT_EQ(rowsWith(QStringLiteral("Trial Balance (Current)")), 1);
        EXPECT_EQ(rowsWith(QStringLiteral("Income & Expenditure")), 1);
    }
}

// A report built sooner than the progress window's delay makes no window; one that lasts longer shows it
// while it runs and closes it; the report printed is the same either way. The clock is the test's: each
// reading of it is `tick` milliseconds on.
TEST_F(TrialBalanceTest, AQuickReportMakesNoProgressWindowAndALongOneShowsIt)
{
    addAccount(QStringLiteral("0100"), QStringLiteral("Fees"), -50000);
    addAccount(QStringLiteral("2000"), QStringLiteral("Salaries"), 20000);
    addAccount(QStringLiteral("4999"), QStringLiteral("Last Year"), 0);
    addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"), 30000);
    struct Case
    {
        const char *name;
        qint64 tick;
        bool shown;
    };
    const Case cases[] = {{"quick", 0, false}, {"long", 300, true}};
    QVector<PrintedRow> first;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        qint64 clock = 0;
        const reportout::ProgressTimingScope timing(
            {[&clock, &k] { return clock += k.tick; }, reportout::kProgressDelayMs});
        bool shown = false;
        const reportout::ProgressWatchScope watch([&shown](reportout::frmProgress &) { shown = true; });
        build(open());
        EXPECT_EQ(shown, k.shown);
        EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
        const QVector<PrintedRow> rows = printed();
        EXPECT_FALSE(rows.isEmpty());
        if (first.isEmpty())
            first = rows;
        else
            EXPECT_EQ(rows.size(), first.size());
        for (int i = 0; i < std::min(rows.size(), first.size()); ++i)
            EXPECT_EQ(rows.at(i).cells, first.at(i).cells);
    }
}

class TrialBalanceBasesTest : public TrialBalanceTest
{
protected:
    void SetUp() override
    {
        TrialBalanceTest::SetUp();
        setPeriod(4, true);
        addAccount(QStringLiteral("0100"), QStringLiteral("Fees"), -50000);
        addAccount(QStringLiteral("2000"), QStringLiteral("Salaries"), 20000);
        addAccount(QStringLiteral("4999"), QStringLiteral("Last Year"), 0);
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"), 30000, QStringLiteral("G"));
        addAccount(QStringLiteral("8200"), QStringLiteral("VAT"), 0, QStringLiteral("V"));
        // Period 2's closing balances.
        db().execute(QStringLiteral("UPDATE Nominal SET Period2 = Balance / 2"));
        // The opening balances: transaction 1, each line at its net and VAT whatever the account takes.
        closePeriod(0, 1);
        post(1, QStringLiteral("2026-04-01"), QStringLiteral("OB"), 10000, 1750, {{"7650", "D"}});
        post(1, QStringLiteral("2026-04-01"), QStringLiteral("OB"), 10000, 1750, {{"4999", "C"}}, 2);
        // A sale on 10/05: the bank takes the gross, fees the net, VAT the VAT.
        post(5, QStringLiteral("2026-05-10"), QStringLiteral("OR"), 20000, 4000,
             {{"7650", "D"}, {"0100", "C"}, {"8200", "C"}});
        // Later, beyond the date.
        post(9, QStringLiteral("2026-07-01"), QStringLiteral("OP"), 5000, 0, {{"2000", "D"}, {"7650", "C"}});
    }
};

TEST_F(TrialBalanceBasesTest, EachBasisTakesItsOwnBalances)
{
    struct Case
    {
        const char *basis;
        QVector<QStringList> accounts;
        QStringList total;
    };
    const Case cases[] = {
        {"Current",
         {{"0100", "Fees", "", "500.00"},
          {"2000", "Salaries", "200.00"},
          {"7650", "Office Bank", "", "", "300.00"}},
         {"500.00", "500.00", "300.00", "300.00"}},
        {"Periodic",
         {{"0100", "Fees", "", "250.00"},
          {"2000", "Salaries", "100.00"},
          {"7650", "Office Bank", "", "", "150.00"}},
         {"250.00", "250.00", "150.00", "150.00"}},
        {"Opening",
         {{"4999", "Last Year", "", "", "", "117.50"}, {"7650", "Office Bank", "", "", "117.50"}},
         {"0.00", "0.00", "117.50", "117.50"}},
        // Dated lines by the account's kind: 4999 takes the net of its opening line alone.
        {"To Date",
         {{"0100", "Fees", "", "200.00"},
          {"4999", "Last Year", "", "", "", "100.00"},
          {"7650", "Office Bank", "", "", "357.50"},
          {"8200", "VAT", "", "", "", "40.00"}},
         {"200.00", "200.00", "357.50", "340.00"}},
    };
    for (const Case &k : cases) {
        const QString basis = QString::fromLatin1(k.basis);
        SCOPED_TRACE(k.basis);
        frmNR_TrialBalance &tb = open();
        chooseBasis(tb, basis);
        build(tb);
        messages().verifyAllUsed();
        EXPECT_EQ(rowsWith(QStringLiteral("Trial Balance (") + basis + QStringLiteral(")")), 1);
        EXPECT_EQ(accountRows(), k.accounts);
        EXPECT_EQ(totals(), k.total);
    }
    EXPECT_EQ(rowsWith(QStringLiteral("To date: 30/06/2026")), 1);
}

// The report reads the balances and the heading's period in one statement (on a server one trip), the
// opening basis its transaction's number too: the period as it is when the report is built, a month end
// since the window opened or not; with no account to carry it, the period is read apart. The one statement
// is its own snapshot: no read unit is open around it (its BEGIN and end would be the report's only other
// statements).
TEST_F(TrialBalanceBasesTest, EachBasisReadsItsHeadingsPeriodWithItsBalances)
{
    struct Case
    {
        const char *basis;
        bool accounts;
        qint64 statements;
    };
    const Case cases[] = {{"Current", true, 1},
                          {"Periodic", true, 1},
                          {"Opening", true, 1},
                          {"To Date", true, 1},
                          {"Current", false, 2}};
    for (const Case &k : cases) {
        const QString basis = QString::fromLatin1(k.basis);
        SCOPED_TRACE(testing::Message() << k.basis << (k.accounts ? "" : ", no account"));
        setPeriod(4, true);
        if (!k.accounts)
            db().execute(QStringLiteral("DELETE FROM Nominal"));
        frmNR_TrialBalance &tb = open();
        chooseBasis(tb, basis);
        // A month end by another user while the window is open.
        db().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 5"));
        const qint64 before = platform::db::statementsRun();
        // The progress window is shown in the middle of the build, after its read.
        qint64 clock = 0;
        const reportout::ProgressTimingScope timing(
            {[&clock] { return clock += 300; }, reportout::kProgressDelayMs});
        std::optional<bool> inUnit;
        const reportout::ProgressWatchScope watch(
            [&inUnit](reportout::frmProgress &) { inUnit = common::DataConnection.inTransaction(); });
        build(tb);
        EXPECT_EQ(platform::db::statementsRun() - before, k.statements);
        EXPECT_EQ(inUnit, k.accounts ? std::optional<bool>(false) : std::nullopt);
        messages().verifyAllUsed();
        EXPECT_EQ(rowsWith(QStringLiteral("Trial Balance (") + basis + QStringLiteral(")")), 1);
        int headed = 0;
        for (const PrintedRow &row : printed())
            for (const QString &cell : row.cells)
                if (cell.contains(QStringLiteral("  ("))) {
                    EXPECT_TRUE(cell.endsWith(QStringLiteral("  (5)"))) << cell.toStdString();
                    ++headed;
                }
        EXPECT_GE(headed, 1);
    }
}

// To date, lines whose code, side or account kind are stored in another case than the account's count as
// the account's: each account's figure is what the lines in the account's own case alone would give.
TEST_F(TrialBalanceTest, ToDateAddsALineWhateverTheCaseOfItsCodeOrSide)
{
    setPeriod(4, true);
    addAccount(QStringLiteral("10AB"), QStringLiteral("Fees"), 0, QStringLiteral("n"));
    addAccount(QStringLiteral("76cd"), QStringLiteral("Bank"), 0, QStringLiteral("g"));
    addAccount(QStringLiteral("82VT"), QStringLiteral("VAT"), 0, QStringLiteral("V"));
    addAccount(QStringLiteral("4999"), QStringLiteral("Last Year"), 0);
    post(1, QStringLiteral("2026-05-10"), QStringLiteral("OR"), 20000, 4000,
         {{"76CD", "D"}, {"10ab", "C"}, {"82vt", "c"}});
    post(2, QStringLiteral("2026-05-11"), QStringLiteral("OR"), 10000, 2000,
         {{"76cd", "d"}, {"10Ab", "c"}, {"82VT", "C"}});
    post(3, QStringLiteral("2026-05-12"), QStringLiteral("OP"), 1000, 0, {{"76Cd", "c"}, {"10AB", "d"}});
    // Beyond the date, whatever its case.
    post(4, QStringLiteral("2026-07-01"), QStringLiteral("OR"), 5000, 0, {{"76cd", "D"}, {"10ab", "C"}});
    frmNR_TrialBalance &tb = open();
    chooseToDate(tb, QStringLiteral("30/06/2026"));
    build(tb);
    messages().verifyAllUsed();
    EXPECT_EQ(accountRows(), (QVector<QStringList>{{"10AB", "Fees", "", "290.00"},
                                                   {"76cd", "Bank", "", "", "350.00"},
                                                   {"82VT", "VAT", "", "", "", "60.00"}}));
    EXPECT_EQ(totals(), (QStringList{"290.00", "290.00", "350.00", "350.00"}));
}

// On every basis the accounts come in their codes' case-blind order ("1a00" before "1B00"), each with its
// lines written in another case than its code, as on one computer.
TEST_F(TrialBalanceTest, EveryBasisListsTheCodesInTheirCaseBlindOrder)
{
    setPeriod(4, true);
    addAccount(QStringLiteral("1a00"), QStringLiteral("Fees"), -50000);
    addAccount(QStringLiteral("1B00"), QStringLiteral("Salaries"), 50000);
    db().execute(QStringLiteral("UPDATE Nominal SET Period2 = Balance / 2"));
    closePeriod(0, 1);
    post(1, QStringLiteral("2026-04-01"), QStringLiteral("OB"), 10000, 0, {{"1A00", "C"}});
    post(1, QStringLiteral("2026-04-01"), QStringLiteral("OB"), 10000, 0, {{"1b00", "D"}}, 2);
    const struct
    {
        const char *basis, *amount;
    } cases[] = {{"Current", "500.00"}, {"Periodic", "250.00"}, {"Opening", "100.00"}, {"To Date", "100.00"}};
    for (const auto &k : cases) {
        const QString basis = QString::fromLatin1(k.basis);
        SCOPED_TRACE(k.basis);
        frmNR_TrialBalance &tb = open();
        chooseBasis(tb, basis);
        build(tb);
        messages().verifyAllUsed();
        QStringList codes, amounts;
        for (const QStringList &row : accountRows()) {
            codes << row.first();
            amounts << row.last();
        }
        EXPECT_EQ(codes, (QStringList{"1a00", "1B00"}));
        EXPECT_EQ(amounts, (QStringList{QLatin1String(k.amount), QLatin1String(k.amount)}));
    }
}

TEST_F(TrialBalanceBasesTest, OkRefusesAPeriodNotClosedAndADateNotGiven)
{
    struct Case
    {
        int current;
        const char *period;
        bool refused;
    };
    // Period 13 reaches period 12 at most; period 14 (a year end running) reads none.
    const Case cases[] = {{4, "3", false},   {4, "4", true},   {4, "0", true},  {4, "x", true},
                          {13, "12", false}, {13, "13", true}, {14, "12", true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.current << " " << k.period);
        setPeriod(k.current, true);
        frmNR_TrialBalance &tb = open();
        tb.optPeriod->setChecked(true);
        tb.txtPeriod->setText(QString::fromLatin1(k.period));
        if (k.refused)
            messages().answer(MsgResult::vbOK, QStringLiteral("Invalid period number."));
        build(tb);
        messages().verifyAllUsed();
        EXPECT_EQ(Forms::isLoaded<frmNR_TrialBalance>(), k.refused);
        if (w)
            w->unload();
    }
    setPeriod(14, true);
    EXPECT_FALSE(open().optPeriod->isEnabled());
    w->unload();
    setPeriod(1, false);
    frmNR_TrialBalance &tb = open();
    EXPECT_FALSE(tb.optPeriod->isEnabled());
    EXPECT_FALSE(tb.optOpening->isEnabled());
    // To date without a date: no message, no report.
    tb.optDate->setChecked(true);
    const auto said = messages().messages().size();
    build(tb);
    EXPECT_TRUE(Forms::isLoaded<frmNR_TrialBalance>());
    EXPECT_EQ(messages().messages().size(), said);
}

} // namespace
