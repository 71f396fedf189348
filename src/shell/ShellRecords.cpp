/*
 * Each write runs as one unit through common::runRecordUnit, and the caller gets the unit's
 * outcome to judge by. Log-in and log-out hold a HalfMadeYearLetIn for as long as their unit runs,
 * while a password change and a field repair do not. Log-in is the one with work after its unit:
 * it takes back the registration of the connection when the unit did not commit.
 */
#include "shell/ShellRecords.h"

#include "common/DataErrors.h"
#include "common/HalfMadeYear.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

namespace shell {

using namespace platform::db::units;

LoginMarked logUserIn(Connection &conn, const QVariant &number, const QString &userName,
                      const QDateTime &stamp, const QString &computer, const QString &newHash, bool manager,
                      bool evenIfActive)
{
    // Set inside the unit and read after it, since the unit itself hands back nothing but its
    // outcome.
    bool active = false;
    bool registered = false;
    // The login's marks write nothing of the books: let into a half-made year too.
    const common::HalfMadeYearLetIn marks;
    const UnitOutcome outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        active = !evenIfActive && common::User_Logged_In_Elsewhere(c, userName);
        if (active)
            return;
        c.registerAttached(computer, userName);
        // Set only once registerAttached has returned, so a log-in stopped by the check above has
        // no registration to take back.
        registered = true;
        c.execute(QStringLiteral(
                      R"(UPDATE Users SET Active = ?, TimeStamp = ?, ComputerName = ? WHERE Number = ?)"),
                  {true, stamp, computer, number});
        if (!newHash.isEmpty())
            c.execute(QStringLiteral(R"(UPDATE Users SET Password = ? WHERE Number = ?)"), {newHash, number});
        if (manager)
            common::Set_Manager_Process(c, common::ManagerProcess::None);
    });
    if (registered && outcome != UnitOutcome::Committed) {
        // Not logged in: back at the login window, under no name.
        try {
            if (conn.isOpen())
                conn.registerAttached(computer, {});
        } catch (const std::exception &) {
            // A connection lost with the unit: it is registered afresh when it opens again.
        }
    }
    // A unit that found the user elsewhere still commits, with nothing written; only then is the
    // finding reported.
    return {outcome, active && outcome == UnitOutcome::Committed};
}

UnitOutcome logUserOut(Connection &conn, const QString &userName)
{
    const common::HalfMadeYearLetIn marks;
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral("UPDATE Users SET Active = 0 WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
            {userName});
    });
}

UnitOutcome changePassword(Connection &conn, const QString &userName, const QString &hash)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral("UPDATE Users SET Password = ? WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
            {hash, userName});
    });
}

UnitOutcome repairField(Connection &conn, RepairedField field, const QString &key, const QString &text)
{
    // Both statements take the text first and the key second, so one execute call serves either
    // field.
    const QString sql =
        field == RepairedField::ClientAddress1
            ? QStringLiteral(
                  "UPDATE Client_Details SET Address1 = ? WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE")
            : QStringLiteral(
                  R"(UPDATE Matter_Details SET Description = ? WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)");
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(sql, {text, key});
    });
}

} // namespace shell
