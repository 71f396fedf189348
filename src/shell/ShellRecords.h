// The shell's own writes on the data file, without a window: the user's row at log-in, log-out and a
// password change, and the repair of line breaks in a record's field. Each runs one unit through
// common::DataUpdate over the connection given and hands back its outcome.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace shell {

// The user's row marked logged on at stamp from computer, and conn registered under the user's name, the
// mark by which other programs know the user is here; newHash, when not empty, replaces the stored
// password. MANAGER's process is cleared in the same unit. Unless evenIfActive, the unit first asks
// whether a program elsewhere is logged in under the name (common::User_Logged_In_Elsewhere): the check
// and the mark are one decision, so of two logins under one name at the same moment one alone gets in;
// when one is, nothing is written and activeElsewhere says so.
struct LoginMarked
{
    platform::db::UnitOutcome outcome;
    bool activeElsewhere = false;
};
LoginMarked logUserIn(platform::db::Connection &conn, const QVariant &number, const QString &userName,
                      const QDateTime &stamp, const QString &computer, const QString &newHash, bool manager,
                      bool evenIfActive);

// The user's row marked logged off.
platform::db::UnitOutcome logUserOut(platform::db::Connection &conn, const QString &userName);

platform::db::UnitOutcome changePassword(platform::db::Connection &conn, const QString &userName,
                                         const QString &hash);

// A client's first address line (key: its reference) or a matter's description (key: its number).
enum class RepairedField { ClientAddress1, MatterDescription };
platform::db::UnitOutcome repairField(platform::db::Connection &conn, RepairedField field, const QString &key,
                                      const QString &text);

} // namespace shell
