// A connection to the server lost at the worst moments, through a proxy that fails on command: a COMMIT
// whose answer never came is told as the server settled it (posted, or not posted), never both and never
// twice; a connection the server ended is made again by the next action, with what the old one held; and a
// session that stops answering while it holds the office's write lock loses it within the bound, its holder
// named while it holds it. On a server only.
#include "DbTestSupport.h"
#include "platform/db/ServerWait.h"

#include "platform/db/AttachedComputers.h"
#include "platform/db/Database.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/StatementSeam.h"
#include "support/CutProxy.h"
#include "support/TestServer.h"

#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace platform::db;
using testsupport::CutProxy;

namespace {

// Every error the handler is given, in order; a lock is a write conflict, anything else Cancel.
class Handler : public DataErrorHandler
{
public:
    Choice choose(const DbError &error) override
    {
        seen.push_back(error);
        return error.category() == ErrorCategory::RecordLocked ? Choice::WriteConflict : Choice::Cancel;
    }
    std::vector<DbError> seen;
};

class ServerFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!testsupport::haveTestServer())
            GTEST_SKIP() << "no test server";
        location = testsupport::testServerDatabase();
        practice = serverFileLocation(location, QStringLiteral("faults"));
        removeDataFile(practice);
        admin.open(practice, true);
        admin.execute(QStringLiteral("CREATE TABLE Counter (Id bigint PRIMARY KEY, n bigint NOT NULL)"));
        admin.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
        admin.execute(QStringLiteral("CREATE TABLE Posted (Token bigint PRIMARY KEY)"));
    }

    qint64 counter()
    {
        return admin.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
    }
    bool posted(int token)
    {
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM Posted WHERE Token = ?"), {token}).toInt() ==
               1;
    }
    // The sessions on the server named as registered under `computer`.
    int sessionsOf(const QString &computer)
    {
        return admin
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name LIKE ?"),
                    {QStringLiteral("Tolvane|%|") + computer + QStringLiteral("|%")})
            .toInt();
    }

    UnitRunner::Body postToken(Connection &conn, int token)
    {
        return [&conn, token](TransactionGuard &) {
            conn.execute(QStringLiteral("INSERT INTO Posted (Token) VALUES (?)"), {token});
            conn.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
        };
    }

    QString location, practice;
    Connection admin;
};

TEST(ServerAddressShown, APasswordInTheAddressIsNeverShown)
{
    EXPECT_EQ(shownServerAddress(QStringLiteral("postgresql://ann:secret@office/practice")),
              QStringLiteral("postgresql://ann:*****@office/practice"));
    EXPECT_EQ(
        shownServerAddress(QStringLiteral("postgresql://office/practice?user=ann&password=secret&port=5432")),
        QStringLiteral("postgresql://office/practice?user=ann&password=*****&port=5432"));
    EXPECT_EQ(shownServerAddress(QStringLiteral("postgresql://ann@office:5433/practice")),
              QStringLiteral("postgresql://ann@office:5433/practice"));
}

// ---- a COMMIT whose answer was lost ----

TEST_F(ServerFaultTest, ACommitWhoseAnswerIsCutIsToldAsTheServerSettledIt)
{
    CutProxy proxy(testsupport::testServerAddress());
    Connection ws;
    ws.open(proxy.through(practice));
    Handler handler;
    UnitRunner runner(ws, handler, {});
    // Alternately the server has committed and its answer is lost, and the COMMIT never reaches it.
    constexpr int kCuts = 100;
    int told = 0;
    for (int i = 0; i < kCuts; ++i) {
        const bool serverCommitted = i % 2 == 0;
        SCOPED_TRACE(i);
        proxy.cutAtNextCommit(serverCommitted ? CutProxy::Cut::AfterTheServerAnswered
                                              : CutProxy::Cut::BeforeTheServerHeard);
        handler.seen.clear();
        const UnitOutcome outcome = runner.run(postToken(ws, i));
        ASSERT_EQ(proxy.cuts(), i + 1);
        ASSERT_EQ(posted(i), serverCommitted);
        if (serverCommitted) {
            EXPECT_EQ(outcome, UnitOutcome::Committed);
            EXPECT_TRUE(handler.seen.empty());
            ++told;
        } else {
            // Not posted, the server asked, and not run again.
            EXPECT_EQ(outcome, UnitOutcome::Cancelled);
            ASSERT_EQ(handler.seen.size(), 1U);
            EXPECT_EQ(handler.seen.front().category(), ErrorCategory::ConnectionLost);
            EXPECT_EQ(handler.seen.front().nativeCode(), QLatin1String(kUnitNotStoredCode));
        }
    }
    EXPECT_EQ(told, kCuts / 2);
    EXPECT_EQ(counter(), kCuts / 2); // none twice
    // The connection goes on as if nothing had happened.
    EXPECT_EQ(runner.run(postToken(ws, kCuts)), UnitOutcome::Committed);
    EXPECT_EQ(counter(), kCuts / 2 + 1);
}

