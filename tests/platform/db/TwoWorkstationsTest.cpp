// Two workstations on one data file: the second one is this test program started again as a peer.
#include "DbTestSupport.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/sqlite/SideFile.h"
#include "platform/os/Machine.h"
#include "support/SecondProcess.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <sqlite3.h>

using namespace platform::db;
using dbtest::errorOf;
using testsupport::SecondProcess;

namespace {

// Runs one peer's body and turns a failure into an exit code and a line on stderr.
int peerRun(const std::function<void()> &body)
{
    // Zero is the exit code endPeer expects. Either handler leads to 1, and the line on stderr is
    // what the parent shows through errorOutput().
    try {
        body();
        return 0;
    } catch (const DbError &e) {
        std::fprintf(stderr, "peer: DbError %d: %s\n", e.number(), e.what());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "peer: %s\n", e.what());
    }
    return 1;
}

// Increments the counter `times` times by read-modify-write, retrying a locked begin as the handler does.
int incrementMany(Connection &c, int times)
{
    int conflicts = 0;
    // The index moves on only after a commit, so a locked round is repeated and exactly `times`
    // increments are made.
    for (int i = 0; i < times;) {
        try {
            // The read belongs inside the unit: if two processes both read 5 outside it, both
            // would write 6 and one increment would be lost. The guard is destroyed before the
            // handler runs, so a retry begins a new unit and reads n afresh.
            TransactionGuard guard(c);
            const qint64 n = c.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
            c.execute(QStringLiteral("UPDATE Counter SET n = ? WHERE Id = 1"), {n + 1});
            guard.commit();
            ++i;
        } catch (const DbError &e) {
            // Only a lock conflict is worth repeating; retrying any other error could loop for
            // ever.
            if (e.category() != ErrorCategory::RecordLocked)
                throw;
            ++conflicts;
        }
    }
    return conflicts;
}

// args: data file. Holds the write lock with one increment until told to commit.
const bool holdWriteRegistered =
    testsupport::registerPeer(QStringLiteral("db-hold-write"), [](const QStringList &args) {
        return peerRun([&] {
            Connection c;
            c.open(args.value(0));
            // Takes the write lock at the start of the unit. "ready" is said only after the
            // UPDATE, so the parent can rely on the lock being held from then on.
            c.beginImmediate();
            c.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
            testsupport::peerSay(QStringLiteral("ready"));
            testsupport::peerListen();
            c.commit();
            testsupport::peerSay(QStringLiteral("done"));
        });
    });

// args: data file, journal ("rollback" or "wal"). Holds a read transaction until told to end it.
const bool holdReadRegistered =
    testsupport::registerPeer(QStringLiteral("db-hold-read"), [](const QStringList &args) {
        return peerRun([&] {
            // Set before the open, which runs under these settings. The parent's settings do not
            // reach this process, so the journal comes as an argument; any word but "rollback"
            // means WAL.
            dbtest::ScopedOpenSettings settings(dbtest::journal(args.value(1) == QLatin1String("rollback")
                                                                    ? FolderSettings::Journal::Rollback
                                                                    : FolderSettings::Journal::Wal));
            Connection c;
            c.open(args.value(0));
            // In the middle of a read: its lock is held until the read is done.
            c.forEachStep(QStringLiteral("SELECT n FROM Counter"), {}, [](const platform::db::RowView &) {
                // Said from within the row callback, so the statement is still unfinished while
                // peerListen() waits. This relies on Counter having a row: without one "ready"
                // would never be sent.
                testsupport::peerSay(QStringLiteral("ready"));
                testsupport::peerListen();
            });
            testsupport::peerSay(QStringLiteral("done"));
        });
    });

// args: data file, count. Increments as the test does, at the same time.
const bool incrementRegistered =
    testsupport::registerPeer(QStringLiteral("db-increment"), [](const QStringList &args) {
        return peerRun([&] {
            Connection c;
            c.open(args.value(0));
            // Sent after the open and before the first increment, so the parent's "go" sets both
            // sides counting at about the same time.
            testsupport::peerSay(QStringLiteral("ready"));
            testsupport::peerListen();
            incrementMany(c, args.value(1).toInt());
            testsupport::peerSay(QStringLiteral("done"));
        });
    });

// args: data file, computer name. Stays attached until told to close (or killed).
const bool attachRegistered =
    testsupport::registerPeer(QStringLiteral("db-attach"), [](const QStringList &args) {
        return peerRun([&] {
            Connection c;
            c.open(args.value(0));
            // Registered before "ready", so the parent can look for the row as soon as it has that
            // line.
            c.registerAttached(args.value(1), QStringLiteral("PEERUSER"));
            testsupport::peerSay(QStringLiteral("ready"));
            testsupport::peerListen();
            // Closed before "done", so the parent can expect the row to be gone without waiting
            // for it to go stale.
            c.close();
            testsupport::peerSay(QStringLiteral("done"));
        });
    });

