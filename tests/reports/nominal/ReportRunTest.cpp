// The transaction numbers of a range of periods, the amount of a nominal line by its account's kind, in
// code and in SQL, and the period columns by name.
#include "NominalReportsFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "reports/nominal/NominalReportRun.h"

#include <map>

using namespace nominalreportstest;
using datafiles::NominalPeriod;
using nominalreports::TransRange;
using nominalreports::YearStart;
using platform::runtime::Currency;

namespace {

// Adds nothing to the base; it gives the tests that need the data file a suite name of their own,
// while the plain TESTs here run without a database.
class ReportRunTest : public NominalReportsTest
{
};

// A range starts at the closing number of the period before `from` and ends at that of `to`.
// Neighbouring periods therefore share a number: period 1 ends at 120 and period 2 starts there.
// The lookup is passed in, so the rule is checked without any table.
TEST(PeriodRange, RunsFromThePeriodBeforeToTheLastOneOpenEndedWhileItIsOpen)
{
    // Opening balance 100; periods 1 to 3 closed at 120, 150, 190; period 4 open.
    const std::map<int, qint64> starts = {{0, 100}, {1, 120}, {2, 150}, {3, 190}};
    // A period that is not in the map yields 0, which periodRange() takes as not closed when it
    // looks up the end.
    const auto startOf = [&starts](int p) {
        const auto at = starts.find(p);
        return at == starts.end() ? qint64(0) : at->second;
    };
    struct Case
    {
        int from;
        int to;
        YearStart start;
        TransRange expected;
    };
    // The choice of year start matters for a range beginning at period 1: AfterOpening steps over
    // number 100 and starts at 101. From period 2 on, both choices give the same range. Period 4
    // is open, so its end is kOpenPeriodEnd, 999999999.
    const Case cases[] = {
        {1, 1, YearStart::WithOpening, {100, 120}},
        {1, 1, YearStart::AfterOpening, {101, 120}},
        {2, 3, YearStart::WithOpening, {120, 190}},
        {2, 3, YearStart::AfterOpening, {120, 190}},
        {1, 4, YearStart::WithOpening, {100, nominalreports::kOpenPeriodEnd}},
        {4, 4, YearStart::AfterOpening, {190, 999999999}},
        {3, 3, YearStart::WithOpening, {150, 190}},
    };
    for (const Case &k : cases) {
        // A scoped enum has no stream output of its own, hence the cast.
        SCOPED_TRACE(testing::Message() << k.from << "-" << k.to << " " << static_cast<int>(k.start));
        const TransRange got = nominalreports::periodRange(k.from, k.to, k.start, startOf);
        EXPECT_EQ(got.from, k.expected.from);
        EXPECT_EQ(got.to, k.expected.to);
    }
}

// Without a lookup argument the numbers come from PeriodicDetails, so the closings are written
// there first, with period 0 holding the opening balance.
TEST_F(ReportRunTest, ThePeriodRangeReadsTheClosedPeriods)
{
    closePeriod(0, 100);
    closePeriod(1, 120);
    closePeriod(2, 150);
    EXPECT_EQ(nominalreports::periodRange(2, 2, YearStart::WithOpening), (TransRange{120, 150}));
    EXPECT_EQ(nominalreports::periodRange(1, 2, YearStart::AfterOpening), (TransRange{101, 150}));
    // Period 3 not closed: no upper bound.
    EXPECT_EQ(nominalreports::periodRange(3, 3, YearStart::WithOpening), (TransRange{150, 999999999}));
    // A first year without an opening balance starts at the first number.
    db().execute(QStringLiteral("DELETE FROM PeriodicDetails WHERE PeriodNumber = 0"));
    // The missing period 0 reads as 0, and stepping past the opening adds one: 0 + 1 = 1. With the
    // opening included the range starts at 0.
    EXPECT_EQ(nominalreports::periodRange(1, 1, YearStart::AfterOpening), (TransRange{1, 120}));
    EXPECT_EQ(nominalreports::periodRange(1, 1, YearStart::WithOpening), (TransRange{0, 120}));
}

// The rule exists twice, as a function and as an SQL expression, and a change to one has to be
// made to the other. Each case runs both on the same values and expects the same raw amount.
TEST_F(ReportRunTest, TheLineAmountIsTheSameInCodeAndInSql)
{
    struct Case
    {
        const char *kind;
        const char *side;
        qint64 expected; // hundredths, signed by the side
    };
    // Net 100.00, VAT 17.50.
    const Case cases[] = {{"N", "D", 10000},  {"V", "D", 1750}, {"G", "D", 11750}, {"N", "C", -10000},
                          {"g", "C", -11750}, {"X", "D", 0},    {"N", "X", 0},     {"V", "C", -1750}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << k.side);
        const QString kind = QString::fromLatin1(k.kind);
        const Currency net = Currency::fromRaw(1000000);
        const Currency vat = Currency::fromRaw(175000);
        const Currency unsignedAmount = nominalreports::lineAmount(kind, net, vat);
        const QString side = QString::fromLatin1(k.side);
        // lineAmount() knows no side, so the sign is applied here: plus for D, minus for C and nil
        // for anything else, as the SQL form does when it is given the side.
        const Currency inCode = side == QLatin1String("D")   ? unsignedAmount
                                : side == QLatin1String("C") ? -unsignedAmount
                                                             : Currency();
        EXPECT_EQ(inCode.raw(), k.expected * 100);
        // The inner SELECT makes a single row out of the bound values, so no table is needed.
        // Parameters bind by position, and the list must keep the order kind, side, net, VAT.
        const platform::db::Recordset rs = common::DataConnection.query(
            QStringLiteral(
                "SELECT %1 AS Amount, %2 AS Plain FROM (SELECT ? AS Kind, ? AS Side, ? AS Net, ? AS Vat) v")
                .arg(nominalreports::lineAmountSql(QStringLiteral("Kind"), QStringLiteral("Net"),
                                                   QStringLiteral("Vat"), QStringLiteral("Side")),
                     nominalreports::lineAmountSql(QStringLiteral("Kind"), QStringLiteral("Net"),
                                                   QStringLiteral("Vat"))),
            {kind, side, net, vat});
        // Given a side column the expression is signed; without one it is the plain amount. For V
        // and C that is -17.50 (raw -175000) against 17.50.
        EXPECT_EQ(rs.currency(QStringLiteral("Amount")).raw(), k.expected * 100);
        EXPECT_EQ(rs.currency(QStringLiteral("Plain")).raw(), unsignedAmount.raw());
    }
}

TEST(PeriodColumns, AreNamedByKindAndPeriodAndRefuseAnyOtherPeriod)
{
    EXPECT_EQ(nominalreports::periodColumn(NominalPeriod::Actual, 1), QStringLiteral("Period1"));
    EXPECT_EQ(nominalreports::periodColumn(NominalPeriod::Budget, 12), QStringLiteral("Budget12"));
    EXPECT_EQ(nominalreports::periodColumn(NominalPeriod::LastYear, 7), QStringLiteral("LastYear7"));
    // Both edges are tried, 0 and 13, as well as values further out. Throwing keeps a bad number
    // from becoming the name of a column such as "Period13".
    for (int bad : {0, 13, 14, -1})
        EXPECT_THROW(nominalreports::periodColumn(NominalPeriod::Actual, bad), platform::runtime::Error)
            << bad;
    // Period 13 (after the twelfth month end) still reaches only period 12; a year end running reads none.
    EXPECT_EQ(nominalreports::periodLimit(13), 12);
    // Below 13 the limit is the number itself.
    EXPECT_EQ(nominalreports::periodLimit(4), 4);
    EXPECT_TRUE(nominalreports::periodsReadable(13));
    EXPECT_FALSE(nominalreports::periodsReadable(14));
}

} // namespace
