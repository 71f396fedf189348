// What a wholesale task (the year end, a compaction) needs of the data that only each engine can give: the
// practice to itself, every file of its unit committed together, the earlier years moved one place back
// and the main file kept as last year's. In a data folder these are the files (attach, exclusive hold,
// rollback journal, file copies); on a server the schemas of one database (a session lock, one
// transaction, ALTER SCHEMA).
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace platform::db {

// The name under which a task's unit reads and writes the archive: `archive.ArchiveMatters`.
inline const QString kOfficeArchiveSchema = QStringLiteral("archive");

// The office to one task alone, for the object's lifetime. In a folder: the archive attached when asked and
// the files held exclusively by the connection (other programs wait, then meet a lock); on a server: the
// practice's lock taken exclusively, which every program holds shared from its opening, so that one that
// opens meanwhile is refused.
class Office
{
public:
    virtual ~Office() = default;
    Office(const Office &) = delete;
    Office &operator=(const Office &) = delete;

    // Takes it for `conn` (open on the main file, outside a unit), with the archive at `archiveLocation`
    // read as kOfficeArchiveSchema when that is not empty (DbError FileMissing when it is not there). Null
    // when another program or workstation still has the data, waited for `waitMs`; then nothing is held.
    static std::unique_ptr<Office> take(Connection &conn, const QString &archiveLocation, int waitMs);

    virtual bool holds() const = 0;
    // Every file the unit writes committed together or none (the rollback journal in a folder), and back
    // once the unit is over; the archive is let go of with the latter. Throw DbError.
    virtual void commitTogether() = 0;
    virtual void endUnit() = 0;
    // The main file compacted into the file `copyName` beside it, then put in its place and taken again
    // (folder only: a server keeps no file to shrink). `beforePlaced` runs between, `afterPlaced` (a test's)
    // once it is in place, before it is taken again. False when another program came in between; the task
    // then finishes beside it.
    virtual bool replaceMainByCompacted(const QString &copyName, const std::function<void()> &beforePlaced,
                                        const std::function<void()> &afterPlaced = {}) = 0;
    // Lets go; what cannot be closed is let go of at the connection's next opening.
    virtual void letGo() = 0;

protected:
    Office() = default;
};

// The practice to one task of this program alone, for the object's lifetime, from just after the task's
// checks of other users to its end. On a server the practice's lock taken exclusively by a session of its
// own under the task's `mark` (a program that opens meanwhile is refused with a PracticeHeldError that
// carries it); this program's own connections open meanwhile as part of the task. In a folder the same
// through the folder's hold (`sqlite/FolderHold.h`): a program that opens a file of the folder meanwhile is
// refused with the same error; the task's own checks still find the programs that were there before.
class PracticeHold
{
public:
    virtual ~PracticeHold() = default;
    PracticeHold(const PracticeHold &) = delete;
    PracticeHold &operator=(const PracticeHold &) = delete;

    // For the practice whose main file is at `mainLocation`. Null when another program or workstation
    // is connected to it, waited for `waitMs`; nothing is held then. Held already by a task of this
    // program, a hold within it. Throws DbError.
    static std::unique_ptr<PracticeHold> take(const QString &mainLocation, int mark, int waitMs = 1000);

    // Whether the practice is still this task's, asked before each step of it that writes: on a server
    // false once the hold's session went with its connection (a connection made again holds nothing, and
    // another program may have come in since, so the hold is never taken back by itself). A hold within
    // another of this program's, and a folder's, stay held. Never throws.
    virtual bool held() { return true; }

protected:
    PracticeHold() = default;
};

// The mark of the task holding the practice now, read through `conn` without waiting: 0 when none does,
// and always in a folder, where nothing is held.
int practiceHeldFor(Connection &conn);

// An opening refused because a task holds the practice alone: RecordLocked, with the task's mark (0 when
// it could not be read) and the code of the store that refused it.
class PracticeHeldError : public DbError
{
public:
    PracticeHeldError(int mark, const QString &description, const QString &nativeCode)
        : DbError(ErrorCategory::RecordLocked, -1, description), mark_(mark)
    {
        setNativeCode(nativeCode);
    }
    int mark() const { return mark_; }

private:
    int mark_;
};

// The earlier years of a practice at a year end: the main file kept as last year's and the years before it
// moved one place back. In a folder the closed year is copied out before the unit, each year that moves is
// copied beside its new place in the unit, and the copies are renamed in after its commit; on a server the
// moves and the copy are part of the unit, so nothing follows its commit.
class EarlierYears
{
public:
    // One place back: `from` takes the place of `to` (the locations of data files), oldest first.
    struct Move
    {
        QString from;
        QString to;
    };

    virtual ~EarlierYears() = default;
    EarlierYears(const EarlierYears &) = delete;
    EarlierYears &operator=(const EarlierYears &) = delete;

    // For `conn`, open on the main file; `lastYear` the location of last year's file, `copyName` the file
    // beside the main file where a folder keeps the closed year until its commit. `settle` is run on the copy
    // before it is last year's (in a folder on a connection of its own, on a server on `conn` inside the
    // unit).
    static std::unique_ptr<EarlierYears> of(Connection &conn, const QString &lastYear,
                                            const QString &copyName,
                                            std::function<void(Connection &)> settle);

    // Whether the moves and the copy are made inside the unit, so that nothing is left after its commit.
    virtual bool insideUnit() const = 0;
    // Before the unit: in a folder the closed year copied out, and the copies of an earlier run that never
    // committed removed. Throws; leaves no copy then.
    virtual void beforeUnit() = 0;
    // In the unit, before its first change of the main file: in a folder each year that moves copied beside
    // its new place; on a server the moves, the closed year's
    // tables moved to last year's place as they are and the main file's written again from them, but for
    // the rows of `emptied` (tables the unit empties before it reads them), their indexes left to
    // `beforeCommit`, and with them the keys of `writtenAfresh` (tables the unit writes afresh) but for
    // those of `keyedFirst` (which it reads by before then). Every table it leaves is logged.
    virtual void inUnit(const QVector<Move> &moves, const QStringList &emptied,
                        const QStringList &writtenAfresh, const QStringList &keyedFirst) = 0;
    // In the unit, after its last change of the main file: on a server the main file's indexes made, each
    // in one sort over its rows (the server's autovacuum takes the new tables' statistics after the
    // commit, outside the year end's hold).
    virtual void beforeCommit() {}
    // After the commit: in a folder the moved years' copies put in place, oldest first, then the closed
    // year's copy in last year's place. Run again after a stop (with every move there may have been), it
    // puts in place only the copies still there.
    virtual void afterCommit(const QVector<Move> &moves) = 0;

protected:
    EarlierYears() = default;
};

// The folder the data file at `location` lies in, where a task's copies of it take room: empty on a server,
// which keeps no file of the program's beside it.
QString folderOf(const QString &location);

// Whether another program or workstation has the data at `mainLocation` (or, when not empty, the archive at
// `archiveLocation`) open, this program's own connections closed: in a folder a workstation registered or
// a process holding the file, on a server any other session holding the practice's lock.
bool dataHeldElsewhere(const QString &mainLocation, const QString &archiveLocation = {});

// Whether the data `conn` is open on is whole after a task: in a folder SQLite's check of the file's pages
// and indexes finds nothing; a server keeps its own pages whole.
bool integrityHolds(Connection &conn);

// The main or archive file at `location` compacted where it is, by a connection of its own: in a folder
// every free page taken out (VACUUM), on a server its tables vacuumed and their statistics renewed
// (VACUUM (ANALYZE)). Throws DbError; the file is as it was then.
void compactDataFile(const QString &location);

// `column` checked to be `table`'s own numbering, and its next number kept above every row: the table's
// only key column, which the engine numbers when a row is given none (SQLite's INTEGER key, its row id; a
// server's identity). SQLite numbers above the highest row itself; a server's counter is moved on past the
// highest row when rows were written with their numbers (a copy, a restore). Throws DbError: MissingObject
// for a missing table, Other when the column is not such a key.
void keepOwnNumbering(Connection &conn, const QString &table, const QString &column);

// Every row of `table` replaced by the rows the old ones give, written in `orderBy`'s order, in the
// caller's unit: `valueOf` gives each column's value (by its name in the file) as an expression over the
// old row `x` and whatever `joins` brings in. The table keeps its definition and indexes. On a server a
// table written afresh keeps its rows in the order they lie in (its dearest index's, since the year end's
// copy): the order is only where the rows lie, never what a read sees.
void rewriteTable(Connection &conn, const QString &table,
                  const std::function<QString(const QString &)> &valueOf, const QString &joins,
                  const QString &orderBy);

// `column` of `table` moved by `numbers` (a table of `OldNumber`, its key, and `NewNumber`): each row whose
// number is an old one takes its new one, in place, in the caller's unit, where the table can take it: the
// new numbers must keep the old ones' order and move none up, and the table's rows must lie in the numbers'
// order, so that no row meets a number another still holds. The indexes holding the column are made again
// in one sort each; the others are not touched. False, with nothing changed, where it cannot be done in
// place (a server, rows out of order): then rewrite the table.
bool renumberInPlace(Connection &conn, const QString &table, const QString &column, const QString &numbers);

// `into`, made a temporary table of `OldNumber` (its key) and `NewNumber`, given every number of `column` of
// `table` whose place in their order, counted from 1, is not the number itself, with that place as its new
// number; written in the new numbers' order, in the caller's unit, which drops it.
void numberInOrder(Connection &conn, const QString &into, const QString &table, const QString &column);

} // namespace platform::db
