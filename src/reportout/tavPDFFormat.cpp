/*
 * Turns numbers, colours and text into the bytes a PDF file holds, and gives each kind of writer
 * error its run-time error number. Both number writers take the same path: significantDigits
 * reduces the double to 15 decimal digits and an exponent, scaledRounded rounds those digits, and
 * withPoint places the sign and the point. Text is meant to pass through ToAnsi first and
 * EscapePdfText second. No state is kept between calls.
 */
#include "reportout/tavPDFFormat.h"

#include "platform/files/AnsiText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace reportout {

namespace {

int numberOf(PdfError::Kind kind)
{
    switch (kind) {
    case PdfError::Kind::FileNotFound:
        return 53;
    case PdfError::Kind::AccessDenied:
        return 70;
    case PdfError::Kind::Io:
        return 75;
    case PdfError::Kind::Order:
        return 5;
    case PdfError::Kind::Range:
        return 9;
    case PdfError::Kind::Conversion:
        return 13;
    case PdfError::Kind::Overflow:
        return 6;
    case PdfError::Kind::DivisionByZero:
        return 11;
    }
    return 5;
}

} // namespace

PdfError::PdfError(Kind kind, const QString &text)
    : platform::runtime::Error(numberOf(kind), text), m_kind(kind)
{
}

namespace {

// The 15 significant digits of |value| and the decimal exponent of the first one.
struct Digits
{
    bool negative = false;
    std::string digits; // exactly 15
    int exponent = 0;   // value = d0.d1d2... * 10^exponent
};

Digits significantDigits(double value)
{
    if (!std::isfinite(value))
        throw PdfError(PdfError::Kind::Overflow, QStringLiteral("A number in the PDF file is not finite."));
    // Precision 14 gives one digit before the point and 14 after it, hence exactly 15 digits;
    // -595.28 comes out as -5.95280000000000e+02.
    char buf[64];
    // to_chars ignores the locale, unlike printf.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    Digits d;
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = s.find('e');
    for (std::size_t k = i; k < e; ++k)
        if (s[k] != '.')
            d.digits.push_back(s[k]);
    d.exponent = std::stoi(s.substr(e + 1));
    return d;
}

// |value| * 10^decimals rounded half away from zero, as decimal digits.
std::string scaledRounded(const Digits &d, int decimals)
{
    // Count of leading digits that survive the rounding. 9.995 at 2 places has exponent 0, so 3
    // are kept: "999", and the next digit 5 rounds up to "1000", later "10.00". A negative count
    // means the value is below a tenth of the last place, as 0.0004 at 2 places.
    const int keep = d.exponent + decimals + 1;
    if (keep < 0)
        return "0";
    std::string s;
    bool up = false;
    if (keep >= static_cast<int>(d.digits.size())) {
        s = d.digits + std::string(static_cast<std::size_t>(keep) - d.digits.size(), '0');
    } else {
        s = d.digits.substr(0, static_cast<std::size_t>(keep));
        up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    }
    // With keep at 0 no digit survives, yet a carry may still need one: 0.005 at 2 places starts
    // as "0" and becomes "1", later "0.01".
    if (s.empty())
        s.push_back('0');
    if (up) {
        int k = static_cast<int>(s.size()) - 1;
        while (k >= 0 && s[static_cast<std::size_t>(k)] == '9') {
            s[static_cast<std::size_t>(k)] = '0';
            --k;
        }
        // The carry ran through nothing but nines, so the number grows by one digit.
        if (k < 0)
            s.insert(s.begin(), '1');
        else
            ++s[static_cast<std::size_t>(k)];
    }
    return s;
}

QByteArray withPoint(bool negative, std::string s, int decimals)
{
    // Guarantees at least one digit before the point: "5" at 2 places becomes "005" and then
    // "0.05".
    if (static_cast<int>(s.size()) < decimals + 1)
        s.insert(0, static_cast<std::size_t>(decimals + 1) - s.size(), '0');
    // A value that rounds to zero loses its minus sign, so -0.001 at 2 places gives "0.00".
    const bool zero = s.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    const std::size_t intLen = s.size() - static_cast<std::size_t>(decimals);
    out += s.substr(0, intLen);
    out += '.';
    out += s.substr(intLen);
    return QByteArray::fromStdString(out);
}

} // namespace

QByteArray PdfNumberText(double value, int decimals)
{
    const Digits d = significantDigits(value);
    return withPoint(d.negative, scaledRounded(d, decimals), decimals);
}

QByteArray PdfGeneralNumber(double value)
{
    const Digits d = significantDigits(value);
    // Enough places to show all 15 digits: 595.28 has exponent 2 and gets 12. From exponent 14
    // upwards there are no decimals.
    const int decimals = std::max(0, 14 - d.exponent);
    QByteArray text = withPoint(d.negative, scaledRounded(d, decimals), decimals);
    // The point stops the stripping, so 100 ends as "100." and keeps its own zeros.
    while (text.endsWith('0') && text.contains('.'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    if (text == "-0")
        text = "0";
    return text;
}

QByteArray PadXrefOffset(const QByteArray &digits)
{
    // A cross-reference entry in a PDF has a fixed-width offset of 10 digits.
    if (digits.size() >= 10)
        return digits;
    return QByteArray(10 - digits.size(), '0') + digits;
}

double RoundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to the even neighbour.
    return std::nearbyint(value);
}

RgbColor LongToRGB(qint64 colour)
{
    // Red sits in the lowest byte: 33023 is 128 * 256 + 255 and gives red 255, green 128, blue 0.
    if (colour < 0 || colour > 16777215)
        throw PdfError(PdfError::Kind::Overflow,
                       QStringLiteral("Colour value %1 is out of range.").arg(colour));
    return {static_cast<int>(colour % 256), static_cast<int>((colour / 256) % 256),
            static_cast<int>(colour / 65536)};
}

QByteArray ToAnsi(const QString &text)
{
    return platform::files::encodeAnsi(text);
}

QByteArray EscapePdfText(const QByteArray &ansi)
{
    QByteArray out;
    out.reserve(ansi.size());
    // Works byte by byte, which holds because the text is already in a single-byte code page.
    for (char c : ansi) {
        if (c == '\\' || c == '(' || c == ')')
            out.append('\\');
        out.append(c);
    }
    return out;
}

} // namespace reportout
