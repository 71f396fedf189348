// The financial statement: the sections by band with their signs, this month against the year to date, the
// variance, the partners' accounts by type, the balance check and the account listing.
#include "NominalReportsFixture.h"

#include "reports/nominal/windows/frmNR_FinStatement.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace nominalreportstest;
using nominalreports::frmNR_FinStatement;
using platform::runtime::Currency;
using platform::ui::Forms;

namespace {

// The percentage is (actual - budget) / budget * 100, to one decimal. A nil budget gives an empty
// string because there is nothing to divide by, and a result beyond 1000 either way is replaced by
// asterisks. The limit itself still prints: 1,100.00 against 100.00 is exactly 1000.0, while
// 1,200.00 is 1100 and does not fit.
TEST(Variance, IsAPercentOfTheBudgetWithinAThousandEitherWay)
{
    struct Case
    {
        qint64 actualCents;
        qint64 budgetCents;
        const char *shown;
    };
    const Case cases[] = {{10000, 0, ""},           {10000, 10000, "0.0"},     {0, 10000, "-100.0"},
                          {15000, 10000, "50.0"},   {120000, 10000, "******"}, {-100000, 10000, "******"},
                          {110000, 10000, "1000.0"}};
    // Currency's raw value counts ten-thousandths, so cents are multiplied by 100 on the way in:
    // 15000 cents become raw 1500000, which is 150.00.
    for (const Case &k : cases)
        EXPECT_EQ(nominalreports::Variance_Percent(Currency::fromRaw(k.actualCents * 100),
                                                   Currency::fromRaw(k.budgetCents * 100)),
                  QString::fromLatin1(k.shown))
            << k.actualCents << "/" << k.budgetCents;
}

// Each test starts from the same small ledger, whose balances and period 2 actuals both add up to
// nil. A changed amount has to be matched on another account, or the balance check of the
// statement will start to warn.
class FinancialStatementTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        // The base opens the data file and sets period 4, so it has to run before the period is
        // replaced and the accounts are inserted.
        NominalReportsTest::SetUp();
        // With period 3 current, the month's actual is the balance less the Period2 column: Fees
        // are -500.00 less -300.00, which is -200.00, shown as 200.00 once the sign is turned.
        setPeriod(3);
        // Income of 500.00 to date, 200.00 of it this month; salaries 100.00; a partner's capital and current
        // account; the bank; client money against its control.
        account("0100", "Fees", -50000, -30000, -25000);
        // The month is 100.00 less 60.00, or 40.00, against a budget of 50.00 for period 3: a
        // variance of -20.0. To date it is 100.00 against the same 50.00, since no other period
        // has a budget, hence 100.0.
        account("1000", "Salaries", 10000, 6000, 0, 5000);
        account("4999", "Last Year", 0, 0, 0);
        // The last argument is the partner type: 1 puts the account under Capital Accounts and 2
        // under Current Accounts. Balance and period 2 are equal, so neither account moves this
        // month.
        account("5000", "Capital A", -20000, -20000, 0, 0, 1);
        account("5001", "Current A", 5000, 5000, 0, 0, 2);
        // The bank closes the ledger: -500.00 + 100.00 - 200.00 + 50.00 + 550.00 is nil, and so is
        // the same sum over period 2, with 390.00 here.
        account("7650", "Office Bank", 55000, 39000, 0);
        account("8000", "Client Control", 0, 0, 0);
        account("9999", "Suspense", 0, 0, 0);
    }
    void TearDown() override
    {
        // The pointer is null when no window was opened or it has already been deleted. Unloading
        // comes before the base's TearDown, which carries out the pending deletions and then
        // closes the connection.
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    // Balance and period 2's actual; last year's period 3; the budget of period 3.
    void account(const char *code, const char *description, qint64 balance, qint64 period2, qint64 lastYear3,
                 qint64 budget3 = 0, int partnerType = 0)
    {
        // The row is written here and not through addAccount() because that one fills no period,
        // last-year, budget or partner column.
        db().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, Period2, LastYear3, Budget3, "
                           "PartnerType, TransType) VALUES (?, ?, ?, ?, ?, ?, ?, 'N')"),
            {QLatin1String(code), QLatin1String(description), balance * 100, period2 * 100, lastYear3 * 100,
             budget3 * 100, partnerType});
    }
    frmNR_FinStatement &run(bool listing = false)
    {
        w = Forms::instance<frmNR_FinStatement>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(w->showModeless());
        w->chkIncNomBalances->setChecked(listing);
        frmNR_FinStatement &f = *w;
        build(f);
        return f;
    }
    QPointer<frmNR_FinStatement> w;
};

