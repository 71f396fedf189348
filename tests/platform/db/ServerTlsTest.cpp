// What a connection over TCP sends to whatever answers at the address: the password only inside TLS with
// channel binding (or to a verified certificate), unless the address asks for less; and no message shows a
// password.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "support/FakePgServer.h"
#include "support/TestServer.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// A password file that has the password for every address, for this test's while.
class PasswordFile
{
public:
    PasswordFile() : old_(qgetenv("PGPASSFILE")), had_(qEnvironmentVariableIsSet("PGPASSFILE"))
    {
        const QString path = dir_.filePath(QStringLiteral("pgpass"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("*:*:*:*:secret\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", path.toUtf8());
    }
    ~PasswordFile()
    {
        if (had_)
            qputenv("PGPASSFILE", old_);
        else
            qunsetenv("PGPASSFILE");
    }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool had_;
};

TEST(DbServerTls, AServerThatDeclinesTlsAndAsksForThePasswordInClearIsSentNothing)
{
    const PasswordFile passwords;
    testsupport::FakePgServer fake;
    const QString port = QString::number(fake.port());
    const QString addresses[] = {
        QStringLiteral("postgresql://127.0.0.1:%1/practice?user=tolvane").arg(port),
        // A name the server's certificate would have to prove, reached at an address of its own.
        QStringLiteral("postgresql://dbserver:%1/practice?user=tolvane&hostaddr=127.0.0.1").arg(port),
        QStringLiteral("postgresql://127.0.0.1:%1/practice?user=tolvane&sslmode=require").arg(port),
    };
    int tried = 0;
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_FALSE(serverAddressAsksLessThanTls(address));
        Connection c;
        try {
            c.open(address);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.nativeCode(), QStringLiteral("08004")) << e.description().toStdString();
            EXPECT_EQ(e.category(), ErrorCategory::ConnectionLost);
        }
        EXPECT_EQ(fake.tlsRequests(), ++tried);
        EXPECT_EQ(fake.startups(), 0);
        EXPECT_TRUE(fake.passwords().isEmpty());
    }

    // Asked for less, openly: the password goes in clear to whatever answers.
    for (const char *less : {"sslmode=prefer", "sslmode=disable", "sslmode=allow"}) {
        SCOPED_TRACE(less);
        const QString address = QStringLiteral("postgresql://127.0.0.1:%1/practice?user=tolvane&%2")
                                    .arg(port, QLatin1String(less));
        EXPECT_TRUE(serverAddressAsksLessThanTls(address));
        Connection c;
        EXPECT_THROW(c.open(address), DbError);
        ASSERT_FALSE(fake.passwords().isEmpty());
        EXPECT_EQ(fake.passwords().first(), QByteArray("secret"));
    }
}

TEST(DbServerTls, WhatAnAddressAsksForAndHowItIsShown)
{
    const struct
    {
        const char *address;
        bool less;
        const char *shown;
    } cases[] = {
        {"postgresql://dbserver/smith_law?user=tolvane", false, nullptr},
        {"postgresql://dbserver/smith_law?sslmode=verify-full", false, nullptr},
        {"postgresql://dbserver/smith_law?sslmode=verify-ca&channel_binding=prefer", false, nullptr},
        {"postgresql://dbserver/smith_law?sslmode=require&channel_binding=prefer", true, nullptr},
        {"postgresql://dbserver/smith_law?channel_binding=disable", true, nullptr},
        {"postgresql://dbserver/smith_law?sslmode=prefer", true, nullptr},
        {"postgresql://dbserver/smith_law?sslmode=allow", true, nullptr},
        {"postgresql://dbserver/smith_law?sslmode=disable", true, nullptr},
        // A Unix socket crosses no network.
        {"postgresql:///smith_law?host=/run/postgresql&sslmode=disable", false, nullptr},
        {"postgresql://%2Frun%2Fpostgresql/smith_law?sslmode=disable", false, nullptr},
        {"postgresql://tolvane:secret@dbserver:5433/smith_law", false,
         "postgresql://tolvane:*****@dbserver:5433/smith_law"},
        {"postgresql://dbserver/smith_law?user=tolvane&password=secret&sslmode=require", false,
         "postgresql://dbserver/smith_law?user=tolvane&password=*****&sslmode=require"},
        {"postgresql://tolvane@dbserver:5433/smith_law#main", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(serverAddressAsksLessThanTls(address), c.less);
        EXPECT_EQ(shownServerAddress(address), c.shown ? QString::fromUtf8(c.shown) : address);
    }
    EXPECT_EQ(passwordFileLineFor(QStringLiteral("postgresql://127.0.0.1/smith_law?user=tolvane")),
              QStringLiteral("127.0.0.1:5432:smith_law:tolvane:"));
    EXPECT_EQ(serverAddressDatabase(QStringLiteral("postgresql://dbserver:5433/smith_lwa?user=tolvane")),
              QStringLiteral("smith_lwa"));
}

} // namespace

namespace {

// The suite's server leg runs under a role with no more rights than an office's: no superuser, and the
// schema `public` of a database it does not own is not its to write.
TEST(DbServerRole, TheTestsRunAsARoleThatIsNoSuperuser)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    Connection conn;
    conn.open(testsupport::testServerAddress());
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toInt(), 0);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT has_schema_privilege('public', 'CREATE')")).toInt(), 0);
    EXPECT_THROW(conn.execute(QStringLiteral("CREATE TABLE public.planted (n bigint)")), DbError);
}

} // namespace
