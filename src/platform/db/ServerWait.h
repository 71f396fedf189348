// Who is asked while a store that can lose its connection cannot be reached, and who is told of units it
// lost: installed by the program, none set by default.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {

// Asked with the server's address (masked) while it cannot be reached to settle such a unit, after the
// engine's own tries (OpenSettings::server.serverBackMs): true tries again, false gives up. None set: gives
// up.
using ServerWait = std::function<bool(const QString &server)>;
// Installs `wait`; returns the one it replaces.
ServerWait setServerWait(ServerWait wait);
bool waitForServer(const QString &server);
// Told, with the server's address (masked), the entries of the units this process was told were stored that a
// server found in a later life (started again after a crash, a standby promoted) does not have: lost with the
// old server. Called once for each such finding, as the connection is made again. None set: nobody is told.
using LostUnitsTell = std::function<void(const QString &server, const QStringList &entries)>;
// Installs `tell`; returns the one it replaces.
LostUnitsTell setLostUnitsTell(LostUnitsTell tell);
void tellLostUnits(const QString &server, const QStringList &entries);

} // namespace platform::db
