#include "platform/db/Values.h"

#include "platform/db/DbError.h"
#include "platform/runtime/Text.h"

#include <QTime>
#include <cmath>

namespace platform::db {

using platform::runtime::Currency;

namespace {

// What an engine binds must be what the data files store: 0/1 yes/no, a rate as its Single; dates stay
// dates (an invalid one is Null) for the engine to bind as it stores them.
QVariant bindable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? v : QVariant();
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? v : QVariant();
    case QMetaType::Bool:
        return toDb(v.toBool());
    case QMetaType::Float:
        return toDb(v.toFloat());
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    default:
        return v;
    }
}

} // namespace

void assignStoredText(QString &to, const char *bytes, qsizetype n)
{
    // Nearly every stored text is ASCII, which reads the same in either encoding and is widened faster
    // than decoded.
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i)
        high |= static_cast<unsigned char>(bytes[i]);
    if (high >= 0x80) {
        to = QString::fromUtf8(bytes, n);
        return;
    }
    platform::runtime::assignLatin1(to, bytes, n);
}

QDate dateOfStored(const QString &stored)
{
    // The form every stored date has, read without a date parser: listings read a date a line.
    const auto digit = [&stored](qsizetype i) { return stored.at(i).unicode() - u'0'; };
    const auto isDigit = [&stored](qsizetype i) {
        return stored.at(i).isDigit() && stored.at(i).unicode() < 0x80;
    };
    if (stored.size() >= 10 && stored.at(4) == u'-' && stored.at(7) == u'-' && isDigit(0) && isDigit(1) &&
        isDigit(2) && isDigit(3) && isDigit(5) && isDigit(6) && isDigit(8) && isDigit(9))
        return QDate(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3), digit(5) * 10 + digit(6),
                     digit(8) * 10 + digit(9));
    return QDate::fromString(stored.left(10), StoredDateFormat);
}

QVariant toDb(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(StoredDateFormat)) : QVariant();
}

QVariant toDb(const QDateTime &dt)
{
    return dt.isValid() ? QVariant(dt.toString(StoredDateTimeFormat)) : QVariant();
}

QVariant toDb(bool b)
{
    return QVariant(qlonglong(b ? 1 : 0));
}

QVariant toDb(Currency c)
{
    return QVariant(qlonglong(c.raw()));
}

QVariant toDb(float rate)
{
    // The double of the float itself (0.175f is 0.17499999701976776), as a Single column holds it.
    return QVariant(double(rate));
}

Currency currencyOf(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return Currency();
    if (stored.typeId() == QMetaType::Double) {
        const double raw = stored.toDouble();
        // nearbyint rounds half to even in the default rounding mode.
        if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18)
            throw platform::runtime::OverflowError();
        return Currency::fromRaw(qint64(std::nearbyint(raw)));
    }
    bool ok = false;
    const qint64 raw = stored.toLongLong(&ok);
    if (!ok)
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("The stored value %1 is no amount of money.").arg(stored.toString()));
    return Currency::fromRaw(raw);
}

float singleOf(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return 0.0f;
    return float(stored.toDouble());
}

Param::Param(const QVariant &v) : v_(bindable(v)) {}

Params::Params(std::initializer_list<Param> values)
{
    values_.reserve(qsizetype(values.size()));
    for (const Param &p : values)
        values_.append(p.value());
}

Params::Params(const QVector<QVariant> &values)
{
    values_.reserve(values.size());
    for (const QVariant &v : values)
        values_.append(bindable(v));
}

} // namespace platform::db
