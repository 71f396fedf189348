// Numbers and texts as the PDF file holds them.
#include "reportout/tavPDFFormat.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace reportout;

namespace {

// Checks the functions that turn numbers, offsets, colours and strings into the bytes written to a
// PDF. Two value-parameterised suites feed tables of value and expected text through a
// fixed-decimal and a shortest-form number writer, while the plain tests below call the other
// helpers directly. The tests share no state except Qt's default locale, which one of them changes
// and puts back.
struct NumberCase
{
    double value;
    int decimals;
    const char *text;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of NumberCase; a failing case is then shown by its expected text.
void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.text;
}

class PdfNumberTextTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(PdfNumberTextTest, WritesFixedDecimalsWithAPoint)
{
    const NumberCase c = GetParam();
    // The number is streamed as well because a failure otherwise shows only the two texts, and
    // rounding cases need the input.
    EXPECT_EQ(PdfNumberText(c.value, c.decimals), QByteArray(c.text)) << c.value;
}

// 1.005 is stored as a binary value slightly below 1.005, so rounding that exact value would give
// 1.00; taking 15 digits first restores the half and gives 1.01. With 0 decimals the point stays,
// as in "12.".
INSTANTIATE_TEST_SUITE_P(TavPdf, PdfNumberTextTest,
                         ::testing::Values(NumberCase{2.5, 2, "2.50"}, NumberCase{-3.14159, 3, "-3.142"},
                                           NumberCase{1234.5, 2, "1234.50"}, NumberCase{12, 0, "12."},
                                           NumberCase{0, 2, "0.00"}, NumberCase{0.5, 2, "0.50"},
                                           // halves away from zero, read at 15 significant digits
                                           NumberCase{2.345, 2, "2.35"}, NumberCase{-2.345, 2, "-2.35"},
                                           NumberCase{1.005, 2, "1.01"}, NumberCase{999.995, 2, "1000.00"},
                                           NumberCase{0.0049, 2, "0.00"}, NumberCase{0.005, 2, "0.01"},
                                           // a value that rounds to zero carries no sign
                                           NumberCase{-0.001, 2, "0.00"}, NumberCase{1e-20, 2, "0.00"},
                                           NumberCase{841.89 - 100 * 0.1, 2, "831.89"},
                                           NumberCase{0.70710678, 5, "0.70711"},
                                           NumberCase{123456789012.345, 2, "123456789012.35"}));

struct GeneralCase
{
    double value;
    const char *text;
};

void PrintTo(const GeneralCase &c, std::ostream *os)
{
    *os << c.text;
}

class PdfGeneralNumberTest : public ::testing::TestWithParam<GeneralCase>
{
};

TEST_P(PdfGeneralNumberTest, DropsTrailingZerosAndPoint)
{
    EXPECT_EQ(PdfGeneralNumber(GetParam().value), QByteArray(GetParam().text));
}

// 0.1 + 0.2 is 0.30000000000000004 in binary and comes out as 0.3 at 15 digits. The extremes
// 0.00001 and 1e16 pin that no exponent is written, since PDF numbers have no such notation.
INSTANTIATE_TEST_SUITE_P(TavPdf, PdfGeneralNumberTest,
                         ::testing::Values(GeneralCase{595.28, "595.28"}, GeneralCase{841.89, "841.89"},
                                           GeneralCase{612, "612"}, GeneralCase{0, "0"},
                                           GeneralCase{-0.0, "0"}, GeneralCase{0.1 + 0.2, "0.3"},
                                           GeneralCase{-12.5, "-12.5"}, GeneralCase{0.00001, "0.00001"},
                                           GeneralCase{1e16, "10000000000000000"},
                                           GeneralCase{72 / 2.54, "28.3464566929134"}));

TEST(TavPdfFormatTest, PadsOffsetsToTenDigitsAndLeavesLongerOnes)
{
    EXPECT_EQ(PadXrefOffset("10"), QByteArray("0000000010"));
    EXPECT_EQ(PadXrefOffset("0"), QByteArray("0000000000"));
    EXPECT_EQ(PadXrefOffset("1234567890"), QByteArray("1234567890"));
    EXPECT_EQ(PadXrefOffset("12345678901"), QByteArray("12345678901"));
}

TEST(TavPdfFormatTest, SplitsColourNumbersAndRefusesOutOfRange)
{
    // Red sits in the lowest byte: 255 is pure red and 0xFF00 pure green. The largest colour is
    // 16777215 (0xFFFFFF), so one more is refused.
    const RgbColor red = LongToRGB(255);
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(red.blue, 0);
    const RgbColor green = LongToRGB(0xFF00);
    EXPECT_EQ(green.red, 0);
    EXPECT_EQ(green.green, 255);
    const RgbColor white = LongToRGB(16777215);
    EXPECT_EQ(white.blue, 255);
    EXPECT_THROW(LongToRGB(16777216), PdfError);
    EXPECT_THROW(LongToRGB(-1), PdfError);
}

TEST(TavPdfFormatTest, RoundsHalvesToEven)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(595.28), 595);
    EXPECT_EQ(RoundHalfEven(841.89), 842);
}

TEST(TavPdfFormatTest, EscapesBackslashAndParenthesesOnly)
{
    EXPECT_EQ(EscapePdfText(ToAnsi("a(b)c\\d")), QByteArray("a\\(b\\)c\\\\d"));
    EXPECT_EQ(EscapePdfText(ToAnsi("Costs (2024")), QByteArray("Costs \\(2024"));
    EXPECT_EQ(EscapePdfText(ToAnsi("plain % text")), QByteArray("plain % text"));
}

TEST(TavPdfFormatTest, WritesWindows1252Bytes)
{
    // The expected literal is split because a hex escape takes in all hex digits after it: \xA3
    // followed directly by 5 would be read as one escape.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("£5 €6 é “q”")), QByteArray("\xA3"
                                                                   "5 \x80"
                                                                   "6 \xE9 \x93q\x94"));
    // Omega has no place in Windows-1252 and is replaced by a question mark.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Ω")), QByteArray("?"));
}

TEST(TavPdfFormatTest, IgnoresTheDefaultLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray text = PdfNumberText(1234.5, 2);
    const QByteArray general = PdfGeneralNumber(595.28);
    // The default locale belongs to the whole process, so it is restored before the checks; German
    // would write a decimal comma.
    QLocale::setDefault(before);
    EXPECT_EQ(text, QByteArray("1234.50"));
    EXPECT_EQ(general, QByteArray("595.28"));
}

} // namespace
