// The layer's promises on each engine: an SQLite file, and the test server when TOLVANE_TEST_SERVER names
// one (the engine is in each test's name).
#include "DbTestSupport.h"

#include "platform/db/AttachedComputers.h"
#include "platform/db/Catalog.h"
#include "platform/db/KillSeam.h"
#include "platform/db/WriteLockSeam.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/postgres/PgErrors.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "support/TestServer.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace platform::db;
using dbtest::errorOf;
using platform::runtime::Currency;

namespace {

using dbtest::everyStore;
using dbtest::Store;
using dbtest::storeName;

// With no test server the list is empty, so a suite instantiated from it gets no cases at all,
// rather than cases that fail. everyStore() differs in that it keeps SQLite in the list whether or
// not a server is there.
std::vector<Store> serverOnly()
{
    if (testsupport::haveTestServer())
        return {Store::Server};
    return {};
}

// Every answer of the handler, in order; answers Cancel.
class RecordingHandler : public DataErrorHandler
{
public:
    // Only the category is kept, since that is what the tests compare. Cancel makes UnitRunner end
    // the unit with UnitOutcome::Cancelled instead of trying again, so a test cannot loop here. An
    // empty `seen` after a run therefore proves that the runner dealt with the trouble itself,
    // without asking anybody.
    Choice choose(const DbError &error) override
    {
        seen.push_back(error.category());
        return Choice::Cancel;
    }
    std::vector<ErrorCategory> seen;
};

// Each test gets a new store with the tables Kinds (empty) and Counter (one row, Id 1, n = 0).
// `conn` is the test's own connection, and another() opens peers on the same store to play the
// other workstations. The expected numbers in the tests count from that n = 0, so a change to the
// row made here shifts them.
class DbEngineTest : public ::testing::TestWithParam<Store>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Store::SQLite) {
            ASSERT_TRUE(dir.isValid());
            location = dir.filePath(QStringLiteral("TolLaw.db"));
            conn.open(location, true);
        } else {
            // A schema of its own, as a data file is: `public` holds nothing but the case-blind text.
            try {
                // The schema has the same name in each test, so whatever the test before left must
                // be removed before the open. AStatementPreparedOnTheConnectionReadsWhatIsThereNow
                // writes this name into its search paths, so the two must change together.
                location = serverFileLocation(testsupport::testServerDatabase(), QStringLiteral("engine"));
                // Each test starts with nothing in it.
                removeDataFile(location);
                conn.open(location, true);
            } catch (const DbError &e) {
                // FAIL returns from SetUp, so the DDL below is not tried on a closed connection,
                // and GoogleTest skips the test's body after a fatal failure in SetUp. The
                // server's own description then stands in the report in place of an uncaught
                // exception.
                FAIL() << "The test server cannot be used: " << e.description().toStdString();
            }
        }
        // One DDL for both, as the data files have it: dates are ISO text.
        conn.execute(QStringLiteral("CREATE TABLE Kinds (Id bigint PRIMARY KEY, Amount bigint, Words text, "
                                    "Day text, Moment text, Flag integer, Rate double precision, "
                                    "Absent text)"));
        conn.execute(QStringLiteral("CREATE TABLE Counter (Id bigint PRIMARY KEY, n bigint NOT NULL)"));
        conn.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
    }

    // Opened without the creating flag, because SetUp has made the store already. Tests that
    // shorten or lengthen the lock waits put their ScopedOpenSettings in force before they call
    // this, so that the peers are opened under those settings; `conn` was opened earlier, in
    // SetUp.
    Connection another()
    {
        Connection c;
        c.open(location);
        return c;
    }

    // Reads through `conn`, so outside a unit it shows what has been committed, and inside a unit
    // of `conn` it shows what that unit sees. A peer's write that is not committed yet does not
    // appear here.
    qint64 counter()
    {
        return conn.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
    }

    // The order of the members matters: they are destroyed from the last to the first, so `conn`
    // closes the data file before `dir` deletes the folder it lies in.
    QTemporaryDir dir;
    QString location;
    Connection conn;
};

// ---- values ----

TEST_P(DbEngineTest, EachKindOfValueComesBackAsItWasBound)
{
    const Currency amount = Currency::fromRaw(-123456789012345); // beyond 32 bits
    // The apostrophe would break a text pasted into the SQL, the question mark would be taken for
    // a parameter if values were scanned like statements, and the curly quotes and the accent
    // would show a wrong encoding on the way in or out.
    const QString words = QStringLiteral("O'Brien & Sons \u2018caf\u00e9\u2019 ? 100%");
    const QDate day(2024, 2, 29);
    const QDateTime moment(QDate(2025, 12, 31), QTime(23, 59, 58));
    // 0.175 has no exact binary form, yet the exact comparisons below are right: a float widened
    // to the column's double and narrowed again is the same float.
    const float rate = 0.175f;
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Amount, Words, Day, Moment, Flag, Rate, Absent) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {qint64(5000000000), amount, words, day, moment, true, rate, QVariant()});

    // The day and the flag are bound again as search values, so they must take the same form here
    // as in the INSERT. If a date were written one way when stored and another way when compared,
    // the count below would be 0.
    Recordset rs = conn.query(QStringLiteral("SELECT Id, Amount, Words, Day, Moment, Flag, Rate, Absent "
                                             "FROM Kinds WHERE Day = ? AND Flag = ?"),
                              {day, true});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("Id")), qint64(5000000000));
    EXPECT_EQ(rs.currency(QStringLiteral("Amount")), amount);
    EXPECT_EQ(rs.text(QStringLiteral("Words")), words);
    EXPECT_EQ(rs.date(QStringLiteral("Day")), day);
    EXPECT_EQ(rs.dateTime(QStringLiteral("Moment")), moment);
    EXPECT_TRUE(rs.yesNo(QStringLiteral("Flag")));
    EXPECT_EQ(rs.integer(QStringLiteral("Flag")), 1);
    EXPECT_EQ(rs.single(QStringLiteral("Rate")), rate);
    EXPECT_TRUE(rs.isNull(QStringLiteral("Absent")));
    // QString() compares equal to an empty text, so this line cannot tell Null from ''. The isNull
    // check before it does that; this one shows that reading a Null as text gives nothing instead
    // of failing.
    EXPECT_EQ(rs.text(QStringLiteral("Absent")), QString());

    int rows = 0;
    conn.forEachStep(QStringLiteral("SELECT Id, Amount, Words, Day, Moment, Flag, Rate, Absent FROM Kinds"),
                     {}, [&](const RowView &row) {
                         ++rows;
                         // A fatal assertion in a lambda leaves the lambda and not the test, so
                         // the step would go on to the next row. `rows` is counted before it, and
                         // the check after the read catches a callback that was never called.
                         ASSERT_EQ(row.columns(), 8);
                         EXPECT_EQ(row.integer(0), qint64(5000000000));
                         EXPECT_EQ(row.currency(1), amount);
                         EXPECT_EQ(row.text(2), words);
                         EXPECT_EQ(row.date(3), day);
                         EXPECT_EQ(row.text(4), QStringLiteral("2025-12-31 23:59:58"));
                         EXPECT_EQ(row.integer(5), 1);
                         EXPECT_EQ(singleOf(row.value(6)), rate);
                         EXPECT_TRUE(row.isNull(7));
                         EXPECT_FALSE(row.value(7).isValid());
                         EXPECT_EQ(row.date(7), QDate());
                         EXPECT_FALSE(row.isNull(2));
                     });
    EXPECT_EQ(rows, 1);
}