// Plays one workstation in this process against another in a peer process. startPeer returns once
// the peer has said "ready", that is, once it holds its lock or has the file open; endPeer lets it
// go on and expects "done" and exit code 0.
class DbTwoWorkstationsTest : public dbtest::DataFolder
{
protected:
    void startPeer(SecondProcess &peer)
    {
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    }
    void endPeer(SecondProcess &peer)
    {
        // The peers here only wait for a line and do not look at its text.
        peer.writeLine(QStringLiteral("go on"));
        EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"), 60000)) << peer.errorOutput().toStdString();
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
    }
};

TEST_F(DbTwoWorkstationsTest, SecondWriterIsRecordLockedAfterItsLockDelaysThenSucceeds)
{
    SecondProcess peer(QStringLiteral("db-hold-write"), {dataFile});
    startPeer(peer);

    Connection c;
    c.open(dataFile);
    // Readers still read while the other workstation holds the write lock.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 0);
    QElapsedTimer waited;
    waited.start();
    // The error comes from the guard's constructor, which begins the unit; nothing is written
    // here.
    const auto e = errorOf([&] { TransactionGuard guard(c); });
    const qint64 ms = waited.elapsed();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::RecordLocked);
    // The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // gives 517 & 0xff = 5, which is SQLITE_BUSY.
    EXPECT_EQ(e->number() & 0xff, SQLITE_BUSY);
    // Twenty lock delays of 90..139 ms: a lock held this long is a conflict, one held less is waited for.
    EXPECT_GE(ms, 20 * 90 - 20) << "the lock delays were not waited";
    // Together the bounds allow 1780 ms (20 * 90 - 20) up to 4280 ms (20 * 139 + 1500); the extra
    // 1500 ms leaves room for a slow machine.
    EXPECT_LT(ms, 20 * 139 + 1500) << "the wait was not bounded by the lock delays";
    EXPECT_FALSE(c.inTransaction());

    // The peer commits its own increment here and frees the lock, so the next begin succeeds and
    // the counter ends at 1 + 1 = 2.
    endPeer(peer);
    TransactionGuard guard(c);
    c.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
    guard.commit();
    EXPECT_EQ(counter(), 2);
}

TEST_F(DbTwoWorkstationsTest, CommitHeldUpByAReaderIsLockedAndMayBeRetried)
{
    // The rollback journal of a network mount: a reader holds COMMIT up. A short wait here.
    dbtest::ScopedOpenSettings settings(dbtest::journal(FolderSettings::Journal::Rollback, 300));
    // Called after the settings are in place, so that the data file is made anew under them; the
    // journal_mode check below confirms the result.
    remake();
    Connection c;
    c.open(dataFile);
    ASSERT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    SecondProcess reader(QStringLiteral("db-hold-read"), {dataFile, QStringLiteral("rollback")});
    startPeer(reader);

    // Kept outside the lambda, so the unit outlives the failed commit. Beginning and updating work
    // beside a reader in this journal mode; only the commit needs the file to itself.
    TransactionGuard guard(c);
    c.execute(QStringLiteral("UPDATE Counter SET n = 7 WHERE Id = 1"));
    const auto e = errorOf([&] { guard.commit(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::RecordLocked);
    EXPECT_TRUE(c.inTransaction()) << "a locked commit must leave the unit open for the retry";

    endPeer(reader);
    // The same guard commits again without repeating the UPDATE: the 7 written before the conflict
    // is still pending in the open unit.
    guard.commit();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(counter(), 7);
}

TEST_F(DbTwoWorkstationsTest, UnderWalAReaderNeitherWaitsForNorHoldsUpAWriter)
{
    SecondProcess reader(QStringLiteral("db-hold-read"), {dataFile, QStringLiteral("wal")});
    startPeer(reader);
    Connection c;
    c.open(dataFile);
    QElapsedTimer t;
    t.start();
    // The reader stays paused in the middle of its read until endPeer below, so a commit that had
    // to wait for it could not succeed here.
    TransactionGuard guard(c);
    c.execute(QStringLiteral("UPDATE Counter SET n = 7 WHERE Id = 1"));
    guard.commit();
    EXPECT_LT(t.elapsed(), 2000);
    endPeer(reader);
    EXPECT_EQ(counter(), 7);
}

TEST_F(DbTwoWorkstationsTest, ConcurrentIncrementsLoseNoUpdate)
{
    // Enough rounds on each side for the two processes to overlap. Both use incrementMany, so any
    // lost update would leave the counter short of 2 * 150 = 300.
    const int each = 150;
    SecondProcess peer(QStringLiteral("db-increment"), {dataFile, QString::number(each)});
    startPeer(peer);
    Connection c;
    c.open(dataFile);
    // Sent only after this side's own open, so that the peer does not get a head start. endPeer
    // does not fit here, since this process must do its own work between the go-ahead and "done".
    peer.writeLine(QStringLiteral("go"));
    incrementMany(c, each);
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("done"), 120000)) << peer.errorOutput().toStdString();
    ASSERT_TRUE(peer.finish());
    EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
    EXPECT_EQ(counter(), 2 * each);
}

