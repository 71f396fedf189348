// What the server's error codes (SQLSTATE) mean to the program.
#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace platform::db {

ErrorCategory categoryOfState(const QString &sqlState);

} // namespace platform::db
