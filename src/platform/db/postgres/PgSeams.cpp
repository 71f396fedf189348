/*
 * Keeps process-wide counts of the engine's statements, trips, syncs and connections, and the
 * switches by which a test steers it: a kill at a chosen statement, a watcher, a failed lock trip,
 * a refused lock release. The tests' setters store atomics or swap the watcher under its mutex,
 * and the engine's calls read them as each statement goes. Each state is a function's static, made
 * at first use.
 */
#include "platform/db/postgres/PgSeams.h"

#include "platform/db/KillSeam.h"
#include "platform/db/StatementSeam.h"
#include "platform/db/WriteLockSeam.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <mutex>
#include <unistd.h>

namespace platform::db {

namespace {

struct StatementWatch
{
    std::atomic<bool> on{false};
    std::mutex lock;
    std::function<void(const ServerStatement &)> watcher;
};

StatementWatch &statementWatch()
{
    static StatementWatch watch;
    return watch;
}

} // namespace

StatementCount &statementCount()
{
    static StatementCount count;
    return count;
}

// Each time the engine sends and then waits for the server's answers: the trips of KillSeam.h.
void countTrip()
{
    ++statementCount().trips;
}

void countSync()
{
    ++statementCount().syncs;
}

PGresult *execCounted(PGconn *conn, const char *sql)
{
    // Counts a trip but no statement: aboutToSend is the caller's to call.
    countTrip();
    return PQexec(conn, sql);
}

// Every statement goes to the server through here: the kill seam's count.
void aboutToSend()
{
    StatementCount &c = statementCount();
    // The increment's own result is this statement's number, so two threads never share one.
    const qint64 n = ++c.sent;
    const qint64 at = c.killAt.load();
    if (at > 0 && n >= at)
        ::kill(::getpid(), SIGKILL);
}

void tellWatcher(const QByteArray &text, const BoundValues &bound)
{
    StatementWatch &watch = statementWatch();
    if (!watch.on.load())
        return;
    ServerStatement sent;
    sent.text = text;
    sent.trip = statementCount().trips.load();
    sent.sync = statementCount().syncs.load();
    for (std::size_t i = 0; i < bound.types.size(); ++i) {
        sent.types.push_back(bound.types[i]);
        // A null pointer becomes nullopt, which keeps a NULL parameter apart from an empty one.
        sent.values.push_back(bound.values[i] ? std::optional(bound.data[i]) : std::nullopt);
        sent.formats.push_back(bound.formats[i]);
    }
    // The watcher runs under the lock, so it must not set another or send a statement itself. It
    // is tested again because it may have been cleared since `on` was read.
    const std::lock_guard guard(watch.lock);
    if (watch.watcher)
        watch.watcher(sent);
}

std::atomic<bool> &writeLockOn()
{
    static std::atomic<bool> on{true};
    return on;
}

namespace {

std::atomic<int> &lockTripsToFail()
{
    static std::atomic<int> trips{0};
    return trips;
}

std::atomic<int> &lockReleasesToRefuse()
{
    static std::atomic<int> times{0};
    return times;
}

bool takeOneDue(std::atomic<int> &count)
{
    int due = count.load();
    // A failed exchange reloads `due`. With one due and two callers, one swaps 1 for 0 and returns
    // true; the other reads 0 and returns false.
    while (due > 0 && !count.compare_exchange_weak(due, due - 1)) {
    }
    return due > 0;
}

} // namespace

bool lockTripToFail()
{
    return takeOneDue(lockTripsToFail());
}

bool lockReleaseToRefuse()
{
    return takeOneDue(lockReleasesToRefuse());
}

void refuseServerLockRelease(int times)
{
    lockReleasesToRefuse() = std::max(0, times);
}

void failAfterServerWriteLock(int trips)
{
    lockTripsToFail() = std::max(0, trips);
}

void killBeforeServerStatement(qint64 n)
{
    StatementCount &c = statementCount();
    // With 5 sent and n = 2, killAt is 7: the sixth statement goes, the seventh does not. Zero or
    // less disarms it.
    c.killAt = n > 0 ? c.sent.load() + n : 0;
}

qint64 serverStatementsSent()
{
    return statementCount().sent.load();
}

qint64 serverTripsMade()
{
    return statementCount().trips.load();
}

qint64 serverConnectionsMade()
{
    return statementCount().connections.load();
}

void watchServerStatements(std::function<void(const ServerStatement &)> watcher)
{
    StatementWatch &watch = statementWatch();
    const std::lock_guard guard(watch.lock);
    watch.on = bool(watcher);
    watch.watcher = std::move(watcher);
}

void setServerWriteLock(bool on)
{
    writeLockOn() = on;
}

bool serverWriteLock()
{
    return writeLockOn();
}

} // namespace platform::db
