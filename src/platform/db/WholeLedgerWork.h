// Work that reads or rewrites the whole ledger at once (the year end, a report over every matter or line,
// a rebuild of the bank items) runs with the file mapped into memory and a page cache sized for it, for as
// long as it runs. With SQLite's own 2 MiB cache every line of such a read looks its transaction line up
// in the file again (a system call and a copy a page), and a unit that changes more than the cache holds
// spills its pages into the journal before it commits. Outside such work a connection keeps the small
// cache and no mapping, so an idle workstation holds little.
#pragma once

#include "platform/db/Connection.h"

namespace platform::db {

// The page cache a connection has during whole-ledger work, in KiB: what a unit may change, or a sort
// hold, before either goes to a file.
inline constexpr int kWholeLedgerCacheKiB = 256 * 1024;
// How much of the main file is mapped for reading (SQLite's own limit on 64-bit Linux). Only where the
// folder's journal is WAL, that is on this computer's own disk: a mapped file on a network share turns a
// lost connection into a crash.
inline constexpr qint64 kWholeLedgerMapBytes = 0x7fff0000;

// Raises the connection's page cache and maps its main file for the scope's life, then puts back what
// was there before, which gives the memory back. Scopes nest; a connection opened again meanwhile has the
// small cache and no mapping already.
class WholeLedgerWork
{
public:
    explicit WholeLedgerWork(Connection &conn);
    ~WholeLedgerWork();
    WholeLedgerWork(const WholeLedgerWork &) = delete;
    WholeLedgerWork &operator=(const WholeLedgerWork &) = delete;

private:
    Connection &conn_;
    QVariant cache_;
    QVariant map_;
};

} // namespace platform::db
