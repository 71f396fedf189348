/*
 * Turns text into numbers, rounds and narrows them, and writes them back as text. One scanner
 * splits text into a sign, whole digits and fraction digits, and the numeric test and both parsers
 * build on it, so they accept the same shapes. Malformed text ends as false, an empty optional,
 * zero or a type mismatch, depending on the function called. Currency is worked on as whole
 * ten-thousandths, except when it is narrowed to an integer type.
 */
#include "platform/runtime/Conversions.h"

#include "platform/runtime/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform::runtime {

namespace {

struct ScannedNumber
{
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isSign(QChar c)
{
    return c == u'+' || c == u'-';
}

// One sign at most, before or after the currency mark or trailing: "-£5", "£-5" and "5-" all read
// as -5. A second sign stays unread, so "-5-" fails the check for leftover characters, as does an
// exponent such as "1E5".
std::optional<ScannedNumber> scanNumber(QStringView s)
{
    ScannedNumber n;
    qsizetype i = 0;
    const qsizetype end = s.size();
    bool signSeen = false;
    auto skipBlanks = [&] {
        while (i < end && isBlank(s[i]))
            ++i;
    };
    auto takeSign = [&] {
        if (!signSeen && i < end && isSign(s[i])) {
            n.negative = s[i] == u'-';
            signSeen = true;
            ++i;
            skipBlanks();
        }
    };

    skipBlanks();
    takeSign();
    if (i < end && (s[i] == u'£' || s[i] == u'€')) {
        ++i;
        skipBlanks();
        takeSign();
    }
    // Commas are dropped wherever they stand after the first digit, with no check on grouping:
    // "1,2,,3" reads as 123, while ",5" is refused.
    while (i < end && (detail::isAsciiDigit(s[i]) || (s[i] == u',' && !n.intDigits.empty()))) {
        if (s[i] != u',')
            n.intDigits.push_back(static_cast<char>(s[i].unicode()));
        ++i;
    }
    if (i < end && s[i] == u'.') {
        ++i;
        while (i < end && detail::isAsciiDigit(s[i]))
            n.fracDigits.push_back(static_cast<char>(s[i++].unicode()));
    }
    // One side of the point is enough: "5." and ".5" pass, "." alone does not.
    if (n.intDigits.empty() && n.fracDigits.empty())
        return std::nullopt;
    skipBlanks();
    takeSign();
    if (i != end)
        return std::nullopt;
    return n;
}

[[noreturn]] void typeMismatch()
{
    throw TypeMismatch();
}

[[noreturn]] void overflow()
{
    throw OverflowError();
}

ScannedNumber scanOrThrow(const QString &text)
{
    auto n = scanNumber(text);
    if (!n)
        typeMismatch();
    return *n;
}

std::string plainText(const ScannedNumber &n)
{
    std::string s = n.negative ? "-" : "";
    s += n.intDigits.empty() ? "0" : n.intDigits;
    if (!n.fracDigits.empty())
        s += "." + n.fracDigits;
    return s;
}

// Parsed straight into T, so the range checked is that of the target type and a float is not
// rounded through a double first.
template <typename T> T parseFloating(const QString &text)
{
    const ScannedNumber n = scanOrThrow(text);
    const std::string s = plainText(n);
    T value{};
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range with a whole part is too large; without one it is too small, which reads as zero.
        if (n.intDigits.find_first_not_of('0') != std::string::npos)
            overflow();
        return T(0);
    }
    if (!std::isfinite(value))
        overflow();
    return value;
}

template <typename T> T toIntegerHalfEven(long double value)
{
    // Must come before the range test: NaN compares false both ways and would reach the cast.
    if (!std::isfinite(value))
        overflow();
    const long double r = roundHalfEven(value);
    // Tested after rounding, so 32767.4 still fits a qint16.
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        overflow();
    return static_cast<T>(r);
}

template <typename T> QString shortest(T value, int digits)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    return s.replace(u'e', u'E');
}

} // namespace

bool IsNumeric(const QString &text)
{
    return scanNumber(text).has_value();
}

