// Number and text formatting of the PDF writer: fixed "." numbers whatever the locale, Windows-1252 bytes.
#pragma once

#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QByteArray>
#include <QString>

namespace reportout {

// The line break inside the writer's messages.
inline const QString &CrLf = platform::runtime::vbCrLf;

// An error of the PDF writer, passed to the caller; the kind lets the report output pick its message. Its
// number is the run-time error's: 53 file not found, 70 permission denied, 75 path/file access, 5 invalid
// call (out of order), 9 subscript out of range, 13 type mismatch, 6 overflow, 11 division by zero.
class PdfError : public platform::runtime::Error
{
public:
    enum class Kind { FileNotFound, AccessDenied, Io, Order, Range, Conversion, Overflow, DivisionByZero };
    PdfError(Kind kind, const QString &text);
    Kind kind() const { return m_kind; }
    QString text() const { return description(); }

private:
    Kind m_kind;
};

// value rounded half away from zero (after 15 significant digits) to `decimals` places; "12." for 0 places.
QByteArray PdfNumberText(double value, int decimals);
// Up to 15 significant digits, no trailing zeros and no trailing point (595.28, 612, -0.5).
QByteArray PdfGeneralNumber(double value);
// Left-pads a decimal text with "0" to 10 characters; a longer text is returned unchanged.
QByteArray PadXrefOffset(const QByteArray &digits);
// Whole number rounding with a half to the even neighbour.
double RoundHalfEven(double value);

struct RgbColor
{
    int red = 0;
    int green = 0;
    int blue = 0;
};
// Splits blue * 65536 + green * 256 + red; outside 0..16777215 is an overflow error.
RgbColor LongToRGB(qint64 colour);

// Windows-1252 bytes of a text; a character the code page lacks becomes "?".
QByteArray ToAnsi(const QString &text);
// Backslash, "(" and ")" preceded by a backslash, for a PDF literal string.
QByteArray EscapePdfText(const QByteArray &ansi);

} // namespace reportout
