// The users' rows on the data file, without a window: the rights' columns, and the save and delete of one
// user, each in one unit through common::DataUpdate over the connection given.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"

#include <QString>

#include <array>

namespace settings {

// One right: its Users column, its check box and caption, and the ledger right it depends on (-1: none).
struct UserRight
{
    const char *column;
    const char *box;
    const char *caption;
    int ledger;
};
constexpr int kRightCount = 25;
// The ledgers' own rights, each first of its group.
constexpr int kClientLedgerRight = 0;
constexpr int kSupplierLedgerRight = 7;
constexpr int kNominalLedgerRight = 13;
// The rights in their fixed order, the order of the Users columns and of common::Rights.
const std::array<UserRight, kRightCount> &userRights();

// The columns of Users that the user window edits; rights in the order of userRights().
struct UserFields
{
    QString userName, fullName, feeEarner;
    std::array<bool, kRightCount> rights{};
};

enum class UserSaveVerdict {
    Saved,
    LoggedOn, // the user is logged on, and is not MANAGER: nothing written
    Gone      // another workstation deleted the user: nothing written
};
struct UserSave
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    UserSaveVerdict verdict = UserSaveVerdict::Saved;
    qint32 added = 0; // the new user's number
};
// A new user (number 0) or the user's row. MANAGER keeps its name; passwordHash, when not empty, replaces
// the stored one. A name another user holds rolls back and shows "Username already in use".
UserSave saveUser(platform::db::Connection &conn, qint32 number, const UserFields &fields,
                  const QString &passwordHash);

// Deletes the user unless it is logged on or is MANAGER, as the row stands inside the unit.
platform::db::UnitOutcome deleteUser(platform::db::Connection &conn, qint32 number);

} // namespace settings
