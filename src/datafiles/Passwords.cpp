/*
 * Replaces clear-text passwords in Users by their hashes, reading the same query twice: once only
 * to see whether there is work, then again to do it inside a transaction.
 */
#include "datafiles/Passwords.h"

#include "platform/crypto/Password.h"
#include "platform/db/Database.h"

#include <optional>
#include <stdexcept>

namespace datafiles {

using namespace platform::db::units;

// With one password hashed, two clear and one empty it returns 2; a second run returns 0, since
// hashes are recognised and passed over.
int hashClearPasswords(Connection &conn)
{
    if (!conn.tableExists(QStringLiteral("Users")) ||
        !conn.columnExists(QStringLiteral("Users"), QStringLiteral("Password")))
        return 0;
    const QString readPasswords =
        QStringLiteral(R"(SELECT Number, Password FROM Users WHERE Password IS NOT NULL AND Password <> '')");
    // Looked at first, so that a start with every password hashed takes no write lock.
    if (!conn.inTransaction()) {
        bool anyClear = false;
        for (platform::db::Recordset rows = conn.query(readPasswords); !rows.eof() && !anyClear;
             rows.moveNext())
            anyClear = !platform::crypto::isPasswordHash(rows.text(QStringLiteral("Password")));
        if (!anyClear)
            return 0;
    }
    std::optional<TransactionGuard> unit;
    // Inside the caller's transaction unit stays empty, and the commit below is left to the
    // caller.
    if (!conn.inTransaction())
        unit.emplace(conn);
    platform::db::Recordset rows = conn.query(readPasswords);
    int hashed = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const QString stored = rows.text(QStringLiteral("Password"));
        if (platform::crypto::isPasswordHash(stored))
            continue;
        const QString hash = platform::crypto::hashPassword(stored);
        // Tested before the UPDATE, so that an empty hash never takes the place of a password.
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