TEST_F(ServerFaultTest, WhileTheServerIsAwayTheUnitInDoubtWaitsForItOrStaysInDoubt)
{
    OpenSettings settings = openSettings();
    settings.server.serverBackMs = 0; // straight to the question
    dbtest::ScopedOpenSettings quick(settings);
    CutProxy proxy(testsupport::testServerAddress());
    Connection ws;
    ws.open(proxy.through(practice));
    Handler handler;
    UnitRunner runner(ws, handler, {});

    // The server away at first, back when whoever waits says to try again.
    int asked = 0;
    const ServerWait before = setServerWait([&](const QString &server) {
        ++asked;
        EXPECT_TRUE(server.contains(QStringLiteral("127.0.0.1")));
        proxy.refuse(false);
        return true;
    });
    const auto restore = qScopeGuard([&] { setServerWait(before); });
    proxy.cutAtNextCommit(CutProxy::Cut::AfterTheServerAnswered);
    proxy.refuse(true);
    EXPECT_EQ(runner.run(postToken(ws, 1)), UnitOutcome::Committed);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(posted(1));

    // Given up on: in doubt, neither posted nor not, and said so; asked again while the server is still
    // away, still not known.
    setServerWait([&](const QString &) { return false; });
    proxy.cutAtNextCommit(CutProxy::Cut::AfterTheServerAnswered);
    proxy.refuse(true);
    EXPECT_EQ(runner.run(postToken(ws, 2)), UnitOutcome::InDoubt);
    ASSERT_EQ(handler.seen.size(), 1U);
    EXPECT_EQ(handler.seen.front().nativeCode(), QLatin1String(kUnitInDoubtCode));
    EXPECT_TRUE(posted(2)); // as the server has it: which is why nothing is said but "in doubt"
    const UnitInDoubt stored = ws.unitInDoubt();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(ws.fateOf(stored), UnitFate::Unknown);

    // The COMMIT that never reached the server, given up on the same way (the server there for the unit,
    // away from its COMMIT on).
    handler.seen.clear();
    proxy.refuse(false);
    proxy.cutAtNextCommit(CutProxy::Cut::BeforeTheServerHeard);
    EXPECT_EQ(runner.run([&](TransactionGuard &unit) {
        postToken(ws, 3)(unit);
        proxy.refuse(true);
    }),
              UnitOutcome::InDoubt);
    ASSERT_EQ(handler.seen.size(), 1U);
    const UnitInDoubt lost = ws.unitInDoubt();
    ASSERT_FALSE(lost.isEmpty());
    EXPECT_NE(lost.transaction, stored.transaction);

    // Back again: each is asked once more, as the server has it, and the next action connects again by
    // itself.
    proxy.refuse(false);
    EXPECT_EQ(ws.fateOf(stored), UnitFate::Committed);
    EXPECT_EQ(ws.fateOf(lost), UnitFate::NotStored);
    // Asked in a later life of the server (one that recovered from a crash may give a lost unit's number
    // again): a commit under the number says nothing of the unit, nothing under it says it was not stored.
    ASSERT_FALSE(stored.serverLife.isEmpty());
    for (UnitInDoubt later : {stored, lost}) {
        later.serverLife += QStringLiteral(" before a crash");
        EXPECT_EQ(ws.fateOf(later),
                  later.transaction == stored.transaction ? UnitFate::LifeEnded : UnitFate::NotStored);
    }
    EXPECT_FALSE(posted(3));
    EXPECT_EQ(runner.run(postToken(ws, 3)), UnitOutcome::Committed);
    EXPECT_TRUE(ws.unitInDoubt().isEmpty());
    EXPECT_EQ(counter(), 3);
}

