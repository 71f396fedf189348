#include "shell/ShellRecords.h"

#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

namespace shell {

using namespace platform::db::units;

UnitOutcome logUserIn(Connection &conn, const QVariant &number, const QDateTime &stamp,
                      const QString &computer, const QString &newHash, bool manager)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        c.execute(QStringLiteral(
                      R"(UPDATE Users SET Active = ?, TimeStamp = ?, ComputerName = ? WHERE Number = ?)"),
                  {true, stamp, computer, number});
        if (!newHash.isEmpty())
            c.execute(QStringLiteral(R"(UPDATE Users SET Password = ? WHERE Number = ?)"), {newHash, number});
        if (manager)
            common::Set_Manager_Process(c, common::ManagerProcess::None);
    });
}

UnitOutcome logUserOut(Connection &conn, const QString &userName)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Users SET Active = 0 WHERE UserName = ?"),
                                  {userName});
    });
}

UnitOutcome changePassword(Connection &conn, const QString &userName, const QString &hash)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Users SET Password = ? WHERE UserName = ?"),
                                  {hash, userName});
    });
}

UnitOutcome repairField(Connection &conn, RepairedField field, const QString &key, const QString &text)
{
    const QString sql = field == RepairedField::ClientAddress1
                            ? QStringLiteral("UPDATE Client_Details SET Address1 = ? WHERE Reference = ?")
                            : QStringLiteral(R"(UPDATE Matter_Details SET Description = ? WHERE Number = ?)");
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(sql, {text, key});
    });
}

} // namespace shell
