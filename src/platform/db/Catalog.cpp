#include "platform/db/Catalog.h"

#include "platform/db/CatalogEngines.h"

namespace platform::db {

namespace {

bool catalogOnServer(const Connection &conn)
{
    return namesServer(conn.filePath());
}

DbError onlyInFiles(const char *what)
{
    return DbError(
        ErrorCategory::Other, -1,
        QStringLiteral("The %1 of a data file are read from SQLite files only.").arg(QLatin1String(what)));
}

} // namespace

QStringList tablesOf(Connection &conn)
{
    return catalogOnServer(conn) ? pgcatalog::tablesOf(conn) : sqlitecatalog::tablesOf(conn);
}

QStringList columnsOf(Connection &conn, const QString &table)
{
    return catalogOnServer(conn) ? pgcatalog::columnsOf(conn, table) : sqlitecatalog::columnsOf(conn, table);
}

QVector<CatalogObject> catalogOf(Connection &conn)
{
    if (catalogOnServer(conn))
        throw onlyInFiles("objects");
    return sqlitecatalog::catalogOf(conn);
}

QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table)
{
    return catalogOnServer(conn) ? pgcatalog::columnDefinitionsOf(conn, table)
                                 : sqlitecatalog::columnDefinitionsOf(conn, table);
}

QStringList foreignKeysOf(Connection &conn, const QString &table)
{
    if (catalogOnServer(conn))
        throw onlyInFiles("foreign keys");
    return sqlitecatalog::foreignKeysOf(conn, table);
}

QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table)
{
    return catalogOnServer(conn) ? pgcatalog::indexesOf(conn, table) : sqlitecatalog::indexesOf(conn, table);
}

} // namespace platform::db
