// The one way a writing unit runs: BEGIN IMMEDIATE, the body, COMMIT, and on a database error the
// data-error handler's choice, with the write-conflict protocol for choice 4. A runner is made for one
// call of a procedure and keeps its conflict count across every unit it runs (a batch poster runs all
// its rows through one runner, so conflicts on several rows ask once for every third conflict).
#pragma once

#include "platform/db/TransactionGuard.h"

#include <functional>

namespace platform::db {

// The data-error handler's answer for one error.
enum class Choice {
    Retry = 0,         // run the failed statement (the unit) again
    Cancel = 2,        // roll back and leave
    PassOn = 3,        // not the handler's: the error goes on to the caller unchanged
    WriteConflict = 4, // another workstation holds the lock: the conflict protocol
    Fatal = 5,         // the data files are unusable: roll back, the program ends
    DuplicateKey = 6   // roll back; the caller says so in its own words, or not at all
};

// Shows what the error needs shown and gives the choice; ends the program on Fatal.
class DataErrorHandler
{
public:
    virtual ~DataErrorHandler() = default;
    virtual Choice choose(const DbError &error) = 0;
    // Called after the rollback of a Fatal unit; the default leaves ending the program to the caller.
    virtual void quit() {}
};

// The caller's own question at every third write conflict ("... is locked by another user.").
enum class LockAnswer { Retry, Cancel };
using LockQuestion = std::function<LockAnswer()>;

enum class UnitOutcome {
    Committed,
    Cancelled,       // the handler's Cancel: a batch poster posts no further rows
    CancelledAtLock, // Cancel at the lock question: a batch poster drops this row and goes on
    DuplicateKey,    // rolled back, nothing shown
    Fatal,           // rolled back, quit() called: the caller must end the program
    InDoubt          // its COMMIT's answer was lost and the server could not be asked (the handler has said
                     // so): neither stored nor not, never to be run again before the server is asked
                     // (Connection::unitInDoubt, fateOf)
};

// What the program lets into a unit, asked at the start of every unit a runner runs, inside it (under the
// write lock): a gate that throws DbError keeps the unit from running, and the error goes to the handler as
// the body's would. Process-wide; returns the gate it replaces.
using UnitGate = std::function<void(Connection &conn)>;
UnitGate setUnitGate(UnitGate gate);

class UnitRunner
{
public:
    using Body = std::function<void(TransactionGuard &unit)>;

    UnitRunner(Connection &conn, DataErrorHandler &handler, LockQuestion askLocked);

    // Runs `body` inside one unit until it commits or the protocol ends it; the body must not commit. A unit
    // the server undid to keep writers apart (RerunUnit) runs again from the start, silently, a few times
    // before the handler hears of it.
    // Every path but Committed and InDoubt leaves the unit rolled back. Choice 3 rethrows the error
    // unchanged, and anything else the body throws goes on (rolled back) as it is.
    UnitOutcome run(const Body &body);

    int conflictCount() const { return conflicts_; }
    Connection &connection() { return conn_; }

private:
    enum class Next { Again, Stop, PassOn };
    Next act(Choice choice, qint64 attemptMs, UnitOutcome &outcome);
    void spaceRetry(qint64 attemptMs) const;

    Connection &conn_;
    DataErrorHandler &handler_;
    LockQuestion askLocked_;
    int conflicts_ = 0;
};

} // namespace platform::db
