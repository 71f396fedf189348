// The restore of a backup archive into the data folder. The archive is outside input: it is refused
// whole when any member's stored name is not a bare file name or its listed size is beyond what a data
// file packs to or the disks can hold; only the six data file names are ever extracted, and into a
// folder emptied first. The extracted files are checked, brought up to date (the manager's row reset,
// every upgrade of the start-up) and checked again: a schema that is the program's own and nothing else
// (no view, trigger, check or foreign key it does not make) and a main file with its MANAGER user, all
// before anything is replaced. Nobody else may have the data files open: that is looked at before
// anything is done and again once every data file's write lock is held, and a file written by anyone
// meanwhile refuses it too. The databases are then restored by writing the backup's content into the files
// themselves, all of them in one unit that commits them together or none (held exclusively, in the rollback
// journal for the unit), never by putting another file in their place, so a program that comes in late
// waits and then works on the restored files, and a stop or a full disk at any point leaves them all as
// they were or all restored. What is not a database on both sides (a missing file, an earlier year's
// placeholder) is copied beside its target and renamed over it once the unit has committed, a marker file
// written in the same unit telling the next start (or restore) whether to finish those renames or undo
// the copies. On a server the checked files replace every schema of the practice in one unit of the
// server's instead (an earlier year the backup holds no database of is removed), so a practice moves
// between a folder and a server by its backup. DataConnection is closed for the run.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace common {

// The scratch folder of a restore, emptied before and removed after every attempt (the per-user folder,
// which is writable where the program folder may not be).
QString Restore_Folder();

enum class RestoreOutcome {
    Restored,       // every file of the archive is in place; DataConnection is open on the restored file
    Unreadable,     // no zip, damaged or truncated, or a member with a path: nothing changed
    NotValidBackup, // the main or archive file is missing, or a file is no data file of this system
    NotEnoughSpace, // the disks cannot hold what the archive lists: nothing changed
    Locked,         // another program or workstation has the data files open, or wrote to them meanwhile:
                    // nothing changed, and the caller shows the attached computers
    Failed          // the files could not be put in place: see the message for what was replaced
};

struct RestoreResult
{
    RestoreOutcome outcome = RestoreOutcome::Failed;
    QString message;      // the reason; when restored, empty unless the main file did not open again
    QStringList restored; // the bare names put in place, in order
    bool ok() const { return outcome == RestoreOutcome::Restored; }
};

struct RestoreSeams
{
    // Once the files are extracted and checked, before the data files are held and the first is written.
    std::function<void()> beforeReplace;
    // The free space of a folder's disk in KB (-1 unknown); the default asks the platform.
    std::function<qint64(const QString &folder)> freeSpaceKB;
    // Before each step on the files put in place by a rename: the marker's making, each copy, each rename,
    // and the marker's removal.
    std::function<void()> atFileStep;
};

// Restores `archivePath` into DataPath through `restoreFolder`. DataConnection is closed for the run and
// opened again at its end when it was open, whatever the outcome (left closed, and said in the message, when
// that fails). On success the MANAGER row shows no task and no login, and the restored files have had every
// upgrade of the start-up. The restore folder is gone afterwards. Any outcome but Restored leaves the data
// files byte for byte as they were.
RestoreResult Restore_Backup_Archive(const QString &archivePath, const QString &restoreFolder,
                                     const RestoreSeams &seams = {});

// Finishes a restore that stopped after its unit had committed (its copies renamed over their files) or
// undoes one that stopped before (its copies removed), so that every data file is as it was or restored;
// nothing to do when no restore stopped. False, with nothing changed, when the restore's marker is held
// by a restore at work elsewhere. Throws platform::runtime::Error when a copy cannot be renamed in (the
// marker stays for the next try). Works on DataPath, with no data file open.
bool Complete_Interrupted_Restore();

// Brings a restored main file of one of the oldest generations up to where the start-up upgrade steps
// take over: the supplier columns, Transactions.Edited, the invoice tables with one default row, the
// messages table and the later settings columns. Whatever is there already is left as it is.
// Works on DataConnection (the restore itself runs it on the extracted file); throws DbError.
void Upgrade_Restored_File();

} // namespace common