// ---- a connection the server ended ----

TEST_F(ServerFaultTest, TheNextActionAfterTheServerEndedTheSessionConnectsAgainWithWhatItHeld)
{
    Connection ws;
    ws.open(practice);
    ws.registerAttached(QStringLiteral("WS-AGAIN"), QStringLiteral("ANN"));
    const auto pidOf = [&] { return ws.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); };
    const auto endSession = [&](qint64 pid) {
        ASSERT_TRUE(
            admin.scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 10000)"), {pid})
                .toBool());
    };
    // As a server stopped and started: the session is gone ("terminating connection due to administrator
    // command") while the program is idle.
    const qint64 first = pidOf();
    endSession(first);
    EXPECT_EQ(ws.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong(), 0);
    const qint64 second = pidOf();
    EXPECT_NE(second, first);
    // Its name among the attached, and its share of the practice's lock, are there again.
    EXPECT_EQ(sessionsOf(QStringLiteral("WS-AGAIN")), 1);
    EXPECT_EQ(admin
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                         "mode = 'ShareLock' AND granted AND pid = ?"),
                          {second})
                  .toInt(),
              1);

    // Ended inside a unit: the unit is lost, nothing of it stored; the next one connects again and stores.
    Handler handler;
    UnitRunner runner(ws, handler, {});
    EXPECT_EQ(runner.run([&](TransactionGuard &) {
        ws.execute(QStringLiteral("UPDATE Counter SET n = 7 WHERE Id = 1"));
        endSession(second);
        ws.execute(QStringLiteral("UPDATE Counter SET n = 8 WHERE Id = 1"));
    }),
              UnitOutcome::Cancelled);
    ASSERT_EQ(handler.seen.size(), 1U);
    EXPECT_EQ(handler.seen.front().category(), ErrorCategory::ConnectionLost);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(runner.run(postToken(ws, 1)), UnitOutcome::Committed);
    EXPECT_EQ(counter(), 1);
    // A write outside any unit (a unit of its own) after the session went: connected again too.
    endSession(pidOf());
    ws.execute(QStringLiteral("UPDATE Counter SET n = 9 WHERE Id = 1"));
    EXPECT_EQ(counter(), 9);
}

// ---- a read unit's one trip: its BEGIN with its first read, its ROLLBACK not waited for ----

// A read unit's first read, whole or stepped row by row; it reads -1 where nothing came.
struct FirstRead
{
    const char *name;
    std::function<qint64(Connection &, const QString &sql)> read;
};

const FirstRead kFirstReads[] = {
    {"whole", [](Connection &c, const QString &sql) { return c.scalar(sql, {1}).toLongLong(); }},
    {"stepped",
     [](Connection &c, const QString &sql) {
         qint64 n = -1;
         c.forEachStep(sql, {1}, [&](const RowView &row) { n = row.integer(0); });
         return n;
     }},
};

