/*
 * Turns an SQLite result code and its message into the category that callers act on. It looks at
 * the full extended code first, then at the primary code in its low byte, and at the message only
 * for the generic error. Whatever matches nothing becomes Other.
 */
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace platform::db {

ErrorCategory categoryOf(int extendedCode, const QString &text)
{
    // Must run before the mask below, which makes constraint failures alike:
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, plain SQLITE_CONSTRAINT. Other
    // constraints, such as NOT NULL, end as Other.
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return ErrorCategory::DuplicateKey;
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
        return ErrorCategory::RecordLocked;
    case SQLITE_LOCKED:
        return ErrorCategory::TableLocked;
    case SQLITE_CANTOPEN:
        return ErrorCategory::FileMissing;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErrorCategory::NotADatabase;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ErrorCategory::ConnectionLost;
    // SQLite reports a missing table or column under this general code, so only the message's
    // wording tells them from, say, a syntax error.
    case SQLITE_ERROR:
        if (text.contains(QLatin1String("no such table"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("no such column"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("has no column named"), Qt::CaseInsensitive))
            return ErrorCategory::MissingObject;
        return ErrorCategory::Other;
    default:
        return ErrorCategory::Other;
    }
}

} // namespace platform::db
