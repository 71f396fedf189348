// One open data store: an SQLite file, or a database on a PostgreSQL server when the location is a
// `postgresql://` URI. Several may be open at once under different names (main, archive, an earlier year).
#pragma once

#include "platform/db/DataLocation.h"
#include "platform/db/DbError.h"
#include "platform/db/OpenSettings.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitInDoubt.h"
#include "platform/db/Values.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::db {

class RowSource;
class Engine;

// The current row of a statement stepped by Connection::forEachStep, read by position straight from
// the engine (no value is copied until asked for); valid only inside the call that hands it over.
class RowView
{
public:
    explicit RowView(const RowSource &source) : source_(&source) {}
    int columns() const;
    bool isNull(int column) const;
    qint64 integer(int column) const;                       // Null reads 0
    QString text(int column) const;                         // Null reads ""
    platform::runtime::Currency currency(int column) const; // as currencyOf
    QDate date(int column) const;                           // as dateOfStored; Null reads a null date
    QVariant value(int column) const;                       // as forEachRow hands it
    // text(column) given to `to`, in its own buffer when that is not shared and large enough (a cell's text
    // at every row of a listing).
    void textInto(int column, QString &to) const;

private:
    const RowSource *source_;
};

// What a layer above keeps for the length of one unit on a connection and checks before the unit commits
// (the posting engine's nominal moves): made on its first use in the unit, run by every commit, dropped
// when the unit begins, commits or rolls back. A check that throws keeps the unit from committing; its
// guard then rolls it back.
class UnitCheck
{
public:
    virtual ~UnitCheck() = default;
    virtual void beforeCommit() = 0;
};