TEST_F(ServerFaultTest, AReadUnitIsOneTripAndAFaultAtItIsMetAsAtItsBeginAlone)
{
    const QString counterSql = QStringLiteral("SELECT n FROM Counter WHERE Id = ?");
    CutProxy proxy(testsupport::testServerAddress());
    Connection ws;
    ws.open(proxy.through(practice));
    const auto pidOf = [&] { return ws.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); };
    const auto stateOf = [&](qint64 pid) {
        return admin.scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid})
            .toString();
    };
    const auto endSession = [&](qint64 pid) {
        ASSERT_TRUE(
            admin.scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 10000)"), {pid})
                .toBool());
    };
    const auto readUnit = [&](const FirstRead &first, const QString &sql) {
        TransactionGuard read(ws, TransactionGuard::Mode::Deferred);
        const qint64 n = first.read(ws, sql);
        read.commit();
        return n;
    };
    for (const FirstRead &first : kFirstReads) {
        SCOPED_TRACE(first.name);
        qint64 pid = pidOf();
        // One trip, its BEGIN in it; its ROLLBACK goes at once, so the session holds no snapshot while
        // it is idle after, though its answer is read only with the next statement.
        qint64 trips = serverTripsMade();
        {
            TransactionGuard read(ws, TransactionGuard::Mode::Deferred);
            EXPECT_EQ(first.read(ws, counterSql), 0);
            EXPECT_EQ(serverTripsMade() - trips, 1);
            EXPECT_EQ(stateOf(pid), QStringLiteral("idle in transaction"));
            trips = serverTripsMade();
        }
        EXPECT_EQ(serverTripsMade() - trips, 0);
        EXPECT_FALSE(ws.inTransaction());
        QString state;
        for (int waited = 0; waited < 1000 && (state = stateOf(pid)) != QLatin1String("idle"); ++waited)
            QThread::msleep(10);
        EXPECT_EQ(state, QStringLiteral("idle"));
        trips = serverTripsMade();
        EXPECT_EQ(readUnit(first, counterSql), 0);
        EXPECT_EQ(serverTripsMade() - trips, 1);

        // The session ended before the unit's trip: nothing of the unit was there, so the trip goes whole
        // to a new session, as the BEGIN alone did.
        pid = pidOf();
        endSession(pid);
        EXPECT_EQ(readUnit(first, counterSql), 0);
        EXPECT_NE(pidOf(), pid);

        // The ROLLBACK's answer cut: nothing told, the next statement on a new session.
        pid = pidOf();
        EXPECT_EQ(readUnit(first, counterSql), 0);
        proxy.cutAll();
        EXPECT_EQ(ws.scalar(counterSql, {1}).toLongLong(), 0);
        EXPECT_NE(pidOf(), pid);

        // The server away at the unit's trip: told as lost, as the BEGIN alone was; the next unit reaches
        // the server back.
        proxy.refuse(true);
        proxy.cutAll();
        try {
            readUnit(first, counterSql);
            ADD_FAILURE() << "read with the server away";
        } catch (const DbError &e) {
            EXPECT_EQ(e.category(), ErrorCategory::ConnectionLost);
            EXPECT_EQ(e.nativeCode(), QStringLiteral("08006"));
            EXPECT_TRUE(e.description().contains(QStringLiteral("is lost"))) << e.description().toStdString();
        }
        EXPECT_FALSE(ws.inTransaction());
        proxy.refuse(false);
        EXPECT_EQ(readUnit(first, counterSql), 0);

        // The first read refused: told at once, not sent again, the session kept, the unit ended by its
        // rollback.
        pid = pidOf();
        try {
            readUnit(first, QStringLiteral("SELECT n FROM NoSuchCounter WHERE Id = ?"));
            ADD_FAILURE() << "read of a table that is not there";
        } catch (const DbError &e) {
            EXPECT_NE(e.category(), ErrorCategory::ConnectionLost);
        }
        EXPECT_FALSE(ws.inTransaction());
        EXPECT_EQ(readUnit(first, counterSql), 0);
        EXPECT_EQ(pidOf(), pid);
    }
}

// ---- the write lock's holder ----

