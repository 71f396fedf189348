// One connection: opening, errors by category, values and parameters, transactions. The contract's cases
// run on each engine (the engine is in each case's name); what only a data folder of SQLite files has is in
// DbConnectionInAFolder.
#include "DbTestSupport.h"

#include "platform/db/AttachedComputers.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cerrno>
#include <cstdio>
#include <sqlite3.h>
#include <tuple>
#include <vector>

using namespace platform::db;
using dbtest::errorOf;

namespace {

// Test bodies start with conn already open on dataFile, whose Counter table holds a row with Id 1
// and n 0. A case changes data through conn and then reads it back through counter() or a second
// connection, so what it sees is what was really committed. Failures are caught with errorOf and
// compared by category first, since the category is what both engines share.
class DbConnectionTest : public dbtest::EachEngine
{
protected:
    void SetUp() override
    {
        // A fatal assertion in a called function ends only that function. Without this wrapper
        // SetUp would go on and open a file that was never prepared.
        ASSERT_NO_FATAL_FAILURE(EachEngine::SetUp());
        conn.open(dataFile);
    }
    // As a member of the derived class it is destroyed before the base part of the fixture, but
    // only after TearDown has run.
    Connection conn;
};

// These cases are not parameterised: they work on real paths under dir and compare SQLite's own
// result codes, which would mean nothing on the server.
class DbConnectionInAFolder : public dbtest::DataFolder
{
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        conn.open(dataFile);
    }
    Connection conn;
};

// ---- opening ----

TEST_P(DbConnectionTest, MissingFileIsFileMissingAndIsNotCreated)
{
    const QString missing = fileNamed(QStringLiteral("LYData.db"));
    Connection c;
    // open() is called without its second argument, so it must not create the file. Passing true,
    // as the archive cases do, is what allows a new one.
    const auto e = errorOf([&] { c.open(missing); });
    // Asserted rather than expected, because the lines below dereference e and it is empty when
    // nothing was thrown. The same holds wherever this pattern is repeated.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::FileMissing);
    // The server has no SQLite result code to give, so number() is -1 there.
    EXPECT_EQ(e->number(), onServer() ? -1 : SQLITE_CANTOPEN);
    EXPECT_FALSE(dataFileExists(missing));
    EXPECT_FALSE(c.isOpen());
}

// SQLite does not read a file's header when it merely opens a handle, so a wrong file would
// normally show only at the first statement. The error has to come out of open() itself, and the
// connection must end up closed.
TEST_F(DbConnectionInAFolder, FileThatIsNoDatabaseIsNotADatabase)
{
    // The earlier-year placeholder is a plain text file.
    const QString placeholder = dir.filePath(QStringLiteral("LYDataP1.db"));
    QFile f(placeholder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The line is 74 bytes, so 20 of them make 1480, well past the 100-byte header by which SQLite
    // knows its files. An empty file would not do, since SQLite takes that for a new, empty
    // database.
    f.write(QByteArray("This file stands in for a financial year that has not been archived yet.\r\n")
                .repeated(20));
    // Closing writes out what QFile still buffers, so the connection below meets the full text.
    f.close();
    Connection c;
    const auto e = errorOf([&] { c.open(placeholder); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::NotADatabase);
    EXPECT_EQ(e->number(), SQLITE_NOTADB);
    EXPECT_FALSE(c.isOpen());
}

TEST_F(DbConnectionInAFolder, OpeningSetsJournalSynchronousForeignKeysAndTheLongWait)
{
    using J = FolderSettings::Journal;
    // The test folder is on a local disk, so by its folder a file gets WAL. Each case is a folder of its
    // own, whose first opener chooses its journal.
    const struct
    {
        J journal;
        const char *mode;
    } cases[] = {{J::ByFolder, "wal"}, {J::Rollback, "delete"}, {J::Wal, "wal"}};
    for (const auto &c : cases) {
        // The order matters: the connection lets go of the old folder, the settings change, the
        // folder is made anew, and only then is it opened. WAL is recorded in the database file
        // itself, so a file kept from the case before would bring its mode along.
        conn.close();
        dbtest::ScopedOpenSettings settings(dbtest::journal(c.journal, 4321));
        remake();
        conn.open(dataFile);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QString::fromUtf8(c.mode));
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
        // SQLite keeps this setting per connection and leaves it off by default, so each opening
        // has to switch it on.
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        // Reads and COMMIT wait long; the lock delay is kept for BEGIN IMMEDIATE alone.
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 4321);
        // BEGIN IMMEDIATE waits by a different, shorter delay. Reading the timeout inside the
        // transaction shows that the long wait was put back as soon as the lock was taken.
        conn.beginImmediate();
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 4321);
        conn.rollback();
    }
    // The loop's scoped settings are gone by now, and the wait is applied at opening, so only a
    // fresh open shows the default again.
    conn.close();
    conn.open(dataFile);
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), OpenSettings().busyWaitMs);
    EXPECT_GE(OpenSettings().busyWaitMs, 5000);
}

// The delay is drawn anew by each open(), including an open() on a connection that is open
// already, which is how the loop gets its 300 draws from one object.
TEST_P(DbConnectionTest, LockDelayIsDrawnAtEveryOpeningFrom90To139)
{
    QSet<int> seen;
    Connection c;
    for (int i = 0; i < 300; ++i) {
        c.open(dataFile);
        const int delay = c.lockDelayMs();
        ASSERT_GE(delay, 90);
        ASSERT_LE(delay, 139);
        seen.insert(delay);
    }
    // 300 draws from 50 values: a fixed or narrow delay shows here.
    EXPECT_GT(seen.size(), 35);
    // Either of the two end values will do. With even draws a single value is missed about once in
    // 430 runs (0.98 to the power 300), which would fail now and then, while a given pair is
    // missed about once in 200,000.
    EXPECT_TRUE(seen.contains(90) || seen.contains(91));
    EXPECT_TRUE(seen.contains(139) || seen.contains(138));
}

TEST_P(DbConnectionTest, SeveralConnectionsAreOpenAtOnceOnTheirOwnFiles)
{
    Connection archive;
    // The true lets open() create the file, which does not exist yet.
    archive.open(fileNamed(QStringLiteral("TArchive.db")), true);
    archive.execute(QStringLiteral("CREATE TABLE Counter (Id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
    archive.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 77)"));
    // Qt keeps its connections in one registry by name, and adding a name a second time replaces
    // the first connection, so each Connection needs a name of its own.
    EXPECT_NE(archive.connectionName(), conn.connectionName());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 0);
    EXPECT_EQ(archive.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 77);
    archive.close();
    // close() must also take the name out of Qt's registry. The name can still be asked for
    // afterwards, which this check relies on.
    EXPECT_FALSE(QSqlDatabase::contains(archive.connectionName()));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 0);
}

