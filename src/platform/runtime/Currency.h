#pragma once

#include "platform/runtime/Error.h"

#include <QtGlobal>

#include <compare>
#include <limits>

namespace platform::runtime {

// Money: a signed 64-bit count of ten-thousandths. Shown with two decimals, stored as the raw count.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    static Currency fromUnits(qint64 whole);
    // Half to even at four decimals of the value's decimal form (15 significant digits), as CCur does;
    // out of range (or NaN) throws OverflowError.
    static Currency fromDouble(double value);

    static Currency max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    static Currency min() { return fromRaw(std::numeric_limits<qint64>::min()); }

    constexpr qint64 raw() const { return m_raw; }
    // For display and ratio work only; amounts are never kept as doubles.
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    // Exact multiples.
    Currency operator*(qint64 factor) const;
    Currency operator*(int factor) const { return *this * static_cast<qint64>(factor); }
    friend Currency operator*(qint64 factor, Currency c) { return c * factor; }
    friend Currency operator*(int factor, Currency c) { return c * factor; }

    // By a rate (a float promotes exactly): product in long double, half to even to four decimals.
    Currency operator*(double rate) const;
    friend Currency operator*(double rate, Currency c) { return c * rate; }

    // Division gives a double; a zero divisor throws DivisionByZero.
    double operator/(double divisor) const;
    double operator/(Currency divisor) const;

    // The amount divided by a rate, back to money: fromDouble(amount / rate).
    Currency dividedBy(double rate) const;

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    qint64 m_raw = 0;
};

// Half to even of value, in long double (the rounding of every conversion to money).
long double roundHalfEven(long double value);

} // namespace platform::runtime
