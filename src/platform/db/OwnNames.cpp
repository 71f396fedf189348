/*
 * Builds the lower-case text keys that name the parts of a schema, and holds for each schema the
 * keys and the statements handed over for it. Both tables sit in one process-wide object behind
 * one lock, and readers get copies, so a result stays usable while another thread hands over new
 * ones. Schema names, unlike the keys, are matched by exact case.
 */
#include "platform/db/OwnNames.h"

#include <QHash>

#include <mutex>

namespace platform::db {

namespace {

// The order is kept, so keys over (A, B) and (B, A) differ: "a,b" and "b,a".
QString joined(const QStringList &columns)
{
    return columns.join(QLatin1Char(',')).toLower();
}

struct Handed
{
    std::mutex lock;
    QHash<QString, QSet<QString>> names;
    QHash<QString, QVector<QStringList>> ddl;
};

Handed &handed()
{
    static Handed h;
    return h;
}

} // namespace

QString ownTableKey(const QString &table)
{
    return QStringLiteral("table ") + table.toLower();
}

QString ownColumnKey(const QString &table, const QString &column)
{
    return QStringLiteral("column %1.%2").arg(table.toLower(), column.toLower());
}

// Uniqueness is part of the key: a unique index Ix on T gives "unique index t.ix", which a plain
// index of that name does not match.
QString ownIndexKey(const QString &table, const QString &index, bool unique)
{
    return QStringLiteral("%1 %2.%3")
        .arg(unique ? QStringLiteral("unique index") : QStringLiteral("index"), table.toLower(),
             index.toLower());
}

QString ownPrimaryKeyKey(const QString &table, const QStringList &columns)
{
    return QStringLiteral("primary key %1 (%2)").arg(table.toLower(), joined(columns));
}

QString ownUniqueKey(const QString &table, const QStringList &columns)
{
    return QStringLiteral("unique %1 (%2)").arg(table.toLower(), joined(columns));
}

QString ownForeignKeyKey(const QString &table, const QStringList &columns, const QString &referred)
{
    return QStringLiteral("foreign key %1 (%2) %3").arg(table.toLower(), joined(columns), referred.toLower());
}

void setOwnSchemaNames(const QString &schema, const QSet<QString> &keys)
{
    const std::lock_guard guard(handed().lock);
    handed().names.insert(schema, keys);
}

// Nothing handed over gives nullopt, which differs from an empty set: that one was handed over and
// names nothing.
std::optional<QSet<QString>> ownSchemaNames(const QString &schema)
{
    const std::lock_guard guard(handed().lock);
    const auto found = handed().names.constFind(schema);
    if (found == handed().names.constEnd())
        return std::nullopt;
    return *found;
}

void setOwnSchemaDdl(const QString &schema, const QVector<QStringList> &passes)
{
    const std::lock_guard guard(handed().lock);
    handed().ddl.insert(schema, passes);
}

std::optional<QVector<QStringList>> ownSchemaDdl(const QString &schema)
{
    const std::lock_guard guard(handed().lock);
    const auto found = handed().ddl.constFind(schema);
    if (found == handed().ddl.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace platform::db