// A statement that writes (INSERT, UPDATE, DELETE, REPLACE, CREATE, ALTER, DROP) belongs in a writing unit:
// on a server only a writing unit holds the office's write lock, and a read unit refuses writes. One that
// comes outside a writing unit is a fault of its caller. Refused (where a test asks), it throws
// std::logic_error; otherwise (the program) it is still kept apart from other writers: an SQLite file takes
// its write lock for the one statement, and on a server it runs as a writing unit of its own.
void setRefuseWritesOutsideUnits(bool refuse);
bool refusesWritesOutsideUnits();
// Whether a statement's text writes, as above.
bool statementWrites(const QString &sql);

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection(Connection &&other);
    Connection &operator=(Connection &&other);
    void swap(Connection &other) noexcept;

    // Opens an existing file (never creates one unless `create` is true), or connects to the database a
    // `postgresql://` URI names (the server's own authentication; no password is kept). Throws DbError. When
    // another file is open, it stays open and registered until the new one has opened (and registered, where
    // the old one was); a failed open leaves it as it was.
    void open(const QString &filePath, bool create = false);
    void close();
    bool isOpen() const;
    QString filePath() const;
    int lockDelayMs() const; // drawn at every opening, 90..139

    // Runs a statement; returns the number of rows it changed (with RETURNING too, its rows read away).
    int execute(const QString &sql, const Params &params = {});
    // The same for a write of a writing unit whose count nobody waits for: on a server it goes with the
    // unit's next statement that waits for its answer (a read, an execute, the commit), in the same trip,
    // and `changed` (where given) is called with its count then; an error it meets, or one `changed`
    // throws, comes from that statement, and the unit rolls back whole as after any failed statement. On
    // a file it runs at once.
    void executeUnwaited(const QString &sql, const Params &params = {},
                         const std::function<void(int changed)> &changed = {});
    // Runs a query (or a statement with RETURNING) and fetches its rows.
    Recordset query(const QString &sql, const Params &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const Params &params = {});
    // Runs a query and hands each row's values (by position; Null as an invalid QVariant, as Recordset reads
    // it) to `row` as it is read. No row is kept, so a read of any length needs the memory of one row. An
    // exception of `row` ends the read and goes on to the caller.
    void forEachRow(const QString &sql, const Params &params,
                    const std::function<void(const QVector<QVariant> &row)> &row);
    // The same without a QVariant a value: each row read by position through `row` while it is current.
    void forEachStep(const QString &sql, const Params &params,
                     const std::function<void(const RowView &row)> &row);

    // Every writing unit; waits the lock delay for the write lock: a file's at once, the office's on a server
    // with the unit's first statements (a lock not had is the RecordLocked conflict met there).
    void beginImmediate();
    // A read unit: its reads see one state and no writer waits for it (the server's read-only snapshot, an
    // SQLite file's snapshot on the WAL); on the rollback journal, where a snapshot would hold writers up,
    // each of its reads stands alone.
    void begin();
    void commit(); // runs the unit's checks first; one that throws leaves the unit open
    void rollback();
    bool inTransaction() const;
    // Whether the open unit is a writing one (beginImmediate).
    bool inWritingUnit() const;
    // Whether a unit whose COMMIT failed is still open and may be committed again (SQLite's busy commit);
    // on the server a failed COMMIT has ended the unit, and only running it again can store it.
    bool commitMayBeRepeated() const;

    // The open unit's check of that kind, made on its first use in the unit.
    template <class Check> Check &unitCheck()
    {
        static const char kind = 0;
        if (UnitCheck *found = findUnitCheck(&kind))
            return static_cast<Check &>(*found);
        return static_cast<Check &>(addUnitCheck(&kind, std::make_unique<Check>()));
    }

    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);
    // A mark of the table's committed content, for a reader that keeps rows to ask whether anyone has
    // committed a change to them since: two marks differ once another connection has (on a file, a change
    // to any table of the file moves it). Compare marks only; they mean nothing else. Throws DbError.
    QString changeMark(const QString &table);
    // Whether the open file (on a server, its schema) has an index of that name (case folded).
    bool indexExists(const QString &index);

    // Registers this workstation as attached to the open file until close(); for the main data file only.
    // An empty computer name means this computer's name (platform::os). Throws DbError.
    void registerAttached(const QString &computer = {}, const QString &user = {});
    bool isRegisteredAttached() const;
    // Who holds the office's write lock now ("USER on COMPUTER"), where the server can tell; empty on a
    // folder, when nobody does, or the holder is no registered program. Never throws.
    QString writeLockHolder();

    // What the open writing unit stores, as its user would name it (the entry's type, account, reference and
    // amount): told back should a server in a later life lack it (setLostUnitsTell). A unit that names
    // nothing is told by the time it was stored.
    void describeUnit(const QString &entry);

    // The unit whose COMMIT this connection last left in doubt (the error of kUnitInDoubtCode), until the
    // next writing unit begins; empty otherwise.
    UnitInDoubt unitInDoubt() const;
    // Asks the server again what became of a unit left in doubt, connecting again if need be (for
    // OpenSettings::server.serverBackMs, asking nobody to wait). Unknown on a folder. Never throws a DbError.
    UnitFate fateOf(const UnitInDoubt &unit);

    // For the layer itself and its tests.
    QString connectionName() const;

private:
    // The layer's own way to an engine's own interface (Engine.h).
    friend Engine *engineOf(const Connection &conn);
    UnitCheck *findUnitCheck(const void *kind) const;
    UnitCheck &addUnitCheck(const void *kind, std::unique_ptr<UnitCheck> check);
    // Runs `statement` where its text may write: inside this connection's writing unit, or as a unit of its
    // own (refused where the tests ask).
    template <class Run> auto inUnitFor(const QString &sql, Run &&statement);

    std::unique_ptr<Engine> engine_;
    bool writing_ = false; // the open unit began with beginImmediate
    // The open unit's checks by kind, in the order they were made.
    std::vector<std::pair<const void *, std::unique_ptr<UnitCheck>>> unitChecks_;
};

inline void swap(Connection &a, Connection &b) noexcept
{
    a.swap(b);
}

} // namespace platform::db
