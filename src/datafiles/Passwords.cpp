#include "datafiles/Passwords.h"

#include "platform/crypto/Password.h"
#include "platform/db/Database.h"

#include <optional>
#include <stdexcept>

namespace datafiles {

using namespace platform::db::units;

int hashClearPasswords(Connection &conn)
{
    if (!conn.tableExists(QStringLiteral("Users")) ||
        !conn.columnExists(QStringLiteral("Users"), QStringLiteral("Password")))
        return 0;
    std::optional<TransactionGuard> unit;
    if (!conn.inTransaction())
        unit.emplace(conn);
    platform::db::Recordset rows = conn.query(QStringLiteral(
        R"(SELECT Number, Password FROM Users WHERE Password IS NOT NULL AND Password <> '')"));
    int hashed = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const QString stored = rows.text(QStringLiteral("Password"));
        if (platform::crypto::isPasswordHash(stored))
            continue;
        const QString hash = platform::crypto::hashPassword(stored);
        if (hash.isEmpty())
            throw std::runtime_error("A password could not be hashed.");
        conn.execute(QStringLiteral(R"(UPDATE Users SET Password = ? WHERE Number = ?)"),
                     {hash, rows.value(QStringLiteral("Number"))});
        ++hashed;
    }
    if (unit)
        unit->commit();
    return hashed;
}

} // namespace datafiles
