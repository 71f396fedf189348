// The database layer: one SQLite file (or one database on a server) per connection, commands with
// positional parameters, forward-only recordsets, transaction guards, the unit runner, and one error type
// for every failure.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UnitRunner.h"
#include "platform/db/Values.h"

// A writing or reading unit's names together: `using namespace platform::db::units;`.
namespace platform::db::units {
using db::Connection;
using db::Params;
using db::Recordset;
using db::TransactionGuard;
using db::UnitOutcome;
} // namespace platform::db::units
