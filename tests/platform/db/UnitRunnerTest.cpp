// The unit runner: the handler's choices, the write-conflict protocol and its count, rollback on every
// path but a commit. The cases run on each engine (the engine is in each case's name); a COMMIT held up by
// a file's reader is SQLite's alone (DbUnitRunnerInAFolder).
#include "DbTestSupport.h"
#include "support/SecondProcess.h"

#include <QElapsedTimer>
#include <QThread>
#include <deque>
#include <list>
#include <sqlite3.h>

using namespace platform::db;

namespace {

// Answers from a script, one per error, and keeps what it saw.
class ScriptedHandler : public DataErrorHandler
{
public:
    // A list, not a deque: GCC 12 at -O3 takes the deque's empty map for an access out of bounds.
    std::list<Choice> script;
    std::vector<ErrorCategory> seen;
    std::function<void()> onChoose; // runs at every error, before the answer
    int quits = 0;

    Choice choose(const DbError &error) override
    {
        seen.push_back(error.category());
        if (onChoose)
            onChoose();
        if (script.empty()) {
            ADD_FAILURE() << "the handler was asked more often than scripted";
            return Choice::Cancel;
        }
        const Choice c = script.front();
        script.pop_front();
        return c;
    }
    void quit() override { ++quits; }
};

DbError scripted(ErrorCategory category, int code)
{
    return DbError(category, code, QStringLiteral("scripted failure"));
}

// The runner's fixture over a data file of either kind: EachEngine's, or a DataFolder's.
template <class Data> class UnitRunnerFixture : public Data
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Data::SetUp());
        conn.open(this->dataFile);
    }

    // The question asked at every third conflict, answering from its own script.
    LockQuestion question(std::deque<LockAnswer> answers)
    {
        return [this, answers]() mutable {
            ++questions;
            if (answers.empty()) {
                ADD_FAILURE() << "the lock question was asked more often than scripted";
                return LockAnswer::Cancel;
            }
            const LockAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
    }

    // One increment of the counter that fails with `failure` on its first `failures` attempts.
    UnitRunner::Body increment(int failures, const DbError &failure)
    {
        return [this, failures, failure](TransactionGuard &unit) {
            ++attempts;
            unit.connection().execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
            if (attempts <= failures)
                throw failure;
        };
    }

    Connection conn;
    ScriptedHandler handler;
    int questions = 0;
    int attempts = 0;
};

using DbUnitRunnerTest = UnitRunnerFixture<dbtest::EachEngine>;
using DbUnitRunnerInAFolder = UnitRunnerFixture<dbtest::DataFolder>;

