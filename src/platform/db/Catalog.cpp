/*
 * Passes each catalogue question to the store that `storeFor` picks by location, so a caller needs
 * no branch between an SQLite file and a server schema. Questions on a Connection take the
 * location from its `filePath()`; the InFile ones take it as given and need no connection. Nothing
 * is kept here, and what a store throws reaches the caller.
 */
#include "platform/db/Catalog.h"

#include "platform/db/DataStore.h"

namespace platform::db {

QStringList tablesOf(Connection &conn)
{
    return storeFor(conn.filePath()).tablesOf(conn);
}

QStringList columnsOf(Connection &conn, const QString &table)
{
    return storeFor(conn.filePath()).columnsOf(conn, table);
}

QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table)
{
    return storeFor(conn.filePath()).columnDefinitionsOf(conn, table);
}

QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table)
{
    return storeFor(conn.filePath()).indexesOf(conn, table);
}

bool indexInFile(const QString &location, const QString &index)
{
    return storeFor(location).indexInFile(location, index);
}

bool rowInFile(const QString &location, const QString &table, const QString &column, const QVariant &value)
{
    return storeFor(location).rowInFile(location, table, column, value);
}

QString columnTypeInFile(const QString &location, const QString &table, const QString &column)
{
    return storeFor(location).columnTypeInFile(location, table, column);
}

} // namespace platform::db
