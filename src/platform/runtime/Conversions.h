#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

namespace platform::runtime {

// The number grammar of typed amounts: blanks around; one sign, leading or trailing; commas read loosely
// among the integer digits ("1,2" is 12); an optional point and fraction ("0." counts); an optional
// leading £ or €. No exponents, hex or parentheses. Never depends on the locale.
bool IsNumeric(const QString &text);

// Exact decimal, half to even to four decimals; nullopt when the text is not numeric.
// Throws OverflowError when the amount is out of range.
std::optional<Currency> parseCurrency(const QString &text);
// As parseCurrency, but text that is not numeric throws TypeMismatch.
Currency CCur(const QString &text);
// As CCur, but zero for text that is not numeric: the amount a box or label shows.
Currency CCurOrZero(const QString &text);
// Half to even at four decimals of the decimal form at 15 significant digits: CCur(0.12345) is 0.1234.
inline Currency CCur(double value)
{
    return Currency::fromDouble(value);
}
// The nearest double / float to the text; TypeMismatch when not numeric, OverflowError out of range.
double CDbl(const QString &text);
float CSng(const QString &text);

// Half to even, then range-checked (OverflowError): 16-bit and 32-bit.
qint16 CInt(double value);
qint16 CInt(Currency value);
qint32 CLng(double value);
qint32 CLng(Currency value);

// Half to even at n decimals (a negative n throws InvalidProcedureCall; money keeps at most 4). A double is
// rounded as its decimal form at 15 significant digits, so Round(2.675, 2) is 2.68.
double Round(double value, int decimals = 0);
Currency Round(Currency value, int decimals = 0);

// Int floors, Fix truncates towards zero.
double Int(double value);
double Fix(double value);
Currency Int(Currency value);
Currency Fix(Currency value);

// Number to text: shortest form with "." (doubles to 15 significant digits, floats to 7).
QString CStr(double value);
QString CStr(float value);
QString CStr(Currency value);
QString CStr(qint64 value);
inline QString CStr(int value)
{
    return CStr(static_cast<qint64>(value));
}

} // namespace platform::runtime
