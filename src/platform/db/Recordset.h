// Forward-only rows fetched whole; read by column name (case-insensitive) or by position.
#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform::db {

class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList columns, QVector<QVector<QVariant>> rows);

    bool eof() const { return pos_ >= rows_.size(); }
    bool bof() const { return pos_ < 0; }
    void moveNext() { ++pos_; }
    void moveFirst() { pos_ = 0; }
    void movePrevious() { --pos_; }
    void moveLast() { pos_ = rows_.isEmpty() ? 0 : int(rows_.size()) - 1; }
    int recordCount() const { return int(rows_.size()); }
    int position() const { return pos_; }
    void setPosition(int p) { pos_ = p; }

    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;   // Null reads ""
    qint64 integer(const QString &column) const; // Null reads 0
    bool yesNo(const QString &column) const;     // non-zero reads true
    QDate date(const QString &column) const;     // ISO text; Null or bad reads a null QDate
    QDateTime dateTime(const QString &column) const;
    platform::runtime::Currency currency(const QString &column) const; // Null reads 0
    float single(const QString &column) const;                         // Null reads 0

    const QStringList &columns() const { return columns_; }
    int columnIndex(const QString &column) const; // -1 when absent

private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    int pos_ = 0;
};

// A column's place among a statement's columns, by its name: the exact name first, then case-blind.
// For a column that is not there, columnIndexIn gives -1 and requiredColumnIndex throws DbError.
int columnIndexIn(const QStringList &columns, const QString &column);
int requiredColumnIndex(const QStringList &columns, const QString &column);

} // namespace platform::db
