// What a connection open on an SQLite file has that no other store has: the folder's journal, a second
// file attached, and the files held exclusively. For the SQLite store's own code (and the tests of its
// mechanics); nothing above platform/db includes this. Asked of another store's connection, each verb
// throws std::logic_error (holdsExclusively answers false, releaseHold does nothing); of one not open, as
// any statement would.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/sqlite/FolderJournal.h"

#include <QString>

namespace platform::db::sqlite {

// What `PRAGMA journal_mode` answered at the opening: the folder's journal.
FolderJournal journal(const Connection &conn);

// Opens another existing file on this connection under `schema` (letters only), so that one unit writes both
// files or neither; its tables are named `schema.Table`. Not inside a unit. Throws DbError (FileMissing when
// the file is not there: it is never created).
void attach(Connection &conn, const QString &filePath, const QString &schema);
void detach(Connection &conn, const QString &schema);

// Takes the open file, and every file attached to it, for this connection alone: from then until
// releaseHold() no other connection, of this program or another, can read or write any of them (they wait
// their busy time, then meet a lock), so nobody can come in between the steps of a routine that must have
// the files to itself. Taken only once no other connection has any of them open (an idle one on the rollback
// journal too: every connection marks the files it has open in the folder's `openMarkerName()`), waiting up
// to `waitMs` for them to let go; throws DbError (RecordLocked) when one still has, and then nothing is
// held. Not inside a unit.
void holdExclusively(Connection &conn, int waitMs);
// Lets go by closing the file and opening it again (registered again where it was); the files that were
// attached are no longer. Throws DbError when it cannot be opened again. Nothing held: nothing happens.
void releaseHold(Connection &conn);
// False on a connection of any other store too.
bool holdsExclusively(const Connection &conn);
// While held: every file of the connection in the rollback journal, so that one unit over several of them
// commits them all or none (on the WAL journal SQLite commits attached files one after the other), and back
// in the folder's journal. Throws DbError when a file did not change over.
void useRollbackJournal(Connection &conn);
void useFolderJournal(Connection &conn);
// While held: the main file's pages as they stand, copied into the file at `filePath` (empty or not there)
// and synced. Its rows, tables and indexes are the file's, and so are its free pages: no row is decoded or
// sorted again, where `VACUUM INTO` builds every table and index afresh. Throws DbError (DiskFull on a full
// disk); the copy may then be left half written, for the caller to remove.
void copyPages(Connection &conn, const QString &filePath);

} // namespace platform::db::sqlite
