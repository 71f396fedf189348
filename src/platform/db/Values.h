// Values as the data files store them, both ways: bound parameters and the readings of stored values.
#pragma once

#include "platform/runtime/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <concepts>
#include <initializer_list>

namespace platform::db {

// How the data files store dates and moments (Qt patterns).
inline const QString StoredDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString StoredDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A stored date read back from the first ten characters of its text; a null date when they are none.
QDate dateOfStored(const QString &stored);
// A stored text of `n` bytes of UTF-8 given to `to`, in its own buffer when that is not shared and large
// enough: a listing's cell given a column's text at every row need not be made and freed each time.
void assignStoredText(QString &to, const char *bytes, qsizetype n);

QVariant toDb(const QDate &d);                // "YYYY-MM-DD", Null for a null date
QVariant toDb(const QDateTime &dt);           // "YYYY-MM-DD HH:MM:SS"
QVariant toDb(bool b);                        // 1 or 0
QVariant toDb(platform::runtime::Currency c); // the count of ten-thousandths, INTEGER
QVariant toDb(float rate);                    // REAL holding the Single exactly, so it reads back unchanged

// Stored money: Null reads 0; REAL (a product worked in SQL) is rounded half-even to the ten-thousandth.
platform::runtime::Currency currencyOf(const QVariant &stored);
// A stored rate as the Single it was; Null reads 0.
float singleOf(const QVariant &stored);

// One bound value. Money, rates, dates and yes/no go in typed, never as the caller's own conversion; dates
// and moments stay dates until the engine binds them (ISO text in a file, date and timestamp on a server).
class Param
{
public:
    Param(const QVariant &v);
    Param(platform::runtime::Currency c) : v_(toDb(c)) {}
    Param(const QDate &d) : v_(d.isValid() ? QVariant(d) : QVariant()) {}
    Param(const QDateTime &dt) : v_(dt.isValid() ? QVariant(dt) : QVariant()) {}
    Param(const QString &s) : v_(s) {}
    Param(const char *s) : v_(QString::fromUtf8(s)) {}
    Param(QLatin1String s) : v_(QString(s)) {}
    Param(const QByteArray &b) : v_(b) {}
    Param(bool b) : v_(toDb(b)) {}
    Param(double x) : v_(x) {}
    Param(float rate) : v_(toDb(rate)) {}
    template <std::integral T> Param(T n) : v_(qlonglong(n)) {}

    const QVariant &value() const { return v_; }

private:
    QVariant v_;
};

// The positional `?` values of one statement.
class Params
{
public:
    Params() = default;
    Params(std::initializer_list<Param> values);
    Params(const QVector<QVariant> &values);

    void append(const Param &p) { values_.append(p.value()); }
    int size() const { return int(values_.size()); }
    const QVariant &at(int i) const { return values_.at(i); }

private:
    QVector<QVariant> values_;
};

} // namespace platform::db
