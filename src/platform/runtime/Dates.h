#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace platform::runtime {

// 30/12/1899, day zero of the date type: a date column holding it means "not set", yet where a value of
// day zero is printed it shows as this date. A null QDate is the one that prints blank.
inline const QDate ZeroDate{1899, 12, 30};
// The earliest date the data files accept.
QDate earliestDate();
// Valid and not the zero date.
bool isDateSet(QDate date);

// Where "today" comes from for dates typed without a year. The run time cannot see the system's pinnable
// clock (it sits below it), so that layer installs its own; nullptr restores the computer's date.
using TodaySource = QDate (*)();
void setTodaySource(TodaySource source);
QDate today();

// Two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999.
int widenYear(int twoDigitYear);

enum class DateFloor {
    None,
    From1753, // refuse anything before earliestDate()
};

// Day first, never re-ordered: d and m of 1-2 digits (or an English month name in the middle), y of
// 1-4 digits, separated by "/", "-", "." or blanks; the day must exist in that month; no time part. Day
// and month alone ("5/4", "5 Apr") are that day of today's year.
std::optional<QDate> parseDate(const QString &text, DateFloor floor = DateFloor::None);
bool IsDate(const QString &text);
// As parseDate; text that is no date throws TypeMismatch.
QDate CDate(const QString &text);

// dd/mm/yyyy (the zero date too); blank for a null date.
QString CStr(QDate date);

// English month names, full ("March") or abbreviated ("Mar"); blank outside 1-12.
QString MonthName(int month, bool abbreviate = false);

} // namespace platform::runtime
