// A practice's schema on a server holds only what the program makes: each object planted in it, or on the
// program's search path beside the case-blind text, refuses the opening with its schema and name.
#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

TEST(DbServerPlanted, EachPlantedObjectRefusesTheOpeningWithItsName)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const QString database = testsupport::testServerDatabase();
    const QString schema = QStringLiteral("tolvane_planted");
    const QString file = serverFileLocation(database, schema);
    Connection admin;
    admin.open(database);
    admin.execute(QStringLiteral("DROP SCHEMA IF EXISTS tolvane_planted CASCADE"));
    {
        Connection made;
        made.open(file, true);
        made.execute(QStringLiteral("CREATE TABLE Rates (Code TEXT COLLATE NOCASE PRIMARY KEY, Rate REAL)"));
        made.execute(QStringLiteral("INSERT INTO Rates (Code, Rate) VALUES ('S', 20)"));
    }
    const struct
    {
        const char *plant;
        const char *named;
        const char *remove;
    } cases[] = {
        {"CREATE FUNCTION tolvane_planted.lower(text) RETURNS text LANGUAGE sql AS 'SELECT $1'",
         "in the schema tolvane_planted the function lower", "DROP FUNCTION tolvane_planted.lower(text)"},
        {"CREATE FUNCTION public.planted_fn() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END'",
         "in the schema public the function planted_fn", "DROP FUNCTION public.planted_fn()"},
        {"CREATE TABLE public.rates_in_public (code text)", "in the schema public the table rates_in_public",
         "DROP TABLE public.rates_in_public"},
        {"CREATE RULE planted_rule AS ON UPDATE TO tolvane_planted.rates DO INSTEAD NOTHING",
         "in the schema tolvane_planted the rule planted_rule on rates",
         "DROP RULE planted_rule ON tolvane_planted.rates"},
        {"CREATE POLICY planted_policy ON tolvane_planted.rates USING (false)",
         "in the schema tolvane_planted the policy planted_policy on rates",
         "DROP POLICY planted_policy ON tolvane_planted.rates"},
        {"CREATE OPERATOR tolvane_planted.=== (FUNCTION = int8eq, LEFTARG = bigint, RIGHTARG = bigint)",
         "in the schema tolvane_planted the operator ===",
         "DROP OPERATOR tolvane_planted.=== (bigint, bigint)"},
        {"CREATE VIEW tolvane_planted.planted_view AS SELECT 1 AS n",
         "in the schema tolvane_planted the view planted_view", "DROP VIEW tolvane_planted.planted_view"},
        {"CREATE DOMAIN public.planted_domain AS text", "in the schema public the type planted_domain",
         "DROP DOMAIN public.planted_domain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plant);
        admin.execute(QString::fromUtf8(c.plant));
        Connection opened;
        try {
            opened.open(file);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.named)))
                << e.description().toStdString();
            EXPECT_EQ(e.nativeCode(), QLatin1String(kPlantedObjectsCode));
        }
        EXPECT_FALSE(opened.isOpen());
        admin.execute(QString::fromUtf8(c.remove));
    }
    // A trigger on a program table, with its function where only the trigger is planted.
    admin.execute(QStringLiteral("CREATE FUNCTION public.planted_fn() RETURNS trigger LANGUAGE plpgsql AS "
                                 "'BEGIN RETURN NEW; END'"));
    admin.execute(
        QStringLiteral("CREATE TRIGGER planted_trigger BEFORE UPDATE ON tolvane_planted.rates FOR EACH "
                       "ROW EXECUTE FUNCTION public.planted_fn()"));
    {
        Connection opened;
        EXPECT_THROW(
            {
                try {
                    opened.open(file);
                } catch (const DbError &e) {
                    EXPECT_TRUE(e.description().contains(
                        QStringLiteral("in the schema tolvane_planted the trigger planted_trigger on rates")))
                        << e.description().toStdString();
                    throw;
                }
            },
            DbError);
    }
    admin.execute(QStringLiteral("DROP FUNCTION public.planted_fn() CASCADE"));

    // With nothing planted it opens, and its case-blind text compares as before.
    Connection opened;
    ASSERT_NO_THROW(opened.open(file));
    EXPECT_EQ(
        opened.scalar(QStringLiteral("SELECT COUNT(*) FROM Rates WHERE Code = ?"), {QStringLiteral("s")})
            .toInt(),
        1);
    opened.close();
    admin.execute(QStringLiteral("DROP SCHEMA tolvane_planted CASCADE"));
}

