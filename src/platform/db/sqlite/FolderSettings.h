// How the data folder's SQLite files are opened: the folder's own part of OpenSettings.
#pragma once

namespace platform::db {

struct FolderSettings
{
    // How this computer reaches a data folder: ByFolder asks its file system (one not known to be local
    // counts as a network one); tests make it Wal (local) or Rollback (network).
    enum class Journal { ByFolder, Wal, Rollback };
    Journal journal = Journal::ByFolder;
    // A writer that finds the WAL this many pages long after a commit empties it once the readers in it
    // are done, waiting a moment for them; past walLimitPages it waits for them as long as for a lock
    // (OpenSettings::busyWaitMs), so readers that never stop cannot make it grow beyond that.
    int walTruncatePages = 4096;
    int walLimitPages = 16384;
};

} // namespace platform::db
