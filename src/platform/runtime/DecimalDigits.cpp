/*
 * Rounds numbers as strings of decimal digits, so a half is judged on those digits and not on a
 * binary approximation. decimalDigits turns a finite float or double into a Magnitude without its
 * sign, the Magnitude methods shift and round it, and toTenThousandths packs the digits into a
 * signed money count with range checks.
 */
#include "platform/runtime/DecimalDigits.h"

#include "platform/runtime/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform::runtime::detail {

namespace {

// Drops the fraction beyond the given decimals and, when asked, adds one in the last place kept.
void cut(Magnitude &m, std::size_t decimals, bool up)
{
    m.fracDigits.resize(decimals);
    if (!up)
        return;
    // Both parts are joined so that a carry can cross the point: 9.99 plus one in the last place
    // goes from 999 to 000, gains a leading 1, and splits again as 10 and 00.
    std::string all = m.intDigits + m.fracDigits;
    std::size_t k = all.size();
    while (k > 0 && all[k - 1] == '9')
        all[--k] = '0';
    if (k == 0)
        all.insert(all.begin(), '1');
    else
        ++all[k - 1];
    m.intDigits = all.substr(0, all.size() - decimals);
    m.fracDigits = all.substr(all.size() - decimals);
}

template <typename T> Magnitude fromFloating(T value, int significant)
{
    // to_chars never looks at the C locale, and scientific form always has one digit before the point.
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::abs(value), std::chars_format::scientific, significant - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    std::string digits = text.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = 0;
    const char *expBegin = text.data() + e + 1;
    if (*expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, text.data() + text.size(), exponent);
    // 1234.5 has exponent 3, so the point falls after 4 digits; 0.00123 has exponent -3, giving
    // -2, and two zeros go in front of its digits.
    const long point = exponent + 1L; // digits before the decimal point
    const long n = static_cast<long>(digits.size());
    if (point <= 0)
        return {std::string(), std::string(-point, '0') + digits};
    if (point >= n)
        return {digits + std::string(point - n, '0'), std::string()};
    return {digits.substr(0, point), digits.substr(point)};
}

} // namespace

void Magnitude::shiftLeft(std::size_t places)
{
    // Padding first lets a short fraction shift too: 1.5 by two places becomes 150.
    if (fracDigits.size() < places)
        fracDigits.append(places - fracDigits.size(), '0');
    intDigits += fracDigits.substr(0, places);
    fracDigits.erase(0, places);
}

void Magnitude::roundHalfAwayFromZero(std::size_t decimals)
{
    if (fracDigits.size() <= decimals) {
        fracDigits.append(decimals - fracDigits.size(), '0');
        return;
    }
    cut(*this, decimals, fracDigits[decimals] >= '5');
}

void Magnitude::roundHalfToEven(std::size_t decimals)
{
    if (fracDigits.size() <= decimals)
        return;
    const char first = fracDigits[decimals];
    bool up = first > '5';
    if (first == '5') {
        // Only an exact half looks at the digit before it: 0.12345 becomes 0.1234 because 4 is
        // even, while 0.123451 goes up to 0.1235.
        const bool beyondHalf = fracDigits.find_first_not_of('0', decimals + 1) != std::string::npos;
        const std::string kept = intDigits + fracDigits.substr(0, decimals);
        const bool odd = !kept.empty() && (kept.back() - '0') % 2 == 1;
        up = beyondHalf || odd;
    }
    cut(*this, decimals, up);
}

void Magnitude::stripLeadingZeros()
{
    const auto first = intDigits.find_first_not_of('0');
    intDigits.erase(0, first == std::string::npos ? intDigits.size() : first);
}

qint64 toTenThousandths(Magnitude m, bool negative)
{
    m.roundHalfToEven(4);
    // A short fraction needs its zeros here, or 1.5 would count as 15 instead of 15000.
    m.fracDigits.resize(4, '0');
    // The negative range is one larger.
    const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 mag = 0;
    for (char d : m.intDigits + m.fracDigits)
        if (__builtin_mul_overflow(mag, quint64(10), &mag) ||
            __builtin_add_overflow(mag, quint64(d - '0'), &mag))
            throw OverflowError();
    if (mag > limit)
        throw OverflowError();
    if (!negative)
        return static_cast<qint64>(mag);
    // The lowest value has a magnitude that does not fit a positive qint64, so it is returned
    // directly instead of being negated.
    return mag == limit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(mag);
}

Magnitude decimalDigits(double value, int significant)
{
    return fromFloating(value, significant);
}

Magnitude decimalDigits(float value, int significant)
{
    return fromFloating(value, significant);
}

} // namespace platform::runtime::detail