TEST_P(DbEngineTest, NullDateAndFalseAreBoundAsNullAndZero)
{
    // The read below writes its conditions into the SQL as IS NULL and = 0, with nothing bound, so
    // it tests what was stored and not merely that binding agrees with itself.
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Day, Flag) VALUES (?, ?, ?)"), {1, QDate(), false});
    const Recordset rs =
        conn.query(QStringLiteral("SELECT Day, Flag FROM Kinds WHERE Day IS NULL AND Flag = 0"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_FALSE(rs.yesNo(QStringLiteral("Flag")));
}

// A row written through either engine is the same row: a null text (a QString never given a value) is
// NULL, an empty one '', a null date NULL and zero money 0, through a statement and through a listing.
TEST_P(DbEngineTest, ARowWithEveryKindOfValueIsStoredAsAFileStoresIt)
{
    // The first row is given as values of their own C++ types, the second as a list of ready
    // QVariants with the zero money as a plain qint64. Both ways of passing parameters must end in
    // the same stored row.
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Words, Absent, Day, Amount) VALUES (?, ?, ?, ?, ?)"),
                 {1, QString(), QStringLiteral(""), QDate(), Currency()});
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Words, Absent, Day, Amount) VALUES (?, ?, ?, ?, ?)"),
                 QVector<QVariant>{2, QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QDate()),
                                   QVariant(qint64(0))});
    // QVariant::toString gives an empty text for Null and for '' alike, so the statement itself
    // names the two cases. Each row then reads as its Id, 'null', 'empty', 'null' and the amount
    // 0.
    const QString stored = QStringLiteral(
        "SELECT Id, CASE WHEN Words IS NULL THEN 'null' WHEN Words = '' THEN 'empty' ELSE Words END, "
        "CASE WHEN Absent IS NULL THEN 'null' WHEN Absent = '' THEN 'empty' ELSE Absent END, "
        "CASE WHEN Day IS NULL THEN 'null' ELSE Day END, Amount FROM Kinds ORDER BY Id");
    QStringList rows;
    conn.forEachRow(stored, {}, [&](const QVector<QVariant> &row) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        rows << cells.join(QLatin1Char(' '));
    });
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("1 null empty null 0"), QStringLiteral("2 null empty null 0")}));
    // A null text bound in a comparison finds nothing, as NULL compares.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kinds WHERE Words = ?"), {QString()}).toInt(),
              0);
    // Both rows hold '' in Absent, so an empty text bound in a comparison finds 2, where the null
    // text above finds 0. An engine that bound '' as NULL would give 0 here as well.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kinds WHERE Absent = ?"), {QStringLiteral("")})
                  .toInt(),
              2);
}

TEST_P(DbEngineTest, MoneySummedIsExactMoney)
{
    // Past what a double holds exactly, so a sum read through a float would show.
    const Currency big = Currency::fromRaw(4503599627370497);
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Amount) VALUES (1, ?), (2, ?)"),
                 {big, Currency::fromRaw(2)});
    // PostgreSQL sums a bigint column into a numeric, not a bigint, while SQLite keeps the sum of
    // integers an integer. currency() must give the same raw amount from either: 4503599627370497
    // + 2 = 4503599627370499.
    const Recordset rs = conn.query(QStringLiteral("SELECT SUM(Amount) AS Total FROM Kinds"));
    EXPECT_EQ(rs.currency(QStringLiteral("Total")), Currency::fromRaw(4503599627370499));
}

TEST_P(DbEngineTest, QuestionMarksInQuotesAndCommentsAreNoParameters)
{
    // The statement has seven question marks and two parameters. The others stand in a literal, in
    // a literal with a doubled quote (which does not end it), in a block comment, in a quoted
    // column name and in a line comment. Counting one of them would shift 'two' away from the last
    // column or leave a parameter without a value.
    const Recordset rs =
        conn.query(QStringLiteral("SELECT '?' AS a, ? AS b, 'it''s ?' AS c /* ? */, ? AS \"d?\" -- ?\n"),
                   {QStringLiteral("one"), QStringLiteral("two")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("a")), QStringLiteral("?"));
    EXPECT_EQ(rs.text(QStringLiteral("b")), QStringLiteral("one"));
    EXPECT_EQ(rs.text(QStringLiteral("c")), QStringLiteral("it's ?"));
    EXPECT_EQ(rs.text(QStringLiteral("d?")), QStringLiteral("two"));
}

TEST_P(DbEngineTest, RowsChangedAreCounted)
{
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Flag) VALUES (1, 0), (2, 0), (3, 1)"));
    // Rows 1 and 2 have Flag 0 and row 3 has 1 already, so the first update changes 2 rows. The
    // same statement then finds none and must answer 0, not the count left over from the statement
    // before.
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE Kinds SET Flag = 1 WHERE Flag = ?"), {false}), 2);
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE Kinds SET Flag = 1 WHERE Flag = ?"), {false}), 0);
}

// A reader that keeps rows asks the change mark whether to read them again: every kind of change another
// connection commits moves it, a read, a unit rolled back or nothing at all does not.
TEST_P(DbEngineTest, TheChangeMarkMovesWithEachChangeAnotherConnectionCommits)
{
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Flag) VALUES (1, 0), (2, 0)"));
    Connection other = another();
    // The steps build on each other, starting from Ids 1 and 2: 3 is added, 1 is changed, 2 is
    // deleted, then 3 goes and 4 comes. That fourth change leaves the number of rows as it was, so
    // a mark made from a row count alone would miss it, as it would miss the update.
    const struct
    {
        const char *name;
        QStringList statements;
        bool commit, moves;
    } steps[] = {
        {"a read", {"SELECT COUNT(*) FROM Kinds"}, true, false},
        {"an insert", {"INSERT INTO Kinds (Id, Flag) VALUES (3, 0)"}, true, true},
        {"an update", {"UPDATE Kinds SET Flag = 1 WHERE Id = 1"}, true, true},
        {"a delete", {"DELETE FROM Kinds WHERE Id = 2"}, true, true},
        {"a delete and an insert of as many",
         {"DELETE FROM Kinds WHERE Id = 3", "INSERT INTO Kinds (Id, Flag) VALUES (4, 0)"},
         true,
         true},
        {"a unit rolled back", {"DELETE FROM Kinds"}, false, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // Taken afresh for each step, so a step is compared with the state just before it and not
        // with the start. `conn` is in no unit here, so each call sees what has been committed by
        // then.
        const QString before = conn.changeMark(QStringLiteral("Kinds"));
        other.beginImmediate();
        for (const QString &sql : step.statements)
            other.execute(sql);
        if (step.commit)
            other.commit();
        else
            other.rollback();
        EXPECT_EQ(conn.changeMark(QStringLiteral("Kinds")) != before, step.moves);
    }
    // A table's name cannot be bound as a parameter the way a value can. Text that is more than a
    // name is refused as the caller's fault, with std::invalid_argument and not a DbError.
    EXPECT_THROW(conn.changeMark(QStringLiteral("Kinds; DROP TABLE Kinds")), std::invalid_argument);
}

