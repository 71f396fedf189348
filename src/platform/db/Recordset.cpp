/*
 * Walks over rows already held in memory and turns stored values into the types callers want. The
 * typed readers go through value(), which checks the current row, so reading past either end
 * throws DbError. Moving is not checked: an empty set starts at position 0, which is already its
 * end.
 */
#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"
#include "platform/db/Values.h"

namespace platform::db {

// Each row must hold a value for each column, in the same order: value() checks an index against
// the columns, not against the row.
Recordset::Recordset(QStringList columns, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
}

int columnIndexIn(const QStringList &columns, const QString &column)
{
    // Callers name columns as the statement does; the case-blind pass is for the rest.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i) == column)
            return i;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int requiredColumnIndex(const QStringList &columns, const QString &column)
{
    const int i = columnIndexIn(columns, column);
    if (i < 0)
        throw DbError(ErrorCategory::MissingObject, -1,
                      QStringLiteral("The recordset has no column %1.").arg(column));
    return i;
}

int Recordset::columnIndex(const QString &column) const
{
    return columnIndexIn(columns_, column);
}

QVariant Recordset::value(int column) const
{
    if (pos_ < 0 || pos_ >= rows_.size())
        throw DbError(ErrorCategory::Other, -1, QStringLiteral("There is no current record."));
    if (column < 0 || column >= columns_.size())
        throw DbError(ErrorCategory::MissingObject, -1,
                      QStringLiteral("The recordset has no column %1.").arg(column));
    return rows_.at(pos_).at(column);
}

QVariant Recordset::value(const QString &column) const
{
    return value(requiredColumnIndex(columns_, column));
}

bool Recordset::isNull(const QString &column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

// An invalid variant gives an empty string that is not null, so QString's isNull() is false for
// it.
QString Recordset::text(const QString &column) const
{
    const QVariant v = value(column);
    return v.isValid() ? v.toString() : QString(QLatin1String(""));
}

qint64 Recordset::integer(const QString &column) const
{
    const QVariant v = value(column);
    return v.isValid() ? v.toLongLong() : 0;
}

bool Recordset::yesNo(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return false;
    // Whole-number conversion would lose a fraction: 0.4 would become 0 and read false, where this
    // reads true.
    if (v.typeId() == QMetaType::Double)
        return v.toDouble() != 0.0;
    return v.toLongLong() != 0;
}

QDate Recordset::date(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return QDate();
    return dateOfStored(v.toString());
}

QDateTime Recordset::dateTime(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return QDateTime();
    const QString s = v.toString();
    // Ten characters are taken as a date alone and read as the start of that day.
    if (s.size() == 10) {
        const QDate d = dateOfStored(s);
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    // The first 19 characters end with the seconds, so a fraction or zone after them is dropped: a
    // time of 09:30:00.250 reads as 09:30:00.
    QString t = s.left(19);
    if (t.size() > 10 && t.at(10) == QLatin1Char('T'))
        t[10] = QLatin1Char(' ');
    return QDateTime::fromString(t, StoredDateTimeFormat);
}

platform::runtime::Currency Recordset::currency(const QString &column) const
{
    return currencyOf(value(column));
}

float Recordset::single(const QString &column) const
{
    return singleOf(value(column));
}

} // namespace platform::db
