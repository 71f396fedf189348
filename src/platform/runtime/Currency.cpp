/*
 * Does the checked arithmetic behind money amounts. Sums and whole multiples stay in integers with
 * overflow checks, a rate goes through long double and fromScaled, and a double goes through its
 * decimal digits. A result outside the 64-bit range throws OverflowError instead of wrapping.
 */
#include "platform/runtime/Currency.h"

#include "platform/runtime/DecimalDigits.h"

#include <cmath>

namespace platform::runtime {

namespace {

// Long double holds every qint64 exactly, so these bounds are exact too.
constexpr long double RawMax = static_cast<long double>(std::numeric_limits<qint64>::max());
constexpr long double RawMin = static_cast<long double>(std::numeric_limits<qint64>::min());

Currency fromScaled(long double scaled)
{
    // NaN fails both comparisons of the range test below, so without this line it would reach the
    // cast.
    if (!std::isfinite(scaled))
        throw OverflowError();
    const long double r = roundHalfEven(scaled);
    if (r < RawMin || r > RawMax)
        throw OverflowError();
    return Currency::fromRaw(static_cast<qint64>(r));
}

} // namespace

long double roundHalfEven(long double value)
{
    const long double f = std::floor(value);
    const long double diff = value - f;
    if (diff > 0.5L)
        return f + 1;
    if (diff < 0.5L)
        return f;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
    // which is odd, so it gives -2.
    return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

Currency Currency::fromUnits(qint64 whole)
{
    // The first product cannot overflow; the one by Scale throws when whole is too large. 12 goes
    // from 1 to 12 to 120000.
    return fromRaw(1) * whole * Scale;
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw OverflowError();
    return fromRaw(detail::toTenThousandths(detail::decimalDigits(value, 15), value < 0));
}

Currency Currency::operator-() const
{
    // The lowest count has no positive counterpart in 64 bits.
    if (m_raw == std::numeric_limits<qint64>::min())
        throw OverflowError();
    return fromRaw(-m_raw);
}

Currency &Currency::operator+=(Currency other)
{
    qint64 r = 0;
    // The sum goes to a local first, so a throw leaves the amount as it was.
    if (__builtin_add_overflow(m_raw, other.m_raw, &r))
        throw OverflowError();
    m_raw = r;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    qint64 r = 0;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &r))
        throw OverflowError();
    m_raw = r;
    return *this;
}

Currency Currency::operator*(qint64 factor) const
{
    qint64 r = 0;
    if (__builtin_mul_overflow(m_raw, factor, &r))
        throw OverflowError();
    return fromRaw(r);
}

Currency Currency::operator*(double rate) const
{
    return fromScaled(static_cast<long double>(m_raw) * static_cast<long double>(rate));
}

double Currency::operator/(double divisor) const
{
    if (divisor == 0)
        throw DivisionByZero();
    return toDouble() / divisor;
}

double Currency::operator/(Currency divisor) const
{
    if (divisor.isZero())
        throw DivisionByZero();
    return toDouble() / divisor.toDouble();
}

Currency Currency::dividedBy(double rate) const
{
    return fromDouble(*this / rate);
}

} // namespace platform::runtime
