// A file held against the program's own schema. A backup is outside input: whatever its schema holds
// beyond the program's own acts on every later write (a check that refuses postings, a foreign key that
// deletes rows with a user, a view or virtual table read in place of a table), so a restore takes only
// files that are, table for table, column for column and index for index, what the program makes.
#pragma once

#include "datafiles/Schema.h"

#include <QString>
#include <QStringList>

namespace datafiles {

// Why the database at `path`, brought up to date, is not what the program makes for `kind`: a view, a
// trigger, a virtual table, a table, column or index more or fewer, or one defined otherwise (a check,
// a foreign key, a collation, a conflict clause); empty when it is the program's own. Reads only.
QString ownSchemaFault(const QString &path, FileKind kind);

// The same for the databases `names` of an unpacked backup in `folder` (the archive file as such, the
// others as main files), and that the main file holds the MANAGER user. The first fault, as a
// sentence naming the file; empty when there is none.
QString backupFilesFault(const QString &folder, const QStringList &names);

// Puts a new file of the program's own schema in the place of the file at `path`, holding its rows
// (their row ids too) and its AUTOINCREMENT counters; what no catalogue shows (an index's own pages,
// the planner's statistics, free pages) stays behind. For a file of `kind` that ownSchemaFault passed.
// Throws (DbError, or the rename's file error); the file at `path` is then as it was.
void rewriteAsOwnSchema(const QString &path, FileKind kind);

// backupFilesFault, and when there is none every one of the files rewritten as the program's own: why
// the backup cannot be taken, empty when it is ready to be put in place.
QString takeBackupFiles(const QString &folder, const QStringList &names);

} // namespace datafiles
