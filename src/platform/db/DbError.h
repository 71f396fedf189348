// The one error of the database layer: the category the error handler acts on, SQLite's extended result
// code as the number (-1 when SQLite said nothing) and its text as the description.
#pragma once

#include "platform/runtime/Error.h"

#include <QString>

namespace platform::db {

// What went wrong, in the terms the common error handler acts on.
enum class ErrorCategory {
    RecordLocked,   // another workstation holds the write lock past the lock delay (SQLite BUSY)
    TableLocked,    // the table is locked inside this process (SQLite LOCKED)
    DuplicateKey,   // primary key or unique index refused the row
    FileMissing,    // the data file is not there or cannot be opened
    NotADatabase,   // the file is there but is no database (or is corrupt)
    ConnectionLost, // input/output failure, read-only or permission refused mid-run
    FileReplaced,   // another file took the data file's place while it was open (a year end, a restore)
    DiskFull,       // no room left on a disk being written (SQLite FULL, or the system's ENOSPC)
    MissingObject,  // no such table or column
    Other
};

class DbError : public platform::runtime::Error
{
public:
    DbError(ErrorCategory category, int number, const QString &description)
        : platform::runtime::Error(number, description), category_(category)
    {
    }
    ErrorCategory category() const { return category_; }
    // The folder the error concerns, where the layer knows it: the folder of the connection's file, or for a
    // full disk the folder whose disk has no room left (SQLite's temporary folder when that is the one).
    const QString &folder() const { return folder_; }
    void setFolder(const QString &folder) { folder_ = folder; }

private:
    ErrorCategory category_;
    QString folder_;
};

// The category of an SQLite extended result code and its message; `systemErrno` is what the system said
// underneath (sqlite3_system_errno), 0 when nothing.
// SQLite's moved-file refusal is a lost connection unless `fileThere`: then another file has taken its place.
ErrorCategory categoryOf(int extendedCode, const QString &text, int systemErrno = 0, bool fileThere = false);

// Of the data file's folder and the folder SQLite keeps its temporary files in, the one whose disk is
// full: the temporary one only when it is on another disk that is nearly full while the file's is not.
QString fullDiskFolder(const QString &dataFile);

} // namespace platform::db
