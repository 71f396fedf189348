// Inside the database layer only: who is attached to an SQLite file, read from its side file
// (AttachedComputers.cpp).
#pragma once

#include "platform/db/DataStore.h"

namespace platform::db {

QList<DataStore::Attachment> sqliteAttachments(const QString &dataFile);
// Another process holding the file open, or a connection that never registered holding its write lock.
bool sqliteUnlistedUserAtWork(const QString &dataFile);

} // namespace platform::db
