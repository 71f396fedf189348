#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace platform::runtime {

// 30/12/1899, the old run time's day zero: a date column holding it means "not set".
QDate zeroDate();
// The earliest date the data files accept.
QDate earliestDate();
// Valid and not the zero date.
bool isDateSet(QDate date);

// Two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999.
int widenYear(int twoDigitYear);

enum class DateFloor {
    None,
    From1753, // refuse anything before earliestDate()
};

// Day first, never re-ordered: d and m of 1-2 digits (or an English month name in the middle), y of
// 1-4 digits, separated by "/", "-", "." or blanks; the day must exist in that month; no time part.
std::optional<QDate> parseDate(const QString &text, DateFloor floor = DateFloor::None);
bool IsDate(const QString &text);

// dd/mm/yyyy; blank when the date is not set.
QString CStr(QDate date);

// English month names, full ("March") or abbreviated ("Mar"); blank outside 1-12.
QString MonthName(int month, bool abbreviate = false);

} // namespace platform::runtime
