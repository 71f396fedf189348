// What a connection over TCP sends to whatever answers at the address: the password only inside TLS with
// channel binding (or to a verified certificate), unless the address asks for less; and no message shows a
// password.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgTls.h"
#include "platform/os/Folders.h"
#include "support/FakePgServer.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
        // A `#` in a password is the password's, wherever it stands; a location's schema stays shown.
        {"postgresql://tolvane:se#cret@dbserver/smith_law", false,
         "postgresql://tolvane:*****@dbserver/smith_law"},
        {"postgresql://tolvane:se#cret@dbserver/smith_law#main", false,
         "postgresql://tolvane:*****@dbserver/smith_law#main"},
        {"postgresql://dbserver/smith_law?user=tolvane&password=se#cret", false,
         "postgresql://dbserver/smith_law?user=tolvane&password=*****"},
        {"postgresql://dbserver/smith_law?pass%77ord=se#cret&user=tolvane", false,
         "postgresql://dbserver/smith_law?pass%77ord=*****&user=tolvane"},
        {"host=dbserver dbname=smith_law password='se #cret' user=tolvane", false,
         "host=dbserver dbname=smith_law password=***** user=tolvane"},
        {"host=dbserver password = se\\#cret dbname=smith_law", false,
         "host=dbserver password = ***** dbname=smith_law"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(serverAddressAsksLessThanTls(address), c.less);
        EXPECT_EQ(shownServerAddress(address), c.shown ? QString::fromUtf8(c.shown) : address);
        EXPECT_EQ(serverAddressHasPassword(address), c.shown != nullptr);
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

namespace {

// A private cluster of its own on 127.0.0.1, with TLS on a self-signed certificate nobody checks unless the
// address asks: `scram` logs in by SCRAM, `clear` by its password in clear (inside TLS).
class TlsCluster
{
public:
    TlsCluster()
    {
        dir_.setAutoRemove(true);
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        bin_ = QFileInfo(qEnvironmentVariable("TOLVANE_TEST_SERVER_PG_CTL")).absolutePath();
        port_ = freePort();
        const QString d = dir_.path();
        if (!run({QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral(
                      "umask 077 && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=dbserver "
                      "-keyout %1/server.key -out %1/server.crt")
                      .arg(d)}) ||
            !run({bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), d + QStringLiteral("/data"),
                  QStringLiteral("-U"), QStringLiteral("tolvane"), QStringLiteral("-A"),
                  QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}) ||
            !run({QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral(
                      "printf 'local all all trust\\nhostssl all scram 127.0.0.1/32 scram-sha-256\\n"
                      "hostssl all clear 127.0.0.1/32 password\\n' > %1/data/pg_hba.conf")
                      .arg(d)}))
            return;
        const QString options =
            QStringLiteral(
                "-c listen_addresses=127.0.0.1 -p %1 -k %2 -c ssl=on -c ssl_cert_file=%2/server.crt "
                "-c ssl_key_file=%2/server.key -c fsync=off")
                .arg(port_)
                .arg(d);
        started_ =
            run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), d + QStringLiteral("/data"),
                 QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
                 d + QStringLiteral("/log"), QStringLiteral("-o"), options, QStringLiteral("start")});
        if (!started_)
            return;
        Connection admin;
        admin.open(QStringLiteral("postgresql:///postgres?host=%1&port=%2&user=tolvane").arg(d).arg(port_));
        admin.execute(QStringLiteral("CREATE ROLE scram LOGIN PASSWORD 'secret'"));
        admin.execute(QStringLiteral("CREATE ROLE clear LOGIN PASSWORD 'secret'"));
    }
    ~TlsCluster()
    {
        if (started_)
            run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"),
                 dir_.path() + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"),
                 QStringLiteral("-w"), QStringLiteral("stop")});
    }
    bool started() const { return started_; }
    int port() const { return port_; }
    QString certificate() const { return dir_.path() + QStringLiteral("/server.crt"); }
    QString folder() const { return dir_.path(); }

