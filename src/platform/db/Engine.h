// Inside the database layer only: what a Connection asks of the engine that keeps the data, an SQLite file
// (sqlite/) or a PostgreSQL server (postgres/). Nothing above platform/db includes this or either engine.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ServerWait.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform::db {

// The current row of a statement being stepped, read by position as the engine holds it.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int columns() const = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual QString text(int column) const = 0;
    // text(column) given to `to`, in its buffer where the engine can (assignStoredText).
    virtual void textInto(int column, QString &to) const { to = text(column); }
    virtual platform::runtime::Currency currency(int column) const = 0;
    virtual QDate date(int column) const = 0;
    virtual QVariant value(int column) const = 0;
};

class Engine
{
public:
    virtual ~Engine() = default;

    virtual void open(const QString &location, bool create) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString location() const = 0;
    virtual int lockDelayMs() const = 0;
    virtual QString connectionName() const = 0;

    virtual int execute(const QString &sql, const Params &params) = 0;
    // A write whose count only `changed` reads: the engine may send it with the unit's next statement that
    // waits for an answer (or its commit) and call `changed` then, before that statement returns.
    virtual void executeUnwaited(const QString &sql, const Params &params,
                                 const std::function<void(int changed)> &changed)
    {
        const int n = execute(sql, params);
        if (changed)
            changed(n);
    }
    virtual Recordset query(const QString &sql, const Params &params) = 0;
    virtual void step(const QString &sql, const Params &params,
                      const std::function<void(const RowView &row)> &row) = 0;

    // A writing unit holds the office's write lock from its start; a reading unit sees one snapshot.
    virtual void beginWrite() = 0;
    virtual void beginRead() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // Whether a unit whose COMMIT failed is still open and may be committed again (SQLite's busy commit);
    // otherwise it is over and only running it again from the start can store it.
    virtual bool commitMayBeRepeated() const = 0;
    // Whether a writing statement run outside any unit must be made a writing unit of its own to be kept
    // apart from other writers: not on an SQLite file, which takes its write lock for the one statement.
    virtual bool loneWriteNeedsUnit() const { return false; }

    virtual bool tableExists(const QString &table) = 0;
    virtual bool columnExists(const QString &table, const QString &column) = 0;
    virtual QString changeMark(const QString &table) = 0;
    virtual bool indexExists(const QString &index) = 0;

    virtual void registerAttached(const QString &computer, const QString &user);
    virtual bool isRegisteredAttached() const { return false; }
    virtual QString attachedComputer() const { return {}; }
    virtual QString attachedUser() const { return {}; }
    // Who holds the office's write lock ("USER on COMPUTER"), where the engine can tell; empty otherwise.
    virtual QString writeLockHolder() { return {}; }
    virtual void describeUnit(const QString &) {}
    virtual UnitInDoubt unitInDoubt() const { return {}; }
    virtual UnitFate fateOf(const UnitInDoubt &) { return UnitFate::Unknown; }
};

// The engine for a data setting, not yet open: its store's (DataStore.h).
std::unique_ptr<Engine> makeEngine(const QString &location);

// The engine a connection keeps, null before its first opening: for the layer's own .cpp files, which
// reach an engine's own interface through it (sqlite/SqliteConnection.h).
Engine *engineOf(const Connection &conn);

} // namespace platform::db
