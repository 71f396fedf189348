// The columns of every table, read back from a file made by the DDL itself, so they can never drift
// from it.
#include "datafiles/Schema.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <mutex>

namespace datafiles {

namespace {

QVector<TableColumns> readColumns(FileKind kind)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw platform::db::DbError(platform::db::ErrorCategory::FileMissing, -1,
                                    QStringLiteral("No temporary folder for the schema's columns."));
    const QString path = QDir(scratch.path()).filePath(QStringLiteral("columns.db"));
    createEmptyDataFile(path, kind);
    platform::db::Connection conn;
    conn.open(path);
    QVector<TableColumns> tables;
    for (const TableDdl &table : schemaOf(kind)) {
        tables << TableColumns{table.name, platform::db::columnsOf(conn, table.name)};
    }
    conn.close();
    return tables;
}

} // namespace

QVector<TableColumns> schemaColumns(FileKind kind)
{
    static std::mutex lock;
    static std::map<FileKind, QVector<TableColumns>> made;
    const std::lock_guard<std::mutex> hold(lock);
    auto found = made.find(kind);
    if (found == made.end())
        found = made.emplace(kind, readColumns(kind)).first;
    return found->second;
}

} // namespace datafiles
