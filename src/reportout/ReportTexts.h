// Money and dates as the reports print them, written straight from their values: a whole-ledger listing
// formats millions of them, and reading Format's patterns for each cost more than the row's read. Each
// gives exactly what Format (or QDate::toString) gives for its pattern.
#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>

namespace reportout {

// Format(amount, "0.00").
QString moneyText(platform::runtime::Currency amount);
// Format(amount, "#,##0.00").
QString moneyTextGrouped(platform::runtime::Currency amount);
// Format(amount, "0.00 <positive>;0.00 <negative>;0.00     "): the amount without its sign and the word of
// its side ("Dr", "Cr"); nothing but five blanks after a balance of nil.
QString moneyTextSided(platform::runtime::Currency amount, QLatin1StringView positive,
                       QLatin1StringView negative);

// Format(date, "dd/mm/yyyy"), or with `shortYear` "dd/mm/yy"; "" for a null date.
QString dateText(QDate date, bool shortYear = false);

// moneyText and dateText written into `to`, in its own buffer when that is not shared and large enough: a
// row's cell given a figure or a date at every line need not be made and freed each time.
void setMoneyText(QString &to, platform::runtime::Currency amount);
void setDateText(QString &to, QDate date, bool shortYear = false);
void setMoneyTextSided(QString &to, platform::runtime::Currency amount, QLatin1StringView positive,
                       QLatin1StringView negative);

} // namespace reportout
