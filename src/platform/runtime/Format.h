#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform::runtime {

// The pattern behind "the workstation's short date": always day first.
inline const QString ShortDate = QStringLiteral("dd/mm/yyyy");

// Number patterns: "0" and "#" digit placeholders, "," grouping, "." decimals, "%" (x 100), any other
// text literal ("..." or \x to quote). Up to three sections "positive;negative;zero": the negative
// section is shown unsigned; the zero section is used only for an exact 0, and with two sections zero
// takes the first. Digits round half away from zero. Output always uses "," and ".".
QString Format(Currency value, const QString &pattern);
QString Format(double value, const QString &pattern); // to 15 significant digits first
QString Format(float value, const QString &pattern);  // to 7 significant digits first
QString Format(qint64 value, const QString &pattern);
inline QString Format(int value, const QString &pattern)
{
    return Format(static_cast<qint64>(value), pattern);
}

// Date patterns: d dd ddd dddd, m mm mmm mmmm (mm after an hour or before seconds is minutes), yy yyyy,
// h hh, n nn, s ss (24-hour); English names; anything else literal. A date that is not set gives "".
QString Format(QDate value, const QString &pattern);
QString Format(const QDateTime &value, const QString &pattern);
QString Format(QTime value, const QString &pattern);

} // namespace platform::runtime
