// The journal of a data folder's SQLite files, and the files beside them that mark it and the files open.
#pragma once

#include <QString>
#include <fcntl.h>
#include <sys/types.h>

namespace platform::db {

// The journal a data folder's files use, decided once for the folder by the first program to open a file
// there and kept in `journalMarkerName()` beside them: WAL where the folder is on this computer's own
// disk, the rollback journal where it may be reached over a network. A program that cannot use the
// folder's journal (WAL reached over the network), or a file whose journal is not the folder's while
// another program has it open, is refused: nothing is converted.
enum class FolderJournal { Wal, Rollback };
QString journalMarkerName(); // "TolJournal.dat"
QString openMarkerName();    // "TolOpen.dat": the marks of the files open, never written

// A name's byte of `TolOpen.dat`, below 2^30, by the name's FNV-1a hash: a file's own; the users' and the
// tasks' bytes are moved above them. Two names that meet share a byte.
off_t openMarkByte(const QString &name);
// A lock of the one byte `at` of `TolOpen.dat`.
struct flock openMarkLock(short type, off_t at);

} // namespace platform::db
