// What a server's address asks of the network, and the address as it may be shown.
#pragma once

#include <QString>

namespace platform::db {

// Whether the address reaches its server over TCP and asks for less than the program's own protection
// there (TLS with channel binding, or a verified certificate): `sslmode=disable`, `allow` or `prefer`,
// or `channel_binding=disable` (or `prefer` without a verified certificate). The books and the password
// then cross the network unprotected: the office's own choice, made openly.
bool serverAddressAsksLessThanTls(const QString &address);

// The address with any password in it masked, for every message that shows one.
QString shownServerAddress(const QString &address);

// The database the address names, and the start of the `.pgpass` line libpq looks for with it
// (`host:port:database:user:`, the host exactly as the address names it).
QString serverAddressDatabase(const QString &address);
QString passwordFileLineFor(const QString &address);

// The native code of an opening refused for what was planted in the practice's schema or beside `citext`.
inline constexpr const char *kPlantedObjectsCode = "planted";
// The native code of an opening refused for a schema none of whose tables is the program's.
inline constexpr const char *kOtherProgramSchemaCode = "other program";

} // namespace platform::db
