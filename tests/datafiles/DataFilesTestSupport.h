// Helpers of the data-file tests: dumps of a file's schema and rows, and files of an older generation.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace datafiles::test {

// The tables of a file (not SQLite's own), sorted by name.
QStringList tablesOf(platform::db::Connection &conn);
// Column names of a table, in their order.
QStringList columnsOf(platform::db::Connection &conn, const QString &table);
// Every table, column (name, type, not null, default, key) and index, as sorted lines.
QStringList schemaDump(platform::db::Connection &conn);
// Every row of every table, as lines.
QStringList rowDump(platform::db::Connection &conn);
// One value of a one-row query.
QVariant one(platform::db::Connection &conn, const QString &sql, const QVector<QVariant> &params = {});

// Turns a new main file into one of the generation before every upgrade step: the tables and
// columns that the steps bring in are removed.
void makeOldMainFile(const QString &path);
// The same for an archive file.
void makeOldArchiveFile(const QString &path);

// The start-up's probe order: each step runs when the column its generation brought in is missing;
// the VAT codes and the password hashing run every time. Returns the numbers of the steps that ran.
QList<int> runUpgradeSequence(platform::db::Connection &main, const QString &dataFolder);
// Every step, probe or not.
void runEveryStep(platform::db::Connection &main, const QString &dataFolder);

// A folder with a new main and archive file, and cheap password hashing.
class DataFolder
{
public:
    DataFolder();
    QString path(const QString &file) const;
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace datafiles::test
