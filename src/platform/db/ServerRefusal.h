// Why a server refused a connection, as the opening's error carries it: read in one place from what the
// server said, so that each refusal is told by its own cause.
#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>

namespace platform::db {

enum class ServerRefusal {
    None,              // no refusal at connecting
    Unreached,         // no server answered at the address
    NotTakingSessions, // the server is starting, stopping, or has as many sessions as it allows
    NoSuchDatabase,    // the server has no database of the name the address gives
    NoHbaLine,         // no line of the server's pg_hba.conf lets this user in from here
    LoginRefused,      // the user is not the server's, may not log in, or may not connect to the database
    PasswordRefused,   // the server refused the password (from the password file)
    NoPasswordFound,   // the server asks for a password and the password file has none for the address
    TlsNotGiven,       // the server could not give the TLS the address asks for: nothing was sent
};

ServerRefusal serverRefusalOf(const DbError &error);

// The databases the password file names for the address's host, port and user (a `*` is no name).
QStringList passwordFileDatabasesFor(const QString &address);

// The pg_hba.conf line that lets the address's user in to its database from where the refused connection
// came (as the server named it): `hostssl` over TCP (`host` where the address asks for less than TLS),
// `local` on a Unix socket.
QString pgHbaLineFor(const QString &address, const DbError &error);

} // namespace platform::db