TEST_P(DbEngineTest, EveryRowIsSteppedAndAReaderThatStopsLeavesTheConnectionUsable)
{
    for (int i = 1; i <= 5; ++i)
        conn.execute(QStringLiteral("INSERT INTO Kinds (Id) VALUES (?)"), {i});
    std::vector<qint64> ids;
    conn.forEachStep(QStringLiteral("SELECT Id FROM Kinds ORDER BY Id"), {},
                     [&](const RowView &row) { ids.push_back(row.integer(0)); });
    EXPECT_EQ(ids, (std::vector<qint64>{1, 2, 3, 4, 5}));
    ids.clear();
    // The reader throws at the second of five rows. The exception must come out of forEachRow with
    // its own type, and the read left half done must be closed on the way: the COUNT that follows
    // runs on the same connection and has to find 5.
    EXPECT_THROW(conn.forEachRow(QStringLiteral("SELECT Id FROM Kinds ORDER BY Id"), {},
                                 [&](const QVector<QVariant> &row) {
                                     ids.push_back(row.at(0).toLongLong());
                                     if (ids.size() == 2)
                                         throw std::runtime_error("enough");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kinds")).toLongLong(), 5);
}

TEST_P(DbEngineTest, ATextReadIntoAKeptBufferIsTheTextReadAndLeavesItsCopiesAlone)
{
    // Longer then shorter, non-ASCII, empty, Null and a number: the one buffer given each in turn.
    const QStringList words = {QStringLiteral("A much longer line of details"),
                               QStringLiteral("Short"),
                               QStringLiteral("caf\u00e9 \u2018\u00a3\u2019"),
                               QStringLiteral(""),
                               QString(),
                               QStringLiteral("After")};
    // Amount is 7 times the Id, so the rows carry 7, 14, 21 and so on to 42. The long line comes
    // before 'Short' because a buffer that kept its old length would show the tail of the first
    // text after the second.
    for (int i = 0; i < words.size(); ++i)
        conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Amount, Words) VALUES (?, ?, ?)"),
                     {i + 1, (i + 1) * 7, words.at(i).isNull() ? QVariant() : QVariant(words.at(i))});
    QString into;
    QString amount;
    QStringList kept;
    int rows = 0;
    conn.forEachStep(QStringLiteral("SELECT Words, Amount FROM Kinds ORDER BY Id"), {},
                     [&](const RowView &row) {
                         row.textInto(0, into);
                         EXPECT_EQ(into, row.text(0)) << rows;
                         EXPECT_EQ(into, words.at(rows).isNull() ? QString() : words.at(rows)) << rows;
                         // A copy made of the buffer keeps what it was given.
                         kept << into;
                         row.textInto(1, amount);
                         EXPECT_EQ(amount, QString::number((rows + 1) * 7));
                         ++rows;
                     });
    ASSERT_EQ(rows, words.size());
    // Looked at after the read, when the buffer has been given each later row. Copies of a QString
    // share their data until one is changed, so a textInto that wrote into shared data would turn
    // the earlier entries of `kept` into later texts.
    for (int i = 0; i < words.size(); ++i)
        EXPECT_EQ(kept.at(i), words.at(i).isNull() ? QString() : words.at(i)) << i;
}

TEST_P(DbEngineTest, StatementsBetweenTheRowsOfAReadLoseNoneOfItsRows)
{
    for (int i = 1; i <= 5; ++i)
        conn.execute(QStringLiteral("INSERT INTO Kinds (Id, Amount) VALUES (?, ?)"), {i, i * 10});
    std::vector<qint64> outer;
    std::vector<qint64> inner;
    // The statements in the callback go over the connection that is still delivering the outer
    // rows. The layer must therefore keep the outer read's place while a look-up, a write and a
    // whole second read run and finish, or rows would be lost or the inner statements refused.
    conn.forEachStep(QStringLiteral("SELECT Id FROM Kinds ORDER BY Id"), {}, [&](const RowView &row) {
        const qint64 id = row.integer(0);
        outer.push_back(id);
        // A look-up, a write and a read of its own, each between two rows of the outer read.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Amount FROM Kinds WHERE Id = ?"), {id}).toLongLong(),
                  id * 10);
        conn.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
        conn.forEachStep(QStringLiteral("SELECT Id FROM Kinds WHERE Id >= ? ORDER BY Id"), {id},
                         [&](const RowView &r) { inner.push_back(r.integer(0)); });
    });
    EXPECT_EQ(outer, (std::vector<qint64>{1, 2, 3, 4, 5}));
    // The inner read starts at the outer row's Id, so it gives 5, 4, 3, 2 and 1 rows, 15 together.
    // The counter goes up once for each outer row, hence 5.
    EXPECT_EQ(inner.size(), 15u);
    EXPECT_EQ(counter(), 5);
}

// ---- errors ----

struct ErrorCase
{
    const char *what;
    const char *sql;
    ErrorCategory category;
};

