// Where each data file of a practice lies: in a data folder, the folder joined with its name; on a database
// server (a data setting of `postgresql://…`), a schema of the practice's database.
#pragma once

#include <QString>

namespace datafiles {

// The schema that stands for a data file on a server: "main", "archive", "ly", "lyp1" … "lyp3"; empty for
// a name that is kept only in a folder.
QString schemaOfFile(const QString &fileName);

// The location Connection::open takes for a data file of the data setting `dataPlace` (a folder ending
// in "/", or a server's URI). Throws DbError for a file a server does not keep.
QString fileAt(const QString &dataPlace, const QString &fileName);

} // namespace datafiles
