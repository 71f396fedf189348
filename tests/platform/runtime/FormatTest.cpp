/*
 * Checks the text that Format gives for money, doubles, singles, integers, dates and times, both
 * with patterns and with named formats. Most tests walk a table of value, pattern and expected
 * text inside underEachLocale, which runs the whole table once under C and once under German
 * settings, so the expected text has to be the same in both. Other tests pin what is refused:
 * unknown names at run time, and 64-bit integers at compile time.
 */
#include "LocaleScope.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <limits>

using platform::runtime::Currency;
using platform::runtime::Format;
using platform::runtime::InvalidProcedureCall;

namespace {

// The five spaces that end the zero section are literal text and belong to the result, so expected
// strings for zero must end with them too.
const QString DrCr = QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     ");

// One row: the value, the pattern and the exact text expected. The sign follows the value and not
// the rounded digits: -0.0038 with "0.00" gives "-0.00", and with the Dr/Cr pattern it takes the
// negative section and gives "0.00 Cr", although the digits shown are all zero.
struct MoneyCase
{
    // Text that CCur turns into money, so the table holds no double literal whose binary rounding
    // could blur a half such as 2.345.
    const char *value;
    // Up to three sections split by semicolons: positive, negative, zero. A percent sign
    // multiplies by 100 before rounding, so 0.175 with "0.00%" gives "17.50%".
    const char *pattern;
    const char *expected;
};

// Money is formatted from its exact value: halves of the last shown digit go away from zero.
const MoneyCase MoneyCases[] = {
    {"1234.5", "#,##0.00", "1,234.50"},
    {"-1234.5", "#,##0.00", "-1,234.50"},
    {"0", "#,##0.00", "0.00"},
    {"1234567.891", "#,##0.00", "1,234,567.89"},
    {"999.995", "#,##0.00", "1,000.00"},
    {"-999.995", "#,##0.00", "-1,000.00"},
    {"123456789012345.5", "#,##0.00", "123,456,789,012,345.50"},
    {"2.345", "0.00", "2.35"},
    {"-2.345", "0.00", "-2.35"},
    {"2.3449", "0.00", "2.34"},
    {"-1234.5", "0.00", "-1234.50"},
    {"-0.0038", "0.00", "-0.00"},
    {"2.5", "0", "3"},
    {"-2.5", "0", "-3"},
    {"0", "0", "0"},
    {"5", "00", "05"},
    {"123", "00", "123"},
    {"42", "000000", "000042"},
    {"0.05", "0.0", "0.1"},
    {"1.2345", "0.000", "1.235"},
    {"1.5", "0.000000", "1.500000"},
    {"0", "#0", "0"},
    {"7.5", "#0", "8"},
    {"0.5", "#0.00", "0.50"},
    {"-0.0005", "#0.000", "-0.001"},
    {"1234567", "#,##0", "1,234,567"},
    {"999.5", "#,##0", "1,000"},
    {"12345.678", "##,##0.00", "12,345.68"},
    {"0", "##,##0.00", "0.00"},
    {"5", "#,##0.00 ", "5.00 "},
    {"-5", "#,##0.00 ", "-5.00 "},
    {"-150", "00000000000.00", "-00000000150.00"},
    {"123456789012.34", "00000000000.00", "123456789012.34"},
    {"7", "000", "007"},
    {"1234", "000", "1234"},
    {"0.175", "0.00%", "17.50%"},
    // Three sections: the negative one unsigned, the zero one only for an exact zero.
    {"1234.5", "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "1,234.50 Dr"},
    {"-20", "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "20.00 Cr"},
    {"0", "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "0.00     "},
    {"-0.0038", "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "0.00 Cr"},
    {"0.0038", "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "0.00 Dr"},
    {"1234.5", "#,##0.00 Cr;#,##0.00 Dr;0.00     ", "1,234.50 Cr"},
    {"-1234.5", "#,##0.00 Cr;#,##0.00 Dr;0.00     ", "1,234.50 Dr"},
    {"1234.5", "0.00 Dr;0.00 Cr;0.00     ", "1234.50 Dr"},
    {"-1234.5", "0.00 Dr;0.00 Cr;0.00     ", "1234.50 Cr"},
    {"0", "0.00 Cr;0.00 Dr;0.00     ", "0.00     "},
    {"-7", "0.00 Cr;0.00 Dr;0.00     ", "7.00 Dr"},
    {"0", "#,##0.00 Dr;#,##0.00 Cr;0.00", "0.00"},
    {"-1", "#,##0.00 Cr;#,##0.00 Dr;0.00", "1.00 Dr"},
    {"-1", "#,##0.00 Dr ;#,##0.00 Cr ;0.00   ", "1.00 Cr "},
    {"2", "#,##0.00 Dr ;#,##0.00 Cr ;0.00   ", "2.00 Dr "},
    {"0", "#,##0.00 Dr ;#,##0.00 Cr ;0.00   ", "0.00   "},
    // Two sections: zero takes the first; a section without digits is shown as it stands.
    {"5", "#,##0.00;  ", "5.00"},
    {"0", "#,##0.00;  ", "0.00"},
    {"-5", "#,##0.00;  ", "  "},
    {"5", " ;#,##0.00", " "},
    {"0", " ;#,##0.00", " "},
    {"-1234.5", " ;#,##0.00", "1,234.50"},
    // An empty negative section falls back to the first, signed.
    {"-3", "0.00;;zero", "-3.00"},
    {"0", "0.00;;zero", "zero"},
    // Quoted and escaped literals.
    {"5", "\"£\"0.00", "£5.00"},
    {"-5", "\\(0.00\\)", "-(5.00)"},
    {"5.5", ".00", "5.50"},
    {"5", "#.##", "5."},
    {"5.1", "0.0#", "5.1"},
    {"5.125", "0.0#", "5.13"},
};

TEST(Format, MoneyPatterns)
{
    // The lambda needs no capture because the table is at namespace scope. It runs twice, so a
    // separator taken from the regional settings would fail in the German pass.
    testlocale::underEachLocale([] {
        for (const auto &c : MoneyCases) {
            SCOPED_TRACE(std::string(c.value) + " with \"" + c.pattern + "\"");
            EXPECT_EQ(
                Format(platform::runtime::CCur(QString::fromUtf8(c.value)), QString::fromUtf8(c.pattern)),
                QString::fromUtf8(c.expected));
        }
    });
}

// Like MoneyCase, but the value goes straight to the double overload. Some rows differ from their
// decimal value only in the last binary digits: 1.005 is stored just below the half, reads as
// 1.00500000000000 at 15 digits and so rounds up to 1.01.
struct DoubleCase
{
    // Negative zero has a row of its own: it must count as an exact zero and take the third
    // section, not the negative one.
    double value;
    const char *pattern;
    const char *expected;
};

// Doubles are read to 15 significant digits first, so 2.345 (stored just below) still shows 2.35.
const DoubleCase DoubleCases[] = {
    {2.345, "0.00", "2.35"},
    {1.005, "0.00", "1.01"},
    {-2.345, "#,##0.00", "-2.35"},
    {-1234.5, "0.00", "-1234.50"},
    {0.1 + 0.2, "0.000000", "0.300000"},
    {1e15, "#,##0", "1,000,000,000,000,000"},
    {1.5e-7, "0.000000", "0.000000"},
    {0.2, "0%", "20%"},
    {0.175, "0.00%", "17.50%"},
    {0.025, "0.000%", "2.500%"},
    {0.125, "0%", "13%"},
    {-0.125, "0%", "-13%"},
    {1234.5, "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "1,234.50 Dr"},
    {-0.0038, "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "0.00 Cr"},
    {0.0, "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "0.00     "},
    {-0.0, "#,##0.00 Dr;#,##0.00 Cr;0.00     ", "0.00     "},
    {99.999, "0.000", "99.999"},
};

TEST(Format, DoublePatterns)
{
    testlocale::underEachLocale([] {
        for (const auto &c : DoubleCases) {
            // std::to_string prints six decimals, so 1.5e-7 is labelled 0.000000 here; the pattern
            // beside it helps to tell such rows apart.
            SCOPED_TRACE(std::to_string(c.value) + " with \"" + c.pattern + "\"");
            EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
        }
    });
}

// Singles are read to 7 significant digits: 1.005f is 1.00499999523..., shown as 1.01.
TEST(Format, SinglePatterns)
{
    struct Case
    {
        // Must stay a float: the static type picks the overload, and with it the number of
        // significant digits that are read.
        float value;
        const char *pattern;
        const char *expected;
    } const cases[] = {
        {1.005f, "0.00", "1.01"},       {0.175f, "0.00%", "17.50%"},
        {0.025f, "0.000%", "2.500%"},   {0.8510638f, "0.0000000", "0.8510638"},
        {-12.5f, "#,##0.00", "-12.50"}, {0.0f, "0.00;-0.00;nil", "nil"},
    };
    // Captured by reference because this table is local to the test; underEachLocale calls the
    // lambda before it returns, so the reference stays valid.
    testlocale::underEachLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.pattern);
            EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
        }
    });
    // The same value as a double is not rounded up: it is below the half at 15 digits.
    EXPECT_EQ(Format(static_cast<double>(1.005f), QStringLiteral("0.00")), QStringLiteral("1.00"));
}

// Integers share the section and grouping rules of the other types. The two ends of the int range
// are included because the magnitude of the smallest one, 2,147,483,648, does not fit in an int.
TEST(Format, IntegerPatterns)
{
    EXPECT_EQ(Format(7, QStringLiteral("000")), QStringLiteral("007"));
    EXPECT_EQ(Format(-7, QStringLiteral("000")), QStringLiteral("-007"));
    EXPECT_EQ(Format(1234567, QStringLiteral("#,##0")), QStringLiteral("1,234,567"));
    EXPECT_EQ(Format(0, DrCr), QStringLiteral("0.00     "));
    EXPECT_EQ(Format(-3, DrCr), QStringLiteral("3.00 Cr"));
    // An empty pattern gives the plain number.
    EXPECT_EQ(Format(42, QString()), QStringLiteral("42"));
    EXPECT_EQ(Format(std::numeric_limits<int>::max(), QStringLiteral("0")), QStringLiteral("2147483647"));
    EXPECT_EQ(Format(std::numeric_limits<int>::min(), QStringLiteral("#,##0")),
              QStringLiteral("-2,147,483,648"));
    // The smallest amount is -2^63 ten-thousandths. Its magnitude does not fit in a signed 64-bit
    // integer, so negating the raw count before printing would overflow.
    EXPECT_EQ(Format(Currency::min(), QStringLiteral("#,##0.0000")),
              QStringLiteral("-922,337,203,685,477.5808"));
}

// A raw count of ten-thousandths cannot be formatted by mistake: there is no Format of a 64-bit integer.
template <typename T>
concept Formattable = requires(T v)
{
    // Never executed: the concept is true when overload resolution finds one usable Format for the
    // type, and false when the call would not compile.
    Format(v, QString());
};
static_assert(!Formattable<qint64>);
// Tested beside qint64 because long is a distinct type from long long, even where both have 64
// bits, and could resolve to a different overload.
static_assert(!Formattable<long>);
static_assert(Formattable<int>);
static_assert(Formattable<qint16>);
static_assert(Formattable<Currency>);
static_assert(Formattable<double>);

// One row for a format chosen by name instead of by placeholders. Rounding is the same as for
// patterns: -0.005 as "Fixed" gives "-0.01". The minus sign stands before the currency sign, and
// for "Yes/No" even -0.0001, the smallest step of money, counts as Yes.
struct NamedNumberCase
{
    const char *value; // read as money
    const char *name;
    const char *expected;
};

const NamedNumberCase NamedNumberCases[] = {
    {"1234.5", "General Number", "1234.5"},
    {"-0.0038", "General Number", "-0.0038"},
    {"1234.5", "Currency", "£1,234.50"},
    {"-1234.567", "Currency", "-£1,234.57"},
    {"0", "Currency", "£0.00"},
    {"1234.5", "Fixed", "1234.50"},
    {"-0.005", "Fixed", "-0.01"},
    {"1234.5", "Standard", "1,234.50"},
    {"-1234567.891", "Standard", "-1,234,567.89"},
    {"0.175", "Percent", "17.50%"},
    {"-0.5", "Percent", "-50.00%"},
    {"2", "Yes/No", "Yes"},
    {"-0.0001", "Yes/No", "Yes"},
    {"0", "Yes/No", "No"},
    {"-1", "True/False", "True"},
    {"0", "True/False", "False"},
    {"1234.5", "standard", "1,234.50"}, // names are read in any case
    {"1234.5", "CURRENCY", "£1,234.50"},
};

TEST(Format, NamedNumberFormats)
{
    testlocale::underEachLocale([] {
        for (const auto &c : NamedNumberCases) {
            SCOPED_TRACE(std::string(c.value) + " as " + c.name);
            const QString name = QString::fromUtf8(c.name);
            EXPECT_EQ(Format(platform::runtime::CCur(QString::fromUtf8(c.value)), name),
                      QString::fromUtf8(c.expected));
        }
        // The sum is stored as slightly more than 0.3; reading it to 15 digits removes the tail,
        // which would otherwise be printed because this format has no fixed number of decimals.
        EXPECT_EQ(Format(0.1 + 0.2, QStringLiteral("General Number")), QStringLiteral("0.3"));
        EXPECT_EQ(Format(2.345, QStringLiteral("Fixed")), QStringLiteral("2.35"));
        EXPECT_EQ(Format(0.175f, QStringLiteral("Percent")), QStringLiteral("17.50%"));
        EXPECT_EQ(Format(0.0, QStringLiteral("Yes/No")), QStringLiteral("No"));
        EXPECT_EQ(Format(-1, QStringLiteral("True/False")), QStringLiteral("True"));
        // The currency sign stays the pound in the German pass as well, so it does not come from
        // the locale.
        EXPECT_EQ(Format(12345, QStringLiteral("Currency")), QStringLiteral("£12,345.00"));
    });
}

TEST(Format, NamedDateFormats)
{
    // Day, month, hour, minute and second are all single digits, so missing zero padding shows.
    // Day and month differ, so swapping them shows as well.
    const QDateTime dt(QDate(2026, 6, 5), QTime(9, 7, 3));
    struct Case
    {
        const char *name;
        const char *expected;
    } const cases[] = {
        {"Short Date", "05/06/2026"}, {"Long Date", "05 June 2026"}, {"Medium Date", "05-Jun-26"},
        {"Short Time", "09:07"},      {"Long Time", "09:07:03"},     {"long date", "05 June 2026"},
    };
    // Month names must stay English in the German pass, where the locale would say "Juni" and
    // "Dezember".
    testlocale::underEachLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Format(dt, QString::fromUtf8(c.name)), QString::fromUtf8(c.expected));
        }
        EXPECT_EQ(Format(QDate(2026, 12, 15), QStringLiteral("Long Date")),
                  QStringLiteral("15 December 2026"));
        // A date without a time counts as midnight.
        EXPECT_EQ(Format(QDate(2026, 12, 15), QStringLiteral("Short Time")), QStringLiteral("00:00"));
        EXPECT_EQ(Format(QTime(23, 59, 58), QStringLiteral("Long Time")), QStringLiteral("23:59:58"));
    });
}

// A name that is not known, or a name of the other kind, is an error rather than its letters printed as a
// pattern. Patterns with letters (Dr, Cr, a quoted word) still work.
TEST(Format, UnknownNamesAreRefused)
{
    // Holds names that are close to real ones, date names given to numbers, a lone letter, and a
    // real name with something added. None has a digit placeholder, a quote or an escape that
    // would make it a pattern.
    const char *const numberNames[] = {"Scientific", "On/Off",      "General Date", "Currncy",
                                       "Short Date", "Long Time",   "Fixed Point",  "Pounds",
                                       "x",          "Yes/No/Maybe"};
    for (const char *name : numberNames) {
        SCOPED_TRACE(name);
        const QString n = QString::fromUtf8(name);
        // Each name goes through all four numeric overloads, so none of them can skip the check.
        EXPECT_THROW(Format(Currency::fromUnits(5), n), InvalidProcedureCall);
        EXPECT_THROW(Format(5.0, n), InvalidProcedureCall);
        EXPECT_THROW(Format(5.0f, n), InvalidProcedureCall);
        EXPECT_THROW(Format(5, n), InvalidProcedureCall);
    }
    // The name is refused even when the value is not a finite number, so the outcome of the check
    // does not depend on the value.
    EXPECT_THROW(Format(std::numeric_limits<double>::infinity(), QStringLiteral("Scientific")),
                 InvalidProcedureCall);

    // Number names are refused for dates. So are patterns with real placeholders beside unquoted
    // letters that mean nothing in a date, such as the "at" in "dd/mm/yyyy at hh:mm".
    const char *const dateNames[] = {
        "General Date",     "Medium Dat",          "Standard", "Currency", "Yes/No",
        "dd/mm/yyyy AM/PM", "dd/mm/yyyy at hh:mm", "ww"};
    for (const char *name : dateNames) {
        SCOPED_TRACE(name);
        const QString n = QString::fromUtf8(name);
        EXPECT_THROW(Format(QDate(2026, 6, 5), n), InvalidProcedureCall);
        // A null date prints blank with a good pattern, but a bad one still throws, so a misspelt
        // name comes to light even where no date is set.
        EXPECT_THROW(Format(QDate(), n), InvalidProcedureCall);
        EXPECT_THROW(Format(QDateTime(QDate(2026, 6, 5), QTime(9, 0)), n), InvalidProcedureCall);
        EXPECT_THROW(Format(QTime(9, 0), n), InvalidProcedureCall);
    }

    // Letters beside placeholders, or quoted, are a pattern.
    EXPECT_EQ(Format(Currency::fromUnits(5), QStringLiteral("0.00 Dr;0.00 Cr")), QStringLiteral("5.00 Dr"));
    EXPECT_EQ(Format(Currency(), QStringLiteral("0.00;;zero")), QStringLiteral("zero"));
    // The negative section consists of escaped letters only. It replaces the whole output, so -5
    // gives "Cr" with neither digits nor sign.
    EXPECT_EQ(Format(Currency::fromUnits(-5), QStringLiteral("0;\\C\\r")), QStringLiteral("Cr"));
    EXPECT_EQ(Format(Currency::fromUnits(5), QStringLiteral("\\P\\a\\i\\d")), QStringLiteral("Paid"));
    EXPECT_EQ(Format(Currency::fromUnits(5), QStringLiteral("\"Nil\"")), QStringLiteral("Nil"));
    EXPECT_EQ(Format(Currency::fromUnits(5), QStringLiteral(" ;#,##0.00")), QStringLiteral(" "));
    EXPECT_EQ(Format(QDate(2024, 4, 5), QStringLiteral("d \"of\" mmmm")), QStringLiteral("5 of April"));
    // The backslash makes W a literal; the dd after it is still read as the day.
    EXPECT_EQ(Format(QDate(2024, 4, 5), QStringLiteral("\\Wdd")), QStringLiteral("W05"));
}

// The letters mm depend on what stands beside them. In "dd/mm/yyyy hh:mm:ss" the first pair is the
// month, 12, and the second the minutes, 07; "mm:ss" alone gives "07:09". The letters nn mean
// minutes, and letter case does not matter, as the "DD/MM/YYYY" row shows.
TEST(Format, DatePatterns)
{
    const QDate d(2024, 4, 5);
    const QDateTime dt(QDate(2024, 12, 31), QTime(13, 7, 9));
    struct Case
    {
        // A QDateTime in every row, so plain dates are given midnight; the QDate and QTime
        // overloads are checked after the loop.
        QDateTime value;
        const char *pattern;
        const char *expected;
    } const cases[] = {
        {QDateTime(d, QTime(0, 0)), "dd/mm/yyyy", "05/04/2024"},
        {QDateTime(d, QTime(0, 0)), "dd/mm/yy", "05/04/24"},
        {QDateTime(d, QTime(0, 0)), "dd-mm-yyyy", "05-04-2024"},
        {QDateTime(d, QTime(0, 0)), "dd/mmm/yyyy", "05/Apr/2024"},
        {QDateTime(d, QTime(0, 0)), "mmmm", "April"},
        {QDateTime(d, QTime(0, 0)), "d mmmm yyyy", "5 April 2024"},
        {QDateTime(d, QTime(0, 0)), "DD/MM/YYYY", "05/04/2024"},
        {QDateTime(d, QTime(0, 0)), "dddd d/m/yy", "Friday 5/4/24"},
        {dt, "hh:mm:ss", "13:07:09"},
        {dt, "dd/mm/yyyy hh:mm:ss", "31/12/2024 13:07:09"},
        {dt, "hh:nn", "13:07"},
        {dt, "mm:ss", "07:09"},
        {QDateTime(QDate(2024, 9, 1), QTime(0, 0)), "mmmm", "September"},
    };
    testlocale::underEachLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.pattern);
            EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
        }
        EXPECT_EQ(Format(d, platform::runtime::ShortDate), QStringLiteral("05/04/2024"));
        EXPECT_EQ(Format(QTime(8, 5, 0), QStringLiteral("hh:mm:ss")), QStringLiteral("08:05:00"));
    });
}

// A date that is not set (null) prints blank; day zero, where a value of it is printed, shows as a date.
TEST(Format, NullDateIsBlankAndTheZeroDateIsShown)
{
    EXPECT_EQ(Format(QDate(), platform::runtime::ShortDate), QString());
    EXPECT_EQ(Format(QDateTime(), platform::runtime::ShortDate), QString());
    EXPECT_EQ(Format(QTime(), QStringLiteral("hh:mm")), QString());
    // Day zero is a valid date, 30 December 1899, and must not be mistaken for a date that is not
    // set.
    EXPECT_EQ(Format(platform::runtime::ZeroDate, platform::runtime::ShortDate),
              QStringLiteral("30/12/1899"));
    EXPECT_EQ(Format(platform::runtime::ZeroDate, QStringLiteral("Long Date")),
              QStringLiteral("30 December 1899"));
    EXPECT_EQ(Format(QDate(1899, 12, 31), platform::runtime::ShortDate), QStringLiteral("31/12/1899"));
    // A time has no date of its own, so a date format shows day zero for it.
    EXPECT_EQ(Format(QTime(8, 5), QStringLiteral("Short Date")), QStringLiteral("30/12/1899"));
}

} // namespace
