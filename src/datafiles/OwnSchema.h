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

// A statement as tokens: words and names folded to lower case and unquoted, literals as written,
// comments and spacing gone.
QStringList sqlTokens(const QString &sql);

} // namespace datafiles
