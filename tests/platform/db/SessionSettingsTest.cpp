// What a session of the program reads and keeps on a server is the program's own: no setting the login
// gives itself (`ALTER ROLE CURRENT_USER IN DATABASE … SET`, which any role may do) reaches it.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "support/TestServer.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Checks on a live PostgreSQL server that settings stored for the login leave a session's results
// and settings as the program expects, and that rows withheld by row security raise an error. An
// admin connection to the plain database prepares schemas, role settings and table security, while
// a second connection, opened on a schema of that database, does the reads and writes being
// checked. The server applies role settings at login, so each case stores its setting first and
// opens a new connection afterwards. Each test has its own schema, drops what an earlier run left
// in it, and skips when there is no test server.
TEST(DbServerSessionSettings, NoSettingOfTheRoleChangesWhatIsReadOrKept)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const QString database = testsupport::testServerDatabase();
    const QString file = serverFileLocation(database, QStringLiteral("tolvane_settings"));
    Connection admin;
    admin.open(database);
    // The server is asked for the database name because ALTER ROLE needs the bare name, not the
    // location string. The text ends in a space so that "SET ..." or "RESET ALL" can follow
    // directly.
    const QString inDatabase = QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE \"%1\" ")
                                   .arg(admin.scalar(QStringLiteral("SELECT current_database()")).toString());
    // Declared after admin and inDatabase, so it runs before they are destroyed. It also covers an
    // early exit by exception, after which the setting would otherwise stay with the role for
    // later logins.
    const auto resetAll = qScopeGuard([&] { admin.execute(inDatabase + QStringLiteral("RESET ALL")); });
    admin.execute(QStringLiteral("DROP SCHEMA IF EXISTS tolvane_settings CASCADE"));
    {
        // The table is made and this connection is gone before the first setting is stored, so no
        // case affects the setup.
        Connection made;
        made.open(file, true);
        made.execute(QStringLiteral("CREATE TABLE Rates (Code TEXT COLLATE NOCASE PRIMARY KEY, Rate REAL)"));
        made.execute(QStringLiteral("INSERT INTO Rates (Code, Rate) VALUES ('S', 17.5)"));
    }
    const struct
    {
        // Appended unchanged after SET, so an entry must carry its own quotes. Each value differs
        // from the one expected further down; otherwise a setting that got through would go
        // unnoticed.
        const char *set;
    } cases[] = {
        {"extra_float_digits = -15"},
        {"synchronous_commit = off"},
        {"default_transaction_isolation = serializable"},
        {"default_transaction_read_only = on"},
        {"statement_timeout = 1"},
        {"lock_timeout = 1"},
        {"idle_session_timeout = 1"},
        {"row_security = on"},
        {"search_path = pg_temp, public"},
        {"DateStyle = 'German, DMY'"},
        {"TimeZone = 'Pacific/Chatham'"},
        {"IntervalStyle = sql_standard"},
        {"bytea_output = escape"},
        {"transform_null_equals = on"},
        {"jit = on"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        // Only later logins pick this up. The admin session keeps its own values, so it can still
        // run RESET ALL after default_transaction_read_only = on.
        admin.execute(inDatabase + QStringLiteral("SET ") + QLatin1String(c.set));
        try {
            Connection conn;
            conn.open(file);
            conn.beginImmediate();
            // Writes the value the row already has, so every case starts from the same S row.
            conn.execute(QStringLiteral("UPDATE Rates SET Rate = ? WHERE Code = ?"),
                         {17.5, QStringLiteral("S")});
            // Code is the primary key, so the DELETE below has to remove R again or this INSERT
            // would fail in the next case.
            conn.execute(QStringLiteral("INSERT INTO Rates (Code, Rate) VALUES (?, ?)"),
                         {QStringLiteral("R"), 5.25});
            conn.commit();
            // With extra_float_digits = -15 the server prints floats with a single significant
            // digit: as text, 17.5 would come back as 20 and 5.25 as 5.
            EXPECT_EQ(
                conn.scalar(QStringLiteral("SELECT Rate FROM Rates WHERE Code = ?"), {QStringLiteral("S")})
                    .toDouble(),
                17.5);
            EXPECT_EQ(
                conn.scalar(QStringLiteral("SELECT Rate FROM Rates WHERE Code = ?"), {QStringLiteral("R")})
                    .toDouble(),
                5.25);
            // Outside a unit too, a statement writes, waits for nothing of the role's and reads in full.
            EXPECT_EQ(conn.execute(QStringLiteral("DELETE FROM Rates WHERE Code = ?"), {QStringLiteral("R")}),
                      1);
            // Sleeps 50 ms, far beyond a statement_timeout of 1 ms. The function yields one row,
            // hence the count of 1.
            EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM pg_sleep(0.05)")).toInt(), 1);
            const auto setting = [&conn](const char *name) {
                return conn.scalar(QStringLiteral("SELECT current_setting(?)"), {QLatin1String(name)})
                    .toString();
            };
            EXPECT_EQ(setting("extra_float_digits"), QStringLiteral("3"));
            EXPECT_EQ(setting("synchronous_commit"), QStringLiteral("on"));
            // Read outside a unit, where the statement's own transaction takes the session
            // default, so this shows the default isolation as well.
            EXPECT_EQ(setting("transaction_isolation"), QStringLiteral("read committed"));
            EXPECT_EQ(setting("default_transaction_read_only"), QStringLiteral("off"));
            // Zero means no limit, for this and the two timeouts that follow.
            EXPECT_EQ(setting("statement_timeout"), QStringLiteral("0"));
            EXPECT_EQ(setting("lock_timeout"), QStringLiteral("0"));
            EXPECT_EQ(setting("idle_session_timeout"), QStringLiteral("0"));
            EXPECT_EQ(setting("row_security"), QStringLiteral("off"));
            // The schema from the file location comes first, which is how the unqualified name
            // Rates finds its table.
            EXPECT_EQ(setting("search_path"), QStringLiteral("tolvane_settings,public"));
            EXPECT_EQ(setting("DateStyle"), QStringLiteral("ISO, YMD"));
            EXPECT_EQ(setting("TimeZone"), QStringLiteral("UTC"));
            EXPECT_EQ(setting("IntervalStyle"), QStringLiteral("postgres"));
            EXPECT_EQ(setting("bytea_output"), QStringLiteral("hex"));
            EXPECT_EQ(setting("transform_null_equals"), QStringLiteral("off"));
            // A long read is not compiled first: compiling cost more than the read.
            EXPECT_EQ(setting("jit"), QStringLiteral("off"));
        } catch (const DbError &e) {
            // Recorded as a failure of this case only; the loop goes on to the reset and the next
            // setting.
            ADD_FAILURE() << e.description().toStdString();
        }
        // Clears the setting before the next round, so that each case tests one setting alone.
        admin.execute(inDatabase + QStringLiteral("RESET ALL"));
    }
}

