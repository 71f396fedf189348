// Helpers of the data-file tests: dumps of a file's schema and rows, and files of an older generation.
#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace datafiles::test {

// The tables of a file (never the engine's own), sorted by name; column names of a table, in their order.
// Names as the engine keeps them: compare them case-blind.
using platform::db::columnsOf;
using platform::db::tablesOf;
// Every table, column (name, type, not null, default, key) and index, as sorted lines (names as the
// engine keeps them).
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

// Where a data file of the data place `place` lies (a folder, with or without its final "/", or a server).
QString fileIn(const QString &place, const QString &file);

// A practice of its own with a new main and archive file, and cheap password hashing: a temporary folder,
// or on the server leg a database of the test server (the first one alive the test process's own, a
// second one beside it), emptied first. On the server a name that is no data file of a practice is a
// schema of its own there.
class DataFolder
{
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;
    QString path(const QString &file) const;
    // The data place, as the upgrade steps take it.
    QString folder() const;

private:
    QTemporaryDir dir_;
    QString server_; // the database on the server leg; empty in a folder
};

} // namespace datafiles::test
