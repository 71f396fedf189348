// The journal of a data folder's SQLite files, and the files beside them that mark it and the files open.
#pragma once

#include <QString>

namespace platform::db {

// The journal a data folder's files use, decided once for the folder by the first program to open a file
// there and kept in `journalMarkerName()` beside them: WAL where the folder is on this computer's own
// disk, the rollback journal where it may be reached over a network. A program that cannot use the
// folder's journal (WAL reached over the network), or a file whose journal is not the folder's while
// another program has it open, is refused: nothing is converted.
enum class FolderJournal { Wal, Rollback };
QString journalMarkerName(); // "TolJournal.dat"
QString openMarkerName();    // "TolOpen.dat": the marks of the files open, never written

} // namespace platform::db
