// The one error of the database layer: the category the error handler acts on, the engine's number (-1 when
// it gave none) and its text as the description, and the engine's own code as text.
#pragma once

#include "platform/runtime/Error.h"

#include <QString>

namespace platform::db {

// What went wrong, in the terms the common error handler acts on.
enum class ErrorCategory {
    RecordLocked,   // another workstation holds the write lock past the lock delay
    TableLocked,    // the table is locked inside this process
    DuplicateKey,   // primary key or unique index refused the row
    FileMissing,    // the data file is not there or cannot be opened
    NotADatabase,   // the file is there but is no database (or is corrupt)
    ConnectionLost, // input/output failure, read-only or permission refused mid-run
    FileReplaced,   // another file took the data file's place while it was open (a year end, a restore)
    DiskFull,       // no room left on a disk being written
    MissingObject,  // no such table or column
    RerunUnit,      // the server undid the unit to keep writers apart (serialization failure, deadlock):
                    // running the whole unit again stores it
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
    // full disk the folder whose disk has no room left (the engine's temporary folder when that is the one).
    const QString &folder() const { return folder_; }
    void setFolder(const QString &folder) { folder_ = folder; }
    // The engine's own code as text: the number, unless the engine gave one of its own.
    QString nativeCode() const { return nativeCode_.isEmpty() ? QString::number(number()) : nativeCode_; }
    void setNativeCode(const QString &code) { nativeCode_ = code; }

private:
    ErrorCategory category_;
    QString folder_;
    QString nativeCode_;
};

} // namespace platform::db
