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
    ConnectionLost, // input/output failure, disk full, read-only or permission refused mid-run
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

private:
    ErrorCategory category_;
};

// The category of an SQLite extended result code and its message.
ErrorCategory categoryOf(int extendedCode, const QString &text);

} // namespace platform::db
