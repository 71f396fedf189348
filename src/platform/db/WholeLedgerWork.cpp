/*
 * Saves a connection's cache and mapping settings before overwriting them, so that the destructor
 * can write the same values back.
 */
#include "platform/db/WholeLedgerWork.h"

namespace platform::db {

WholeLedgerWork::WholeLedgerWork(Connection &conn) : conn_(conn)
{
    if (!conn_.isOpen())
        return;
    cache_ = conn_.scalar(QStringLiteral("PRAGMA main.cache_size"));
    // SQLite takes a negative size as KiB and a positive one as pages: -262144 is 256 MiB whatever
    // the page size.
    conn_.execute(QStringLiteral("PRAGMA main.cache_size = ") + QString::number(-kWholeLedgerCacheKiB));
    if (conn_.journal() == FolderJournal::Wal) {
        map_ = conn_.scalar(QStringLiteral("PRAGMA main.mmap_size"));
        conn_.execute(QStringLiteral("PRAGMA main.mmap_size = ") + QString::number(kWholeLedgerMapBytes));
    }
}

WholeLedgerWork::~WholeLedgerWork()
{
    // cache_ stays invalid where the constructor found the connection closed and changed nothing.
    if (!cache_.isValid() || !conn_.isOpen())
        return;
    try {
        conn_.execute(QStringLiteral("PRAGMA main.cache_size = ") + QString::number(cache_.toLongLong()));
        // Valid only if the constructor took the WAL branch; the journal is not asked again.
        if (map_.isValid())
            conn_.execute(QStringLiteral("PRAGMA main.mmap_size = ") + QString::number(map_.toLongLong()));
    } catch (const DbError &) {
        // A connection that fails here fails its next statement too, where it is reported.
    }
}

} // namespace platform::db
