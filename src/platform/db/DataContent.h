// A practice's data files copied out whole at one moment, and replaced whole in one unit: what backup and
// restore ask of the database layer, the same call for files in a folder and for schemas on a server.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace platform::db {

// One data file of a snapshot: where it lies (a file, or a schema on a server) and the SQLite file its
// copy becomes (not there yet).
struct SnapshotFile
{
    QString source;
    QString target;
};

// Writes a copy of every file. In a folder each file is copied through SQLite (what its WAL holds
// included). On a server every schema is read in one read unit, so the copies are of one moment:
// `makeEmpty` makes each target as an SQLite file of the program's own tables first, and every table of it
// is filled with the schema's rows in the target's column order, values exact, the counters of numbered
// keys where the server's are. Throws DbError (and what `makeEmpty` throws); a target may be left part-way.
void exportSnapshot(const QVector<SnapshotFile> &files,
                    const std::function<void(const SnapshotFile &file)> &makeEmpty);

// One data file to be given the content of an SQLite file: where it lies, the SQLite file, and the
// statements that make the program's own tables for it (its DDL).
struct ReplacementFile
{
    QString target;
    QString source;
    QStringList ddl;
};

// Gives every target its source's content, and removes every file of `remove`, all in one unit: every
// one of them or none. On a server each schema is made again from `ddl` and filled table by table, the
// numbered keys' counters then set past the highest key (or the file's own counter, when higher); the
// files must all be on one server. In a folder the targets must be databases there already, and take
// their sources' whole content (tables, indexes, counters); `remove` must be empty there. Throws DbError.
void replaceContents(const QVector<ReplacementFile> &files, const QStringList &remove = {});

} // namespace platform::db
