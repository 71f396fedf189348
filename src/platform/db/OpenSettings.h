// How the data is opened and waited for: process-wide, read by every engine as a connection opens; tests
// change them.
#pragma once

namespace platform::db {

struct OpenSettings
{
    // How this computer reaches a data folder: ByFolder asks its file system (one not known to be local
    // counts as a network one); tests make it Wal (local) or Rollback (network).
    enum class Journal { ByFolder, Wal, Rollback };
    // What opening, reading and COMMIT wait for another workstation's lock.
    int busyWaitMs = 10000;
    Journal journal = Journal::ByFolder;
    // The write lock (BEGIN IMMEDIATE) is tried again every few milliseconds for this many lock delays
    // before the unit meets a write conflict.
    int lockRetries = 20;
    // A writer that finds the WAL this many pages long after a commit empties it once the readers in it
    // are done, waiting a moment for them; past walLimitPages it waits for them as long as for a lock
    // (busyWaitMs), so readers that never stop cannot make it grow beyond that.
    int walTruncatePages = 4096;
    int walLimitPages = 16384;
    // On a server: how long a session may stop answering in a writing unit (or between taking the write
    // lock and BEGIN) before the server ends it and the lock goes with it; well above the longest pause
    // between two statements of a unit. Its network gone, the keepalives end it within the same bound.
    int stalledHolderMs = 120000;
    // On a server, after a COMMIT whose answer was lost: how long the engine tries by itself to reach the
    // server again before it asks whoever waits for it (setServerWait).
    int serverBackMs = 5000;
};
OpenSettings openSettings();
void setOpenSettings(const OpenSettings &settings);

} // namespace platform::db
