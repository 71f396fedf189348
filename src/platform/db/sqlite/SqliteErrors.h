// What SQLite's result codes mean to the program, and where its full disk is.
#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace platform::db {

// The category of an SQLite extended result code and its message; `systemErrno` is what the system said
// underneath (sqlite3_system_errno), 0 when nothing.
// SQLite's moved-file refusal is a lost connection unless `fileThere`: then another file has taken its place.
ErrorCategory categoryOf(int extendedCode, const QString &text, int systemErrno = 0, bool fileThere = false);

// Of the data file's folder and the folder SQLite keeps its temporary files in, the one whose disk is
// full: the temporary one only when it is on another disk that is nearly full while the file's is not.
QString fullDiskFolder(const QString &dataFile);

} // namespace platform::db