TEST_P(DbEngineTest, ServerAndFileErrorsHaveTheSameCategories)
{
    conn.execute(QStringLiteral("INSERT INTO Kinds (Id) VALUES (7)"));
    const ErrorCase cases[] = {
        {"duplicate key", "INSERT INTO Kinds (Id) VALUES (7)", ErrorCategory::DuplicateKey},
        {"missing table", "SELECT Id FROM NoSuchTable", ErrorCategory::MissingObject},
        {"missing column", "SELECT NoSuchColumn FROM Kinds", ErrorCategory::MissingObject},
        {"missing column written", "UPDATE Kinds SET NoSuchColumn = 1", ErrorCategory::MissingObject},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The statements run outside a unit, so a failure leaves no failed unit behind on the
        // server and the next case starts from the same state. errorOf records a test failure and
        // gives nothing when no DbError came, so the ASSERT must stand before the error is read.
        const auto e = errorOf([&] { conn.execute(QString::fromLatin1(c.sql)); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->category(), c.category);
        EXPECT_FALSE(e->description().isEmpty());
    }
}

TEST_P(DbEngineTest, WriteLockHeldByAnotherIsAWriteConflictAfterTheLockDelay)
{
    // One retry keeps the test short: the holder is on this same thread and lets go only after the
    // waiter has given up, so a longer wait could not end any other way.
    OpenSettings quick = openSettings();
    quick.lockRetries = 1;
    const dbtest::ScopedOpenSettings scoped(quick);
    Connection holder = another();
    Connection waiter = another();
    holder.beginImmediate();
    holder.execute(QStringLiteral("UPDATE Counter SET n = 1 WHERE Id = 1"));

    // SQLite takes the lock at BEGIN; the server with the unit's first statement, in one trip.
    const qint64 waiterPid = GetParam() == Store::Server
                                 ? waiter.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong()
                                 : 0;
    // Both calls stand in the one block because the engines throw at different places: a file at
    // beginImmediate, the server at the UPDATE. After the server's refusal the waiter still counts
    // itself in a transaction and must be rolled back, whereas on a file no unit was begun.
    const auto e = errorOf([&] {
        waiter.beginImmediate();
        waiter.execute(QStringLiteral("UPDATE Counter SET n = 5 WHERE Id = 1"));
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::RecordLocked);
    if (GetParam() == Store::Server) {
        // The server has no unit of the waiter's open and no lock of it; here its unit stays open, failed,
        // so whatever else it sends meets the same conflict, until it is rolled back.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {waiterPid})
                      .toString(),
                  QStringLiteral("idle"));
        // Asked over `conn`, since the waiter's own connection answers nothing but the conflict
        // until its rollback. Its process number was fetched before the unit for the same reason.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                             "mode = 'ExclusiveLock' AND pid = ?"),
                              {waiterPid})
                      .toLongLong(),
                  0);
        EXPECT_TRUE(waiter.inTransaction());
        const auto again =
            errorOf([&] { waiter.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")); });
        ASSERT_TRUE(again);
        EXPECT_EQ(again->category(), ErrorCategory::RecordLocked);
        waiter.rollback();
    }
    EXPECT_FALSE(waiter.inTransaction());

    // The holder's commit stores n = 1, and the waiter's next unit adds 1, which makes 2. The 5
    // from the refused unit must not appear: with it the end would be 6. It also shows that the
    // waiter's connection can be used again after the conflict.
    holder.commit();
    waiter.beginImmediate();
    EXPECT_EQ(waiter.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1")), 1);
    waiter.commit();
    EXPECT_EQ(counter(), 2);
}

TEST_P(DbEngineTest, AWriterThatWaitedReadsWhatTheOneBeforeItStored)
{
    OpenSettings patient = openSettings();
    patient.lockRetries = 2000; // minutes: the waiter is let in by the commit, never by its lock delay
    const dbtest::ScopedOpenSettings scoped(patient);
    Connection holder = another();
    holder.beginImmediate();
    holder.execute(QStringLiteral("UPDATE Counter SET n = 1 WHERE Id = 1"));

    qint64 seen = -1;
    std::optional<DbError> failed;
    // The waiter opens a connection of its own inside its thread. A DbError may not leave a
    // std::thread, which would end the whole program, so it is kept in `failed` and looked at
    // after join(). `seen` and `failed` are read only after the join, which is what makes them
    // readable here without a lock.
    std::thread waiter([&] {
        try {
            Connection c = another();
            c.beginImmediate();
            // Read inside the writing unit, so it must show the holder's 1 although the unit was
            // begun while n was still 0 for others. If the state were fixed before the wait, this
            // would be 0, and storing 0 + 1 would lose an update: the counter would end at 1
            // instead of 2.
            seen = c.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
            c.execute(QStringLiteral("UPDATE Counter SET n = ? WHERE Id = 1"), {seen + 1});
            c.commit();
        } catch (const DbError &e) {
            failed = e;
        }
    });
    // On the server the waiter is seen waiting for the lock before the holder lets go; SQLite's wait
    // cannot be seen, and there it makes no difference.
    if (GetParam() == Store::Server) {
        bool waiting = false;
        for (int i = 0; i < 60000 && !waiting; ++i) {
            waiting = conn.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                                 "AND NOT granted"))
                          .toLongLong() == 1;
            if (!waiting)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Not an ASSERT: returning from here would destroy a thread that has not been joined,
        // which ends the program. The loop is bounded for the same end, at 60000 tries a
        // millisecond or more apart, after which the commit and the join still follow.
        EXPECT_TRUE(waiting);
    }
    holder.commit();
    waiter.join();
    ASSERT_FALSE(failed) << failed->description().toStdString();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(counter(), 2);
}

TEST_P(DbEngineTest, ReadersDoNotWaitForTheWriter)
{
    Connection writer = another();
    writer.beginImmediate();
    writer.execute(QStringLiteral("UPDATE Counter SET n = 9 WHERE Id = 1"));
    // The unit on `conn` reads 0 while the writer's 9 is not committed, without waiting. It is
    // ended before the writer's commit, so the last read starts from the new state and finds 9.
    conn.begin();
    EXPECT_EQ(counter(), 0);
    conn.rollback();
    writer.commit();
    EXPECT_EQ(counter(), 9);
}

// ---- units ----

TEST_P(DbEngineTest, ExceptionInTheBodyRollsTheUnitBack)
{
    RecordingHandler handler;
    UnitRunner runner(conn, handler, {});
    // A runtime_error is no data error, so run() passes it on as it is, after the rollback, and
    // does not ask the handler. The update before the throw shows that there was something to
    // undo.
    EXPECT_THROW(runner.run([](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Counter SET n = 5 WHERE Id = 1"));
        throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(counter(), 0);
    EXPECT_TRUE(handler.seen.empty());
    {
        // No commit is called, so the guard's destructor at the end of the block has to roll back;
        // the 6 is gone afterwards. A body that merely returns early is therefore undone as well.
        TransactionGuard unit(conn);
        conn.execute(QStringLiteral("UPDATE Counter SET n = 6 WHERE Id = 1"));
    }
    EXPECT_EQ(counter(), 0);
}

TEST_P(DbEngineTest, RerunCategoryRunsTheUnitAgainSilentlyAFewTimes)
{
    RecordingHandler handler;
    UnitRunner runner(conn, handler, {});
    int attempts = 0;
    // Attempts 1 and 2 write and then throw, and attempt 3 goes through. The counter ends at 1 and
    // not at 3, because each failed attempt is rolled back before the next starts. A body given to
    // run() must thus bear being run more than once; `attempts` lives outside it and is not rolled
    // back.
    EXPECT_EQ(runner.run([&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
        if (++attempts < 3)
            throw DbError(ErrorCategory::RerunUnit, -1, QStringLiteral("undone"));
    }),
              UnitOutcome::Committed);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(counter(), 1);
    EXPECT_TRUE(handler.seen.empty());

    // Bounded: then the handler hears of it.
    attempts = 0;
    EXPECT_EQ(runner.run([&](TransactionGuard &) {
        ++attempts;
        throw DbError(ErrorCategory::RerunUnit, -1, QStringLiteral("undone"));
    }),
              UnitOutcome::Cancelled);
    // The first attempt and five silent reruns make 6. Only then is the handler asked, once, and
    // its Cancel ends the run.
    EXPECT_EQ(attempts, 6);
    EXPECT_EQ(handler.seen, std::vector<ErrorCategory>{ErrorCategory::RerunUnit});
}

// A write that comes outside a writing unit (the program's fault) is still kept apart from other writers.
TEST_P(DbEngineTest, ALoneWriteIsAWritingUnitOfItsOwnAndMeetsTheWriteLock)
{
    OpenSettings quick = openSettings();
    quick.lockRetries = 1;
    quick.busyWaitMs = 200;
    const dbtest::ScopedOpenSettings scoped(quick);
    Connection holder = another();
    Connection lone = another();
    holder.beginImmediate(); // the write lock, with the unit's first statement, and no row of Counter
    EXPECT_EQ(holder.scalar(QStringLiteral("SELECT COUNT(*) FROM Counter")).toLongLong(), 1);

    // The holder has only read Counter, so no lock on the row stands in the way. The refusal can
    // come only from the write lock, which shows that a single statement takes it as a unit would.
    // The connection is left in no transaction, with nothing for the caller to roll back.
    const auto e = errorOf([&] { lone.execute(QStringLiteral("UPDATE Counter SET n = 7 WHERE Id = 1")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::RecordLocked);
    EXPECT_FALSE(lone.inTransaction());
    holder.rollback();
    EXPECT_EQ(counter(), 0);

    EXPECT_EQ(lone.execute(QStringLiteral("UPDATE Counter SET n = 7 WHERE Id = 1")), 1);
    EXPECT_FALSE(lone.inTransaction());
    // An INSERT sent through query() is a write too and gets a unit of its own in the same way. It
    // adds row 2, so the counter, which reads row 1, stays at 7.
    EXPECT_EQ(lone.query(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (2, 1) RETURNING n"))
                  .value(0)
                  .toLongLong(),
              1);
    EXPECT_EQ(counter(), 7);
}

TEST_P(DbEngineTest, AWriteOutsideAWritingUnitIsRefusedWhereTheTestsAskIt)
{
    // The switch holds for the whole process, not for this connection. The guard turns it off
    // however the test ends; left on, it would refuse the plain CREATE and INSERT statements in
    // the next test's SetUp.
    setRefuseWritesOutsideUnits(true);
    const auto allowAgain = qScopeGuard([] { setRefuseWritesOutsideUnits(false); });
    const QString update = QStringLiteral("UPDATE Counter SET n = 3 WHERE Id = 1");
    // execute, query and forEachStep are each tried, because each can carry a write, the last two
    // by way of RETURNING. The error is a logic_error, since the fault lies with the program and
    // not with the data, so code that catches DbError does not swallow it.
    EXPECT_THROW(conn.execute(update), std::logic_error);
    EXPECT_THROW(conn.query(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (2, 1) RETURNING n")),
                 std::logic_error);
    EXPECT_THROW(
        conn.forEachStep(QStringLiteral("DELETE FROM Counter RETURNING Id"), {}, [](const RowView &) {}),
        std::logic_error);
    conn.begin();
    EXPECT_THROW(conn.execute(update), std::logic_error) << "a read unit is no writing unit";
    conn.commit();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(counter(), 0);

    conn.beginImmediate();
    EXPECT_EQ(conn.execute(update), 1);
    conn.commit();
    EXPECT_EQ(counter(), 3);
}

TEST_P(DbEngineTest, AReadUnitSeesOneStateWhileAnotherCommitsAndNoWriterWaitsForIt)
{
    OpenSettings quick = openSettings();
    // The reader and the writer share this thread, so a commit that had to wait for the reader
    // could never succeed. The short wait makes it fail in 300 ms instead of holding up the tests.
    quick.busyWaitMs = 300;
    const dbtest::ScopedOpenSettings scoped(quick);
    Connection reader = another();
    Connection writer = another();
    const auto seen = [&] {
        return reader.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
    };
    reader.begin();
    // This first read must come before the writer's commit: it settles the unit's state at n = 0.
    // The read after the commit still gives 0, and 4 appears once the unit has ended.
    EXPECT_EQ(seen(), 0);
    writer.beginImmediate();
    writer.execute(QStringLiteral("UPDATE Counter SET n = 4 WHERE Id = 1"));
    EXPECT_NO_THROW(writer.commit());
    EXPECT_EQ(seen(), 0) << "the read unit reads the state it began in";
    reader.commit();
    EXPECT_EQ(seen(), 4);
}

DBTEST_ON_EVERY_STORE(DbEngineTest);

// ---- what only the server does ----

using DbServerTest = DbEngineTest;
// The alias gives the server's cases a suite name of their own over the same fixture, so
// DbEngineTest's instantiation above does not run them on a file. Without a test server
// serverOnly() is empty, and GoogleTest would report a suite without cases as a failure but for
// this line.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DbServerTest);

TEST_P(DbServerTest, ConcurrentUpdateIsRerunUntilItStores)
{
    Connection other = another();
    RecordingHandler handler;
    UnitRunner runner(conn, handler, {});
    int attempts = 0;
    EXPECT_EQ(runner.run([&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        const qint64 seen = c.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
        // On the first attempt a write that takes no office lock comes in after the unit's snapshot.
        if (++attempts == 1) {
            // With the lock in force `other` would wait for the unit that surrounds it on this
            // same thread. The switch is for the whole process, so the guard puts it back at the
            // end of this block, before the unit's own write.
            setServerWriteLock(false);
            const auto lockAgain = qScopeGuard([] { setServerWriteLock(true); });
            other.beginImmediate();
            other.execute(QStringLiteral("UPDATE Counter SET n = n + 10 WHERE Id = 1"));
            other.commit();
        }
        c.execute(QStringLiteral("UPDATE Counter SET n = ? WHERE Id = 1"), {seen + 1});
    }),
              UnitOutcome::Committed);
    // The first attempt reads 0, `other` makes it 10, and the server refuses to store 1 over a row
    // changed since the snapshot. The second attempt reads 10 and stores 11. Had the first been
    // let through, the counter would be 1 and the other's 10 lost.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(counter(), 11);
    EXPECT_TRUE(handler.seen.empty());
}

TEST_P(DbServerTest, AUnitUnderTheWriteLockIsNotUndoneForWhatATransactionElsewhereRead)
{
    // Elsewhere on the server, outside the office's lock: a long SERIALIZABLE transaction that read the
    // counter and writes a note, committed while the unit runs. The unit reads the notes before that
    // commit and writes the counter after it: the server would take the unit for the pivot of a cycle,
    // though under the lock it met no writer of ours.
    conn.execute(QStringLiteral("CREATE TABLE Notes (Id bigint PRIMARY KEY, Words text)"));
    Connection elsewhere = another();
    elsewhere.execute(QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE"));
    // The read does more than check the start: it fixes the state of the outside transaction and
    // makes it a reader of the very row that the unit changes later, which is one half of the
    // cycle described above.
    ASSERT_EQ(elsewhere.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong(), 0);
    RecordingHandler handler;
    UnitRunner runner(conn, handler, {});
    // The number of reruns is counted over the whole process, and tests that ran before may have
    // moved it, so only the difference is compared.
    const int rerunsBefore = serverRerunsSeen();
    int attempts = 0;
    EXPECT_EQ(runner.run([&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Notes"));
        if (++attempts == 1) {
            elsewhere.execute(QStringLiteral("INSERT INTO Notes (Id, Words) VALUES (1, 'read 0')"));
            elsewhere.execute(QStringLiteral("COMMIT"));
        }
        c.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
    }),
              UnitOutcome::Committed);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(serverRerunsSeen(), rerunsBefore);
    EXPECT_EQ(counter(), 1);
    EXPECT_TRUE(handler.seen.empty());
}

TEST_P(DbServerTest, AStatementPreparedOnTheConnectionReadsWhatIsThereNow)
{
    // SetUp empties only the test's own schema, so a `second` left by a run that broke off would
    // still be here. The guard two lines on drops it when the test ends, after `other`, which is
    // declared later, has been closed.
    conn.execute(QStringLiteral("DROP SCHEMA IF EXISTS second CASCADE"));
    conn.execute(QStringLiteral("CREATE SCHEMA second"));
    const auto dropSecond = qScopeGuard([&] { conn.execute(QStringLiteral("DROP SCHEMA second CASCADE")); });
    conn.execute(QStringLiteral("CREATE TABLE Pick (n bigint)"));
    conn.execute(QStringLiteral("INSERT INTO Pick (n) VALUES (1)"));
    conn.execute(QStringLiteral("CREATE TABLE second.Pick (n bigint)"));
    conn.execute(QStringLiteral("INSERT INTO second.Pick (n) VALUES (2)"));
    Connection other = another();
    // Sent three times, so from the second on it is the connection's prepared statement.
    const auto pick = [&] {
        QStringList seen;
        for (int i = 0; i < 3; ++i)
            seen << conn.scalar(QStringLiteral("SELECT n FROM Pick ORDER BY n LIMIT ?"), {1}).toString();
        return seen.join(u' ');
    };
    EXPECT_EQ(pick(), QStringLiteral("1 1 1"));
    const struct
    {
        const char *change;
        Connection *on;
        const char *sql;
        // The answer expected after the change, or null for a step that only leads up to the next
        // one: between the DROP and the INSERT there is no table or no row to pick. The search
        // path is moved on `conn`, as it belongs to a session, while the table is changed through
        // `other`, so that `conn` hears nothing of it.
        const char *then;
    } cases[] = {
        {"the search path moves", &conn, "SELECT set_config('search_path', 'second,engine,public', false)",
         "2 2 2"},
        {"and back", &conn, "SELECT set_config('search_path', 'engine,public', false)", "1 1 1"},
        {"the table is made again elsewhere", &other, "DROP TABLE Pick", nullptr},
        {"", &other, "CREATE TABLE Pick (n bigint)", nullptr},
        {"", &other, "INSERT INTO Pick (n) VALUES (3)", "3 3 3"},
        // The server refuses a prepared statement whose columns changed: it is sent again as it is.
        {"a column's type changes elsewhere", &other, "ALTER TABLE Pick ALTER COLUMN n TYPE text", "3 3 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        c.on->execute(QString::fromLatin1(c.sql));
        if (c.then) {
            EXPECT_EQ(pick(), QLatin1String(c.then));
        }
    }

    // A statement that failed, and one sent in the unit it failed, leave nothing that answers wrongly.
    const auto add = [&](qint64 id, qint64 n) {
        conn.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (?, ?)"), {id, n});
    };
    const auto n = [&](qint64 id) {
        return conn.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = ?"), {id}).toLongLong();
    };
    // Both texts, the INSERT and the SELECT, are sent here for the first time, in a unit that
    // fails at once. The server has kept nothing from them, so the connection must not take them
    // for prepared when the loop below sends the same texts again.
    conn.beginImmediate();
    EXPECT_TRUE(errorOf([&] { add(1, 5); })) << "Id 1 is there";
    EXPECT_TRUE(errorOf([&] { n(1); })) << "the unit has failed";
    EXPECT_TRUE(errorOf([&] { add(2, 6); }));
    conn.rollback();
    for (qint64 id = 2; id <= 4; ++id) {
        TransactionGuard unit(conn);
        add(id, id * 10);
        EXPECT_EQ(n(id), id * 10);
        unit.commit();
    }
    EXPECT_TRUE(errorOf([&] { add(4, 0); }));
    EXPECT_EQ(n(1), 0);
    EXPECT_EQ(n(4), 40);
    // Row 1 from SetUp and rows 2 to 4 from the loop make 4. Neither the unit rolled back nor the
    // refused second insert of Id 4 added one, and row 4 still holds 40.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Counter")).toLongLong(), 4);
}

TEST_P(DbServerTest, SerializationFailureAtCommitRunsTheWholeUnitAgain)
{
    // A check that the server runs at COMMIT and that fails the first time.
    // A sequence, since a rollback does not undo what it counted.
    conn.execute(QStringLiteral("CREATE SEQUENCE Commits"));
    // The first commit draws 1 from the sequence and raises 40001, the server's code for a
    // serialization failure. The rerun draws 2 and goes through. The NULL returned has no effect,
    // since the result of an AFTER trigger is ignored.
    conn.execute(QStringLiteral("CREATE FUNCTION fail_once() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "IF nextval('Commits') = 1 THEN RAISE EXCEPTION 'undone' USING ERRCODE = "
                                "'40001'; END IF; RETURN NULL; END $$"));
    // Deferred, the trigger runs at COMMIT and not at the UPDATE, so the body ends without an
    // error on both attempts and the failure comes out of the commit itself. The runner must still
    // run the body again, not just the commit, because the server has undone the update.
    conn.execute(QStringLiteral("CREATE CONSTRAINT TRIGGER at_commit AFTER UPDATE ON Counter DEFERRABLE "
                                "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION fail_once()"));
    RecordingHandler handler;
    UnitRunner runner(conn, handler, {});
    int attempts = 0;
    EXPECT_EQ(runner.run([&](TransactionGuard &unit) {
        ++attempts;
        unit.connection().execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
    }),
              UnitOutcome::Committed);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(counter(), 1);
    EXPECT_TRUE(handler.seen.empty());
}

TEST_P(DbServerTest, AUnitWhoseStatementFailedDoesNotCommit)
{
    TransactionGuard unit(conn);
    conn.execute(QStringLiteral("UPDATE Counter SET n = 3 WHERE Id = 1"));
    EXPECT_TRUE(errorOf([&] { conn.execute(QStringLiteral("SELECT Id FROM NoSuchTable")); }));
    // PostgreSQL answers a COMMIT in a failed transaction with a rollback and no error of its own.
    // The layer has to turn that into a DbError, or a caller that swallowed the first error would
    // believe its 3 was stored.
    EXPECT_TRUE(errorOf([&] { unit.commit(); }));
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(counter(), 0);
}

TEST_P(DbServerTest, EndedSessionIsALostConnection)
{
    Connection doomed = another();
    const qint64 pid = doomed.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    doomed.beginImmediate();
    doomed.execute(QStringLiteral("UPDATE Counter SET n = 4 WHERE Id = 1"));
    // The second argument is a time in milliseconds: the server waits up to that long for the
    // session to end and answers true once it has. Without the wait the next statement could still
    // reach the old session. The cast is there because the number is bound as a 64-bit value and
    // the function takes an integer.
    ASSERT_TRUE(conn.scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 10000)"), {pid})
                    .toBool());
    const auto e = errorOf([&] { doomed.execute(QStringLiteral("UPDATE Counter SET n = 5 WHERE Id = 1")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::ConnectionLost);
    EXPECT_EQ(counter(), 0);
}

TEST_P(DbServerTest, ServerThatCannotBeReachedIsALostConnection)
{
    Connection c;
    // A host that begins with a slash is a socket directory for libpq, so the attempt needs no
    // name look-up and no network. The description must name the place that was tried, since that
    // is what a user can act on.
    const auto e = errorOf([&] { c.open(QStringLiteral("postgresql:///none?host=/nonexistent&port=1")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::ConnectionLost);
    EXPECT_TRUE(e->description().contains(QStringLiteral("/nonexistent")));
    EXPECT_FALSE(c.isOpen());
}

TEST_P(DbServerTest, TheAttachedAreTheProgramsConnectedNow)
{
    const QString practice = serverFileLocation(testsupport::testServerDatabase(), QStringLiteral("main"));
    removeDataFile(practice);
    Connection first;
    first.open(practice, true);
    first.registerAttached(QStringLiteral("PC1"), QStringLiteral("ANN"));
    {
        Connection second;
        second.open(practice);
        second.registerAttached(QStringLiteral("PC2"), QStringLiteral("BOB"));
        // Open but never registered: it does not appear in the list, so it is registerAttached
        // that puts a program there and not the connection alone. It closes together with `second`
        // at the end of the block, and neither takes itself off the list.
        Connection unregistered;
        unregistered.open(practice);
        EXPECT_EQ(attachedComputers(practice), (QStringList{QStringLiteral("PC1"), QStringLiteral("PC2")}));
        // This program under another name counts as another workstation, as on the files.
        EXPECT_EQ(otherAttachedComputers(practice, QStringLiteral("PC1")),
                  QStringList{QStringLiteral("PC2")});
        EXPECT_TRUE(otherWorkstationAttached(practice, QStringLiteral("PC1")));
    }
    // A connection that has gone is no longer attached, whatever it did not say on its way.
    EXPECT_EQ(attachedComputers(practice), QStringList{QStringLiteral("PC1")});
    EXPECT_FALSE(otherWorkstationAttached(practice, QStringLiteral("PC1")));
}

// What only an SQLite file has is refused on a server's connection as the caller's fault, and the
// connection goes on as it was.
TEST_P(DbServerTest, AnSQLiteFilesOwnVerbIsRefusedOnTheServer)
{
    const std::pair<const char *, std::function<void()>> verbs[] = {
        {"journal", [&] { sqlite::journal(conn); }},
        {"attach",
         [&] { sqlite::attach(conn, dir.filePath(QStringLiteral("Side.db")), QStringLiteral("Side")); }},
        {"detach", [&] { sqlite::detach(conn, QStringLiteral("Side")); }},
        {"holdExclusively", [&] { sqlite::holdExclusively(conn, 0); }},
        {"useRollbackJournal", [&] { sqlite::useRollbackJournal(conn); }},
        {"useFolderJournal", [&] { sqlite::useFolderJournal(conn); }},
    };
    for (const auto &[name, verb] : verbs)
        EXPECT_THROW(verb(), std::logic_error) << name;
    // These two calls are the exceptions to the refusals above: asking whether the file is held
    // answers false, and letting go of a hold does nothing. Code that ends a piece of work may
    // thus call them without asking which engine it has.
    EXPECT_FALSE(sqlite::holdsExclusively(conn));
    sqlite::releaseHold(conn);
    EXPECT_TRUE(conn.isOpen());
    EXPECT_EQ(counter(), 0);
}

// The readers of an SQLite file's own catalogue (the backup's check) refuse a server's connection as a
// data error, and the connection goes on as it was.
TEST_P(DbServerTest, AnSQLiteFilesCatalogueReaderIsRefusedOnTheServer)
{
    const std::pair<const char *, std::function<void()>> readers[] = {
        {"catalogOf", [&] { platform::db::catalogOf(conn); }},
        {"foreignKeysOf", [&] { platform::db::foreignKeysOf(conn, QStringLiteral("Counter")); }},
    };
    for (const auto &[name, reader] : readers)
        EXPECT_THROW(reader(), DbError) << name;
    EXPECT_TRUE(conn.isOpen());
    EXPECT_EQ(counter(), 0);
}

// A question about the database is asked on a session of this process open there and free: no connection
// is made for it.
TEST_P(DbServerTest, QuestionsAboutTheDatabaseAreAskedOnTheSessionOpenThere)
{
    // Given the location of one schema, serverFileLocation names another schema of the same
    // database. `conn` and `data` are therefore two sessions on one database, and a question about
    // it can be asked on either of them when it is free.
    const QString practice = serverFileLocation(location, QStringLiteral("main"));
    const QString lastYear = serverFileLocation(location, QStringLiteral("ly"));
    removeDataFile(practice);
    removeDataFile(lastYear);
    Connection data;
    data.open(practice, true);
    data.beginImmediate();
    data.execute(QStringLiteral("CREATE TABLE Kept (Id INTEGER)"));
    data.commit();
    data.registerAttached(QStringLiteral("PC1"), QStringLiteral("ANN"));
    // Taken after `data` is open and registered, so that only the questions below are measured. An
    // unchanged count after the four of them proves that they went over sessions already open.
    const qint64 before = serverConnectionsMade();
    EXPECT_TRUE(dataFileExists(practice));
    EXPECT_FALSE(dataFileExists(lastYear));
    EXPECT_TRUE(serverSchemasWithTables(location).contains(QStringLiteral("main")));
    EXPECT_EQ(attachedComputers(practice), QStringList{QStringLiteral("PC1")});
    EXPECT_EQ(serverConnectionsMade(), before);
    // In a unit the session is not free: the question goes elsewhere, and the unit is left as it was.
    data.begin();
    EXPECT_TRUE(dataFileExists(practice));
    EXPECT_TRUE(data.inTransaction());
    data.rollback();
}

// The catalog's answers kept for a run of checks follow what this process changes: a table, column or
// schema made is there at once, and one made in a unit rolled back is not.
TEST_P(DbServerTest, KeptCatalogAnswersFollowThisProcesssChanges)
{
    const QString practice = serverFileLocation(location, QStringLiteral("main"));
    const QString lastYear = serverFileLocation(location, QStringLiteral("ly"));
    removeDataFile(practice);
    removeDataFile(lastYear);
    Connection data;
    data.open(practice, true);
    // From here to the end of the test the catalogue's answers are kept. The two questions that
    // follow are answered no first, on purpose: those are the kept answers which the CREATE TABLE
    // and the open of the last year's file must overturn.
    const CatalogAnswersKept kept;
    EXPECT_FALSE(data.tableExists(QStringLiteral("Kept")));
    EXPECT_FALSE(dataFileExists(lastYear));
    data.beginImmediate();
    data.execute(QStringLiteral("CREATE TABLE Kept (Id INTEGER)"));
    // Asked in other letters than those of the CREATE statement, since names are case-blind on a
    // file and must be so here, with kept answers too.
    EXPECT_TRUE(data.tableExists(QStringLiteral("kept")));
    EXPECT_TRUE(data.columnExists(QStringLiteral("Kept"), QStringLiteral("ID")));
    EXPECT_FALSE(data.indexExists(QStringLiteral("Kept_Id")));
    data.execute(QStringLiteral("CREATE INDEX Kept_Id ON Kept (Id)"));
    EXPECT_TRUE(data.indexExists(QStringLiteral("Kept_Id")));
    // The table and the index were both answered yes inside the unit. Those answers must go with
    // the rollback, or the program would go on to use a table that is not there.
    data.rollback();
    EXPECT_FALSE(data.tableExists(QStringLiteral("Kept")));
    EXPECT_FALSE(data.indexExists(QStringLiteral("Kept_Id")));
    Connection made;
    made.open(lastYear, true);
    EXPECT_TRUE(dataFileExists(lastYear));
    removeDataFile(lastYear);
    EXPECT_FALSE(dataFileExists(lastYear));
}

INSTANTIATE_TEST_SUITE_P(Engines, DbServerTest, ::testing::ValuesIn(serverOnly()), storeName);

// ---- a data file's own DDL: its keys, integers and case-blind codes ----

// A data file of the program's DDL form, on each engine: a file, or on the server a schema of its own.
class DbDataFileTest : public ::testing::TestWithParam<Store>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        location = dbtest::emptyDataFile(GetParam(), dir, QStringLiteral("codes"));
        // Checked before and after the open, so that it is surely the open with its creating flag
        // that makes the store, on the server as on a file.
        ASSERT_FALSE(dataFileExists(location));
        conn.open(location, true);
        EXPECT_TRUE(dataFileExists(location));
        // Both statements are SQLite's DDL, sent in the same words to either engine. PostgreSQL
        // has no AUTOINCREMENT, so on the server they pass only because the layer puts them into
        // the server's form.
        conn.execute(QStringLiteral("CREATE TABLE Codes (Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, "
                                    "Seq INTEGER, Rate REAL)"));
        conn.execute(QStringLiteral(
            "CREATE TABLE Notes (Id INTEGER PRIMARY KEY AUTOINCREMENT, Words TEXT COLLATE NOCASE)"));
    }

    QStringList codes(const QString &sql, const Params &params = {})
    {
        QStringList out;
        conn.forEachStep(sql, params, [&](const RowView &row) { out << row.text(0); });
        return out;
    }

    QTemporaryDir dir;
    QString location;
    Connection conn;
};

TEST_P(DbDataFileTest, CodesCompareSortAndSelectAsTheFilesDo)
{
    // ASCII letters folded, then byte order: punctuation, digits and accents as they fall.
    const QStringList stored = {QStringLiteral("zeta"),       QStringLiteral("A-B"), QStringLiteral("ab2"),
                                QStringLiteral("\u00e9mile"), QStringLiteral("a b"), QStringLiteral("AB10"),
                                QStringLiteral("Zed"),        QStringLiteral("a_b"), QStringLiteral("Ab1"),
                                QStringLiteral("\u00c9mile")};
    for (int i = 0; i < stored.size(); ++i)
        conn.execute(QStringLiteral("INSERT INTO Codes (Code, Seq, Rate) VALUES (?, ?, ?)"),
                     {stored.at(i), qint64(i) << 40, 17.5});
    // Letters fold to lower case, which decides where a_b stands: the underscore is 0x5F, below b
    // (0x62) but above B (0x42). AB10 comes before ab2 because 1 is less than 2, character by
    // character. The accented codes come last, their UTF-8 bytes being above the ASCII ones, with
    // the capital first.
    EXPECT_EQ(codes(QStringLiteral("SELECT Code FROM Codes ORDER BY Code")),
              (QStringList{QStringLiteral("a b"), QStringLiteral("A-B"), QStringLiteral("a_b"),
                           QStringLiteral("Ab1"), QStringLiteral("AB10"), QStringLiteral("ab2"),
                           QStringLiteral("Zed"), QStringLiteral("zeta"), QStringLiteral("\u00c9mile"),
                           QStringLiteral("\u00e9mile")}));
    // The range leaves out 'a b', as a space sorts before the hyphen, and 'ab2', which sorts after
    // AB10. In the search the underscore stands for any one character, so it finds three codes;
    // Ab1 is as long, but its last character is no b.
    const struct
    {
        const char *what;
        QString sql;
        Params params;
        QStringList found;
    } cases[] = {
        {"a bound code in another case",
         QStringLiteral("SELECT Code FROM Codes WHERE Code = ?"),
         {QStringLiteral("aB2")},
         {QStringLiteral("ab2")}},
        {"only ASCII letters fold",
         QStringLiteral("SELECT Code FROM Codes WHERE Code = ?"),
         {QStringLiteral("\u00c9MILE")},
         {QStringLiteral("\u00c9mile")}},
        {"a From/To range",
         QStringLiteral("SELECT Code FROM Codes WHERE Code >= ? AND Code <= ? ORDER BY Code"),
         {QStringLiteral("a-b"), QStringLiteral("AB10")},
         {QStringLiteral("A-B"), QStringLiteral("a_b"), QStringLiteral("Ab1"), QStringLiteral("AB10")}},
        {"a search with a wildcard",
         QStringLiteral("SELECT Code FROM Codes WHERE lower(Code) LIKE lower(?) "
                        "ORDER BY Code"),
         {QStringLiteral("A_B")},
         {QStringLiteral("a b"), QStringLiteral("A-B"), QStringLiteral("a_b")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codes(c.sql, c.params), c.found);
    }
    const auto duplicate = errorOf([&] {
        conn.execute(QStringLiteral("INSERT INTO Codes (Code) VALUES (?)"), {QStringLiteral("ZETA")});
    });
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->category(), ErrorCategory::DuplicateKey);
    // The ten codes were numbered 0 to 9 and shifted by 40 bits, so the greatest is 9895604649984.
    // That is far beyond 32 bits, which is where PostgreSQL's own integer type ends, so a column
    // declared INTEGER must be made wider there.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT max(Seq) FROM Codes")).toLongLong(), qint64(9) << 40);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Rate FROM Codes WHERE Code = 'A B'")).toDouble(), 17.5);
}

TEST_P(DbDataFileTest, AnAutoNumberedKeyTakesTheNextNumberAndReportsIt)
{
    for (int i = 1; i <= 3; ++i) {
        // The new key comes back with the INSERT itself through RETURNING, so no second statement
        // is needed that another writer could come before. The table is new in each test, hence 1,
        // 2, 3.
        const Recordset rs = conn.query(QStringLiteral("INSERT INTO Notes (Words) VALUES (?) RETURNING Id"),
                                        {QStringLiteral("note %1").arg(i)});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.integer(QStringLiteral("Id")), i);
    }
}

DBTEST_ON_EVERY_STORE(DbDataFileTest);

// ---- the server's text and codes ----

TEST(DbServerText, PlaceholdersAreNumberedOutsideQuotesAndComments)
{
    struct Case
    {
        const char *sql;
        const char *numbered;
        int count;
    } cases[] = {
        {"SELECT ? + ?", "SELECT $1 + $2", 2},
        {"SELECT '?', ?", "SELECT '?', $1", 1},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1", 1},
        {"SELECT \"a?\" FROM t WHERE x = ?", "SELECT \"a?\" FROM t WHERE x = $1", 1},
        {"SELECT ? -- ?\n, ?", "SELECT $1 -- ?\n, $2", 2},
        {"SELECT /* ? */ ?", "SELECT /* ? */ $1", 1},
        {"SELECT 1", "SELECT 1", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Starts at a value that no statement can have, so the case without parameters shows that
        // 0 was really written and not left from before.
        int count = -1;
        EXPECT_EQ(numberedPlaceholders(QString::fromUtf8(c.sql), count), QByteArray(c.numbered));
        EXPECT_EQ(count, c.count);
    }
}

TEST(DbServerText, ServerCodesMapOntoTheCategories)
{
    // The first two characters of a state name its class, but the class alone does not decide:
    // 23505 is a duplicate key, while 23503 of the same class is Other. 57P01 is the state of a
    // session ended by an administrator, which is why it counts as a lost connection.
    const std::pair<const char *, ErrorCategory> cases[] = {
        {"55P03", ErrorCategory::RecordLocked},   {"40001", ErrorCategory::RerunUnit},
        {"40P01", ErrorCategory::RerunUnit},      {"23505", ErrorCategory::DuplicateKey},
        {"08006", ErrorCategory::ConnectionLost}, {"08001", ErrorCategory::ConnectionLost},
        {"57P01", ErrorCategory::ConnectionLost}, {"53100", ErrorCategory::DiskFull},
        {"42P01", ErrorCategory::MissingObject},  {"42703", ErrorCategory::MissingObject},
        {"23503", ErrorCategory::Other},          {"", ErrorCategory::Other},
    };
    for (const auto &[code, category] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(categoryOfState(QString::fromLatin1(code)), category);
    }
}

} // namespace

namespace {

// On the rollback journal a read unit would hold the file's shared lock to its end, so a writer's commit
// would wait for the longest report: there its reads stand alone.
TEST(DbRollbackJournalInAFolder, AReadUnitMakesNoWriterWait)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OpenSettings rollback = openSettings();
    rollback.folder.journal = FolderSettings::Journal::Rollback;
    rollback.busyWaitMs = 300;
    // In force before the first open, because the first program to open a file in a folder chooses
    // the folder's journal. The ASSERT on the journal below makes sure that it took effect;
    // otherwise the rest would test another journal without saying so.
    const dbtest::ScopedOpenSettings scoped(rollback);
    const QString location = dir.filePath(QStringLiteral("TolLaw.db"));
    Connection reader;
    reader.open(location, true);
    reader.execute(QStringLiteral("CREATE TABLE Counter (Id bigint PRIMARY KEY, n bigint NOT NULL)"));
    reader.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
    ASSERT_EQ(sqlite::journal(reader), FolderJournal::Rollback);
    Connection writer;
    writer.open(location);

    reader.begin();
    EXPECT_TRUE(reader.inTransaction());
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT n FROM Counter")).toLongLong(), 0);
    writer.beginImmediate();
    writer.execute(QStringLiteral("UPDATE Counter SET n = 5"));
    EXPECT_NO_THROW(writer.commit());
    EXPECT_FALSE(writer.inTransaction());
    // Still inside the reader's unit, and yet it sees the 5 just committed. That is the price of
    // not holding up the writer: on this journal a read unit does not keep to one state, unlike
    // the unit in AReadUnitSeesOneStateWhileAnotherCommitsAndNoWriterWaitsForIt, which goes on
    // reading 0.
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT n FROM Counter")).toLongLong(), 5);
    reader.commit();
    EXPECT_FALSE(reader.inTransaction());
}

TEST(DbStatementWrites, TheFirstWordSaysWhetherAStatementWrites)
{
    // Comments, spaces and an opening bracket before the first word are passed over, and after
    // WITH it is the main statement that counts. Updated, Last_Update and x2delete show that only
    // whole words match. CREATE DATABASE, DROP DATABASE and VACUUM count as no writes: PostgreSQL
    // refuses them inside a transaction, and a lone write is given one of its own.
    const struct
    {
        const char *sql;
        bool writes;
    } cases[] = {
        {"SELECT 1", false},
        {"  select * FROM Users", false},
        {"insert INTO Users VALUES (1)", true},
        {"\n  UPDATE Users SET Active = 0", true},
        {"DELETE FROM Users", true},
        {"REPLACE INTO Users VALUES (1)", true},
        {"CREATE TABLE T (a integer)", true},
        {"ALTER TABLE T ADD COLUMN b integer", true},
        {"DROP INDEX Users_Name", true},
        {"-- the users\nUPDATE Users SET Active = 0", true},
        {"/* UPDATE */ SELECT 1", false},
        {"(SELECT 1) UNION (SELECT 2)", false},
        {"WITH t AS (SELECT 1) SELECT * FROM t", false},
        {"WITH t AS (SELECT 1) UPDATE Users SET Active = 0", true},
        {"SELECT Updated FROM Users", false},
        {"WITH t AS (SELECT Last_Update, x2delete FROM Users) SELECT * FROM t", false},
        {"PRAGMA journal_mode", false},
        {"VACUUM", false},
        {"CREATE DATABASE t1 TEMPLATE template0", false},
        {"DROP DATABASE IF EXISTS t1 WITH (FORCE)", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statementWrites(QString::fromLatin1(c.sql)), c.writes) << c.sql;
}

} // namespace
