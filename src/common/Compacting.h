// The manager's compaction of the main and archive data files. Each file is compacted where it is, in one
// write of SQLite's own: no file is ever replaced, so a program that comes in after the checks loses
// nothing (it waits for the compaction's write, or writes before it), and a failure or a stop half-way
// leaves the file as it was.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace common {

// Room the compacted copy may need beyond the main file's own size, in KB.
inline constexpr qint64 kCompactingMarginKB = 5000;

// Whether a local disk with freeKB to spare can take a copy of a file of fileKB.
bool Enough_Space_To_Compact(qint64 fileKB, qint64 freeKB);

// What a run came to. NotManager: refused, as anyone but MANAGER is, before anything was asked. Locked:
// another workstation or program (this machine's own others and mere readers included) still had the files
// open; nothing was touched and the caller shows the attached computers (frmAttachedDevices) modally.
enum class CompactOutcome {
    NotManager,
    Declined,
    NotEnoughSpace,
    OtherWindows,
    OtherUsers,
    Locked,
    Failed,
    Compacted
};

// The disk and the failure point a test stands in for; the defaults ask the platform.
struct CompactingSeams
{
    std::function<qint64(const QString &folder)> freeSpaceKB;
    std::function<bool(const QString &folder)> onNetwork;
    // Called with each data file after the checks, just before it is compacted; what it throws fails the
    // compaction with the file as it was.
    std::function<void(const QString &file)> beforeReplace;
};

// Whether another program or workstation still has the main data file (and, when asked, the archive)
// open once this program's own connection is closed: looked at at once, and one that is letting go of it
// is given a second.
bool Data_Files_Held_Elsewhere(bool archiveToo = false);

// The Tools menu's "&Compact Data Files": asks, checks space, windows and users, marks the manager's
// process, compacts TolLaw.db and TArchive.db and reopens DataConnection. Every refusal and failure is
// told to the user here; after a failure the connection is open again, the process code back at 0 and
// the file that failed as it was.
CompactOutcome Compact_Data_Files(const CompactingSeams &seams = {});

// The period ends' two file routines, for callers that have done their own asking and checks (no other
// user, no other window, nobody else holding the file). Both leave DataConnection open on every path.
//
// Compacts TolLaw.db into `fileName` of the data folder (a copy left there is deleted first) through the
// database layer's copy of the live file, on a connection of its own; the main file is not changed.
// Throws the failure, with the connection open again.
void Compact_To_File(const QString &fileName);

// Puts the compacted file `source` of the data folder (made by Compact_To_File) in place of `target`,
// then reopens the connection and rebuilds the counter columns. The target is compacted where it is
// rather than replaced by the copy, so whatever another program committed to it after the copy was made
// is kept; the copy is then deleted. A step that fails is reported ("Unable to compact database. Please
// report error to Tolvane Software ASAP") and ends it: the target is as it was and the source, the good
// copy, is kept (Failed). Locked: nothing done, another program held the target's write lock for longer
// than a lock is waited for.
enum class CopyBackOutcome { Replaced, Locked, Failed };
CopyBackOutcome Copy_Back_Database(const QString &source, const QString &target,
                                   const CompactingSeams &seams = {});

} // namespace common
