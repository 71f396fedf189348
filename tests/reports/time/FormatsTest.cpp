// How the time reports write a balance on its side, an amount and a profit per cent.
#include "platform/runtime/Currency.h"
#include "reports/time/TimeReportFormats.h"

#include <gtest/gtest.h>

using platform::runtime::Currency;
using namespace timereports;

namespace {

TEST(TimeReportFormats, ABalanceStandsUnsignedOnItsSide)
{
    struct Case
    {
        qint64 raw;
        const char *debitPositive, *creditPositive;
    };
    // Raw values carry four decimals, so 125000 is 12.50. A raw 50 is 0.005 and rounds up to 0.01.
    // A raw -49 rounds to 0.00 yet keeps the side of its sign; only an exact zero has no side,
    // with blanks in its place.
    const Case cases[] = {
        {125000, "12.50 Dr", "12.50 Cr"}, {-125000, "12.50 Cr", "12.50 Dr"},
        {0, "0.00     ", "0.00     "},    {50, "0.01 Dr", "0.01 Cr"},
        {-49, "0.00 Cr", "0.00 Dr"},      {123456789, "12345.68 Dr", "12345.68 Cr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(sidedBalance(Currency::fromRaw(c.raw), Sides::DebitPositive),
                  QLatin1String(c.debitPositive));
        EXPECT_EQ(sidedBalance(Currency::fromRaw(c.raw), Sides::CreditPositive),
                  QLatin1String(c.creditPositive));
    }
    // Unlike a sided balance, a plain amount keeps its minus sign.
    EXPECT_EQ(money(Currency::fromRaw(-125000)), QStringLiteral("-12.50"));
    EXPECT_EQ(money(Currency::fromRaw(123456789)), QStringLiteral("12345.68")) << "no thousands separator";
}

TEST(TimeReportFormats, AProfitIsAWholePerCentHalvesAwayFromZero)
{
    struct Case
    {
        qint64 charged, cost; // whole pounds
        const char *shown;
    };
    // The profit is charge less cost, over cost: 2250 on 2000 is 12.5%, shown as 13%, and 1750 on
    // 2000 is -12.5%, shown as -13%. A cost of zero gives 0% whatever was charged, so nothing is
    // divided by zero.
    const Case cases[] = {
        {150, 150, "0%"},     {120, 100, "20%"},   {80, 100, "-20%"},   {150, 0, "0%"},
        {0, 0, "0%"},         {750, 1000, "-25%"}, {1500, 1000, "50%"}, {2250, 2000, "13%"},
        {1750, 2000, "-13%"}, {1, 3, "-67%"},      {0, 100, "-100%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.charged) + " on " + std::to_string(c.cost));
        EXPECT_EQ(profit(Currency::fromUnits(c.charged), Currency::fromUnits(c.cost)),
                  QLatin1String(c.shown));
    }
    // 0.125 is exact in binary, so these are true halves; 0.0049 is 0.49% and falls to zero.
    EXPECT_EQ(percent(0.125f), QStringLiteral("13%"));
    EXPECT_EQ(percent(-0.125f), QStringLiteral("-13%"));
    EXPECT_EQ(percent(0.0049f), QStringLiteral("0%"));
}

} // namespace
