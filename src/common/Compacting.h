// The manager's compaction of the main and archive data files. Each file is copied compacted beside
// itself and the copy renamed over it only once it is whole, so no failure can cost the original.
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
    // Called with each data file once its compacted copy is whole, just before it replaces the file.
    std::function<void(const QString &file)> beforeReplace;
};

// The Tools menu's "&Compact Data Files": asks, checks space, windows and users, marks the manager's
// process, compacts TolLaw.db and TArchive.db and reopens DataConnection. Every refusal and failure is
// told to the user here; after a failure the connection is open again, the process code back at 0 and
// the file that failed as it was.
CompactOutcome Compact_Data_Files(const CompactingSeams &seams = {});

// What the month end's compaction came to; `error` says why a failed one failed.
struct MainFileCompaction
{
    CompactOutcome outcome = CompactOutcome::Failed; // Locked, Failed or Compacted
    QString error;
};

// The main data file alone, through the copy `copyName` of the data folder, for a caller that has done
// its own asking and checks: closes DataConnection, waits a second, gives up (Locked) while anyone else
// has the file open, else compacts it as Compact_Data_Files does and rebuilds the counter columns. The
// connection is open again on every path; nothing is told to the user.
MainFileCompaction Compact_Main_File(const QString &copyName, const CompactingSeams &seams = {});

} // namespace common
