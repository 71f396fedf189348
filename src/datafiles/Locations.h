// Where each data file of a practice lies: in a data folder, the folder joined with its name; on a database
// server (a data setting of `postgresql://…`), a schema of the practice's database.
#pragma once

#include "datafiles/Schema.h"

#include <QSet>
#include <QString>

namespace datafiles {

// The schema that stands for a data file on a server: "main", "archive", "ly", "lyp1" … "lyp3"; empty for
// a name that is kept only in a folder.
QString schemaOfFile(const QString &fileName);

// The location Connection::open takes for a data file of the data setting `dataPlace` (a folder, ending
// in "/" or not, or a server's URI). Throws DbError for a file a server does not keep.
QString fileAt(const QString &dataPlace, const QString &fileName);

// What the program makes in a file of that kind, as platform::db's keys (OwnNames.h):
// every table, column, index and key its DDL makes, and the indexes the upgrade steps have dropped, which
// an older practice still holds until it is upgraded. Made from the DDL's text once per process.
QSet<QString> ownNames(FileKind kind);

// The statements that make them: the DDL of a new file of that kind, then those of the dropped indexes.
QStringList ownStatements(FileKind kind);
// What the upgrade steps make otherwise in an older file of that kind, as statements made on their own.
QStringList upgradedStatements(FileKind kind);
// What a file of that kind upgraded before step 33 holds on a server beside its tables of today: the indexes
// that step makes again (OneCaseTexts.h, foldedAndKeptFurtherIn) with their folded key the column alone.
QStringList beforeStep33Statements(FileKind kind);

} // namespace datafiles
