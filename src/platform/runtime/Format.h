#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform::runtime {

// The pattern behind "the workstation's short date": always day first.
inline const QString ShortDate = QStringLiteral("dd/mm/yyyy");

// Named formats (any case): for numbers "General Number" (as CStr), "Currency" (£#,##0.00, minus in front),
// "Fixed" (0.00), "Standard" (#,##0.00), "Percent" (0.00%), "Yes/No" and "True/False" (zero is No, False);
// for dates and times "Short Date" (dd/mm/yyyy), "Long Date" (dd mmmm yyyy), "Medium Date" (dd-mmm-yy),
// "Short Time" (hh:mm), "Long Time" (hh:mm:ss). A name of the other kind, or one that is not known, throws
// InvalidProcedureCall: a number pattern with letters but no "0" or "#" outside quotes, a date pattern with
// a letter outside quotes that is none of d m y h n s.
//
// Number patterns: "0" and "#" digit placeholders, "," grouping, "." decimals, "%" (x 100), any other
// text literal ("..." or \x to quote). Up to three sections "positive;negative;zero": the negative
// section is shown unsigned; the zero section is used only for an exact 0, and with two sections zero
// takes the first. Digits round half away from zero. Output always uses "," and ".".
QString Format(Currency value, const QString &pattern);
QString Format(double value, const QString &pattern); // to 15 significant digits first
QString Format(float value, const QString &pattern);  // to 7 significant digits first
QString Format(int value, const QString &pattern);    // counts and codes
// A 64-bit integer is most often a raw count of ten-thousandths, which would show money 10,000 times too
// large: format the Currency instead.
QString Format(qint64 value, const QString &pattern) = delete;

// Date patterns: d dd ddd dddd, m mm mmm mmmm (mm after an hour or before seconds is minutes), yy yyyy,
// h hh, n nn, s ss (24-hour); English names; other letters only in quotes, other characters literal. A null
// date gives ""; the zero date is a date like any other (30/12/1899).
QString Format(QDate value, const QString &pattern);
QString Format(const QDateTime &value, const QString &pattern);
QString Format(QTime value, const QString &pattern);

} // namespace platform::runtime
