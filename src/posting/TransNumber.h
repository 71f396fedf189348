// Transaction numbers: the one source of them. A number is taken in its own short unit, committed before
// the posting that uses it begins, so a posting rolled back afterwards leaves a gap and two workstations
// never receive the same number.
#pragma once

#include "common/Globals.h"
#include "platform/db/TransactionGuard.h"

namespace posting {

// Inside the caller's own unit: the next number (the value before the increment).
qint32 Take_Trans_Number(platform::db::TransactionGuard &unit);

// The next number in a unit of its own (BEGIN IMMEDIATE, take, COMMIT). Handles no error: a database error
// goes on to the caller with the unit rolled back and no number consumed.
qint32 Get_Next_Trans_Number(platform::db::Connection &conn = common::DataConnection);

} // namespace posting
