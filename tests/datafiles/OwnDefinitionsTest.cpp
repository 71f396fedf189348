// A practice's schema on a server opens only with the program's own definitions, not just its names: a
// column, index or key defined otherwise, row security, inheritance, a table not logged or owned by another
// role, anything of the schema that leans on another schema, a member added to the case-blind text, or a
// counter with no room refuses the opening, naming the object.
#include "DataFilesTestSupport.h"

#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/StatementSeam.h"
#include "platform/db/postgres/PgPlanted.h"
#include "support/TestServer.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <atomic>
#include <gtest/gtest.h>

namespace datafiles::test {
namespace {

using platform::db::Connection;
using platform::db::DbError;

// Alters one definition at a time in a practice's schema and checks that the next opening fails
// with the code for planted objects and a text naming what was altered. Each case carries its own
// SQL to plant, the texts to look for and the SQL to undo. The test opens the file once to have
// the schema made, plants through that connection, and opens the file again through a second one,
// whose refusal it inspects. A separate test then counts, by watching the statements sent, how
// many passes of the program's own definitions an opening needs.
struct Planted
{
    const char *what;
    QStringList plant; // as the office's login, on the practice's main file
    QStringList named; // each in the refusal
    QStringList undo;  // whatever the outcome: what lies outside the practice's schemas
    bool mayBeRefused; // a plant the test server may not allow (a role, the extension): the case is skipped
};

// Holds the functions, types and tables that the cases set up outside the practice's own schemas.
// It has to be the first statement of a case that uses it, since the later ones create objects in
// it.
const QString kElsewhere = QStringLiteral("CREATE SCHEMA tolvane_elsewhere");

class DataFilesServerOwnDefinitions : public ::testing::TestWithParam<Planted>
{
protected:
    DataFolder folder;
};

TEST_P(DataFilesServerOwnDefinitions, EachPlantedDefinitionRefusesTheOpeningNamingIt)
{
    const Planted &planted = GetParam();
    const QString file = folder.path(kMainFile);
    {
        // This opening comes before the planting and has to succeed, as it provides the tables the
        // planted statements change. It stays open during the second attempt so that the undo can
        // run on it.
        Connection conn;
        conn.open(file);
        // Set up before anything is planted, so the undo runs on every way out: a normal end, a
        // skip or a rethrown error. It is declared after the connection and is therefore run while
        // that is still open.
        const auto undo = qScopeGuard([&] {
            // Each statement has its own try, so one that fails does not keep the later ones from
            // running.
            for (const QString &sql : planted.undo)
                try {
                    conn.execute(sql);
                } catch (const DbError &) {
                    // Not made: nothing to undo.
                }
        });
        for (const QString &sql : planted.plant) {
            try {
                conn.execute(sql);
            } catch (const DbError &e) {
                // GTEST_SKIP returns from the test at once; what the earlier statements of the
                // case planted is still undone by the guard above.
                if (planted.mayBeRefused)
                    GTEST_SKIP() << "the test server does not allow " << sql.toStdString() << ": "
                                 << e.description().toStdString();
                // For the other cases a statement that cannot be run is a fault of the case itself
                // and must fail the test instead of passing for a refusal.
                throw;
            }
        }
        Connection again;
        try {
            again.open(file);
            ADD_FAILURE() << "opened with " << planted.what;
        } catch (const DbError &e) {
            // The code sets this refusal apart from any other database error, such as a lost
            // connection, which would also end up in this handler.
            EXPECT_EQ(e.nativeCode(), QLatin1String(platform::db::kPlantedObjectsCode));
            // All the texts must appear, so a case can ask for the altered object and, separately,
            // for the outside function or type it depends on.
            for (const QString &named : planted.named)
                EXPECT_TRUE(e.description().contains(named))
                    << named.toStdString() << " in " << e.description().toStdString();
        }
        // A refused opening must not leave a usable connection behind.
        EXPECT_FALSE(again.isOpen());
    }
}

// Answers true for any value, so retyping the column cannot fail on the data; the case then rests
// on the definition alone.
const QString kJudge = QStringLiteral(
    "CREATE FUNCTION tolvane_elsewhere.judge(double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS "
    "'SELECT true'");

// Many cases keep the object's name and change only its definition, such as payees_name rebuilt
// for payeeid above 5, which a comparison of names would let through. Expected names are in lower
// case, as PostgreSQL folds unquoted ones. The order within an undo list matters: a role cannot be
// dropped while it owns a table, nor a function while it belongs to an extension. In the last case
// the insert makes key 1, against which the counter at 2147483700 is judged.
INSTANTIATE_TEST_SUITE_P(
    , DataFilesServerOwnDefinitions,
    ::testing::ValuesIn(testsupport::onServerLegOnly<Planted>({
        {"domain",
         {kElsewhere, kJudge,
          "CREATE DOMAIN tolvane_elsewhere.rate AS double precision CHECK (tolvane_elsewhere.judge(VALUE))",
          "ALTER TABLE main.vat_rates ALTER COLUMN rate TYPE tolvane_elsewhere.rate"},
         {"in the schema main the column rate on vat_rates, defined otherwise than the program makes it",
          "which depends on type tolvane_elsewhere.rate"},
         {},
         false},
        {"default calling a function",
         {kElsewhere,
          "CREATE FUNCTION tolvane_elsewhere.forged() RETURNS double precision LANGUAGE sql AS 'SELECT 20'",
          "ALTER TABLE main.vat_rates ALTER COLUMN rate SET DEFAULT tolvane_elsewhere.forged()"},
         {"the column rate on vat_rates, defined otherwise",
          "which depends on function tolvane_elsewhere.forged()"},
         {},
         false},
        {"default of the server's own",
         {"ALTER TABLE main.vat_rates ALTER COLUMN rate SET DEFAULT random()"},
         {"the column rate on vat_rates, defined otherwise"},
         {},
         false},
        {"generated column",
         {kElsewhere,
          "CREATE FUNCTION tolvane_elsewhere.twenty(bigint) RETURNS double precision LANGUAGE sql IMMUTABLE "
          "AS "
          "'SELECT 20'",
          "ALTER TABLE main.vat_rates DROP COLUMN rate",
          "ALTER TABLE main.vat_rates ADD COLUMN rate double precision GENERATED ALWAYS AS "
          "(tolvane_elsewhere.twenty(code)) STORED"},
         {"the column rate on vat_rates, defined otherwise"},
         {},
         false},
        {"index over a function",
         {kElsewhere,
          "CREATE FUNCTION tolvane_elsewhere.fold(citext) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT "
          "$1::text'",
          "DROP INDEX main.payees_name",
          "CREATE INDEX payees_name ON main.payees (tolvane_elsewhere.fold(name))"},
         {"the index payees_name on payees, defined otherwise",
          "which depends on function tolvane_elsewhere.fold(citext)"},
         {},
         false},
        {"index with a predicate",
         {"DROP INDEX main.payees_name", "CREATE INDEX payees_name ON main.payees (name) WHERE payeeid > 5"},
         {"the index payees_name on payees, defined otherwise"},
         {},
         false},
        {"column retyped",
         {"ALTER TABLE main.vat_rates ALTER COLUMN details TYPE text"},
         {"the column details on vat_rates, defined otherwise"},
         {},
         false},
        {"collation",
         {"ALTER TABLE main.vat_rates ALTER COLUMN details TYPE citext COLLATE \"POSIX\""},
         {"the column details on vat_rates, defined otherwise"},
         {},
         false},
        {"nullability",
         {"ALTER TABLE main.vat_rates ALTER COLUMN details SET NOT NULL"},
         {"the column details on vat_rates, defined otherwise"},
         {},
         false},
        {"counter counting down",
         {"ALTER TABLE main.cheques ALTER COLUMN idnumber SET INCREMENT BY -1"},
         {"the column idnumber on cheques, defined otherwise"},
         {},
         false},
        {"foreign key that deletes",
         {"ALTER TABLE main.invoicedetail DROP CONSTRAINT invoicedetail_headerlink_fkey",
          "ALTER TABLE main.invoicedetail ADD CONSTRAINT invoicedetail_headerlink_fkey FOREIGN KEY "
          "(headerlink) "
          "REFERENCES main.invoiceheader (entrylink) ON DELETE CASCADE"},
         {"the foreign key invoicedetail_headerlink_fkey (headerlink) on invoicedetail, defined otherwise"},
         {},
         false},
        {"row security",
         {"ALTER TABLE main.vat_rates ENABLE ROW LEVEL SECURITY"},
         {"in the schema main the table vat_rates, with row security"},
         {},
         false},
        {"forced row security",
         {"ALTER TABLE main.vat_rates FORCE ROW LEVEL SECURITY"},
         {"in the schema main the table vat_rates, with row security"},
         {},
         false},
        {"inheritance from another schema",
         {kElsewhere, "CREATE TABLE tolvane_elsewhere.forged () INHERITS (main.vat_rates)"},
         {"in the schema tolvane_elsewhere the table forged, which inherits main.vat_rates"},
         {},
         false},
        {"foreign key from another schema",
         {kElsewhere,
          "CREATE TABLE tolvane_elsewhere.rates_used (code bigint REFERENCES main.vat_rates (code) ON DELETE "
          "CASCADE)"},
         {"in the schema tolvane_elsewhere the foreign key rates_used_code_fkey on rates_used, which refers "
          "to "
          "main.vat_rates"},
         {},
         false},
        {"unlogged table",
         {"ALTER TABLE main.vat_rates SET UNLOGGED"},
         {"in the schema main the table vat_rates, unlogged"},
         {},
         false},
        {"table owned by another role",
         {"CREATE ROLE tolvane_other_owner", "ALTER TABLE main.vat_rates OWNER TO tolvane_other_owner"},
         {"in the schema main the table vat_rates, owned by the role tolvane_other_owner"},
         {"ALTER TABLE main.vat_rates OWNER TO CURRENT_USER", "DROP ROLE tolvane_other_owner"},
         true},
        {"function added to the case-blind text",
         {"CREATE FUNCTION public.planted_member(citext) RETURNS citext LANGUAGE sql AS 'SELECT $1'",
          "ALTER EXTENSION citext ADD FUNCTION public.planted_member(citext)"},
         {"in the schema public the function public.planted_member(",
          "added to the case-blind text (citext)"},
         {"ALTER EXTENSION citext DROP FUNCTION public.planted_member(citext)",
          "DROP FUNCTION IF EXISTS public.planted_member(citext)"},
         true},
        {"counter near its largest value",
         {"SELECT setval(pg_get_serial_sequence('main.cheques', 'idnumber'), 9223372036854775806)"},
         {"in the schema main the table cheques, whose counter stands at 9223372036854775806, so near its "
          "largest "
          "value"},
         {},
         false},
        {"counter far above its highest key",
         {"INSERT INTO main.cheques (payee) VALUES ('P')",
          "SELECT setval(pg_get_serial_sequence('main.cheques', 'idnumber'), 2147483700)"},
         {"in the schema main the table cheques, whose counter stands at 2147483700, far above its highest "
          "key (1)"},
         {},
         false},
    })),
    [](const ::testing::TestParamInfo<Planted> &param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "default of
        // the server's own" becomes default_of_the_server_s_own. Descriptions must still differ
        // after the replacement, as duplicate names are rejected.
        QString name = QLatin1String(param.param.what);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });
// GoogleTest reports a parameterised suite without any instantiated test as a failure; this allows
// it for runs in which the list above comes out empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DataFilesServerOwnDefinitions);

// A practice of today's definitions is compared with the DDL's first pass alone; one that differs from it is
// compared with every pass, so what only an older file's upgrade makes still opens, and nothing else does.
TEST(DataFilesServerOwnDefinitionsOfOlderFiles, AnOlderFilesDefinitionOpensAfterTodaysAndAnotherIsRefused)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "the server's own definitions";
    DataFolder folder;
    const QString file = folder.path(kMainFile);
    std::atomic<int> passes{0};
    // Definitions remembered from an earlier opening in the same process would make the first
    // count below depend on which tests ran before.
    platform::db::pgForgetOwnDefinitions();
    platform::db::watchServerStatements([&passes](const platform::db::ServerStatement &statement) {
        // Counts occurrences within the text, not statements, because one trip to the server can
        // carry several passes.
        passes += int(statement.text.count("SET LOCAL search_path = pg_temp"));
    });
    // The watcher refers to the local counter, so it must be removed before that goes away. Being
    // declared later, this guard is destroyed first, also when the test ends early.
    const auto unwatch = qScopeGuard([] { platform::db::watchServerStatements(nullptr); });
    Connection conn;
    conn.open(file);
    EXPECT_EQ(passes.load(), 1);
    // Without its default the column no longer matches today's definition, but it does match what
    // an older file's upgrade leaves.
    conn.execute(QStringLiteral("ALTER TABLE main.nominal ALTER COLUMN status DROP DEFAULT"));
    {
        Connection older;
        // The first pass does not match, so the opening goes on to the later ones. They add two to
        // the count, 1 + 2 = 3, and one of them accepts the column.
        EXPECT_NO_THROW(older.open(file));
        EXPECT_TRUE(older.isOpen());
    }
    // The later passes in one trip: what older files' upgrades make, and what one upgraded before step 33
    // holds.
    EXPECT_EQ(passes.load(), 3);
    // A default that no pass produces. It shows that accepting the older form has not loosened the
    // check: the column must equal one of the known definitions, not merely differ from today's.
    conn.execute(QStringLiteral("ALTER TABLE main.nominal ALTER COLUMN status SET DEFAULT 'planted'"));
    Connection planted;
    try {
        planted.open(file);
        ADD_FAILURE() << "opened with a default of neither pass";
    } catch (const DbError &e) {
        EXPECT_EQ(e.nativeCode(), QLatin1String(platform::db::kPlantedObjectsCode));
        EXPECT_TRUE(
            e.description().contains(QStringLiteral("the column status on nominal, defined otherwise")))
            << e.description().toStdString();
    }
    EXPECT_FALSE(planted.isOpen());
}

} // namespace
} // namespace datafiles::test
