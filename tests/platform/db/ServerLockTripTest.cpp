// The office's write lock let go on every path that leaves a unit, the lock's own trip included: where a
// statement after the lock in that trip fails, the lock the session took is free for the next writer at
// once, not kept until the session ends. On a server only.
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

TEST(ServerLockTrip, AStatementFailingAfterTheLockInItsTripLetsTheLockGo)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server";
    const QString practice =
        serverFileLocation(testsupport::testServerDatabase(), QStringLiteral("locktrip"));
    removeDataFile(practice);
    Connection other;
    other.open(practice, true);
    other.execute(QStringLiteral("CREATE TABLE Counter (Id bigint PRIMARY KEY, n bigint NOT NULL)"));
    other.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
    const auto lockFree = [&] {
        const bool taken =
            other.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(QLatin1String(kOfficeLockKey)))
                .toBool();
        if (taken)
            other.execute(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kOfficeLockKey)));
        return taken;
    };

    Connection ws;
    ws.open(practice);
    CancelEveryError handler;
    UnitRunner runner(ws, handler, {});
    const auto add = [&](TransactionGuard &) {
        ws.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
    };
    failAfterServerWriteLock(1);
    const auto cleared = qScopeGuard([] { failAfterServerWriteLock(0); });
    EXPECT_NE(runner.run(add), UnitOutcome::Committed);
    ASSERT_EQ(handler.seen.size(), 1U);
    EXPECT_EQ(handler.seen.front().nativeCode(), QStringLiteral("22012")); // the seam's own statement
    // The session is still there (nothing dropped it), and another takes the lock at once.
    EXPECT_TRUE(lockFree());
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong(), 0);

    // The next unit takes the lock, stores, and lets it go.
    EXPECT_EQ(runner.run(add), UnitOutcome::Committed);
    EXPECT_TRUE(lockFree());
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong(), 1);
}

} // namespace
