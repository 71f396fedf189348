// The engine's side of the test seams (KillSeam.h, StatementSeam.h, WriteLockSeam.h): every statement
// counted and watched as it goes, the write lock's switch, and a statement made to fail on demand.
#pragma once

#include "platform/db/postgres/PgValues.h"

#include <QByteArray>
#include <atomic>

namespace platform::db {

struct StatementCount
{
    std::atomic<qint64> sent{0};
    std::atomic<qint64> killAt{0};
    std::atomic<qint64> connections{0};
    std::atomic<qint64> trips{0};
    std::atomic<qint64> syncs{0};
};

StatementCount &statementCount();

// Each time the engine sends and then waits for the server's answers: the trips of KillSeam.h.
void countTrip();
PGresult *execCounted(PGconn *conn, const char *sql);
// Each sync put into a pipeline that goes on in the same trip: where a watcher's replay syncs too.
void countSync();

// Every statement goes to the server through here: the kill seam's count.
void aboutToSend();

// Hands the statement to the watcher of StatementSeam.h, where one is set.
void tellWatcher(const QByteArray &text, const BoundValues &bound);

std::atomic<bool> &writeLockOn();

// Whether this lock trip is to fail after its lock (failAfterServerWriteLock), one of those due taken.
bool lockTripToFail();
// Whether this let-go of the office lock is to be refused (refuseServerLockRelease), one of those due taken.
bool lockReleaseToRefuse();

} // namespace platform::db
