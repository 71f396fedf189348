// The first run's writes on the data file, without a window; each runs one unit through common::DataUpdate
// over the connection given.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"

#include <QDateTime>

namespace setup {

// The practice's CompanyDetails row, stamped, when the file has none yet (asked again inside the unit).
platform::db::UnitOutcome addPracticeRowIfNone(platform::db::Connection &conn, const QDateTime &stamp);

} // namespace setup
