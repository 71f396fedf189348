/*
 * Checks the conversions between text, numbers and money by feeding tables of inputs to
 * platform::runtime and comparing exact results. Money is compared through raw(), a count of
 * ten-thousandths, so no tolerance hides a rounding slip. One table of texts serves both the
 * strict CCur and the lenient CCurOrZero, which keeps their expectations in step. Tests of text,
 * Round and CStr run inside testlocale::underEachLocale, because the same input must give the same
 * answer whatever the locale.
 */
#include "LocaleScope.h"

#include "platform/runtime/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using platform::runtime::Currency;
using platform::runtime::OverflowError;
using platform::runtime::TypeMismatch;

namespace {

// raw counts ten-thousandths of a unit, so 12 is held as 120000 and .5 as 5000.
struct NumericCase
{
    const char *text;
    std::optional<qint64> raw; // nullopt: not numeric
};

// A sign may lead or trail, with spaces between, but "-5-" has two and is refused. Commas are
// dropped without checking the grouping, so "1,2" is 12, but one before the first digit or after
// the point is refused. For the rounding rows, 12.34565 is 123456.5 ten-thousandths, a tie that
// goes to the even 123456, while 12.345650001 is past the tie and gives 123457.
const NumericCase NumericCases[] = {
    {"0", 0},
    {"12", 120000},
    {"  12  ", 120000},
    {"-12.5", -125000},
    {"12.5-", -125000},
    {"0-", 0},
    {"5 -", -50000},
    {"- 5", -50000},
    {"+3", 30000},
    {"3+", 30000},
    {"1,2", 120000},
    {"1,234.56", 12345600},
    {"12,", 120000},
    {"0.", 0},
    {".5", 5000},
    {"-.5", -5000},
    {"£12.50", 125000},
    {"€ 3", 30000},
    {"-£3", -30000},
    {"£-3", -30000},
    {"0012.3400", 123400},
    // Exact decimal, half to even at the fourth place.
    {"12.34565", 123456},
    {"12.34575", 123458},
    {"12.345650001", 123457},
    {"-12.34565", -123456},
    {"0.00005", 0},
    {"0.00015", 2},
    {"-0.00015", -2},
    {"922337203685477.5807", std::numeric_limits<qint64>::max()},
    {"-922337203685477.5808", std::numeric_limits<qint64>::min()},
    {"922337203685477.58074", std::numeric_limits<qint64>::max()},
    // Not numbers.
    {"", std::nullopt},
    {"   ", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"£", std::nullopt},
    {"12.00 Dr", std::nullopt},
    {"Paid", std::nullopt},
    {"1e5", std::nullopt},
    {"1E5", std::nullopt},
    {"&H10", std::nullopt},
    {"0x10", std::nullopt},
    {"(5)", std::nullopt},
    {"--5", std::nullopt},
    {"-5-", std::nullopt},
    {"+5-", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1.2,3", std::nullopt},
    {"1 2", std::nullopt},
    {",5", std::nullopt},
    {"5£", std::nullopt},
    {"$5", std::nullopt},
    {"1,5", 150000}, // never a decimal comma, whatever the locale
};

TEST(Conversions, IsNumericAndCCurOfText)
{
    testlocale::underEachLocale([] {
        for (const auto &c : NumericCases) {
            // The pound and euro signs take several bytes in UTF-8, so the text has to be decoded
            // as such before it is parsed.
            const QString text = QString::fromUtf8(c.text);
            SCOPED_TRACE(std::string("\"") + c.text + "\"");
            EXPECT_EQ(platform::runtime::IsNumeric(text), c.raw.has_value());
            const auto parsed = platform::runtime::parseCurrency(text);
            // ASSERT rather than EXPECT, since the lines below dereference parsed. A mismatch
            // returns from the lambda before an empty optional could be read.
            ASSERT_EQ(parsed.has_value(), c.raw.has_value());
            if (c.raw) {
                EXPECT_EQ(parsed->raw(), *c.raw);
                EXPECT_EQ(platform::runtime::CCur(text).raw(), *c.raw);
            } else {
                EXPECT_THROW(platform::runtime::CCur(text), TypeMismatch);
            }
        }
    });
}

TEST(Conversions, CCurOrZeroOfTextIsZeroForAnythingNotNumeric)
{
    testlocale::underEachLocale([] {
        for (const auto &c : NumericCases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\"");
            // A nullopt row expects 0 here, where CCur throws for the same text.
            EXPECT_EQ(platform::runtime::CCurOrZero(QString::fromUtf8(c.text)).raw(), c.raw.value_or(0));
        }
    });
    // Out of range is still an error, not a zero.
    EXPECT_THROW(platform::runtime::CCurOrZero(QStringLiteral("922337203685477.5808")), OverflowError);
}

TEST(Conversions, CCurOfTextOutOfRangeIsAnError)
{
    // In raw terms this is 9223372036854775808, one more than a qint64 holds. The same digits with
    // a minus sign are accepted in the table, because the negative side reaches one further.
    EXPECT_THROW(platform::runtime::CCur(QStringLiteral("922337203685477.5808")), OverflowError);
    EXPECT_THROW(platform::runtime::CCur(QStringLiteral("-922337203685477.5809")), OverflowError);
    // The raw value ends in 5807.5, a tie whose even neighbour is 5808, one past the top. The
    // table's .58074 rounds down to 5807 and still fits, so the range has to be judged after
    // rounding.
    EXPECT_THROW(platform::runtime::CCur(QStringLiteral("922337203685477.58075")),
                 OverflowError); // rounds up past
    EXPECT_THROW(platform::runtime::CCur(QStringLiteral("99999999999999999999999")), OverflowError);
    // Leading zeros are not magnitude.
    EXPECT_EQ(platform::runtime::CCur(QStringLiteral("000000000000000000000001")).raw(), 10000);
}

TEST(Conversions, CDblAndCSngOfText)
{
    testlocale::underEachLocale([] {
        EXPECT_EQ(platform::runtime::CDbl(QStringLiteral("1,234.5")), 1234.5);
        EXPECT_EQ(platform::runtime::CDbl(QStringLiteral("0.1")), 0.1);
        EXPECT_EQ(platform::runtime::CDbl(QStringLiteral("2.5-")), -2.5);
        EXPECT_EQ(platform::runtime::CSng(QStringLiteral("99.999")), 99.999f);
        // Floats near 100 are less than 0.00001 apart, so a difference of 0.0001 must survive the
        // conversion.
        EXPECT_GT(platform::runtime::CSng(QStringLiteral("99.9991")), 99.999f);
        EXPECT_THROW(platform::runtime::CDbl(QStringLiteral("1e3")), TypeMismatch);
        // This is 4 followed by forty zeros. A double could hold it, but the largest float is
        // about 3.4e38.
        EXPECT_THROW(platform::runtime::CSng(QStringLiteral("4") + QString(40, u'0')), OverflowError);
        // Too small for a float, 1e-61 becomes zero quietly; only values that are too large are
        // errors.
        EXPECT_EQ(platform::runtime::CSng(QStringLiteral("0.") + QString(60, u'0') + QStringLiteral("1")),
                  0.0f);
    });
}

TEST(Conversions, CIntAndCLngRoundHalfToEvenWithinRange)
{
    struct Case
    {
        double value;
        // qint32 is wide enough for the results of both CInt and CLng, so one struct serves both
        // tables.
        std::optional<qint32> expected; // nullopt: overflow
    };
    // Rounding comes before the range check. 32767.5 goes to the even 32768 and overflows, while
    // -32768.5 goes to the even -32768 and is still in range. NaN counts as overflow.
    const Case intCases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32768.6, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto &c : intCases) {
        SCOPED_TRACE(c.value);
        if (c.expected)
            EXPECT_EQ(platform::runtime::CInt(c.value), *c.expected);
        else
            EXPECT_THROW(platform::runtime::CInt(c.value), OverflowError);
    }
    // A double holds these halves exactly, so they are true ties: 2147483646.5 stays at the even
    // 2147483646, but 2147483647.5 goes up to 2147483648 and no longer fits.
    const Case longCases[] = {
        {2147483646.5, 2147483646},
        {2147483647.5, std::nullopt},
        {-2147483648.5, -2147483648},
        {-2147483649.0, std::nullopt},
        {40000.5, 40000},
    };
    for (const auto &c : longCases) {
        SCOPED_TRACE(c.value);
        if (c.expected)
            EXPECT_EQ(platform::runtime::CLng(c.value), *c.expected);
        else
            EXPECT_THROW(platform::runtime::CLng(c.value), OverflowError);
    }
    // Raw 25000 is 2.5 and goes to 2; raw -35000 below is -3.5 and goes to -4. Money follows the
    // same tie rule as a double.
    EXPECT_EQ(platform::runtime::CInt(Currency::fromRaw(25000)), 2);
    EXPECT_EQ(platform::runtime::CInt(Currency::fromRaw(-35000)), -4);
    EXPECT_THROW(platform::runtime::CInt(Currency::fromUnits(40000)), OverflowError);
    EXPECT_EQ(platform::runtime::CLng(Currency::fromUnits(40000)), 40000);
}

