// The save and delete of coded records (the reference-code tables, the fee earners), each in one unit over
// the connection given; what happened comes back as a value and the window says it.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QString>

#include <array>

namespace settings {

struct CodeSave
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    // Changing: another user deleted the record since it was shown, so nothing was written.
    bool vanished = false;
    bool saved() const { return outcome == platform::db::UnitOutcome::Committed && !vanished; }
};

// Adds the code or changes its description. table is a name of the caller's fixed list, never typed text.
// A code another user has just added shows "This code is already in use.  Record will not be updated.".
CodeSave saveCode(platform::db::Connection &conn, const QString &table, bool adding, const QString &code,
                  const QString &description);

// The columns of FeeEarners that the fee earner window edits.
struct FeeEarnerFields
{
    QString code, description, dept, grade;
    platform::runtime::Currency cost, charge;
    std::array<float, 4> multipliers{};
};
// As saveCode, for a fee earner, with the fee earner's own duplicate-code message.
CodeSave saveFeeEarner(platform::db::Connection &conn, bool adding, const FeeEarnerFields &fields);

// Deletes the record of the code from table (a name of the caller's, never typed text).
platform::db::UnitOutcome deleteCode(platform::db::Connection &conn, const QString &table,
                                     const QString &code);

} // namespace settings
