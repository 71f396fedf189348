// Work on a data file that other programs may have open. Nothing here replaces the file or a file beside
// it: every other connection keeps the file it opened, SQLite's own locks keep the order (a program that
// writes meanwhile waits, one that reads goes on with what it read), and a stop at any point leaves the
// file as it was or as it became, through its journal or WAL.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <memory>

namespace platform::db {

// Compacts the file where it is (VACUUM: one write of its own, whose copy SQLite builds in its temporary
// folder), then copies its WAL back as far as no reader needs it. Throws DbError (RecordLocked when another
// program held the write lock for longer than a lock is waited for).
void compactInPlace(const QString &file);

// Whether any other connection, of this program or another, has committed to a file since the watch began.
class ChangeWatch
{
public:
    explicit ChangeWatch(const QString &file); // throws DbError
    // Reads the file: under the rollback journal it waits while another connection holds it exclusively.
    bool changed(); // throws DbError

private:
    Connection conn_;
    qint64 start_ = 0;
};

// The whole content of the database `source` put into the live database `target` as one write of the
// target's own. hold() takes the target's write lock: from then on a program that writes waits, and under
// the rollback journal one that reads too. complete() writes every page and commits; the other programs'
// connections then read the new content. A copy that is not completed (abandoned, destroyed, failed)
// leaves the target as it was. Under the WAL the page sizes must be the same (pageSizeOf, withPageSize);
// a source in the WAL is put in the rollback journal first when the target is.
class ContentCopy
{
public:
    ContentCopy(const QString &source, const QString &target); // throws DbError
    ~ContentCopy();
    ContentCopy(const ContentCopy &) = delete;
    ContentCopy &operator=(const ContentCopy &) = delete;

    void hold();     // throws DbError (RecordLocked: not had within the lock wait)
    void complete(); // throws DbError; the target as it was when it fails
    void abandon();
    // Whether other connections can still read the target while it is held (the WAL).
    bool othersReadWhileHeld() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The page size of a database file; throws DbError.
int pageSizeOf(const QString &file);
// Rewrites a file nobody else has open with another page size (left in the rollback journal); throws DbError.
void withPageSize(const QString &file, int pageSize);

// The whole content of the database attached to `conn` as `from` put into the one attached as `into`, inside
// the open unit, so it commits with whatever else the unit writes: every table, index and view of the target
// dropped and those of the source made again with their rows in their order, the AUTOINCREMENT counters and
// the file's own numbers (user_version, application_id). Throws DbError.
void replaceContent(Connection &conn, const QString &from, const QString &into);

} // namespace platform::db
