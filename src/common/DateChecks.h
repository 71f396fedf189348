// Checks around dates and periods that the entry windows share.
#pragma once

#include <QDate>
#include <QString>

namespace common {

// The verdict on a date box's text and the text the box should then hold.
struct DateCheck
{
    bool valid = false;
    QString text;
};

// Empty text is valid and stays as it is. A date (day first, or a digit run read as ddmmyy[yy]) comes
// back as dd/mm/yyyy; before 01/01/1753 it is refused but keeps that form. Other text is refused unchanged.
DateCheck Check_Date_Format(const QString &text);

// Asks the user to confirm a date outside the financial year (from OpeningBalanceDate, when set) or,
// with CheckMonthFlag, outside SystemMonth. False when the user answered No to a question.
bool Check_Trans_Date(const QDate &date);

// The transaction number PeriodicDetails holds for the period, 0 when it has no row; reads DataConnection.
qint32 Get_Period_Start_Trans(qint16 period);

} // namespace common
