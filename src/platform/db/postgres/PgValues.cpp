/*
 * Converts between the program's variants and libpq's text form, in both directions. BoundValues
 * lays a statement's parameters out as the parallel arrays libpq takes, choosing a server type for
 * each value. PgRow reads one row of a result by its column's type: value() holds the general
 * conversion, and the typed readers handle some types directly and pass the others on to it or to
 * text().
 */
#include "platform/db/postgres/PgValues.h"

#include "platform/db/Values.h"

namespace platform::db {

namespace {

// As a file stores it: Qt's SQLite driver binds a null text or bytes as NULL (an empty one as ''), though
// the variant holding it is not null.
bool storedAsNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isNull();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isNull();
    return false;
}

// Reads the text in place without copying it. `ok` is true only if the whole text is an integer
// that fits 64 bits: "42" passes, "42.5" gives 0 and false.
qint64 pgInteger(const char *text, bool *ok)
{
    return QByteArray::fromRawData(text, qsizetype(qstrlen(text))).toLongLong(ok);
}

} // namespace

// All arrays get their full size first, so the entries of `data` stay put while `values` points
// into them. This object must therefore outlive the libpq call that uses it.
BoundValues::BoundValues(const Params &params, Oid textType)
{
    const auto n = std::size_t(params.size());
    types.resize(n);
    data.resize(n);
    values.resize(n);
    lengths.resize(n);
    formats.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QVariant &v = params.at(int(i));
        // The entry in `values` stays a null pointer, which libpq sends as NULL.
        if (storedAsNull(v)) {
            types[i] = 0; // the server takes its type from where it stands
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool: // yes/no is 0/1, as the files store it
            types[i] = kPgInt8;
            data[i] = QByteArray::number(v.toLongLong());
            break;
        // Seventeen significant digits turn 0.1 into 0.10000000000000001, which reads back as the
        // same double.
        case QMetaType::Double:
        case QMetaType::Float:
            types[i] = kPgFloat8;
            // Enough digits that the server reads back the very double (a rate's Single included).
            data[i] = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QDate: // the files keep dates as text
            types[i] = textType;
            data[i] = v.toDate().toString(StoredDateFormat).toLatin1();
            break;
        case QMetaType::QDateTime:
            types[i] = textType;
            data[i] = v.toDateTime().toString(StoredDateTimeFormat).toLatin1();
            break;
        case QMetaType::QByteArray:
            types[i] = kPgBytea;
            data[i] = v.toByteArray();
            // Format 1 is binary: the bytes go unescaped and may hold zeros, so libpq relies on
            // the length given below. Text parameters end at their null byte instead.
            formats[i] = 1;
            break;
        default:
            types[i] = textType;
            data[i] = v.toString().toUtf8();
            break;
        }
        // An empty text or byte array still has a non-null pointer here, which keeps it apart from
        // NULL.
        values[i] = data[i].constData();
        lengths[i] = int(data[i].size());
    }
}

// NULL reads as 0, so a caller that must tell them apart asks isNull first.
qint64 PgRow::integer(int column) const
{
    if (isNull(column))
        return 0;
    switch (PQftype(r_, column)) {
    case kPgBool:
        return raw(column)[0] == 't' ? 1 : 0;
    case kPgInt2:
    case kPgInt4:
    case kPgInt8:
    case kPgOid:
        return pgInteger(raw(column), nullptr);
    default:
        return value(column).toLongLong();
    }
}

QString PgRow::text(int column) const
{
    // An empty string that is not a null QString, unlike a default-constructed one.
    if (isNull(column))
        return QString(QLatin1String("")); // as Recordset reads it
    if (PQftype(r_, column) == kPgBool)
        return raw(column)[0] == 't' ? QStringLiteral("1") : QStringLiteral("0");
    return QString::fromUtf8(raw(column), PQgetlength(r_, row_, column));
}

void PgRow::textInto(int column, QString &to) const
{
    // These two cases have no stored text to take over as it stands, so text() supplies it.
    if (isNull(column) || PQftype(r_, column) == kPgBool) {
        to = text(column);
        return;
    }
    assignStoredText(to, raw(column), PQgetlength(r_, row_, column));
}

platform::runtime::Currency PgRow::currency(int column) const
{
    // Integer columns hold the amount in Currency's raw units, so the number goes to fromRaw
    // unchanged, without passing through a double. NULL and other types go through value().
    switch (PQftype(r_, column)) {
    case kPgInt2:
    case kPgInt4:
    case kPgInt8:
        if (!isNull(column))
            return platform::runtime::Currency::fromRaw(pgInteger(raw(column), nullptr));
        break;
    default:
        break;
    }
    return currencyOf(value(column));
}

QDate PgRow::date(int column) const
{
    if (isNull(column))
        return QDate();
    return dateOfStored(text(column));
}

QVariant PgRow::value(int column) const
{
    if (isNull(column))
        return QVariant();
    const char *v = raw(column);
    switch (PQftype(r_, column)) {
    case kPgBool:
        return QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case kPgInt2:
    case kPgInt4:
    case kPgInt8:
    case kPgOid:
        return QVariant(qlonglong(pgInteger(v, nullptr)));
    case kPgFloat4:
    case kPgFloat8:
        return QVariant(QByteArray::fromRawData(v, qsizetype(qstrlen(v))).toDouble());
    case kPgNumeric: {
        // A sum of bigint is numeric: whole, it reads as the integer it is.
        bool whole = false;
        // "1500" comes back as the integer 1500; "12.50", or a whole number too large for 64 bits,
        // fails this test and is read as a double, which may round it.
        const qint64 n = pgInteger(v, &whole);
        if (whole)
            return QVariant(qlonglong(n));
        return QVariant(QByteArray::fromRawData(v, qsizetype(qstrlen(v))).toDouble());
    }
    case kPgBytea: {
        size_t length = 0;
        // libpq allocates the decoded bytes, so they are copied into `b` and released with
        // PQfreemem. A null return, as when memory runs out, gives empty bytes.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &length);
        if (!bytes)
            return QVariant(QByteArray());
        const QByteArray b(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(b);
    }
    default:
        return QVariant(QString::fromUtf8(v, PQgetlength(r_, row_, column)));
    }
}

} // namespace platform::db
