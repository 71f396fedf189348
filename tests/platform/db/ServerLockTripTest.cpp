// The office's write lock let go on every path that leaves a unit, the lock's own trip included: where a
// statement after the lock in that trip fails, the lock the session took is free for the next writer at
// once, not kept until the session ends; where the server refuses the lock's release, the session is
// ended so that it goes. On a server only.
#include "DbTestSupport.h"

#include "platform/db/WriteLockSeam.h"
#include "platform/db/postgres/PgLocks.h"
#include "support/TestServer.h"

#include <QScopeGuard>

using namespace platform::db;

namespace {

class CancelEveryError : public DataErrorHandler
{
public:
    Choice choose(const DbError &error) override
    {
        seen.push_back(error);
        return Choice::Cancel;
    }
    std::vector<DbError> seen;
};

// A practice of one counter, and another workstation that asks whether the office's lock is free.
struct LockTripPractice
{
    LockTripPractice()
    {
        const QString practice =
            serverFileLocation(testsupport::testServerDatabase(), QStringLiteral("locktrip"));
        removeDataFile(practice);
        other.open(practice, true);
        other.execute(QStringLiteral("CREATE TABLE Counter (Id bigint PRIMARY KEY, n bigint NOT NULL)"));
        other.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
        ws.open(practice);
    }
    bool lockFree()
    {
        const bool taken =
            other.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(QLatin1String(kOfficeLockKey)))
                .toBool();
        if (taken)
            other.execute(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kOfficeLockKey)));
        return taken;
    }
    qint64 counted()
    {
        return other.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
    }
    void add(TransactionGuard &) { ws.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1")); }

    Connection other;
    Connection ws;
};

TEST(ServerLockTrip, AStatementFailingAfterTheLockInItsTripLetsTheLockGo)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server";
    LockTripPractice p;
    CancelEveryError handler;
    UnitRunner runner(p.ws, handler, {});
    const auto add = [&](TransactionGuard &t) { p.add(t); };
    failAfterServerWriteLock(1);
    const auto cleared = qScopeGuard([] { failAfterServerWriteLock(0); });
    EXPECT_NE(runner.run(add), UnitOutcome::Committed);
    ASSERT_EQ(handler.seen.size(), 1U);
    EXPECT_EQ(handler.seen.front().nativeCode(), QStringLiteral("22012")); // the seam's own statement
    // The session is still there (nothing dropped it), and another takes the lock at once.
    EXPECT_TRUE(p.lockFree());
    EXPECT_EQ(p.counted(), 0);

    // The next unit takes the lock, stores, and lets it go.
    EXPECT_EQ(runner.run(add), UnitOutcome::Committed);
    EXPECT_TRUE(p.lockFree());
    EXPECT_EQ(p.counted(), 1);
}

TEST(ServerLockTrip, AReleaseTheServerRefusesEndsTheSessionSoTheLockGoes)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server";
    LockTripPractice p;
    CancelEveryError handler;
    UnitRunner runner(p.ws, handler, {});
    // A unit undone lets the lock go after its ROLLBACK, outside the COMMIT's trip.
    struct Undone
    {
    };
    refuseServerLockRelease(1);
    const auto cleared = qScopeGuard([] { refuseServerLockRelease(0); });
    EXPECT_THROW(runner.run([&](TransactionGuard &t) {
        p.add(t);
        throw Undone();
    }),
                 Undone);
    EXPECT_TRUE(handler.seen.empty()); // the refusal is not told over what undid the unit
    // The ended session's lock goes with it; waited for, not raced: another workstation blocks on it.
    p.other.execute(QStringLiteral("SET lock_timeout = '30s'"));
    EXPECT_NO_THROW(
        p.other.execute(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(QLatin1String(kOfficeLockKey))));
    p.other.execute(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kOfficeLockKey)));
    p.other.execute(QStringLiteral("RESET lock_timeout"));

    // The workstation goes on, on a new session.
    EXPECT_EQ(runner.run([&](TransactionGuard &t) { p.add(t); }), UnitOutcome::Committed);
    EXPECT_TRUE(p.lockFree());
    EXPECT_EQ(p.counted(), 1);
}

} // namespace
