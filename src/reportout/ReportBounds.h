// What an empty or short criteria box sends to a report's query: the open bounds of a range, and the
// conditions of a box that, left empty, selects everything (rows without a value included).
#pragma once

#include "platform/db/Values.h"

#include <QDate>
#include <QString>

namespace reportout {

// The To bound of a reference range: the text when it is a whole reference (6 characters for a client, 9
// for a matter), else past every reference.
QString clientTo(const QString &text);
QString matterTo(const QString &text);
// A matter number as a key that matches as the data compare it: its ASCII letters in upper case (a line
// written in another case than its matter's row is the matter's).
QString matterKey(const QString &number);
// The bounds of a date range: the box's date, else the earliest or the latest date, bound as dates.
QDate dateFrom(const QString &text);
QDate dateTo(const QString &text);
// The box's date; a null date when it holds none.
QDate boxDate(const QString &text);

// A WHERE clause and its parameters, built from fixed column names: a condition is added only for a box
// that holds something, so an empty box leaves rows without a value in the report. A column given as
// `col COLLATE NOCASE` is compared with its values case-blind.
class SqlConditions
{
public:
    // `column` = the text, when the text is not empty.
    SqlConditions &equals(const QString &column, const QString &text);
    // `column` from..to, always.
    SqlConditions &between(const QString &column, const platform::db::Param &from,
                           const platform::db::Param &to);
    // Any fixed condition with its parameters.
    SqlConditions &add(const QString &condition, std::initializer_list<platform::db::Param> values = {});

    // " WHERE ..." (empty with no condition).
    QString where() const;
    const platform::db::Params &params() const { return params_; }

private:
    QStringList conditions_;
    platform::db::Params params_;
};

} // namespace reportout
