// Inside the database layer only: each engine's part of DataContent, chosen by DataContent.cpp.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"

#include <QHash>

namespace platform::db::sqlitecontent {
void exportFiles(const QVector<SnapshotFile> &files);
QStringList replaceFiles(const QVector<ReplacementFile> &files, const ReplacementSteps &steps);
std::unique_ptr<ContentWatch> watchFiles(const QStringList &targets);
bool completeInterrupted(const QStringList &targets);
// The file's tables in the order they were made, so that a table comes after those it refers to.
QStringList tablesInMadeOrder(Connection &file);
// The last number given of each numbered key of an SQLite file's tables, by table name folded to lower case.
QHash<QString, qint64> countersOf(Connection &file);
// Raises the counter of a table's numbered key to `value` where the file keeps one for it.
void raiseCounter(Connection &file, const QString &table, qint64 value);
// Whether a file is an SQLite database, read from its bytes and never opened: one with a WAL beside it is.
bool isDatabaseFile(const QString &path);
} // namespace platform::db::sqlitecontent

namespace platform::db::pgcontent {
void exportSchemas(const QVector<SnapshotFile> &files,
                   const std::function<void(const SnapshotFile &file)> &makeEmpty);
void replaceSchemas(const QVector<ReplacementFile> &files, const QStringList &remove);
} // namespace platform::db::pgcontent
