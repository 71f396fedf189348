/*
 * Checks Currency, a fixed-point amount held as a qint64 count of ten-thousandths: how doubles
 * become money, how sums, products and quotients behave, and what happens at the ends of the
 * range. Adding, subtracting and whole-number products are exact, while a product with a rate is
 * rounded half to even. The operator / leaves money and gives a double, whereas dividedBy rounds
 * back to a Currency. The later tests chain these steps with single-precision rates, where the
 * place of each narrowing to float decides the last digits.
 */
#include "LocaleScope.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"

#include <gtest/gtest.h>

#include <limits>

using platform::runtime::Currency;
using platform::runtime::DivisionByZero;
using platform::runtime::OverflowError;

namespace {

// Takes ten-thousandths, so raw(175000) is 17.50; fromUnits(1) equals raw(10000).
Currency raw(qint64 r)
{
    return Currency::fromRaw(r);
}

struct DoubleCase
{
    double value;
    qint64 expectedRaw;
};

// A double becomes money from its decimal form at 15 significant digits, halves to even; rounding its
// binary value instead would be a ten-thousandth out wherever that value sits just off the half.
TEST(Currency, FromDoubleRoundsItsDecimalValueHalfToEven)
{
    // The digit limit cuts both ways. 0.1 + 0.2 is 0.3 at 15 digits and gives 3000, but
    // 0.123450000000001 has exactly 15, so its last digit lifts 1234.5 off the tie and the result
    // is 1235.
    const DoubleCase cases[] = {
        {0.03125, 312},                           // 312.5 -> 312
        {0.09375, 938},                           // 937.5 -> 938
        {0.15625, 1562},                          // 1562.5 -> 1562
        {-0.03125, -312},                         // ties go to even on the negative side too
        {-0.09375, -938},                         // -937.5 -> -938
        {0.12345, 1234},                          // stored just above the half
        {-0.12345, -1234},                        //
        {1.00015, 10002},                         // stored just below the half
        {1.00025, 10002},                         //
        {0.00005, 0},                             //
        {0.00015, 2},                             //
        {1234.56785, 12345678},                   //
        {2.675, 26750},                           // nothing beyond the fourth place
        {1234.5, 12345000},                       // exact
        {0.1 + 0.2, 3000},                        // binary noise below a ten-thousandth vanishes
        {2.00004999, 20000},                      // below the half
        {2.00005001, 20001},                      // above it
        {-2.00005001, -20001},                    // above it, negative
        {0.123450000000001, 1235},                // the 15th digit still counts
        {922337203685477.0, 9223372036854770000}, // near the top of the range
        {-922337203685477.0, -9223372036854770000},
    };
    testlocale::underEachLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.value);
            EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.expectedRaw);
            // CCur of a double must agree with fromDouble on every row.
            EXPECT_EQ(platform::runtime::CCur(c.value).raw(), c.expectedRaw);
        }
    });
}

TEST(Currency, MultiplyByRateRoundsTheProductHalfToEven)
{
    // Amounts of a few ten-thousandths make the ties visible: 5 * 0.5 is 2.5 and goes to 2, 7 *
    // 0.5 is 3.5 and goes to 4. A rate of 0.50000001 puts the product just over the half, so 1
    // becomes 1 and not 0.
    struct Case
    {
        qint64 amountRaw;
        double rate;
        qint64 expectedRaw;
    } const cases[] = {
        {1, 0.5, 0},   {3, 0.5, 2},   {5, 0.5, 2},         {7, 0.5, 4},
        {-5, 0.5, -2}, {-7, 0.5, -4}, {10000, 1.5, 15000}, {1, 0.50000001, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amountRaw);
        EXPECT_EQ((raw(c.amountRaw) * c.rate).raw(), c.expectedRaw);
    }
}