// Round works on the double's decimal form at 15 significant digits, halves to even. Several of these are
// stored just off the half, so rounding the binary value would go the other way.
TEST(Conversions, RoundIntAndFix)
{
    // To trace one row, 2.675 at 2 decimals is 267.5 hundredths, a tie, and the even 268 gives
    // 2.68. 99.995 is 9999.5 hundredths and carries all the way to 100.0.
    struct Case
    {
        double value;
        int decimals;
        double expected;
    } const cases[] = {
        {2.5, 0, 2.0},           {3.5, 0, 4.0},      {-2.5, 0, -2.0},
        {0.5, 0, 0.0},           {0.6, 0, 1.0},      {9.5, 0, 10.0},
        {0.125, 2, 0.12},        {0.375, 2, 0.38},   {-0.125, 2, -0.12},
        {2.675, 2, 2.68},                          // stored just below the half
        {-2.675, 2, -2.68},      {1.015, 2, 1.02}, // stored just below the half
        {0.35, 1, 0.4},                            // stored just below the half
        {1.45, 1, 1.4},                            // a tie, 4 is even
        {0.12345, 4, 0.1234},                      // stored just above the half
        {1234.5678, 2, 1234.57}, {99.995, 2, 100.0}, {0.1 + 0.2, 5, 0.3},
        {0.1 + 0.2, 20, 0.3}, // more decimals than the 15 digits carry
        {1e20, 0, 1e20},         {-1e-20, 2, 0.0},   {0.0, 3, 0.0},
    };
    testlocale::underEachLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
            // The comparison is exact, so Round must return the very double that the expected
            // literal denotes. Zeros of either sign compare equal, so the -1e-20 row doesn't check
            // the sign.
            EXPECT_EQ(platform::runtime::Round(c.value, c.decimals), c.expected);
        }
    });
    // NaN passes through Round, unlike CInt, which throws. It needs isnan because NaN never equals
    // itself.
    EXPECT_TRUE(std::isnan(platform::runtime::Round(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_THROW(platform::runtime::Round(1.0, -1), platform::runtime::InvalidProcedureCall);
    EXPECT_THROW(platform::runtime::Round(Currency(), -1), platform::runtime::InvalidProcedureCall);
    // Int goes down to the next whole number and Fix drops the fraction, so they part only on
    // negative values that aren't whole.
    EXPECT_EQ(platform::runtime::Int(-2.5), -3.0);
    EXPECT_EQ(platform::runtime::Fix(-2.5), -2.0);
    EXPECT_EQ(platform::runtime::Int(2.5), 2.0);
    EXPECT_EQ(platform::runtime::Fix(2.5), 2.0);
}

TEST(Conversions, NumberToText)
{
    testlocale::underEachLocale([] {
        EXPECT_EQ(platform::runtime::CStr(1234.5), QStringLiteral("1234.5"));
        EXPECT_EQ(platform::runtime::CStr(0.1 + 0.2), QStringLiteral("0.3"));
        EXPECT_EQ(platform::runtime::CStr(-0.5), QStringLiteral("-0.5"));
        EXPECT_EQ(platform::runtime::CStr(-0.0), QStringLiteral("0"));
        EXPECT_EQ(platform::runtime::CStr(1e20), QStringLiteral("1E+20"));
        // A float has to be printed with fewer digits than a double. Widened and shown at 15
        // digits, 0.1f would read 0.100000001490116.
        EXPECT_EQ(platform::runtime::CStr(0.1f), QStringLiteral("0.1"));
        EXPECT_EQ(platform::runtime::CStr(0.8510638f), QStringLiteral("0.8510638"));
        EXPECT_EQ(platform::runtime::CStr(Currency::fromRaw(12345000)), QStringLiteral("1234.5"));
        // The zeros after the point must be kept: 38 ten-thousandths is 0.0038, not 0.38.
        EXPECT_EQ(platform::runtime::CStr(Currency::fromRaw(-38)), QStringLiteral("-0.0038"));
        EXPECT_EQ(platform::runtime::CStr(Currency::fromRaw(0)), QStringLiteral("0"));
        // The minimum has no positive counterpart in a qint64, so formatting can't simply negate
        // it and print the digits.
        EXPECT_EQ(platform::runtime::CStr(Currency::min()), QStringLiteral("-922337203685477.5808"));
        EXPECT_EQ(platform::runtime::CStr(-42), QStringLiteral("-42"));
    });
}

} // namespace