// A table whose row security is forced with no policy shows its owner no rows: read by the program, it is
// an error, never an empty table.
TEST(DbServerSessionSettings, ARowSecurityThatWouldHideRowsIsAnError)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const QString database = testsupport::testServerDatabase();
    const QString file = serverFileLocation(database, QStringLiteral("tolvane_rowsecurity"));
    Connection admin;
    admin.open(database);
    admin.execute(QStringLiteral("DROP SCHEMA IF EXISTS tolvane_rowsecurity CASCADE"));
    // Declared between admin and conn: at the end conn goes first, then the schema is dropped,
    // then admin closes.
    const auto dropped = qScopeGuard(
        [&] { admin.execute(QStringLiteral("DROP SCHEMA IF EXISTS tolvane_rowsecurity CASCADE")); });
    Connection conn;
    conn.open(file, true);
    conn.execute(QStringLiteral("CREATE TABLE Rates (Code TEXT COLLATE NOCASE PRIMARY KEY, Rate REAL)"));
    conn.execute(QStringLiteral("INSERT INTO Rates (Code, Rate) VALUES ('S', 17.5)"));
    admin.execute(QStringLiteral("ALTER TABLE tolvane_rowsecurity.rates ENABLE ROW LEVEL SECURITY"));
    // ENABLE alone exempts the table's owner; FORCE makes the rules hold for the owner too.
    admin.execute(QStringLiteral("ALTER TABLE tolvane_rowsecurity.rates FORCE ROW LEVEL SECURITY"));
    // With row_security off the server refuses a query it would have to filter. With it on, the
    // count would be 0 and the UPDATE below would change no rows, both looking like success.
    EXPECT_THROW(conn.scalar(QStringLiteral("SELECT count(*) FROM Rates")), DbError);
    EXPECT_THROW(conn.execute(QStringLiteral("UPDATE Rates SET Rate = 20 WHERE Code = 'S'")), DbError);
}

} // namespace