// ---- attached computers ----

class DbAttachedComputersTest : public dbtest::DataFolder
{
protected:
    // Shortens the attached-computer times so that beats and staleness show within waits of a few
    // hundred milliseconds. The old values are saved first, because the timing is shared beyond
    // this fixture and TearDown has to put it back.
    void SetUp() override
    {
        DataFolder::SetUp();
        saved = attachedTiming();
        setAttachedTiming({100, 400});
    }
    void TearDown() override { setAttachedTiming(saved); }

    AttachedTiming saved;
};

TEST_F(DbAttachedComputersTest, OpenRegistrationsAreListedAndAClosedOneGoes)
{
    EXPECT_TRUE(attachedComputers(dataFile).isEmpty());
    EXPECT_FALSE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));

    // Two connections in one process stand for two workstations, since each registers under a name
    // of its own.
    Connection a, b;
    a.open(dataFile);
    a.registerAttached(QStringLiteral("WS-A"), QStringLiteral("ANNE"));
    b.open(dataFile);
    b.registerAttached(QStringLiteral("WS-B"), QStringLiteral("BOB"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("TolLaw.ldb"))));
    EXPECT_EQ(attachedComputers(dataFile), (QStringList{QStringLiteral("WS-A"), QStringLiteral("WS-B")}));
    EXPECT_TRUE(otherWorkstationAttached(dataFile, QStringLiteral("ws-a")));

    b.close();
    EXPECT_EQ(attachedComputers(dataFile), QStringList{QStringLiteral("WS-A")});
    // The answer depends on who asks: with only WS-A left, WS-A has no other workstation, while
    // WS-B has one.
    EXPECT_FALSE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));
    EXPECT_TRUE(otherWorkstationAttached(dataFile, QStringLiteral("WS-B")));

    // Our own only row: listed, but nobody else.
    a.registerAttached();
    // Registering again on the same connection replaces its row: WS-A is gone, and the machine's
    // own name, used when none is given, stands in its place.
    EXPECT_EQ(attachedComputers(dataFile), QStringList{platform::os::computerName()});
}

TEST_F(DbAttachedComputersTest, CrashedWorkstationDropsOut)
{
    SecondProcess peer(QStringLiteral("db-attach"), {dataFile, QStringLiteral("WS-CRASH")});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    EXPECT_EQ(attachedComputers(dataFile), QStringList{QStringLiteral("WS-CRASH")});
    EXPECT_TRUE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));

    // Ends the process without its c.close(), so the row is not withdrawn by its owner and has to
    // be recognised as dead.
    peer.kill();
    QElapsedTimer t;
    t.start();
    // Polls every 50 ms for up to 2 s and stops as soon as the list is empty. Running out of time
    // is not a failure in itself; the check after the loop decides.
    while (!attachedComputers(dataFile).isEmpty() && t.elapsed() < 2000)
        QTest::qWait(50);
    EXPECT_TRUE(attachedComputers(dataFile).isEmpty());
    EXPECT_FALSE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));
}

TEST_F(DbAttachedComputersTest, PeerThatClosesIsNoLongerAttached)
{
    SecondProcess peer(QStringLiteral("db-attach"), {dataFile, QStringLiteral("WS-PEER")});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    EXPECT_EQ(attachedComputers(dataFile), QStringList{QStringLiteral("WS-PEER")});
    peer.writeLine(QStringLiteral("close"));
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
    // Checked at once, with no polling as in the crash test: an orderly close takes the row away
    // itself.
    EXPECT_TRUE(attachedComputers(dataFile).isEmpty());
    ASSERT_TRUE(peer.finish());
}

