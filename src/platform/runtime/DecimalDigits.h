// Internal to the run time. Doubles are rounded and shown from their decimal digits, never from their binary
// value, so 2.675 (stored just below the half) still rounds as the 2.675 that was typed.
#pragma once

#include <QChar>
#include <QtGlobal>

#include <cstddef>
#include <string>

namespace platform::runtime::detail {

// ASCII digits only: QChar::isDigit takes every script's digits, which no amount or date uses.
inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An unsigned decimal number as digit strings, so rounding and "%" shifting are exact.
struct Magnitude
{
    std::string intDigits;
    std::string fracDigits;

    void shiftLeft(std::size_t places);
    // Pads the fraction to the given decimals when it is shorter.
    void roundHalfAwayFromZero(std::size_t decimals);
    // Leaves a shorter fraction as it is.
    void roundHalfToEven(std::size_t decimals);
    void stripLeadingZeros();
};

// Half to even at four decimals, as a signed count of ten-thousandths; OverflowError out of range.
qint64 toTenThousandths(Magnitude m, bool negative);

// The magnitude of a finite value rounded to the given significant digits (15 for a double, 7 for a float).
Magnitude decimalDigits(double value, int significant);
Magnitude decimalDigits(float value, int significant);

} // namespace platform::runtime::detail
