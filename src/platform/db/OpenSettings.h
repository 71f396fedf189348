// How the data is opened and waited for: process-wide, read by every engine as a connection opens; tests
// change them. What every store reads is here; each engine's own part is in its folder.
#pragma once

#include "platform/db/postgres/PgSettings.h"
#include "platform/db/sqlite/FolderSettings.h"

namespace platform::db {

struct OpenSettings
{
    // What opening, reading and COMMIT wait for another workstation's lock (on a server, the practice's
    // lock that a task holding the practice alone has).
    int busyWaitMs = 10000;
    // The write lock is tried again every few milliseconds for this many lock delays before the unit
    // meets a write conflict.
    int lockRetries = 20;
    FolderSettings folder; // an SQLite folder's (sqlite/)
    ServerSettings server; // a server's (postgres/)
};
OpenSettings openSettings();
void setOpenSettings(const OpenSettings &settings);

} // namespace platform::db