private:
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &size);
        ::close(s);
        return ntohs(a.sin_port);
    }

    // As the test server's own user (the server refuses root).
    static bool run(QStringList args)
    {
        const QString runAs = qEnvironmentVariable("TOLVANE_TEST_SERVER_RUN_AS");
        if (!runAs.isEmpty())
            args = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), runAs, QStringLiteral("--")} +
                   args;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(args.takeFirst(), args);
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        if (p.exitCode() != 0)
            std::fprintf(stderr, "%s\n", p.readAll().constData());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir dir_{QStringLiteral("/tmp/tolvane-tls.XXXXXX")};
    QString bin_;
    int port_ = 0;
    bool started_ = false;
};

// Against a real server with a self-signed certificate: refused unsent until its certificate is kept on
// this computer (the one fetched is the server's own); then SCRAM with channel binding, checked against the
// kept certificate, lets the README's address open; a login that would send the password (even inside
// TLS) to a server that proved nothing is refused unsent; `verify-full` checks the certificate against the
// root the address names, and the host name in it.
TEST(DbServerTls, AServerWithAnUncheckedCertificateGetsThePasswordOnlyByChannelBinding)
{
    if (!testsupport::haveTestServer() || qEnvironmentVariableIsEmpty("TOLVANE_TEST_SERVER_PG_CTL"))
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const PasswordFile passwords;
    const QByteArray oldRoot = qgetenv("PGSSLROOTCERT");
    const bool hadRoot = qEnvironmentVariableIsSet("PGSSLROOTCERT");
    const auto restore = qScopeGuard([&] {
        if (hadRoot)
            qputenv("PGSSLROOTCERT", oldRoot);
        else
            qunsetenv("PGSSLROOTCERT");
    });
    TlsCluster cluster;
    ASSERT_TRUE(cluster.started());
    // No root certificate of the user's own counts here.
    qputenv("PGSSLROOTCERT", (cluster.folder() + QStringLiteral("/no-root.crt")).toUtf8());
    const QString at = QStringLiteral("postgresql://127.0.0.1:%1/postgres?").arg(cluster.port());
    const QString root = QStringLiteral("&sslrootcert=") + cluster.certificate();
    QTemporaryDir config;
    platform::os::setConfigFolder(config.path());
    {
        const QString known = at + QStringLiteral("user=scram");
        Connection conn;
        try {
            conn.open(known);
            ADD_FAILURE() << "opened with no certificate known";
        } catch (const DbError &e) {
            EXPECT_EQ(e.nativeCode(), QLatin1String(kServerCertificateCode)) << e.description().toStdString();
        }
        const ServerCertificate first = fetchServerCertificate(known);
        EXPECT_EQ(first.fingerprint, testsupport::certificateFingerprint(cluster.certificate()));
        keepServerCertificate(known, first);
    }
    const struct
    {
        QString address;
        bool opens;
    } cases[] = {
        {at + QStringLiteral("user=scram"), true},
        {at + QStringLiteral("user=clear"), false},
        {at + QStringLiteral("user=clear&sslmode=require"), false},
        {at + QStringLiteral("user=scram&sslmode=verify-full"), false},
        {at + QStringLiteral("user=scram&sslmode=verify-full") + root, false}, // the name is dbserver's
        {QStringLiteral("postgresql://dbserver:%1/postgres?hostaddr=127.0.0.1&user=scram&sslmode=verify-full")
                 .arg(cluster.port()) +
             root,
         true},
        // A root named in the address: the certificate and the host's name checked against it unasked.
        {at + QStringLiteral("user=scram") + root, false},
        {QStringLiteral("postgresql://dbserver:%1/postgres?hostaddr=127.0.0.1&user=scram")
                 .arg(cluster.port()) +
             root,
         true},
        // The office's own choice: the password in clear, if inside TLS.
        {at + QStringLiteral("user=clear&channel_binding=disable"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        Connection conn;
        try {
            conn.open(c.address);
            EXPECT_TRUE(c.opens);
            EXPECT_EQ(conn.scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"))
                          .toInt(),
                      1);
        } catch (const DbError &e) {
            EXPECT_FALSE(c.opens) << e.description().toStdString();
            EXPECT_EQ(e.nativeCode(), QStringLiteral("08004")) << e.description().toStdString();
        }
    }
}

} // namespace

namespace {

// Restores an environment variable at the end of a test.
class SetEnvironment
{
public:
    SetEnvironment(const char *name, const QByteArray &value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~SetEnvironment()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    QByteArray old_;
    bool had_;
};

using ServerCertificateTest = testsupport::TolvaneTest;

// A stand-in answering at the server's address under a certificate of its own: before any certificate is
// known, the opening is refused naming the one shown and only the handshake reaches it; the certificate
// fetched is the one it showed, and kept; then another certificate at that address is refused at the
// handshake, naming both, and the stand-in receives no proof of the password.
TEST_F(ServerCertificateTest, AStandInUnderItsOwnCertificateReceivesNoProofOnceTheServerIsKnown)
{
    const PasswordFile passwords;
    QTemporaryDir certificates;
    ASSERT_TRUE(testsupport::makeSelfSignedCertificate(certificates.path(), QStringLiteral("dbserver")));
    ASSERT_TRUE(testsupport::makeSelfSignedCertificate(certificates.path(), QStringLiteral("standin")));
    const QString server = certificates.filePath(QStringLiteral("dbserver.crt"));
    const QString standIn = certificates.filePath(QStringLiteral("standin.crt"));
    const QString serverPrint = testsupport::certificateFingerprint(server);
    const QString standInPrint = testsupport::certificateFingerprint(standIn);
    ASSERT_FALSE(serverPrint.isEmpty());
    ASSERT_NE(serverPrint, standInPrint);
    testsupport::FakePgServer fake(server, certificates.filePath(QStringLiteral("dbserver.key")));
    const QString address =
        QStringLiteral("postgresql://127.0.0.1:%1/practice?user=tolvane").arg(fake.port());
    const auto refusal = [&address] {
        Connection c;
        try {
            c.open(address);
        } catch (const DbError &e) {
            EXPECT_EQ(e.nativeCode(), QLatin1String(kServerCertificateCode)) << e.description().toStdString();
            return e.description();
        }
        ADD_FAILURE() << "opened";
        return QString();
    };

    EXPECT_FALSE(serverAddressAsksLessThanTls(address));
    EXPECT_TRUE(serverCertificateToLearn(address));
    const QString unknown = refusal();
    EXPECT_TRUE(unknown.contains(serverPrint)) << unknown.toStdString();
    fake.settle();
    EXPECT_EQ(fake.handshakes(), 1);
    const ServerCertificate first = fetchServerCertificate(address);
    EXPECT_EQ(first.fingerprint, serverPrint);
    EXPECT_TRUE(first.selfSigned);
    fake.settle();
    EXPECT_EQ(fake.handshakes(), 2);
    EXPECT_EQ(fake.startups(), 0);
    EXPECT_TRUE(fake.proofs().isEmpty());

    // Kept: the server is known by it, and the login goes on to whatever shows it.
    keepServerCertificate(address, first);
    EXPECT_FALSE(serverCertificateToLearn(address));
    EXPECT_TRUE(keptServerCertificateFile(address).startsWith(configFolder() + u'/'));
    EXPECT_EQ(testsupport::certificateFingerprint(keptServerCertificateFile(address)), serverPrint);
    {
        Connection c;
        EXPECT_THROW(c.open(address), DbError);
    }
    fake.settle();
    EXPECT_GE(fake.startups(), 1);
    ASSERT_FALSE(fake.proofs().isEmpty());

    // Another certificate at the same address.
    fake.useCertificate(standIn, certificates.filePath(QStringLiteral("standin.key")));
    const int startups = fake.startups();
    const qsizetype proofs = fake.proofs().size();
    const QString changed = refusal();
    EXPECT_TRUE(changed.contains(serverPrint)) << changed.toStdString();
    EXPECT_TRUE(changed.contains(standInPrint)) << changed.toStdString();
    EXPECT_TRUE(changed.contains(keptServerCertificateFile(address))) << changed.toStdString();
    fake.settle();
    EXPECT_EQ(fake.startups(), startups);
    EXPECT_EQ(fake.proofs().size(), proofs);
    EXPECT_TRUE(fake.passwords().isEmpty());
}

// A service is read as libpq reads it, from the service file: a host it names over TCP gets TLS asked for
// (here declined, and nothing more sent), one that asks for less is seen to; a service that is in no file
// is refused before anything is sent.
TEST_F(ServerCertificateTest, AServiceIsReadFromItsFileBeforeAnythingIsSent)
{
    const PasswordFile passwords;
    testsupport::FakePgServer fake;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("pg_service.conf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
                    "# the office's server\n[office]\nhost=127.0.0.1\nport=%1\nuser=tolvane\n\n"
                    "[open]\nhost=127.0.0.1\nport=%1\nsslmode=disable\n\n[broken]\nhost=127.0.0.1\nport=%1\n"
                    "sslmode =disable\n")
                    .arg(fake.port())
                    .toUtf8());
    }
    const SetEnvironment serviceFile("PGSERVICEFILE", file.toUtf8());
    const SetEnvironment noService("PGSERVICE", QByteArray());
    const struct
    {
        const char *address;
        const char *service; // PGSERVICE
    } cases[] = {
        {"postgresql:///practice?service=office", nullptr},
        {"postgresql:///practice?service=office&host=", nullptr},
        {"postgresql:///practice", "office"},
    };
    int tried = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const SetEnvironment service("PGSERVICE", c.service ? QByteArray(c.service) : QByteArray());
        const QString address = QString::fromUtf8(c.address);
        EXPECT_FALSE(serverAddressAsksLessThanTls(address));
        Connection conn;
        try {
            conn.open(address);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.nativeCode(), QStringLiteral("08004")) << e.description().toStdString();
        }
        fake.settle();
        EXPECT_EQ(fake.tlsRequests(), ++tried);
        EXPECT_EQ(fake.startups(), 0);
        EXPECT_TRUE(fake.passwords().isEmpty());
    }
    EXPECT_TRUE(serverAddressAsksLessThanTls(QStringLiteral("postgresql:///practice?service=open")));

    const int reached = fake.connections();
    const struct
    {
        const char *address;
        const char *named;
    } refused[] = {
        {"postgresql:///practice?service=elsewhere", "elsewhere"},
        {"postgresql:///practice?service=broken", "sslmode "},
        // One certificate is kept for one host.
        {"postgresql://127.0.0.1,localhost/practice?port=%1", "more than one host"},
    };
    for (const auto &[address, named] : refused) {
        SCOPED_TRACE(address);
        Connection conn;
        try {
            conn.open(QString::fromUtf8(address).replace(QStringLiteral("%1"), QString::number(fake.port())));
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.nativeCode(), QLatin1String(kServerCertificateCode)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(named))) << e.description().toStdString();
        }
    }
    fake.settle();
    EXPECT_EQ(fake.connections(), reached);
}

} // namespace

namespace {

// What the connection reached is checked against the address's reading before any statement: a server
// reached on a socket where the address names a host over TCP, and a connection without TLS where TLS was
// asked for, are each told.
TEST(DbServerTls, WhatTheConnectionReachedIsCheckedAgainstTheAddress)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const QByteArray socket = testsupport::testServerAddress().toUtf8();
    const std::unique_ptr<PGconn, void (*)(PGconn *)> reached(PQconnectdb(socket.constData()), PQfinish);
    ASSERT_EQ(PQstatus(reached.get()), CONNECTION_OK) << PQerrorMessage(reached.get());
    const char *none[] = {nullptr};
    EXPECT_EQ(PgTlsParams(socket, none, none).unlikeReached(reached.get()), QString());
    const struct
    {
        const char *address;
        const char *told;
    } cases[] = {
        {"postgresql://127.0.0.1/practice?sslmode=disable", "another host was reached"},
        {"postgresql://127.0.0.1/practice?sslmode=verify-full", "without TLS"},
        {"postgresql://dbserver/practice?hostaddr=127.0.0.1&sslmode=prefer", "another host was reached"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const QString told = PgTlsParams(c.address, none, none).unlikeReached(reached.get());
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
    }
}

} // namespace
