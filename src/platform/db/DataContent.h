// A practice's data files copied out whole at one moment, and replaced whole in one unit: what backup and
// restore ask of the database layer, the same call for files in a folder and for schemas on a server.
#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace platform::db {

// One data file of a snapshot: where it lies (a file, or a schema on a server) and the SQLite file its
// copy becomes (not there yet).
struct SnapshotFile
{
    QString source;
    QString target;
};

// Writes a copy of every file. In a folder each file is copied through SQLite (what its WAL holds
// included). On a server every schema is read in one read unit, so the copies are of one moment:
// `makeEmpty` makes each target as an SQLite file of the program's own tables first, and every table of it
// is filled with the schema's rows in the target's column order, values exact, the counters of numbered
// keys where the server's are. Throws DbError (and what `makeEmpty` throws); a target may be left part-way.
void exportSnapshot(const QVector<SnapshotFile> &files,
                    const std::function<void(const SnapshotFile &file)> &makeEmpty);

// One data file to be given the content of an SQLite file: where it lies, the SQLite file (empty where
// the content to be given has none for it), and the statements that make the program's own tables for it
// (its DDL).
struct ReplacementFile
{
    QString target;
    QString source;
    QStringList ddl;
};

// A first look at the files a replacement will write, taken before it is made ready: a commit of any other
// connection to one of them after it refuses the replacement (RecordLocked). In a folder it reads which
// targets are databases now, before any of them is opened, and keeps them open; on a server the
// replacement's own unit keeps the others out, and the look holds nothing. Never throws.
class ContentWatch
{
public:
    virtual ~ContentWatch() = default;
};
std::unique_ptr<ContentWatch> watchContents(const QStringList &targets);

struct ReplacementSteps
{
    // The look the replacement is watched from; one at its start otherwise.
    ContentWatch *watch = nullptr;
    // How long the files' exclusive hold is waited for, in ms (-1: the connection's lock waits).
    int holdWaitMs = -1;
    // Refused (RecordLocked) when another program or computer is on the files once they are held.
    bool aloneWhileHeld = false;
    // Before each step on the files put in place by a rename in a folder: the marker's making, each copy,
    // each rename, and the marker's removal. What it throws fails the replacement at that step.
    std::function<void()> atFileStep;
};

// A replacement in a folder that failed at one of its stages, with the targets put in place before it
// (only a rename after the unit's commit leaves any: the next start completes it).
class ReplacementError : public DbError
{
public:
    enum class Stage { MakingReady, Copying, Writing, PuttingInPlace };
    ReplacementError(Stage at, const QString &reason, const QString &where = {},
                     const QStringList &before = {})
        : DbError(ErrorCategory::Other, -1, reason), stage(at), target(where), placed(before)
    {
    }
    Stage stage;
    QString target;
    QStringList placed;
};

// Gives every target its source's content, all in one unit: every one of them or none. What becomes of a
// target without a source, or with one that is no database (a placeholder), is the store's: on a server
// its schema goes in the same unit, so that the files are then what the sources hold; in a folder a target
// without a source keeps its file. On a server each schema is made again from `ddl` and filled table by
// table, the numbered keys' counters then set past the highest key (or the file's own counter, when
// higher); the files must all be on one server. In a folder a target that was a database at the first look
// takes a database source's whole content (tables, indexes, counters) in one unit of SQLite's, over the
// files held exclusively in the rollback journal; any other (a file not there, a placeholder on either
// side, a file too damaged to open) is copied beside its target first and renamed over it once that unit
// has committed, a marker in the folder telling a next start whether to finish or undo the renames
// (completeInterruptedReplacement). Returns the targets given their source, in the order they were put in
// place. Throws DbError (ReplacementError for a folder's own stages).
QStringList replaceContents(const QVector<ReplacementFile> &files, const ReplacementSteps &steps = {});

// Finishes a replacement in a folder that stopped after its unit had committed (its copies renamed over
// `targets`) or undoes one that stopped before (its copies removed); nothing to do when none stopped, or
// on a server. False, with nothing changed, when the marker is held by a replacement at work elsewhere.
// Throws platform::runtime::Error when a copy cannot be renamed in (the marker stays for the next try).
bool completeInterruptedReplacement(const QStringList &targets);

} // namespace platform::db