std::optional<Currency> parseCurrency(const QString &text)
{
    const auto n = scanNumber(text);
    if (!n)
        return std::nullopt;
    return Currency::fromRaw(detail::toTenThousandths({n->intDigits, n->fracDigits}, n->negative));
}

Currency CCurOrZero(const QString &text)
{
    // Zero stands in only for text that fails the scan; an error raised while converting
    // well-formed text still reaches the caller.
    return IsNumeric(text) ? CCur(text) : Currency();
}

Currency CCur(const QString &text)
{
    const auto c = parseCurrency(text);
    if (!c)
        typeMismatch();
    return *c;
}

double CDbl(const QString &text)
{
    return parseFloating<double>(text);
}

float CSng(const QString &text)
{
    return parseFloating<float>(text);
}

qint16 CInt(double value)
{
    return toIntegerHalfEven<qint16>(value);
}

qint16 CInt(Currency value)
{
    return toIntegerHalfEven<qint16>(static_cast<long double>(value.raw()) / Currency::Scale);
}

qint32 CLng(double value)
{
    return toIntegerHalfEven<qint32>(value);
}

qint32 CLng(Currency value)
{
    return toIntegerHalfEven<qint32>(static_cast<long double>(value.raw()) / Currency::Scale);
}

double Round(double value, int decimals)
{
    if (decimals < 0)
        throw InvalidProcedureCall();
    if (!std::isfinite(value) || value == 0)
        return value;
    // Rounding works on 15 decimal digits, not on the binary value: 2.675 is stored slightly below
    // the tie, but reads as 2.675 here and gives 2.68 at two decimals.
    detail::Magnitude m = detail::decimalDigits(value, 15);
    m.roundHalfToEven(static_cast<std::size_t>(decimals));
    std::string text = value < 0 ? "-" : "";
    text += m.intDigits.empty() ? "0" : m.intDigits;
    if (!m.fracDigits.empty())
        text += "." + m.fracDigits;
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

Currency Round(Currency value, int decimals)
{
    if (decimals < 0)
        throw InvalidProcedureCall();
    if (decimals >= 4)
        return value;
    qint64 step = 1;
    for (int k = decimals; k < 4; ++k)
        step *= 10;
    const qint64 raw = value.raw();
    qint64 q = raw / step;
    const qint64 rem = raw % step; // same sign as raw; |rem| < step, so 2 * |rem| cannot overflow
    const qint64 twice = 2 * (rem < 0 ? -rem : rem);
    // At two decimals step is 100: 1.2250 gives q 122 with a tie and stays 1.22, 1.2350 gives 123
    // and becomes 1.24. An odd negative q leaves -1, hence the test against 0.
    if (twice > step || (twice == step && q % 2 != 0))
        q += raw < 0 ? -1 : 1;
    return Currency::fromRaw(step) * q;
}

double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

Currency Int(Currency value)
{
    qint64 q = value.raw() / Currency::Scale;
    // Division truncates toward zero, so a negative value with a fraction goes one lower: -1.5
    // gives -2, where Fix gives -1.
    if (value.raw() % Currency::Scale < 0)
        --q;
    return Currency::fromRaw(Currency::Scale) * q;
}

Currency Fix(Currency value)
{
    return Currency::fromRaw(value.raw() / Currency::Scale * Currency::Scale);
}

QString CStr(double value)
{
    // Negative zero also compares equal to 0, so it is written without a sign.
    return value == 0 ? QStringLiteral("0") : shortest(value, 15);
}

QString CStr(float value)
{
    return value == 0 ? QStringLiteral("0") : shortest(value, 7);
}

QString CStr(Currency value)
{
    const qint64 raw = value.raw();
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    const quint64 mag = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    QString s = raw < 0 ? QStringLiteral("-") : QString();
    s += QString::number(mag / Currency::Scale);
    quint64 frac = mag % Currency::Scale;
    if (frac != 0) {
        // Padding keeps the leading zeros: a remainder of 50 becomes "0050", then "005". The loop
        // stops because frac is not 0.
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return s;
}

QString CStr(qint64 value)
{
    return QString::number(value);
}

} // namespace platform::runtime
