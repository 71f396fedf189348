// Inside the database layer only: each engine's reading of its own catalogue, chosen by Catalog.cpp.
#pragma once

#include "platform/db/Catalog.h"

namespace platform::db::sqlitecatalog {
QStringList tablesOf(Connection &conn);
QStringList columnsOf(Connection &conn, const QString &table);
QVector<CatalogObject> catalogOf(Connection &conn);
QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table);
QStringList foreignKeysOf(Connection &conn, const QString &table);
QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table);
} // namespace platform::db::sqlitecatalog

namespace platform::db::pgcatalog {
QStringList tablesOf(Connection &conn);
QStringList columnsOf(Connection &conn, const QString &table);
QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table);
QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table);
} // namespace platform::db::pgcatalog