// The case-blind text is taken from public alone: kept in another schema, that schema would be on the
// search path unchecked, so the opening is refused naming it.
TEST(DbServerPlanted, CaseBlindTextOutsidePublicRefusesTheOpening)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const QString name = QStringLiteral("tolvane_test_%1_citext").arg(QCoreApplication::applicationPid());
    Connection admin;
    admin.open(testsupport::testServerAddress());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    admin.execute(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
            .arg(name));
    const auto dropped = qScopeGuard([&admin, &name] {
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    });
    const QString database = testsupport::testServerAddressOf(name);
    {
        Connection made;
        made.open(database);
        made.execute(QStringLiteral("CREATE SCHEMA tolvane_elsewhere"));
        made.execute(QStringLiteral("CREATE EXTENSION citext SCHEMA tolvane_elsewhere"));
    }
    Connection opened;
    try {
        opened.open(serverFileLocation(database, QStringLiteral("tolvane_planted")), true);
        ADD_FAILURE() << "opened with citext outside public";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("in the schema tolvane_elsewhere")))
            << e.description().toStdString();
        EXPECT_EQ(e.nativeCode(), QLatin1String(kPlantedObjectsCode));
    }
    EXPECT_FALSE(opened.isOpen());
}

// A restore onto a server makes the practice again: nothing the old database held in public is left for it
// to reach, and citext stays.
TEST(DbServerPlanted, ARestoreLeavesNothingOfTheOldPublic)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const QString database = testsupport::testServerDatabase();
    const QString target = serverFileLocation(database, QStringLiteral("tolvane_restored"));
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("TolLaw.db"));
    const QStringList ddl = {
        QStringLiteral("CREATE TABLE Rates (Code TEXT COLLATE NOCASE PRIMARY KEY, Rate REAL)")};
    {
        Connection file;
        file.open(source, true);
        file.execute(ddl.first());
        file.execute(QStringLiteral("INSERT INTO Rates (Code, Rate) VALUES ('S', 20)"));
    }
    Connection admin;
    admin.open(database);
    admin.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
    const char *planted[] = {
        "CREATE TABLE public.rates (code text)",
        "CREATE VIEW public.planted_view AS SELECT 1 AS n",
        "CREATE FUNCTION public.lower(text) RETURNS text LANGUAGE sql AS 'SELECT $1'",
        "CREATE OPERATOR public.=== (FUNCTION = int8eq, LEFTARG = bigint, RIGHTARG = bigint)",
        "CREATE DOMAIN public.planted_domain AS text",
    };
    for (const char *sql : planted)
        admin.execute(QString::fromUtf8(sql));
    replaceContents({{target, source, ddl}});

    EXPECT_EQ(admin
                  .scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace "
                      "AND relkind IN ('r', 'v')"))
                  .toInt(),
              0);
    EXPECT_TRUE(admin.scalar(QStringLiteral("SELECT to_regprocedure('public.lower(text)')")).isNull());
    EXPECT_TRUE(admin.scalar(QStringLiteral("SELECT to_regoperator('public.===(bigint,bigint)')")).isNull());
    EXPECT_TRUE(admin.scalar(QStringLiteral("SELECT to_regtype('public.planted_domain')")).isNull());
    EXPECT_FALSE(admin.scalar(QStringLiteral("SELECT to_regtype('public.citext')")).isNull());
    Connection opened;
    ASSERT_NO_THROW(opened.open(target));
    EXPECT_EQ(
        opened.scalar(QStringLiteral("SELECT Rate FROM Rates WHERE Code = ?"), {QStringLiteral("s")}).toInt(),
        20);
    opened.close();
    admin.execute(QStringLiteral("DROP SCHEMA tolvane_restored CASCADE"));
}

} // namespace
