// Inside the database layer only: the folder's answers of who is at work on an SQLite file, from its side
// file, the locks of the folder's `TolOpen.dat` and the kernel's lock table (SqliteAttached.cpp).
#pragma once

#include "platform/db/AttachedComputers.h"
#include "platform/db/DataStore.h"

namespace platform::db {

QList<DataStore::Attachment> sqliteAttachments(const QString &dataFile);
// Another process holding the file open, or a connection that never registered holding its write lock.
bool sqliteUnlistedUserAtWork(const QString &dataFile);
// A lock on the user's byte of `TolOpen.dat` other than conn's own registration's.
UserHolder sqliteUserHolder(Connection &conn, const QString &user);
// The task's byte of `TolOpen.dat` for the file, held shared by this process while `held`.
void holdSqliteManagerTask(const QString &dataFile, bool held);
UserHolder sqliteTaskHolder(const QString &dataFile);

// True when another process on this machine holds a lock on the file or on its WAL index (`-shm`), as
// every connection in WAL mode does from opening to closing, reader or writer. Read from the kernel's
// lock table without opening the file, so none of this process's own locks on it is disturbed.
bool fileHeldByAnotherProcess(const QString &file);

} // namespace platform::db
