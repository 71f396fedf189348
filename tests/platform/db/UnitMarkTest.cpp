// Every writing unit on a server writes a mark of its own in the same unit, and a unit whose COMMIT went
// unanswered is settled by looking that mark up: there, stored; not there, not, in whatever life of the
// server it is asked. A unit without a mark whose transaction number the server has not reached yet (a
// crash kept nothing of it) was not stored. The marks past their time go by their index. On a server only.
#include "DbTestSupport.h"
#include "platform/db/ServerWait.h"

#include "platform/db/Database.h"
#include "platform/db/KillSeam.h"
#include "support/CutProxy.h"
#include "support/TestServer.h"

#include <QScopeGuard>

using namespace platform::db;
using testsupport::CutProxy;

namespace {

// A lost connection is Cancel, as the program's handler answers it once it has said so.
class CancellingHandler : public DataErrorHandler
{
public:
    Choice choose(const DbError &) override { return Choice::Cancel; }
};

class UnitMarkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!testsupport::haveTestServer())
            GTEST_SKIP() << "no test server";
        practice = serverFileLocation(testsupport::testServerDatabase(), QStringLiteral("marks"));
        removeDataFile(practice);
        admin.open(practice, true);
        admin.execute(QStringLiteral("CREATE TABLE Posted (Token bigint PRIMARY KEY)"));
        admin.execute(QStringLiteral("CREATE TABLE UnitMarks (Mark TEXT NOT NULL PRIMARY KEY, Made INTEGER "
                                     "NOT NULL)"));
        admin.execute(QStringLiteral("CREATE INDEX UnitMarks_Made ON UnitMarks (Made)"));
    }

    int marks() { return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM UnitMarks")).toInt(); }
    bool marked(const QString &mark)
    {
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM UnitMarks WHERE Mark = ?"), {mark})
                   .toInt() == 1;
    }
    static UnitRunner::Body post(Connection &conn, int token)
    {
        return [&conn, token](TransactionGuard &) {
            conn.execute(QStringLiteral("INSERT INTO Posted (Token) VALUES (?)"), {token});
        };
    }

    QString practice;
    Connection admin;
};

TEST_F(UnitMarkTest, AUnitInDoubtIsSettledByItsOwnMarkInAnyLifeOfTheServer)
{
    OpenSettings settings = openSettings();
    settings.server.serverBackMs = 0;
    dbtest::ScopedOpenSettings quick(settings);
    const ServerWait before = setServerWait([](const QString &) { return false; }); // given up on at once
    const auto restore = qScopeGuard([&] { setServerWait(before); });
    CutProxy proxy(testsupport::testServerAddress());
    Connection ws;
    ws.open(proxy.through(practice));
    CancellingHandler handler;
    UnitRunner runner(ws, handler, {});

    const int first = marks();
    ASSERT_EQ(runner.run(post(ws, 1)), UnitOutcome::Committed);
    EXPECT_EQ(marks(), first + 1) << "one mark a unit";
    for (const bool serverCommitted : {true, false}) {
        SCOPED_TRACE(serverCommitted ? "stored" : "not stored");
        proxy.cutAtNextCommit(serverCommitted ? CutProxy::Cut::AfterTheServerAnswered
                                              : CutProxy::Cut::BeforeTheServerHeard);
        ASSERT_EQ(runner.run([&](TransactionGuard &unit) {
            post(ws, serverCommitted ? 2 : 3)(unit);
            proxy.refuse(true);
        }),
                  UnitOutcome::InDoubt);
        const UnitInDoubt unit = ws.unitInDoubt();
        ASSERT_EQ(unit.mark.size(), 32);
        EXPECT_EQ(marked(unit.mark), serverCommitted);
        proxy.refuse(false);
        const UnitFate fate = serverCommitted ? UnitFate::Committed : UnitFate::NotStored;
        EXPECT_EQ(ws.fateOf(unit), fate);
        // Asked in a later life of the server, one that recovered from a crash and may have given the unit's
        // transaction number to another: the mark still answers.
        UnitInDoubt later = unit;
        later.serverLife += QStringLiteral(" before a crash");
        EXPECT_EQ(ws.fateOf(later), fate);
        // A mark past the time its absence tells: found, it still says stored; not found, the number answers
        // as for a unit without a mark (aborted: not stored).
        later.leftAtMs -= kUnitMarkAnswersMs;
        EXPECT_EQ(ws.fateOf(later), serverCommitted ? UnitFate::Committed : UnitFate::NotStored);
    }
}

TEST_F(UnitMarkTest, ATransactionNumberTheServerHasNotReachedWasNotStored)
{
    Connection ws;
    ws.open(practice);
    // What a crash that kept nothing of a unit leaves: a number beyond the server's next one.
    UnitInDoubt lost;
    lost.transaction = QString::number(
        admin.scalar(QStringLiteral("SELECT pg_snapshot_xmax(pg_current_snapshot())::text")).toLongLong() +
        100000);
    lost.session = -1;
    for (const QString &life : {QString(), QStringLiteral("a life before a crash")}) {
        SCOPED_TRACE(life.toStdString());
        lost.serverLife = life;
        EXPECT_EQ(ws.fateOf(lost), UnitFate::NotStored);
    }
}

TEST_F(UnitMarkTest, TheMarksPastTheirTimeGoWithAConnectionsFirstUnit)
{
    const QString now = QStringLiteral("CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) AS bigint)");
    admin.execute(QStringLiteral("INSERT INTO UnitMarks (Mark, Made) VALUES ('old', %1 - ?)").arg(now),
                  {kUnitMarksKeptSeconds + 60});
    admin.execute(QStringLiteral("INSERT INTO UnitMarks (Mark, Made) VALUES ('recent', %1 - ?)").arg(now),
                  {kUnitMarksKeptSeconds - 3600});
    Connection ws;
    ws.open(practice);
    CancellingHandler handler;
    UnitRunner runner(ws, handler, {});
    ASSERT_EQ(runner.run(post(ws, 1)), UnitOutcome::Committed);
    EXPECT_FALSE(marked(QStringLiteral("old")));
    EXPECT_TRUE(marked(QStringLiteral("recent")));
}

// Whether the file's units have marks comes with the opening: a connection's first unit is its lock, BEGIN
// and first write in one trip and its COMMIT in another, marked where the file has the marks and not where
// not.
TEST_F(UnitMarkTest, AConnectionsFirstUnitTakesNoTripToAskWhetherItHasAMark)
{
    const QString bare = serverFileLocation(testsupport::testServerDatabase(), QStringLiteral("nomarks"));
    removeDataFile(bare);
    {
        Connection made;
        made.open(bare, true);
        made.execute(QStringLiteral("CREATE TABLE Posted (Token bigint PRIMARY KEY)"));
    }
    const auto removeBare = qScopeGuard([&] { removeDataFile(bare); });
    const struct
    {
        const char *name;
        QString location;
        int marks; // written into the practice's
    } cases[] = {{"with the marks", practice, 1}, {"made before the marks", bare, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Connection ws;
        ws.open(c.location);
        CancellingHandler handler;
        UnitRunner runner(ws, handler, {});
        const int before = marks();
        const qint64 trips = serverTripsMade();
        ASSERT_EQ(runner.run(post(ws, 1)), UnitOutcome::Committed);
        EXPECT_EQ(serverTripsMade() - trips, 2);
        EXPECT_EQ(marks() - before, c.marks);
    }
}

} // namespace
