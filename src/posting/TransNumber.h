// Transaction numbers: the one source of them. The increment runs under the write lock, so two
// workstations never receive the same number. A batch row takes its number inside its own unit (a row
// rolled back gives it back); a number taken in a unit of its own and then not used leaves a gap.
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