TEST_F(DbAttachedComputersTest, OtherMachineIsAttachedUntilItsHeartbeatGoesStale)
{
    Connection mine;
    mine.open(dataFile);
    mine.registerAttached(QStringLiteral("WS-A"));
    // Another machine's row: only its heartbeat speaks for it.
    Connection side;
    // Opens the registration file as an ordinary database, so that a row can be put there without
    // a connection that would keep it alive.
    side.open(attachedFileFor(dataFile));
    // The heartbeat is the current time in milliseconds, so the row counts as fresh at first.
    // Nothing renews it afterwards.
    side.execute(QStringLiteral("INSERT INTO Attached (Computer, UserName, Host, ProcessId, Heartbeat) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("WS-REMOTE"), QStringLiteral("RITA"), QStringLiteral("remote-host/1"), 1,
                  QDateTime::currentMSecsSinceEpoch()});
    EXPECT_EQ(attachedComputers(dataFile),
              (QStringList{QStringLiteral("WS-A"), QStringLiteral("WS-REMOTE")}));
    EXPECT_TRUE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));

    // Our own heartbeat keeps going meanwhile; the remote one has stopped.
    const qint64 before =
        side.scalar(QStringLiteral("SELECT Heartbeat FROM Attached WHERE Computer = 'WS-A'")).toLongLong();
    // Longer than both times set in SetUp (100 and 400), so the remote row goes stale. qWait keeps
    // the event loop running, which a plain sleep would not.
    QTest::qWait(600);
    const qint64 after =
        side.scalar(QStringLiteral("SELECT Heartbeat FROM Attached WHERE Computer = 'WS-A'")).toLongLong();
    // Shows that WS-A stays listed because its heartbeat was renewed, not because staleness went
    // unchecked.
    EXPECT_GT(after, before);
    EXPECT_EQ(attachedComputers(dataFile), QStringList{QStringLiteral("WS-A")});
    EXPECT_FALSE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));
    // The dead row was cleaned away.
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM Attached")).toInt(), 1);
}

TEST_F(DbAttachedComputersTest, UnregisteredWriterStillCountsAsAnotherWorkstation)
{
    SecondProcess peer(QStringLiteral("db-hold-write"), {dataFile});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    // This peer never calls registerAttached, so the list stays empty. The next check still finds
    // it, while it holds the write lock on the data file.
    EXPECT_TRUE(attachedComputers(dataFile).isEmpty());
    EXPECT_TRUE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));
    peer.writeLine(QStringLiteral("go on"));
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
    ASSERT_TRUE(peer.finish());
    // The answer turns back once the peer has committed and exited, as it left no registration
    // behind.
    EXPECT_FALSE(otherWorkstationAttached(dataFile, QStringLiteral("WS-A")));
}

TEST_F(DbAttachedComputersTest, HeartbeatWaitsUntilTheUnitHasEnded)
{
    Connection mine;
    mine.open(dataFile);
    mine.registerAttached(QStringLiteral("WS-A"));
    Connection side;
    side.open(attachedFileFor(dataFile));
    // Read through the separate connection `side`, so looking at the heartbeat takes no part in
    // the unit open on `mine`.
    const QString beat = QStringLiteral("SELECT Heartbeat FROM Attached WHERE Computer = 'WS-A'");
    const qint64 before = side.scalar(beat).toLongLong();

    mine.beginImmediate();
    mine.execute(QStringLiteral("UPDATE Counter SET n = n + 1"));
    QTest::qWait(350); // several beats fall due meanwhile
    mine.execute(QStringLiteral("UPDATE Counter SET n = n + 1"));
    EXPECT_EQ(side.scalar(beat).toLongLong(), before) << "a beat ran inside the unit";
    mine.commit();
    // No wait stands between the commit and this read, so the overdue beat must have been written
    // by the time commit() returned.
    EXPECT_GT(side.scalar(beat).toLongLong(), before) << "the beat due was not made up after the unit";
    EXPECT_EQ(counter(), 2);
}

// Under the shared fixture the computer name is pinned, and the program's own registration is its own.
class DbAttachedUnderFixtureTest : public TolvaneTest
{
};

TEST_F(DbAttachedUnderFixtureTest, ProgramIsNoOtherWorkstationToItself)
{
    db().registerAttached();
    // A second connection of the same program, registered under its computer name in other letter
    // case. The list keeps both spellings as separate rows.
    Connection archiveWindow;
    archiveWindow.open(mainDataFile());
    archiveWindow.registerAttached(QStringLiteral("testpc"));
    EXPECT_EQ(attachedComputers(mainDataFile()),
              (QStringList{QStringLiteral("TESTPC"), QStringLiteral("testpc")}));
    // With no name given, the program's own is used and compared without regard to case, so
    // neither row is another's. Asked as WS-B, below, both are.
    EXPECT_FALSE(otherWorkstationAttached(mainDataFile()));
    EXPECT_TRUE(otherWorkstationAttached(mainDataFile(), QStringLiteral("WS-B")));
}

} // namespace