TEST_P(DbConnectionTest, ClosedConnectionRefusesWork)
{
    conn.close();
    // The refusal has to arrive as an ordinary database error, so callers need no separate check
    // for a closed connection.
    const auto e = errorOf([&] { conn.execute(QStringLiteral("SELECT 1")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::Other);
}

// ---- errors from real situations ----

// The category is the same on both engines; the code is each engine's own: SQLite's extended result code,
// the server's SQLSTATE.
struct ErrorCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases.
    const char *name;
    // Run once, after the tables and rows of the test body are in place; it has to break one rule
    // only.
    const char *failing;
    ErrorCategory category;
    // Compared on SQLite only; the server's answer is checked against serverState instead.
    int nativeCode;
    const char *serverState;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ErrorCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each parameter is a pair of engine and error case. The engine half goes to EngineData through
// store(), and the test body takes the other half from GetParam().
class DbErrorTest : public dbtest::EngineData,
                    public ::testing::WithParamInterface<std::tuple<dbtest::Store, ErrorCase>>
{
protected:
    dbtest::Store store() const override { return std::get<0>(GetParam()); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EngineData::SetUp());
        conn.open(dataFile);
    }
    Connection conn;
};

TEST_P(DbErrorTest, FailureCarriesItsCategoryAndExtendedCode)
{
    // The failing statements lean on exactly these tables and rows. UniqueIndexTaken, for example,
    // uses the free Id 2 with the taken Code 'X', so only the UNIQUE rule can refuse it. Changing
    // a row here can change which rule a case breaks.
    conn.execute(QStringLiteral("CREATE TABLE Client (Id INTEGER PRIMARY KEY, Ref TEXT NOT NULL, "
                                "Name TEXT, Code TEXT UNIQUE)"));
    conn.execute(
        QStringLiteral("CREATE TABLE Matter (Ref TEXT, Num TEXT, ClientId INTEGER REFERENCES Client(Id), "
                       "PRIMARY KEY (Ref, Num))"));
    // The client goes in before its matter, because foreign keys are enforced and ClientId 1 must
    // already exist.
    conn.execute(QStringLiteral("INSERT INTO Client (Id, Ref, Code) VALUES (1, 'ABC001', 'X')"));
    conn.execute(QStringLiteral("INSERT INTO Matter (Ref, Num, ClientId) VALUES ('ABC001', '001', 1)"));
    const ErrorCase c = std::get<1>(GetParam());
    const auto e = errorOf([&] { conn.execute(QString::fromUtf8(c.failing)); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), c.category) << e->description().toStdString();
    // The server's code is text (its SQLSTATE) and read with nativeCode(), while SQLite's is the
    // integer from number().
    if (onServer())
        EXPECT_EQ(e->nativeCode(), QLatin1String(c.serverState)) << e->description().toStdString();
    else
        EXPECT_EQ(e->number(), c.nativeCode) << e->description().toStdString();
    EXPECT_FALSE(e->description().isEmpty());
}

// Every engine is crossed with all nine cases. A missing table, a missing column and a syntax
// error share SQLITE_ERROR on SQLite, so there the code alone cannot give the category; on the
// server their states differ (42P01, 42703, 42601).
INSTANTIATE_TEST_SUITE_P(
    DbRealSituations, DbErrorTest,
    ::testing::Combine(
        ::testing::ValuesIn(dbtest::everyStore()),
        ::testing::Values(
            ErrorCase{"RowidTaken", "INSERT INTO Client (Id, Ref) VALUES (1, 'DEF001')",
                      ErrorCategory::DuplicateKey, SQLITE_CONSTRAINT_PRIMARYKEY, "23505"},
            ErrorCase{"CompositeKeyTaken", "INSERT INTO Matter (Ref, Num) VALUES ('ABC001', '001')",
                      ErrorCategory::DuplicateKey, SQLITE_CONSTRAINT_PRIMARYKEY, "23505"},
            ErrorCase{"UniqueIndexTaken", "INSERT INTO Client (Id, Ref, Code) VALUES (2, 'DEF001', 'X')",
                      ErrorCategory::DuplicateKey, SQLITE_CONSTRAINT_UNIQUE, "23505"},
            ErrorCase{"MissingTable", "SELECT * FROM NoSuchTable", ErrorCategory::MissingObject, SQLITE_ERROR,
                      "42P01"},
            ErrorCase{"MissingColumn", "SELECT NoSuchColumn FROM Client", ErrorCategory::MissingObject,
                      SQLITE_ERROR, "42703"},
            ErrorCase{"InsertMissingColumn", "INSERT INTO Client (Id, Ref, Nope) VALUES (3, 'A', 1)",
                      ErrorCategory::MissingObject, SQLITE_ERROR, "42703"},
            ErrorCase{"NotNullIsNoDuplicate", "INSERT INTO Client (Id, Ref) VALUES (4, NULL)",
                      ErrorCategory::Other, SQLITE_CONSTRAINT_NOTNULL, "23502"},
            ErrorCase{"ForeignKeyIsNoDuplicate",
                      "INSERT INTO Matter (Ref, Num, ClientId) VALUES ('X', '1', 99)", ErrorCategory::Other,
                      SQLITE_CONSTRAINT_FOREIGNKEY, "23503"},
            ErrorCase{"SyntaxError", "SELEKT 1", ErrorCategory::Other, SQLITE_ERROR, "42601"})),
    [](const ::testing::TestParamInfo<std::tuple<dbtest::Store, ErrorCase>> &p) {
        // Puts the engine in front, giving names such as SQLite_RowidTaken, so the same case on
        // two engines keeps two distinct names.
        return (std::get<0>(p.param) == dbtest::Store::SQLite ? std::string("SQLite_")
                                                              : std::string("Server_")) +
               std::get<1>(p.param).name;
    });

TEST_F(DbConnectionInAFolder, TableInUseOnThisConnectionIsTableLocked)
{
    // A statement still reading the table on the same connection holds it against DROP.
    QSqlQuery reading(QSqlDatabase::database(conn.connectionName(), false));
    // Forward-only stops Qt from caching rows, so the statement itself stays in use while it is
    // read.
    reading.setForwardOnly(true);
    ASSERT_TRUE(reading.exec(QStringLiteral("SELECT n FROM Counter")));
    // The statement is left standing on its first row and not run to its end; a finished statement
    // would no longer hold the table.
    ASSERT_TRUE(reading.next());
    const auto e = errorOf([&] { conn.execute(QStringLiteral("DROP TABLE Counter")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::TableLocked) << e->description().toStdString();
    // An extended code carries its primary code in the low byte. SQLITE_LOCKED_SHAREDCACHE is 262,
    // for example, and 262 & 0xff is 6, SQLITE_LOCKED, so either form passes.
    EXPECT_EQ(e->number() & 0xff, SQLITE_LOCKED);
    // Ends the read before the fixture goes, so that no statement is still active when the
    // connection closes.
    reading.finish();
}

TEST_F(DbConnectionInAFolder, DataFileRemovedUnderTheConnectionIsConnectionLost)
{
    // A share lost mid-run is a network mount's, so the rollback journal's: WAL on a local disk would go on
    // writing its log of the unlinked file.
    conn.close();
    dbtest::ScopedOpenSettings settings(dbtest::journal(FolderSettings::Journal::Rollback));
    remake();
    conn.open(dataFile);
    // POSIX systems let an open file be unlinked: the connection keeps its handle, but nothing is
    // left at the path. SQLite notices this at the next write.
    ASSERT_TRUE(QFile::remove(dataFile));
    const auto e = errorOf([&] { conn.execute(QStringLiteral("UPDATE Counter SET n = n + 1")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::ConnectionLost) << e->description().toStdString();
    EXPECT_EQ(e->number(), SQLITE_READONLY_DBMOVED);
}

// A year end or a restore elsewhere puts another file in the data file's place: not a lost connection.
TEST_F(DbConnectionInAFolder, DataFileReplacedUnderTheConnectionIsFileReplaced)
{
    conn.close();
    dbtest::ScopedOpenSettings settings(dbtest::journal(FolderSettings::Journal::Rollback));
    remake();
    conn.open(dataFile);
    const QString other = dataFile + QStringLiteral(".new");
    // The copy has the same content, so only the file's identity differs. Whatever tells the two
    // apart cannot go by the data.
    ASSERT_TRUE(QFile::copy(dataFile, other));
    // rename() puts the copy in place of the existing file in one step. QFile::rename() would
    // refuse, because the target exists.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(dataFile).constData()), 0);
    const auto e = errorOf([&] { conn.execute(QStringLiteral("UPDATE Counter SET n = n + 1")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::FileReplaced) << e->description().toStdString();
    // The code is the same as for a removed file. Only the category tells the two situations
    // apart, so it cannot be derived from the code alone.
    EXPECT_EQ(e->number(), SQLITE_READONLY_DBMOVED);
    conn.close();
    // Reads the file that now stands at the path: 0 shows that the refused update did not reach
    // the replacement.
    EXPECT_EQ(counter(), 0);
}

TEST_P(DbConnectionTest, ParameterCountMismatchIsRefused)
{
    // Two placeholders but one value. The call has to fail before anything runs, rather than treat
    // the absent Id as Null.
    const auto e =
        errorOf([&] { conn.execute(QStringLiteral("UPDATE Counter SET n = ? WHERE Id = ?"), {5}); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::Other);
    EXPECT_EQ(counter(), 0);
}

// Codes that a test cannot bring about honestly on a local disk (full disk, failing device, permissions as
// root).
TEST(DbErrorCategoryInAFolder, ResultCodesMapToCategories)
{
    const struct
    {
        // A primary or an extended result code; both forms have to be understood.
        int code;
        // Decides the category where the code is plain SQLITE_ERROR: "no such table" gives
        // MissingObject, a syntax error gives Other. The rows with an empty text show that their
        // code is enough.
        const char *text;
        ErrorCategory category;
        // The operating system's error behind the result code. Rows that leave it out get 0,
        // meaning none is known.
        int systemErrno = 0;
    } cases[] = {
        {SQLITE_BUSY, "database is locked", ErrorCategory::RecordLocked},
        {SQLITE_BUSY_SNAPSHOT, "", ErrorCategory::RecordLocked},
        {SQLITE_BUSY_TIMEOUT, "", ErrorCategory::RecordLocked},
        {SQLITE_LOCKED, "database table is locked", ErrorCategory::TableLocked},
        {SQLITE_LOCKED_SHAREDCACHE, "", ErrorCategory::TableLocked},
        {SQLITE_CONSTRAINT_ROWID, "", ErrorCategory::DuplicateKey},
        {SQLITE_CONSTRAINT, "constraint failed", ErrorCategory::Other},
        {SQLITE_CONSTRAINT_CHECK, "", ErrorCategory::Other},
        {SQLITE_CANTOPEN, "unable to open database file", ErrorCategory::FileMissing},
        {SQLITE_CANTOPEN_ISDIR, "", ErrorCategory::FileMissing},
        {SQLITE_CORRUPT, "database disk image is malformed", ErrorCategory::NotADatabase},
        {SQLITE_NOTADB, "", ErrorCategory::NotADatabase},
        {SQLITE_IOERR, "disk I/O error", ErrorCategory::ConnectionLost},
        {SQLITE_IOERR_WRITE, "", ErrorCategory::ConnectionLost},
        {SQLITE_IOERR_FSYNC, "", ErrorCategory::ConnectionLost},
        {SQLITE_FULL, "database or disk is full", ErrorCategory::DiskFull},
        // A full disk met at a sync or a short write comes as an I/O error with the system's ENOSPC.
        {SQLITE_IOERR_FSYNC, "disk I/O error", ErrorCategory::DiskFull, ENOSPC},
        {SQLITE_IOERR_WRITE, "disk I/O error", ErrorCategory::DiskFull, EDQUOT},
        {SQLITE_IOERR_WRITE, "disk I/O error", ErrorCategory::ConnectionLost, EIO},
        {SQLITE_READONLY, "attempt to write a readonly database", ErrorCategory::ConnectionLost},
        {SQLITE_READONLY_DBMOVED, "attempt to write a readonly database", ErrorCategory::ConnectionLost},
        {SQLITE_PERM, "access permission denied", ErrorCategory::ConnectionLost},
        {SQLITE_ERROR, "no such table: Nominal", ErrorCategory::MissingObject},
        {SQLITE_ERROR, "near \"x\": syntax error", ErrorCategory::Other},
        {SQLITE_MISMATCH, "datatype mismatch", ErrorCategory::Other},
    };
    // Two rows are easy to misread. Bare SQLITE_CONSTRAINT is Other, since it does not say which
    // constraint failed. SQLITE_READONLY_DBMOVED is ConnectionLost here, because categoryOf is
    // given no path and so cannot see that another file took the old one's place.
    for (const auto &c : cases)
        EXPECT_EQ(categoryOf(c.code, QString::fromUtf8(c.text), c.systemErrno), c.category)
            << "code " << c.code << " errno " << c.systemErrno;
}

// ---- values and parameters ----

TEST_P(DbConnectionTest, ValuesAreBoundByPositionAndStoredAsTheDataFilesKeepThem)
{
    conn.execute(QStringLiteral("CREATE TABLE V (Id INTEGER PRIMARY KEY, D TEXT, DT TEXT, Amount INTEGER, "
                                "Flag INTEGER, Name TEXT, Note TEXT)"));
    // A year below 1000 shows that dates are padded to four digits. Dates are compared as text,
    // and without the zero "100-01-01" would not sort by its year against the others.
    const QDate low(100, 1, 1), high(9999, 12, 31);
    const QDateTime stamp(QDate(2024, 4, 5), QTime(13, 4, 59));
    // Doubles are 1024 apart at this size, so a trip through one would return 9000000000000000000
    // and lose the final 1.
    const qint64 big = Q_INT64_C(9000000000000000001); // beyond a double's exact range
    const QString sql =
        QStringLiteral("INSERT INTO V (Id, D, DT, Amount, Flag, Name, Note) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The quote and the question mark inside the name would break the statement, or count as one
    // more placeholder, if values were pasted into the SQL instead of bound. An empty QVariant
    // goes in as Null.
    EXPECT_EQ(conn.execute(sql, {1, low, stamp, big, true, QStringLiteral("O'Brien ? & Co"), QVariant()}), 1);
    EXPECT_EQ(conn.execute(sql, {2, high, QVariant(), -big, false, QVariant(), QStringLiteral("x")}), 1);

    // Each engine names the type a value is kept as in its own words (a null is of its column's type on
    // the server).
    const QString typeOf =
        onServer() ? QStringLiteral("CAST(pg_typeof(%1) AS text)") : QStringLiteral("typeof(%1)");
    // This first read looks at the raw stored form and type of the values; the second one below
    // reads the same rows through the typed accessors.
    Recordset raw =
        conn.query(QStringLiteral("SELECT %1 AS td, D, DT, %2 AS tf, Flag, %3 AS tn FROM V ORDER BY Id")
                       .arg(typeOf.arg(QStringLiteral("D")), typeOf.arg(QStringLiteral("Flag")),
                            typeOf.arg(QStringLiteral("Note"))));
    EXPECT_EQ(raw.text(QStringLiteral("td")), QStringLiteral("text"));
    EXPECT_EQ(raw.text(QStringLiteral("D")), QStringLiteral("0100-01-01"));
    EXPECT_EQ(raw.text(QStringLiteral("DT")), QStringLiteral("2024-04-05 13:04:59"));
    EXPECT_EQ(raw.text(QStringLiteral("tf")),
              onServer() ? QStringLiteral("bigint") : QStringLiteral("integer"));
    EXPECT_EQ(raw.integer(QStringLiteral("Flag")), 1);
    EXPECT_EQ(raw.text(QStringLiteral("tn")), onServer() ? QStringLiteral("text") : QStringLiteral("null"));
    raw.moveNext();
    EXPECT_EQ(raw.text(QStringLiteral("D")), QStringLiteral("9999-12-31"));

    Recordset rs = conn.query(QStringLiteral("SELECT Id, D, DT, Amount, Flag, Name, Note FROM V WHERE D >= ? "
                                             "ORDER BY D"),
                              {low});
    // The comparison is between texts and includes low itself, so both rows come back.
    ASSERT_EQ(rs.recordCount(), 2);
    // The column is asked for as "d" although it is called D, and further down as "AMOUNT":
    // lookups by name ignore case.
    EXPECT_EQ(rs.date(QStringLiteral("d")), low);
    EXPECT_EQ(rs.dateTime(QStringLiteral("DT")), stamp);
    EXPECT_EQ(rs.integer(QStringLiteral("AMOUNT")), big);
    EXPECT_TRUE(rs.yesNo(QStringLiteral("Flag")));
    EXPECT_EQ(rs.text(QStringLiteral("Name")), QStringLiteral("O'Brien ? & Co"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Note")));
    // A Null reads as empty text, so text() cannot tell the two apart. Code that cares has to ask
    // isNull() first.
    EXPECT_EQ(rs.text(QStringLiteral("Note")), QString(QLatin1String("")));
    EXPECT_EQ(rs.value(0).toInt(), 1);
    rs.moveNext();
    EXPECT_EQ(rs.date(QStringLiteral("D")), high);
    EXPECT_TRUE(rs.isNull(QStringLiteral("DT")));
    EXPECT_FALSE(rs.dateTime(QStringLiteral("DT")).isValid());
    EXPECT_EQ(rs.integer(QStringLiteral("Amount")), -big);
    EXPECT_FALSE(rs.yesNo(QStringLiteral("Flag")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Name")));
    EXPECT_FALSE(rs.isNull(QStringLiteral("Note")));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    // A null date binds as Null, so it matches nothing.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM V WHERE D = ?"), {toDb(QDate())}).toInt(), 0);
    // The counterpart with a real date shows that the 0 above comes from the Null and not from a
    // comparison that never matches.
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT count(*) FROM V WHERE D = ?"), {QDate(9999, 12, 31)}).toInt(), 1);
}

TEST_P(DbConnectionTest, NullsAndYesNoReadAsTheSystemExpects)
{
    // No row has n above 100, but an aggregate without GROUP BY still returns one row, with SUM as
    // Null. That gives a Null computed by the engine beside the literal one.
    Recordset rs =
        conn.query(QStringLiteral("SELECT NULL AS t, SUM(n) AS s, -1 AS minusOne, 2 AS two, 0 AS zero, "
                                  "'x' AS notADate FROM Counter WHERE n > 100"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("t")), QString(QLatin1String("")));
    EXPECT_EQ(rs.integer(QStringLiteral("s")), 0); // Null SUM reads 0
    EXPECT_TRUE(rs.isNull(QStringLiteral("s")));
    EXPECT_FALSE(rs.yesNo(QStringLiteral("t")));
    // Any value other than zero counts as yes, so -1, 1 and 2 all read true; Null reads as no.
    EXPECT_TRUE(rs.yesNo(QStringLiteral("minusOne")));
    EXPECT_TRUE(rs.yesNo(QStringLiteral("two")));
    EXPECT_FALSE(rs.yesNo(QStringLiteral("zero")));
    // Text that is no date gives an invalid QDate, not an error, just as Null does.
    EXPECT_FALSE(rs.date(QStringLiteral("notADate")).isValid());
    EXPECT_FALSE(rs.date(QStringLiteral("t")).isValid());
}

TEST_P(DbConnectionTest, RecordsetMovesAndRefusesWhatIsNotThere)
{
    conn.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (2, 20), (3, 30)"));
    Recordset rs = conn.query(QStringLiteral("SELECT Id, n AS Value FROM Counter ORDER BY Id"));
    EXPECT_EQ(rs.recordCount(), 3);
    // A column goes by its alias, so "Value" is found whatever its case, while the underlying name
    // n gives -1.
    EXPECT_EQ(rs.columnIndex(QStringLiteral("VALUE")), 1);
    EXPECT_EQ(rs.columnIndex(QStringLiteral("n")), -1);
    rs.moveLast();
    EXPECT_EQ(rs.integer(QStringLiteral("value")), 30);
    rs.movePrevious();
    EXPECT_EQ(rs.integer(QStringLiteral("Id")), 2);
    // From the second row, one step reaches the first and the next goes before it, which is where
    // bof() becomes true and there is no current row to read.
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    auto e = errorOf([&] { rs.value(0); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::Other);
    // Back to a real row first, so that the next error can only come from the unknown column and
    // not from the missing row.
    rs.moveFirst();
    e = errorOf([&] { rs.value(QStringLiteral("Missing")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::MissingObject);

    Recordset none = conn.query(QStringLiteral("SELECT Id FROM Counter WHERE Id < 0"));
    EXPECT_TRUE(none.eof());
    // Moving within an empty result must leave it at eof and not raise an error.
    none.moveLast();
    EXPECT_TRUE(none.eof());
    // No row gives an invalid QVariant, which differs from a row that holds 0.
    EXPECT_FALSE(conn.scalar(QStringLiteral("SELECT Id FROM Counter WHERE Id < 0")).isValid());
}

TEST_P(DbConnectionTest, RowsAffectedCountOnlyWhatTheStatementChanged)
{
    conn.execute(QStringLiteral("CREATE TABLE Bills (Id INTEGER PRIMARY KEY, Printed INTEGER NOT NULL)"));
    EXPECT_EQ(conn.execute(QStringLiteral("INSERT INTO Bills (Id, Printed) VALUES (1, 0), (2, 0), (3, 1)")),
              3);
    // The condition on Printed makes the count an answer: 1 means this call marked the bill, 0
    // means it was marked already or is not there.
    const QString mark = QStringLiteral("UPDATE Bills SET Printed = 1 WHERE Id = ? AND Printed = 0");
    EXPECT_EQ(conn.execute(mark, {1}), 1);
    EXPECT_EQ(conn.execute(mark, {1}), 0); // printed meanwhile
    EXPECT_EQ(conn.execute(mark, {3}), 0);
    // Bill 2 is still 0 at this point, yet the count is 3: rows the statement matched are counted
    // even when the new value equals the old.
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE Bills SET Printed = 0")), 3);
    // A statement that changes no rows must not report the previous statement's count.
    EXPECT_EQ(conn.execute(QStringLiteral("CREATE INDEX BillsPrinted ON Bills (Printed)")), 0);
    EXPECT_EQ(conn.execute(QStringLiteral("DELETE FROM Bills WHERE Id > ?"), {1}), 2);
}

TEST_P(DbConnectionTest, NumberIsTakenAsTheValueBeforeTheIncrement)
{
    conn.execute(QStringLiteral("UPDATE Counter SET n = 41"));
    TransactionGuard guard(conn);
    // RETURNING sees the row after the update. With n at 41 the row becomes 42, and n - 1 gives
    // back 41, so taking the number and moving the counter on is one statement with no gap between
    // a read and a write.
    const QVariant taken =
        conn.scalar(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = ? RETURNING n - 1"), {1});
    // The statement must be finished by the time scalar() returns, or it could get in the way of
    // this commit.
    guard.commit();
    EXPECT_EQ(taken.toLongLong(), 41);
    EXPECT_EQ(counter(), 42);
}

TEST_P(DbConnectionTest, SchemaProbesFoldCase)
{
    EXPECT_TRUE(conn.tableExists(QStringLiteral("counter")));
    EXPECT_FALSE(conn.tableExists(QStringLiteral("Nominal")));
    // Both the table and the column are matched without regard to case, here N against n.
    EXPECT_TRUE(conn.columnExists(QStringLiteral("Counter"), QStringLiteral("N")));
    EXPECT_FALSE(conn.columnExists(QStringLiteral("Counter"), QStringLiteral("Balance")));
    // Asking for a column of a table that does not exist answers false instead of raising an
    // error.
    EXPECT_FALSE(conn.columnExists(QStringLiteral("Nominal"), QStringLiteral("n")));
}

// ---- transactions ----

void incrementThenFail(Connection &c)
{
    // Its destructor runs while the exception unwinds and rolls back, since commit() was never
    // reached.
    TransactionGuard guard(c);
    c.execute(QStringLiteral("UPDATE Counter SET n = n + 1"));
    throw std::runtime_error("posting refused");
}

// With Counter at 0 the update makes it 1, which is above 0, so the call in the test takes the
// early return and leaves the guard uncommitted.
bool incrementUnlessTooBig(Connection &c)
{
    TransactionGuard guard(c);
    c.execute(QStringLiteral("UPDATE Counter SET n = n + 1"));
    if (c.scalar(QStringLiteral("SELECT n FROM Counter")).toInt() > 0)
        return false; // leaves without commit
    guard.commit();
    return true;
}

TEST_P(DbConnectionTest, GuardRollsBackOnExceptionAndOnEarlyReturn)
{
    EXPECT_THROW(incrementThenFail(conn), std::runtime_error);
    // Checked apart from the value: a transaction still open here would make the next guard throw.
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(counter(), 0);

    EXPECT_FALSE(incrementUnlessTooBig(conn));
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(counter(), 0);

    {
        // The inner block makes the guard's destructor run after its commit. Reading 5 below shows
        // that the destructor then leaves the committed work alone.
        TransactionGuard guard(conn);
        conn.execute(QStringLiteral("UPDATE Counter SET n = 5"));
        guard.commit();
        EXPECT_FALSE(conn.inTransaction());
    }
    EXPECT_EQ(counter(), 5);
}

TEST_P(DbConnectionTest, NestedTransactionIsAProgrammingError)
{
    TransactionGuard outer(conn);
    // A misuse by the caller and no condition of the database, hence std::logic_error and not a
    // category. The refusal covers both guard modes and a direct beginImmediate().
    EXPECT_THROW(TransactionGuard inner(conn), std::logic_error);
    EXPECT_THROW(TransactionGuard inner(conn, TransactionGuard::Mode::Deferred), std::logic_error);
    EXPECT_THROW(conn.beginImmediate(), std::logic_error);
    // The refused inner guard must not have ended the outer unit.
    EXPECT_TRUE(conn.inTransaction());
    conn.execute(QStringLiteral("UPDATE Counter SET n = 9"));
    outer.commit();
    EXPECT_EQ(counter(), 9);
}

TEST_F(DbConnectionInAFolder, ImmediateGuardTakesTheWriteLockAtBegin)
{
    // A deferred reader's write waits the long busy timeout: short here.
    dbtest::ScopedOpenSettings settings(dbtest::journal(FolderSettings::Journal::ByFolder, 200));
    Connection other;
    // Opened under the scoped settings, so it waits 200 ms; conn was opened in SetUp and keeps the
    // default wait.
    other.open(dataFile);
    {
        TransactionGuard reading(other, TransactionGuard::Mode::Deferred);
        // A deferred transaction takes no lock at BEGIN. This read is what starts its view of the
        // data, so it has to come before the writer.
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 0);
        // Succeeds beside the open read because the local folder uses WAL, where a reader does not
        // block a writer.
        TransactionGuard writing(conn);
        // The deferred reader cannot now take the write lock.
        const auto e = errorOf([&] { other.execute(QStringLiteral("UPDATE Counter SET n = 1")); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->category(), ErrorCategory::RecordLocked);
    }
    // Both guards ended with the block, in reverse order of their construction and without a
    // commit, so neither connection may still be in a transaction.
    EXPECT_FALSE(other.inTransaction());
    EXPECT_FALSE(conn.inTransaction());
    Connection third;
    third.open(dataFile);
    TransactionGuard first(conn);
    // The guard's constructor throws, so its destructor never runs. The failed begin itself has to
    // leave third without an open transaction, which the last line checks.
    const auto e = errorOf([&] { TransactionGuard second(third); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::RecordLocked);
    EXPECT_EQ(e->number() & 0xff, SQLITE_BUSY);
    EXPECT_FALSE(third.inTransaction());
}

TEST_P(DbConnectionTest, CloseRollsBackAnOpenTransaction)
{
    conn.beginImmediate();
    conn.execute(QStringLiteral("UPDATE Counter SET n = 3"));
    conn.close();
    // counter() works although conn is closed, so it reads the file by itself and sees only what
    // was committed.
    EXPECT_EQ(counter(), 0);
    conn.open(dataFile);
    conn.rollback(); // nothing open: harmless
    EXPECT_FALSE(conn.inTransaction());
}

// ---- a second file attached: one unit writes both or neither ----

TEST_F(DbConnectionInAFolder, AnAttachedFileIsWrittenInTheSameUnit)
{
    const QString other = dir.filePath(QStringLiteral("TArchive.db"));
    {
        // The block closes the new file before it is attached, so no second connection still has
        // it open.
        Connection c;
        c.open(other, true);
        c.execute(QStringLiteral("CREATE TABLE Kept (n INTEGER)"));
    }
    sqlite::attach(conn, other, QStringLiteral("Side"));
    // Runs one unit over both files. With false the guard leaves without a commit and has to undo
    // the write in each of them.
    const auto both = [&](bool commit) {
        TransactionGuard unit(conn);
        conn.execute(QStringLiteral("UPDATE Counter SET n = n + 1"));
        // Copies n after the increment within the same unit, so the committed run stores 1 in
        // Kept.
        conn.execute(QStringLiteral("INSERT INTO Side.Kept (n) SELECT n FROM Counter"));
        if (commit)
            unit.commit();
    };
    both(false);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Side.Kept")).toInt(), 0);
    both(true);
    // SQLite refuses DETACH inside a transaction, so it comes after both() has returned and its
    // guard has ended.
    sqlite::detach(conn, QStringLiteral("Side"));
    Connection check;
    check.open(other);
    // Read from the file on its own: the value is 1 because the run rolled back before left
    // Counter at 0.
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT n FROM Kept")).toInt(), 1);
    EXPECT_EQ(counter(), 1);
}

TEST_F(DbConnectionInAFolder, AttachingRefusesAMissingFileAndAnUnsafeName)
{
    const QString missing = dir.filePath(QStringLiteral("Nowhere.db"));
    // SQLite's own ATTACH would create a missing file, so the refusal has to happen before the
    // statement is run.
    const auto e = errorOf([&] { sqlite::attach(conn, missing, QStringLiteral("Side")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::FileMissing);
    EXPECT_FALSE(QFile::exists(missing));
    // The name becomes part of SQL text as a schema name, so a text that is no plain name is
    // refused with std::invalid_argument. Counter still answering below shows that nothing of it
    // was run.
    EXPECT_THROW(sqlite::attach(conn, dataFile, QStringLiteral("x; DROP TABLE Counter")),
                 std::invalid_argument);
    EXPECT_EQ(counter(), 0);
}

// ---- one connection moved, swapped and switched to another file ----

TEST_P(DbConnectionTest, MovedAndSwappedConnectionsKeepTheirFiles)
{
    const QString archiveFile = fileNamed(QStringLiteral("TArchive.db"));
    Connection archive;
    archive.open(archiveFile, true);
    archive.execute(QStringLiteral("CREATE TABLE Counter (Id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
    archive.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 77)"));

    // The path and the open database have to change places together; the checks below compare
    // both, so a swap of only one would show.
    swap(conn, archive);
    EXPECT_EQ(conn.filePath(), shownPath(archiveFile));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 77);
    EXPECT_EQ(archive.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 0);

    // The object moved from must count as closed, otherwise two objects would both believe they
    // own the connection and close it.
    Connection moved(std::move(archive));
    EXPECT_FALSE(archive.isOpen());
    EXPECT_EQ(moved.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 0);
    moved.beginImmediate();
    moved.execute(QStringLiteral("UPDATE Counter SET n = 4"));
    // Assigning over an open unit closes it, so its work is rolled back.
    moved = std::move(conn);
    // moved now holds the archive, whose n is 77. The 4 written just before belonged to a unit on
    // dataFile and is gone, as the 0 below shows.
    EXPECT_EQ(moved.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 77);
    EXPECT_EQ(counter(), 0);
}

TEST_P(DbConnectionTest, FailedSwitchKeepsTheCurrentFileOpenAndRegistered)
{
    // Registering first lets the test see whether a failed open() drops the registration along
    // with the switch.
    conn.registerAttached(QStringLiteral("WS-A"), QStringLiteral("ANNE"));
    struct Failing
    {
        QString file;
        ErrorCategory category;
    };
    // The first case exists on both engines. SQLite gets a second one, so the loop runs once on
    // the server and twice there.
    std::vector<Failing> failing{{fileNamed(QStringLiteral("LYData.db")), ErrorCategory::FileMissing}};
    // A placeholder is a folder's alone.
    if (!onServer()) {
        const QString placeholder = dir.filePath(QStringLiteral("LYDataP1.db"));
        QFile f(placeholder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("No database in here.\r\n").repeated(50));
        f.close();
        failing.push_back({placeholder, ErrorCategory::NotADatabase});
    }
    for (const auto &c : failing) {
        // open() on an open connection is a switch. The new file has to prove good before the old
        // one is let go, or a failure would leave the caller with nothing open.
        const auto e = errorOf([&] { conn.open(c.file); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->category(), c.category);
        ASSERT_TRUE(conn.isOpen());
        EXPECT_EQ(conn.filePath(), shownPath(dataFile));
        // One row changed shows that the old file can still be written and not just that it is
        // reported as open.
        EXPECT_EQ(conn.execute(QStringLiteral("UPDATE Counter SET n = n + 1")), 1);
        EXPECT_TRUE(conn.isRegisteredAttached());
        EXPECT_EQ(attachedComputers(dataFile), QStringList{QStringLiteral("WS-A")});
    }
    // Each failed switch was followed by one increment, so the counter equals the number of cases:
    // 2 on SQLite, 1 on the server.
    EXPECT_EQ(counter(), qint64(failing.size()));

    // A switch that works takes the registration along to the new file.
    const QString earlier = fileNamed(QStringLiteral("LYData1.db"));
    {
        // Creates the file and closes it at the end of the block, because the switch below opens
        // without leave to create.
        Connection make;
        make.open(earlier, true);
    }
    conn.open(earlier);
    EXPECT_EQ(conn.filePath(), shownPath(earlier));
    EXPECT_EQ(attachedComputers(earlier), QStringList{QStringLiteral("WS-A")});
    // On a server the attached are the practice's sessions, one list for all its files.
    EXPECT_EQ(attachedComputers(dataFile), onServer() ? QStringList{QStringLiteral("WS-A")} : QStringList());
}

// ---- numbers taken with RETURNING ----

TEST_P(DbConnectionTest, ReturningStatementsCountTheirRowsAndCommit)
{
    const QString take = QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = ? RETURNING n - 1");
    // A second connection sees committed work only, so its reads tell whether a statement really
    // ended its own transaction.
    Connection other;
    other.open(dataFile);

    // Outside a unit the statement is its own transaction: done and visible once query() returns.
    EXPECT_EQ(conn.scalar(take, {1}).toInt(), 0);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 1);
    // The scalar() call above took n from 0 to 1 and this one takes it to 2. execute() counts the
    // rows changed even though the statement also returns rows.
    EXPECT_EQ(conn.execute(take, {1}), 1);
    // There is no row with Id 2 yet, so nothing is changed and the count is 0.
    EXPECT_EQ(conn.execute(take, {2}), 0);
    EXPECT_FALSE(conn.inTransaction());

    conn.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (2, 10), (3, 20)"));
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id > 1 RETURNING Id")), 2);
    EXPECT_EQ(conn.execute(QStringLiteral("DELETE FROM Counter WHERE Id = 3 RETURNING n")), 1);

    // Inside a unit it commits with the unit.
    {
        TransactionGuard unit(conn);
        // Returns 2, the value before the increment, and n becomes 3, which other sees only after
        // the commit.
        EXPECT_EQ(conn.scalar(take, {1}).toInt(), 2);
        unit.commit();
    }
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toInt(), 3);
    {
        TransactionGuard unit(conn);
        // Raises n to 4 inside the unit, but the guard leaves without a commit, so other still
        // reads 3.
        conn.scalar(take, {1});
    }
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toInt(), 3);
}

// ---- statements kept prepared ----

TEST_P(DbConnectionTest, KeptStatementsFollowTheSchemaAndHoldNoLock)
{
    // Under the rollback journal a statement left open keeps every other workstation from committing.
    dbtest::ScopedOpenSettings settings(dbtest::journal(FolderSettings::Journal::Rollback, 200));
    // SetUp opened conn under the default settings. It has to be closed, the data remade and conn
    // opened again for the rollback journal and the 200 ms wait to apply.
    conn.close();
    remake();
    conn.open(dataFile);
    Connection other;
    other.open(dataFile);
    conn.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (2, 5), (3, 7)"));
    const QString all = QStringLiteral("SELECT * FROM Counter ORDER BY Id");
    // The same texts run three times, so later rounds can meet a statement kept from an earlier
    // one. Each round reads n as 0, 1, 2 and then lets other raise it; a lock left over from
    // conn's reads would make that update fail after its short wait.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(conn.query(all).recordCount(), 3);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = ?"), {1}).toInt(), round);
        EXPECT_EQ(other.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1")), 1);
    }

    // The same text after the table went and came back with other columns reads the new table.
    other.execute(QStringLiteral("DROP TABLE Counter"));
    // The kept statement must not answer from the dropped table; the error is the same as for a
    // table that never existed.
    const auto e = errorOf([&] { conn.query(all); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::MissingObject);
    other.execute(QStringLiteral("CREATE TABLE Counter (Id INTEGER PRIMARY KEY, Name TEXT, n INTEGER)"));
    other.execute(QStringLiteral("INSERT INTO Counter (Id, Name, n) VALUES (9, 'nine', 90)"));
    const Recordset rs = conn.query(all);
    // One row with three columns instead of the earlier three rows with two: rows and column list
    // both have to come from the new table.
    ASSERT_EQ(rs.recordCount(), 1);
    // The server folds the names it was given unquoted; a column is looked up blind to case on both.
    EXPECT_EQ(rs.columns(),
              onServer() ? QStringList({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("n")})
                         : QStringList({QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("n")}));
    EXPECT_EQ(rs.text(QStringLiteral("Name")), QStringLiteral("nine"));
}

TEST_P(DbConnectionTest, RowsOneByOneComeInOrderAndAReadStoppedPartWayHoldsNoLock)
{
    dbtest::ScopedOpenSettings settings(dbtest::journal(FolderSettings::Journal::Rollback, 200));
    conn.close();
    remake();
    conn.open(dataFile);
    conn.execute(QStringLiteral("ALTER TABLE Counter ADD COLUMN Note TEXT"));
    conn.execute(QStringLiteral("INSERT INTO Counter (Id, n, Note) VALUES (2, 5, NULL), (3, 7, 'seven')"));
    QVector<QVector<QVariant>> seen;
    // Each row arrives as values in the order of the SELECT list. Sorting downwards from Id 3 to
    // Id 2 shows that the statement's own order is kept.
    conn.forEachRow(QStringLiteral("SELECT Id, n, Note FROM Counter WHERE Id >= ? ORDER BY Id DESC"), {2},
                    [&](const QVector<QVariant> &row) { seen.append(row); });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0][0].toInt(), 3);
    EXPECT_EQ(seen[0][2].toString(), QStringLiteral("seven"));
    EXPECT_EQ(seen[1][1].toInt(), 5);
    // The Note of row 2 is Null and arrives as an invalid QVariant, unlike an empty text.
    EXPECT_FALSE(seen[1][2].isValid());

    // A reader that gives up at its first row leaves the file free for another workstation's commit.
    Connection other;
    other.open(dataFile);
    // A type that does not derive from std::exception shows that whatever the callback throws
    // comes out unchanged and is not turned into a database error.
    struct Enough
    {
    };
    EXPECT_THROW(conn.forEachRow(QStringLiteral("SELECT n FROM Counter ORDER BY Id"), {},
                                 [](const QVector<QVariant> &) { throw Enough{}; }),
                 Enough);
    // Under the rollback journal a read still open would block this commit, so the abandoned
    // statement must have been ended while the exception passed through.
    EXPECT_EQ(other.execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1")), 1);

    const auto e = errorOf([&] {
        conn.forEachRow(QStringLiteral("SELECT x FROM Missing"), {}, [](const QVector<QVariant> &) {});
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->category(), ErrorCategory::MissingObject);
}

// ---- money and rates ----

TEST_P(DbConnectionTest, MoneyAndRatesGoInAndComeOutTyped)
{
    using platform::runtime::Currency;
    conn.execute(QStringLiteral("CREATE TABLE Matters (Id INTEGER PRIMARY KEY, Balance INTEGER, Rate REAL)"));
    const struct
    {
        // Money is kept as a whole number of ten-thousandths, so its extremes fill the range of a
        // 64-bit integer and must never pass through a double.
        Currency amount;
        float rate;
    } cases[] = {
        {Currency::fromRaw(1234500), 0.175f}, // 123.45 at 17.5%
        {Currency::fromRaw(-1), 0.025f},      // a ten-thousandth below zero
        {Currency::max(), 99.999f},           // beyond a double's exact range
        {Currency::min(), 0.0f},
        {Currency(), 1.0f / 3.0f},
    };
    // Raised before each insert, so the cases get Ids 1 to 5 and the query ordered by Id returns
    // them in the order of the array.
    qint64 id = 0;
    for (const auto &c : cases)
        conn.execute(QStringLiteral("INSERT INTO Matters (Id, Balance, Rate) VALUES (?, ?, ?)"),
                     {++id, c.amount, c.rate});
    // The type money is kept as, in each engine's words.
    Recordset rs = conn.query(QStringLiteral("SELECT Balance, %1 AS t, Rate FROM Matters ORDER BY Id")
                                  .arg(onServer() ? QStringLiteral("CAST(pg_typeof(Balance) AS text)")
                                                  : QStringLiteral("typeof(Balance)")));
    for (const auto &c : cases) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.currency(QStringLiteral("Balance")), c.amount);
        EXPECT_EQ(rs.text(QStringLiteral("t")),
                  onServer() ? QStringLiteral("bigint") : QStringLiteral("integer"));
        // Exact equality is right here: a float widened to a double and narrowed again gives the
        // same float, even for one third.
        EXPECT_EQ(rs.single(QStringLiteral("Rate")), c.rate);
        rs.moveNext();
    }

    // Balances move by a bound amount; sums are exact; Null reads 0; a product worked in SQL rounds
    // half-even.
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE Matters SET Balance = Balance + ? WHERE Id = ?"),
                           {Currency::fromRaw(5500), 1}),
              1);
    rs = conn.query(QStringLiteral("SELECT (SELECT Balance FROM Matters WHERE Id = 1) AS b, "
                                   "(SELECT SUM(Balance) FROM Matters WHERE Id IN (1, 2, 5)) AS s, "
                                   "(SELECT SUM(Balance) FROM Matters WHERE Id > 99) AS none, "
                                   "(SELECT Rate FROM Matters WHERE Id > 99) AS noRate, "
                                   "2.5 AS halfUp, 3.5 AS halfOdd, -2.5 AS halfDown"));
    EXPECT_EQ(rs.currency(QStringLiteral("b")), Currency::fromRaw(1240000));
    // 1240000 for matter 1, -1 for matter 2 and 0 for matter 5 make 1239999; a sum worked in
    // rounded decimals would lose the -1.
    EXPECT_EQ(rs.currency(QStringLiteral("s")), Currency::fromRaw(1239999));
    EXPECT_EQ(rs.currency(QStringLiteral("none")), Currency());
    EXPECT_EQ(rs.single(QStringLiteral("noRate")), 0.0f);
    // The number is taken in raw ten-thousandths: 2.5 goes to the even 2 and 3.5 to the even 4.
    // Rounding halves upwards would give 3 here, and -2 for -2.5 as well, so the positive case is
    // the one that tells.
    EXPECT_EQ(rs.currency(QStringLiteral("halfUp")), Currency::fromRaw(2));
    EXPECT_EQ(rs.currency(QStringLiteral("halfOdd")), Currency::fromRaw(4));
    EXPECT_EQ(rs.currency(QStringLiteral("halfDown")), Currency::fromRaw(-2));
    // 0.175f is not exactly 0.175, so the row is found only if a rate is bound in a WHERE to the
    // same value as in the INSERT.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM Matters WHERE Rate = ?"), {0.175f}).toInt(),
              1);
}

// TEST_P only defines the cases; they run once the suite is instantiated with its engines, which
// is done here for the whole of DbConnectionTest. DbErrorTest has its own instantiation because
// its parameter is a pair.
DBTEST_ON_EVERY_STORE(DbConnectionTest);

} // namespace
