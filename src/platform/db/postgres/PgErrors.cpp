#include "platform/db/postgres/PgErrors.h"

namespace platform::db {

ErrorCategory categoryOfState(const QString &sqlState)
{
    // By code alone: the server's texts follow its language setting.
    if (sqlState == QLatin1String("55P03")) // lock_not_available: the office lock past the lock delay
        return ErrorCategory::RecordLocked;
    if (sqlState == QLatin1String("40001") || sqlState == QLatin1String("40P01"))
        return ErrorCategory::RerunUnit;
    if (sqlState == QLatin1String("23505"))
        return ErrorCategory::DuplicateKey;
    // The session ended by the server: shut down, or idle too long in a unit (25P03) or holding the write
    // lock before one (57P05).
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03") ||
        sqlState == QLatin1String("57P05") || sqlState == QLatin1String("25P03"))
        return ErrorCategory::ConnectionLost;
    if (sqlState == QLatin1String("53100"))
        return ErrorCategory::DiskFull;
    if (sqlState == QLatin1String("42P01") || sqlState == QLatin1String("42703"))
        return ErrorCategory::MissingObject;
    if (sqlState == QLatin1String("3D000")) // no such database: as a data file that is not there
        return ErrorCategory::FileMissing;
    return ErrorCategory::Other;
}

} // namespace platform::db