TEST(Currency, ExactArithmetic)
{
    EXPECT_EQ((raw(12345) + raw(-345)).raw(), 12000);
    EXPECT_EQ((raw(12345) - raw(20000)).raw(), -7655);
    EXPECT_EQ((-raw(5)).raw(), -5);
    EXPECT_EQ((raw(12345) * 3).raw(), 37035);
    EXPECT_EQ((qint64(-4) * raw(25)).raw(), -100);
    EXPECT_EQ(Currency::fromUnits(-12).raw(), -120000);
    EXPECT_LT(raw(-1), raw(0));
    EXPECT_EQ(raw(10000), Currency::fromUnits(1));

    // A thousand additions of 0.10 are exactly 100.00; a double would drift.
    Currency sum;
    for (int i = 0; i < 1000; ++i)
        sum += raw(1000);
    EXPECT_EQ(sum, Currency::fromUnits(100));
}

TEST(Currency, OverflowIsAnErrorAndLeavesTheValueAlone)
{
    Currency top = Currency::max();
    // The range is checked before the sum is stored, so a caller that catches the error still has
    // the old amount.
    EXPECT_THROW(top += raw(1), OverflowError);
    EXPECT_EQ(top, Currency::max());
    Currency bottom = Currency::min();
    EXPECT_THROW(bottom -= raw(1), OverflowError);
    EXPECT_EQ(bottom, Currency::min());
    // The negative side reaches one ten-thousandth further than the positive, so the minimum can't
    // be negated, nor multiplied by -1 as below.
    EXPECT_THROW(-Currency::min(), OverflowError);
    EXPECT_THROW(Currency::max() * 2, OverflowError);
    EXPECT_THROW(Currency::min() * -1, OverflowError);
    EXPECT_THROW(Currency::max() * 1.5, OverflowError);
    // The argument fits a qint64, but scaling it by 10000 does not, so fromUnits has to check that
    // step.
    EXPECT_THROW(Currency::fromUnits(std::numeric_limits<qint64>::max() / 1000), OverflowError);
    // 1e15 units would be 1e19 ten-thousandths, above the limit of about 9.22e18.
    EXPECT_THROW(Currency::fromDouble(1e15), OverflowError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), OverflowError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), OverflowError);
    EXPECT_NO_THROW(Currency::fromDouble(-922337203685477.0));
}

TEST(Currency, DivisionGivesADouble)
{
    EXPECT_DOUBLE_EQ(Currency::fromUnits(117) / 100, 1.17);
    EXPECT_DOUBLE_EQ(Currency::fromUnits(50) / Currency::fromUnits(200), 0.25);
    EXPECT_DOUBLE_EQ(Currency::fromUnits(-50) / 0.5f, -100.0);
}

// A zero divisor is error 11, never an infinity that would print as "inf".
TEST(Currency, DivisionByZeroIsAnError)
{
    // The zero amount matters: 0 / 0 in plain doubles would be NaN rather than an infinity, and it
    // must raise the same error.
    const Currency amounts[] = {Currency::fromUnits(100), Currency::fromUnits(-3), Currency()};
    for (const Currency a : amounts) {
        SCOPED_TRACE(a.raw());
        EXPECT_THROW(a / Currency(), DivisionByZero);
        EXPECT_THROW(a / 0.0, DivisionByZero);
        // Negative zero compares equal to zero, so it is refused too.
        EXPECT_THROW(a / -0.0, DivisionByZero);
        EXPECT_THROW(a / 0.0f, DivisionByZero);
        EXPECT_THROW(a.dividedBy(0.0), DivisionByZero);
    }
    // EXPECT_THROW can't look inside the exception, so this catches it by its base class to check
    // the number and text.
    try {
        (void)(Currency::fromUnits(1) / Currency());
        FAIL() << "no error";
    } catch (const platform::runtime::Error &e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.description(), QStringLiteral("Division by zero"));
    }
}