TEST_F(FinancialStatementTest, TheSummaryTurnsTheCreditSectionsAndBalances)
{
    run();
    struct Case
    {
        const char *caption;
        QStringList cells; // this month: actual, budget, variance, last year; then to date
    };
    // Derived rows follow from the sections. The surplus is 200.00 - 40.00 = 160.00 against 0.00 -
    // 50.00 = -50.00, so the variance is 210 / -50, or -420.0. Capital employed to date is 400.00
    // + 200.00 - 50.00 = 550.00, and 600 / -50 is -1200, past the limit and therefore asterisks.
    const Case cases[] = {
        // Income reversed: 500.00 to date, 200.00 this month, 250.00 last year's period 3.
        {"Income", {"200.00", "0.00", "", "250.00", "", "500.00", "0.00", "", "250.00"}},
        {"Chargeable Staff", {"40.00", "50.00", "-20.0", "0.00", "", "100.00", "50.00", "100.0", "0.00"}},
        {"Operating Surplus/(Deficit)",
         {"160.00", "-50.00", "-420.0", "250.00", "", "400.00", "-50.00", "-900.0", "250.00"}},
        {"     Capital Accounts", {"0.00", "0.00", "", "0.00", "", "200.00", "0.00", "", "0.00"}},
        {"     Current Accounts", {"0.00", "0.00", "", "0.00", "", "-50.00", "0.00", "", "0.00"}},
        {"Capital Employed",
         {"160.00", "-50.00", "-420.0", "250.00", "", "550.00", "-50.00", "******", "250.00"}},
        {"NET ASSETS/(LIABILITIES)", {"160.00", "0.00", "", "0.00", "", "550.00", "0.00", "", "0.00"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.caption);
        const PrintedRow r = rowWith(QString::fromLatin1(k.caption));
        ASSERT_FALSE(r.cells.isEmpty());
        // The caption is dropped before comparing. In the full row, cells 1 to 4 are the month,
        // cell 5 is the blank between the blocks and cell 6 is the actual to date, the index the
        // other tests read.
        EXPECT_EQ(r.cells.mid(1), k.cells);
    }
    EXPECT_EQ(rowsWith(QStringLiteral("**********  WARNING  **********")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Summary Financial Statement")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("Income & Expenditure")), 0);
}

TEST_F(FinancialStatementTest, ABalanceOnSuspenseAboveAPennyWarns)
{
    struct Case
    {
        qint64 raw; // ten-thousandths moved from the bank to suspense
        bool warns;
    };
    // Raw 100 is 0.01 and is tolerated; raw 200 is 0.02 and warns. The closing nil case follows a
    // warning one, so it also shows that no row of the previous run is left in the output.
    const Case cases[] = {{100, false}, {200, true}, {0, false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.raw);
        db().execute(QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = '9999'"), {k.raw});
        // The bank's seeded 550.00 is raw 5500000. Taking from it what suspense receives keeps the
        // ledger's sum at nil, and writing absolute figures keeps the cases from adding up.
        db().execute(QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = '7650'"), {5500000 - k.raw});
        run();
        EXPECT_EQ(rowsWith(QStringLiteral("**********  WARNING  **********")), k.warns ? 1 : 0);
        EXPECT_EQ(
            rowsWith(QStringLiteral("Your accounts do not balance.  Please check there is no balance on "
                                    "nominal a/c 9999")),
            k.warns ? 1 : 0);
    }
}

TEST_F(FinancialStatementTest, AChartWithoutLiabilitiesStillClosesItsBalanceSheet)
{
    // This removes 8000 and 9999 and leaves 7650 as the highest code, so the sections after the
    // assets have no account to bring them about.
    db().execute(QStringLiteral("DELETE FROM Nominal WHERE Code >= '8000'"));
    run();
    EXPECT_EQ(rowWith(QStringLiteral("Current Assets")).cells.value(6), QStringLiteral("550.00"));
    EXPECT_EQ(rowWith(QStringLiteral("NET ASSETS/(LIABILITIES)")).cells.value(6), QStringLiteral("550.00"));
    EXPECT_EQ(rowsWith(QStringLiteral("**********  WARNING  **********")), 0);
}

TEST_F(FinancialStatementTest, TheListingShowsEveryAccountWithTheLedgersSignsOnPagesOfItsOwn)
{
    run(true);
    const PrintedRow fees = rowWith(QStringLiteral("0100  Fees"));
    ASSERT_FALSE(fees.cells.isEmpty());
    // The stored credit keeps its minus here, whereas the summary shows the same 500.00 as a
    // positive income.
    EXPECT_EQ(fees.cells.value(6), QStringLiteral("-500.00"));
    EXPECT_GT(fees.page, rowWith(QStringLiteral("NET ASSETS/(LIABILITIES)")).page);
    EXPECT_EQ(rowWith(QStringLiteral("Financial Statement Detail")).page, fees.page);
    // The partner band read twice: each account once, under its own kind.
    EXPECT_EQ(rowsWith(QStringLiteral("5000  Capital A")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("5001  Current A")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("9999  Suspense")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Current Liabilities")), 2);
}

TEST_F(FinancialStatementTest, APeriodicStatementTakesAClosedPeriod)
{
    w = Forms::instance<frmNR_FinStatement>();
    ASSERT_TRUE(w->showModeless());
    w->optPeriod->setChecked(true);
    // Period 3 is the current one and not yet closed, so it is refused like 0 and an empty box; 1
    // and 2 are what remains.
    for (const char *bad : {"0", "3", ""}) {
        w->txtPeriod->setText(QString::fromLatin1(bad));
        // The answer is queued before build(), because the message comes up inside the OK handler.
        // A refused OK leaves the window loaded, which lets the loop go on using the same one; an
        // accepted OK unloads it.
        messages().answer(testsupport::MsgResult::vbOK, QStringLiteral("Invalid period number."));
        build(*w);
        EXPECT_TRUE(Forms::isLoaded<frmNR_FinStatement>()) << bad;
        messages().verifyAllUsed();
    }
    w->txtPeriod->setText(QStringLiteral("2"));
    build(*w);
    EXPECT_FALSE(Forms::isLoaded<frmNR_FinStatement>());
    EXPECT_EQ(rowsWith(QStringLiteral("Summary Financial Statement (Periodic: 2)")), 1);
    // Period 2 to date: income 300.00 (the actual of period 2 reversed).
    EXPECT_EQ(rowWith(QStringLiteral("Income")).cells.value(6), QStringLiteral("300.00"));
}

} // namespace