TEST_P(DbUnitRunnerTest, EachChoiceEndsTheUnitAsTheProtocolSays)
{
    const struct
    {
        const char *name;
        Choice choice;
        UnitOutcome outcome;
        int attempts;
        qint64 counter;
        int quits;
    } cases[] = {
        {"Retry runs the unit again", Choice::Retry, UnitOutcome::Committed, 2, 1, 0},
        {"Cancel", Choice::Cancel, UnitOutcome::Cancelled, 1, 0, 0},
        {"Fatal", Choice::Fatal, UnitOutcome::Fatal, 1, 0, 1},
        {"DuplicateKey", Choice::DuplicateKey, UnitOutcome::DuplicateKey, 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHandler h;
        h.script = {c.choice};
        attempts = 0;
        UnitRunner runner(conn, h, question({}));
        // The counter must read as it was when the handler speaks: rolled back before it.
        h.onChoose = [&] { EXPECT_FALSE(conn.inTransaction()); };
        EXPECT_EQ(runner.run(increment(1, scripted(ErrorCategory::TableLocked, SQLITE_LOCKED))), c.outcome);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(h.quits, c.quits);
        EXPECT_FALSE(conn.inTransaction());
        EXPECT_EQ(counter(), c.counter);
        conn.execute(QStringLiteral("UPDATE Counter SET n = 0"));
    }
    EXPECT_EQ(questions, 0);
}

TEST_P(DbUnitRunnerTest, PassOnRethrowsTheErrorUnchangedAfterTheRollback)
{
    conn.execute(QStringLiteral("CREATE TABLE Lines (Number INTEGER PRIMARY KEY)"));
    conn.execute(QStringLiteral("INSERT INTO Lines (Number) VALUES (7)"));
    handler.script = {Choice::PassOn};
    UnitRunner runner(conn, handler, question({}));
    try {
        runner.run([](TransactionGuard &unit) {
            unit.connection().execute(QStringLiteral("UPDATE Counter SET n = 5"));
            unit.connection().execute(QStringLiteral("INSERT INTO Lines (Number) VALUES (7)"));
        });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey);
        if (onServer())
            EXPECT_EQ(e.nativeCode(), QStringLiteral("23505"));
        else
            EXPECT_EQ(e.number(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    EXPECT_EQ(handler.seen, std::vector<ErrorCategory>{ErrorCategory::DuplicateKey});
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(counter(), 0);

    // Not a database error: the handler never sees it, and the unit is rolled back all the same.
    EXPECT_THROW(runner.run([](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Counter SET n = 5"));
        throw std::runtime_error("posting refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(counter(), 0);
}

TEST_P(DbUnitRunnerTest, ConflictsRetrySilentlyTwiceThenAskEveryThird)
{
    const DbError locked = scripted(ErrorCategory::RecordLocked, SQLITE_BUSY);
    const struct
    {
        const char *name;
        int conflicts;
        std::deque<LockAnswer> answers;
        UnitOutcome outcome;
        int questions;
        qint64 counter;
    } cases[] = {
        {"two are silent", 2, {}, UnitOutcome::Committed, 0, 1},
        {"the third asks; Cancel drops the unit",
         3,
         {LockAnswer::Cancel},
         UnitOutcome::CancelledAtLock,
         1,
         0},
        {"Retry allows two more silent ones", 5, {LockAnswer::Retry}, UnitOutcome::Committed, 1, 1},
        {"and asks again at the sixth",
         6,
         {LockAnswer::Retry, LockAnswer::Cancel},
         UnitOutcome::CancelledAtLock,
         2,
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHandler h;
        h.script.assign(size_t(c.conflicts), Choice::WriteConflict);
        questions = 0;
        attempts = 0;
        UnitRunner runner(conn, h, question(c.answers));
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(runner.run(increment(c.conflicts, locked)), c.outcome);
        const qint64 ms = t.elapsed();
        EXPECT_EQ(questions, c.questions);
        EXPECT_TRUE(h.script.empty());
        EXPECT_EQ(counter(), c.counter);
        EXPECT_FALSE(conn.inTransaction());
        // Silent retries are a lock delay apart even when the conflict came back at once.
        const int silent = c.conflicts - c.questions;
        EXPECT_GE(ms, qint64(silent) * 90);
        conn.execute(QStringLiteral("UPDATE Counter SET n = 0"));
    }
}

TEST_P(DbUnitRunnerTest, OneRunnerCountsConflictsAcrossItsUnits)
{
    // A batch with one conflict on each row: the question comes on the third row, and Cancel there drops
    // that row alone.
    const DbError locked = scripted(ErrorCategory::RecordLocked, SQLITE_BUSY);
    handler.script.assign(4, Choice::WriteConflict);
    UnitRunner runner(conn, handler, question({LockAnswer::Cancel}));
    std::vector<UnitOutcome> outcomes;
    for (int row = 0; row < 4; ++row) {
        attempts = 0;
        outcomes.push_back(runner.run(increment(1, locked)));
        EXPECT_EQ(questions, row < 2 ? 0 : 1) << "row " << row;
    }
    EXPECT_EQ(outcomes, (std::vector<UnitOutcome>{UnitOutcome::Committed, UnitOutcome::Committed,
                                                  UnitOutcome::CancelledAtLock, UnitOutcome::Committed}));
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(runner.conflictCount(), 1);
}

// args: data file, milliseconds. Takes the write lock when told, holds it that long, then commits.
const bool holdForRegistered =
    testsupport::registerPeer(QStringLiteral("db-hold-write-for"), [](const QStringList &args) {
        Connection c;
        c.open(args.value(0));
        testsupport::peerSay(QStringLiteral("ready"));
        testsupport::peerListen();
        c.beginImmediate();
        c.execute(QStringLiteral("UPDATE Counter SET n = n + 100"));
        testsupport::peerSay(QStringLiteral("holding"));
        QThread::msleep(args.value(1).toULong());
        c.commit();
        return 0;
    });

TEST_P(DbUnitRunnerTest, AWriteLockHeldForSeveralLockDelaysIsWaitedForWithoutAConflict)
{
    // Another workstation's unit five lock delays long: ordinary load, not a lock to ask about.
    testsupport::SecondProcess other(QStringLiteral("db-hold-write-for"), {dataFile, QStringLiteral("600")});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.waitForLine(QStringLiteral("ready"))) << other.errorOutput().toStdString();
    other.writeLine(QStringLiteral("go"));
    ASSERT_TRUE(other.waitForLine(QStringLiteral("holding"))) << other.errorOutput().toStdString();
    UnitRunner runner(conn, handler, question({}));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(runner.run(increment(0, scripted(ErrorCategory::Other, -1))), UnitOutcome::Committed);
    EXPECT_GE(t.elapsed(), 300) << "the unit did not wait for the other's";
    EXPECT_TRUE(handler.seen.empty()) << "a conflict reached the handler";
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(counter(), 101);
    ASSERT_TRUE(other.finish());
}

// SQLite takes the lock at BEGIN, the server with the unit's first statement: either way nothing of the
// unit is done without it.
TEST_P(DbUnitRunnerTest, WriteLockHeldElsewhereIsAConflictWhereTheUnitFirstSpeaks)
{
    // A lock held for good: each attempt waits its lock delays (two here, to keep the test short).
    OpenSettings few = openSettings();
    few.lockRetries = 2;
    dbtest::ScopedOpenSettings settings(few);
    conn.open(dataFile);
    Connection other;
    other.open(dataFile);
    other.beginImmediate();
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong(), 0);
    handler.script.assign(3, Choice::WriteConflict);
    // The other workstation finishes while the question is up; Retry then gets the lock.
    UnitRunner runner(conn, handler, [&] {
        ++questions;
        other.rollback();
        return LockAnswer::Retry;
    });
    QElapsedTimer t;
    t.start();
    int done = 0;
    EXPECT_EQ(runner.run([&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
        ++done;
    }),
              UnitOutcome::Committed);
    EXPECT_GE(t.elapsed(), 3 * 2 * 90);
    EXPECT_EQ(handler.seen, std::vector<ErrorCategory>(3, ErrorCategory::RecordLocked));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(done, 1) << "the body went on before the write lock was had";
    EXPECT_EQ(counter(), 1);
}

TEST_F(DbUnitRunnerInAFolder, BusyCommitIsCommittedAgainWithTheUnitsWorkInPlace)
{
    // The rollback journal: a reader holds COMMIT up. Short waits here.
    conn.close();
    dbtest::ScopedOpenSettings settings(dbtest::journal(FolderSettings::Journal::Rollback, 150));
    remake();
    conn.open(dataFile);
    Connection reader;
    reader.open(dataFile);
    // A read held open, as a read still stepping holds one (a read unit on this journal holds none).
    reader.execute(QStringLiteral("BEGIN"));
    reader.scalar(QStringLiteral("SELECT n FROM Counter"));
    handler.script = {Choice::WriteConflict, Choice::WriteConflict};
    // The reader finishes after the second busy COMMIT.
    handler.onChoose = [&] {
        EXPECT_TRUE(conn.inTransaction());
        if (handler.seen.size() == 2)
            reader.rollback();
    };
    UnitRunner runner(conn, handler, question({}));
    EXPECT_EQ(runner.run(increment(0, scripted(ErrorCategory::Other, -1))), UnitOutcome::Committed);
    EXPECT_EQ(handler.seen, std::vector<ErrorCategory>(2, ErrorCategory::RecordLocked));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(runner.conflictCount(), 2);
}

DBTEST_ON_EVERY_STORE(DbUnitRunnerTest);

} // namespace