// Gross amounts split into net and VAT with a single-precision rate.
TEST(Currency, VatRateChecks)
{
    const float rate = 0.175f;
    EXPECT_EQ(Currency::fromUnits(100) * rate, raw(175000));

    const Currency gross = Currency::fromUnits(100);
    // The sum is narrowed to float before the division. 100 divided by it is about 85.10639, which
    // rounds to raw 851064.
    const float divisor = 1 + rate;
    const Currency net = gross.dividedBy(divisor);
    EXPECT_EQ(net, raw(851064));
    // VAT is taken as what is left of the gross, so net and VAT always add up to it: 851064 +
    // 148936 = 1000000.
    EXPECT_EQ(gross - net, raw(148936));

    const Currency gross2 = Currency::fromUnits(120);
    const Currency net2 = gross2.dividedBy(1 + 0.2f);
    EXPECT_EQ(gross2 - net2, raw(200000));
}

// The share of a payment that is net of VAT, worked out in single precision as the ledgers do.
TEST(Currency, NetRatioChecks)
{
    auto ratio = [](Currency net, Currency vat) {
        // For 100 net and 17.50 VAT, q is 1.175, and 100 / 1.175 / 100 is about 0.8510638. Both q
        // and the result are narrowed to float.
        const float q = static_cast<float>((net + vat) / 100);
        return static_cast<float>(net / q / 100);
    };
    const float r = ratio(Currency::fromUnits(100), raw(175000));
    EXPECT_FLOAT_EQ(r, 0.8510638f);
    EXPECT_EQ(Currency::fromUnits(50) * r, raw(425532));

    const float r2 = ratio(Currency::fromUnits(1000000), Currency::fromUnits(200000));
    // The float nearest to 5/6 is slightly low, so the result is 238 ten-thousandths short of an
    // even 1000000. The expected value keeps that shortfall.
    EXPECT_EQ(Currency::fromUnits(1200000) * r2, raw(9999999762));
}

TEST(Currency, InterestChecks)
{
    auto interest = [](Currency amount, float rate, int days) {
        // The division is done in double and then narrowed, and the product with the days is
        // narrowed again. Keeping doubles throughout would change results: the 365-day case below
        // would give raw 249828884 instead of 249828901.
        const float d = static_cast<float>(rate / 365.25);
        const float f = static_cast<float>(d * days);
        return amount * f;
    };
    EXPECT_EQ(interest(Currency::fromUnits(10000), 0.025f, 30), raw(205339));
    EXPECT_EQ(interest(Currency::fromUnits(1000000), 0.025f, 365), raw(249828901));
    EXPECT_EQ(interest(Currency::fromUnits(10000), 0.05f, 30), raw(410678));
}

TEST(Currency, RoundToDecimalsHalfToEven)
{
    // value and expected are raw. At 2 decimals the step is 100, so 1250 is 12.5 steps and goes to
    // 12, or 1200, while 1251 is past the tie and goes to 1300.
    struct Case
    {
        qint64 value;
        int decimals;
        qint64 expected;
    } const cases[] = {
        {1250, 2, 1200},   {1350, 2, 1400},   {-1250, 2, -1200}, {1251, 2, 1300},
        {-1251, 2, -1300}, {25000, 0, 20000}, {35000, 0, 40000}, {-25000, 0, -20000},
        {12345, 4, 12345}, {12345, 3, 12340}, {12355, 3, 12360},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(platform::runtime::Round(raw(c.value), c.decimals).raw(), c.expected);
    }
    // The nearest whole unit to the maximum is 922337203685478, which is above the range.
    EXPECT_THROW(platform::runtime::Round(Currency::max(), 0), OverflowError);
}

TEST(Currency, IntFloorsAndFixTruncates)
{
    EXPECT_EQ(platform::runtime::Int(raw(-25000)).raw(), -30000);
    EXPECT_EQ(platform::runtime::Fix(raw(-25000)).raw(), -20000);
    EXPECT_EQ(platform::runtime::Int(raw(25000)).raw(), 20000);
    // An amount that is already whole must stay put, not drop by another unit.
    EXPECT_EQ(platform::runtime::Int(raw(-30000)).raw(), -30000);
    // Flooring the minimum would give -922337203685478, below the range.
    EXPECT_THROW(platform::runtime::Int(Currency::min()), OverflowError);
}

} // namespace