TEST_F(ServerFaultTest, TheLockQuestionNamesWhoHoldsTheWriteLock)
{
    OpenSettings settings = openSettings();
    settings.lockRetries = 1;
    dbtest::ScopedOpenSettings quick(settings);
    Connection holder;
    holder.open(practice);
    holder.registerAttached(QStringLiteral("WS-HOLDER"), QStringLiteral("ALICE"));
    Connection other;
    other.open(practice);
    EXPECT_EQ(other.writeLockHolder(), QString());
    // The lock is taken with the unit's first statement, not before.
    holder.beginImmediate();
    EXPECT_EQ(other.writeLockHolder(), QString());
    EXPECT_EQ(holder.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong(), 0);
    // The conflict met at the unit's first statement, or at its COMMIT where its writes waited for it.
    const struct
    {
        const char *what;
        UnitRunner::Body body;
    } cases[] = {
        {"first statement", postToken(other, 1)},
        {"writes sent with the COMMIT",
         [&](TransactionGuard &) {
             other.executeUnwaited(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        Handler handler;
        UnitRunner runner(other, handler, [&] {
            asked << other.writeLockHolder();
            return LockAnswer::Cancel;
        });
        EXPECT_EQ(runner.run(c.body), UnitOutcome::CancelledAtLock);
        EXPECT_EQ(asked, QStringList{QStringLiteral("ALICE on WS-HOLDER")});
        // Twice silently, then the question.
        ASSERT_EQ(handler.seen.size(), 3U);
        for (const DbError &seen : handler.seen)
            EXPECT_EQ(seen.category(), ErrorCategory::RecordLocked);
        EXPECT_FALSE(other.inTransaction());
    }
    holder.rollback();
    EXPECT_EQ(other.writeLockHolder(), QString());
    EXPECT_EQ(counter(), 0);
}

struct Stall
{
    const char *name;
    bool atCommit; // stopped as its COMMIT goes, its writes sent with the lock, else idle inside its unit
};

class StalledHolder : public ServerFaultTest, public ::testing::WithParamInterface<Stall>
{
};

TEST_P(StalledHolder, LosesTheWriteLockWithinTheBound)
{
    OpenSettings settings = openSettings();
    settings.server.stalledHolderMs = 2000;
    dbtest::ScopedOpenSettings lowered(settings);
    CutProxy proxy(testsupport::testServerAddress());
    Connection holder;
    holder.open(proxy.through(practice));
    holder.registerAttached(QStringLiteral("WS-STALLED"), QStringLiteral("ALICE"));
    const qint64 stalledPid = holder.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

    // The holder on a thread of its own, as its own workstation: stopped by the proxy where the case says.
    std::atomic<bool> stopped{false};
    std::optional<DbError> holderMet;
    std::thread workstation;
    if (GetParam().atCommit) {
        watchServerStatements([&](const ServerStatement &s) {
            if (s.text.startsWith("COMMIT") && !stopped.exchange(true))
                proxy.stall(true);
        });
        workstation = std::thread([&] {
            try {
                holder.beginImmediate();
                holder.executeUnwaited(QStringLiteral("UPDATE Counter SET n = 5 WHERE Id = 1"));
                holder.commit();
            } catch (const DbError &e) {
                holderMet = e;
            }
        });
        while (!stopped)
            std::this_thread::yield();
        watchServerStatements({});
    } else {
        holder.beginImmediate();
        holder.execute(QStringLiteral("UPDATE Counter SET n = 5 WHERE Id = 1"));
        proxy.stall(true);
    }

    // Another workstation waits for the lock (a minute at most) and gets it once the server has ended the
    // stalled session; what the stalled one wrote is not there.
    settings.server.stalledHolderMs = 120000;
    settings.lockRetries = 500;
    dbtest::ScopedOpenSettings patient(settings);
    Connection other;
    other.open(practice);
    Handler handler;
    UnitRunner runner(other, handler, {});
    EXPECT_EQ(runner.run(postToken(other, 1)), UnitOutcome::Committed);
    EXPECT_EQ(counter(), 1);
    // Every lock of the stalled session went with it (its entry among the sessions may linger a moment).
    EXPECT_EQ(
        admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ?"), {stalledPid}).toInt(), 0);

    // Its network back, the stalled one hears its unit is lost; its next action connects again.
    proxy.stall(false);
    if (workstation.joinable()) {
        workstation.join();
        ASSERT_TRUE(holderMet);
        EXPECT_EQ(holderMet->category(), ErrorCategory::ConnectionLost);
        // Its COMMIT never reached the server: asked, the server says the unit was not stored.
        EXPECT_EQ(holderMet->nativeCode(), QLatin1String(kUnitNotStoredCode));
    } else {
        const auto e =
            dbtest::errorOf([&] { holder.execute(QStringLiteral("UPDATE Counter SET n = 6 WHERE Id = 1")); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->category(), ErrorCategory::ConnectionLost);
        holder.rollback();
    }
    UnitRunner again(holder, handler, {});
    EXPECT_EQ(again.run(postToken(holder, 2)), UnitOutcome::Committed);
    EXPECT_EQ(counter(), 2);
}

INSTANTIATE_TEST_SUITE_P(ServerFault, StalledHolder,
                         ::testing::Values(Stall{"InItsUnit", false}, Stall{"AsItsCommitGoes", true}),
                         [](const ::testing::TestParamInfo<Stall> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
