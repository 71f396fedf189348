// A server's refusal at connecting is told by its true cause, as the server said it: a database it does
// not have, a pg_hba.conf that does not let the user in over TLS (with the line to add), a password
// refused, no password for the address, a server with no TLS. Against a real cluster on the loopback,
// with only the README's line and with Debian's default lines before it.
#include "common/StartUp.h"
#include "support/PrivateCluster.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The password file libpq reads, for one case: PGPASSFILE set to it, as it was at the end.
class OwnPasswordFile
{
public:
    // The old value and whether it was set are both taken in the initialiser list, before the body
    // overwrites the variable. An empty list of lines still makes a file, an empty one, so libpq
    // finds no password there.
    explicit OwnPasswordFile(const QStringList &lines)
        : old_(qgetenv("PGPASSFILE")), had_(qEnvironmentVariableIsSet("PGPASSFILE"))
    {
        const QString path = dir_.filePath(QStringLiteral("pgpass"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (const QString &line : lines)
            f.write(line.toUtf8() + '\n');
        f.close();
        // libpq on Unix ignores a password file that group or others can access, so with the usual
        // default mode the lines would go unread and a case would fail for want of a password.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // libpq looks the variable up when it connects, so this object has to exist before the
        // call under test.
        qputenv("PGPASSFILE", path.toUtf8());
    }
    // The variable is put back before the members are destroyed, so it stops naming the file
    // before dir_ deletes it.
    ~OwnPasswordFile()
    {
        if (had_)
            qputenv("PGPASSFILE", old_);
        else
            qunsetenv("PGPASSFILE");
    }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    // qgetenv gives an empty value both for an unset variable and for one set to nothing; this
    // tells them apart, so the destructor can restore either state.
    bool had_;
};

class ServerRefusalTest : public testsupport::TolvaneTest
{
};

TEST_F(ServerRefusalTest, EachRefusalAtConnectingIsToldByItsCause)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    testsupport::PrivateCluster cluster;
    ASSERT_TRUE(cluster.started());
    cluster.administer(QStringLiteral("CREATE ROLE office LOGIN PASSWORD 'secret'"));
    // A real role with a valid password, so that the missing pg_hba.conf line is what keeps it
    // out.
    cluster.administer(QStringLiteral("CREATE ROLE clerk LOGIN PASSWORD 'secret'"));
    cluster.administer(QStringLiteral("CREATE DATABASE smith_law"));
    const QString port = QString::number(cluster.port());
    // The certificate checked, so that nothing but the refusal under test stops the connection.
    const auto address = [&](const char *database, const char *user) {
        // hostaddr is where libpq connects, so dbserver needs no name lookup; the name still
        // serves for the certificate check of verify-full and for finding the password file's
        // line. The values go in unescaped: the user "office&nonsense=1" becomes user=office and a
        // further parameter nonsense, which libpq rejects while parsing, before any connection.
        return QStringLiteral("postgresql://dbserver:%1/%2?hostaddr=127.0.0.1&user=%3&sslmode=verify-full&"
                              "sslrootcert=%4")
            .arg(port, QLatin1String(database), QLatin1String(user), cluster.certificate());
    };
    // Matches one database, one user and TLS only. A misspelt database therefore matches no line,
    // and PostgreSQL refuses it for that before it looks for the database; the case still expects
    // the missing database to be named.
    const QString readmeLine = QStringLiteral("hostssl smith_law office 127.0.0.1/32 scram-sha-256");
    const QStringList readme = {readmeLine};
    const QStringList debian = {QStringLiteral("local all postgres peer"),
                                QStringLiteral("local all all peer"),
                                QStringLiteral("host all all 127.0.0.1/32 scram-sha-256"),
                                QStringLiteral("host all all ::1/128 scram-sha-256"),
                                QStringLiteral("local replication all peer"),
                                QStringLiteral("host replication all 127.0.0.1/32 scram-sha-256"),
                                QStringLiteral("host replication all ::1/128 scram-sha-256"),
                                readmeLine};
    // hostnossl matches unencrypted connections only, while the address insists on TLS, so this
    // line never applies.
    const QStringList withoutTls = {QStringLiteral("hostnossl smith_law office 127.0.0.1/32 scram-sha-256")};
    // Ends at the password field, to be completed by each use: on port 5433, adding "secret" gives
    // dbserver:5433:smith_law:office:secret for the password file, and adding "<password>" gives
    // the line the advice should show.
    const QString officeLine = QStringLiteral("dbserver:%1:smith_law:office:").arg(port);
    const struct
    {
        const char *name;
        // A reference, because the loop recognises a configuration by the list's address; a copy
        // in each row would look like a new one every time.
        const QStringList &hba;
        // Whether the server offers TLS; the address demands it in every case.
        bool tls;
        const char *database;
        const char *user;
        QStringList passwords;
        QString what;   // what the server is told to be, empty for none
        QString advice; // in what follows
    } cases[] = {
        {"the README's address", readme, true, "smith_law", "office", {officeLine + "secret"}, {}, {}},
        {"a misspelt database, the README's line",
         readme,
         true,
         "smith_lwa",
         "office",
         {officeLine + "secret"},
         QStringLiteral("has no database named smith_lwa."),
         QStringLiteral("Check the database name at the end of the address. Your PostgreSQL password file "
                        "(.pgpass) names for this server and user the database smith_law.")},
        {"a misspelt database, Debian's lines",
         debian,
         true,
         "smith_lwa",
         "office",
         {officeLine + "secret"},
         QStringLiteral("has no database named smith_lwa."),
         QStringLiteral("names for this server and user the database smith_law.")},
        {"a misspelt database and a password for every one",
         debian,
         true,
         "smith_lwa",
         "office",
         {QStringLiteral("*:*:*:*:secret")},
         QStringLiteral("has no database named smith_lwa."),
         QStringLiteral("Check the database name at the end of the address.")},
        {"a user no line lets in",
         readme,
         true,
         "smith_law",
         "clerk",
         {QStringLiteral("dbserver:%1:smith_law:clerk:secret").arg(port)},
         QStringLiteral(
             "has no line in its pg_hba.conf that lets this user in to the database smith_law from "
             "this computer."),
         QStringLiteral("hostssl  smith_law  clerk  127.0.0.1/32  scram-sha-256")},
        {"a line that lets the user in only without TLS",
         withoutTls,
         true,
         "smith_law",
         "office",
         {officeLine + "secret"},
         QStringLiteral(
             "has no line in its pg_hba.conf that lets this user in to the database smith_law from "
             "this computer."),
         QStringLiteral("hostssl  smith_law  office  127.0.0.1/32  scram-sha-256")},
        {"a wrong password, the README's line",
         readme,
         true,
         "smith_law",
         "office",
         {officeLine + "wrong"},
         QStringLiteral("refused the password for this user."),
         QStringLiteral("Check the password on the line ") + officeLine + QStringLiteral("<password>")},
        {"a wrong password, Debian's lines",
         debian,
         true,
         "smith_law",
         "office",
         {officeLine + "wrong"},
         QStringLiteral("refused the password for this user."),
         QStringLiteral("Check the password on the line ") + officeLine + QStringLiteral("<password>")},
        {"no password for the address",
         debian,
         true,
         "smith_law",
         "office",
         {},
         QStringLiteral("asks for a password, and none was found for this address."),
         QStringLiteral(
             "Put the password in your PostgreSQL password file, ~/.pgpass (mode 0600), on the line ") +
             officeLine + QStringLiteral("<password>")},
        {"a server with no TLS, the README's line",
         readme,
         false,
         "smith_law",
         "office",
         {officeLine + "secret"},
         QStringLiteral("could not give the protection the program asks of a server over the network"),
         QStringLiteral("turn TLS on (ssl = on in postgresql.conf)")},
        // Nothing reached: libpq's own words, whole.
        {"an address libpq cannot read",
         debian,
         false,
         "smith_law",
         "office&nonsense=1",
         {officeLine + "secret"},
         QStringLiteral("could not be reached."),
         QStringLiteral("The server said: invalid URI query parameter")},
        {"a server with no TLS, Debian's lines",
         debian,
         false,
         "smith_law",
         "office",
         {officeLine + "secret"},
         QStringLiteral("could not give the protection the program asks of a server over the network"),
         QStringLiteral("turn TLS on (ssl = on in postgresql.conf)")},
    };
    const QStringList *loaded = nullptr;
    bool loadedTls = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The server is reconfigured only when the lines or the TLS setting differ from the
        // previous case. The first two cases share one load and the third, with Debian's lines,
        // brings another; the null pointer forces the first.
        if (loaded != &c.hba || loadedTls != c.tls) {
            // A failure ends the test here, since the cases after it would run against the wrong
            // configuration.
            ASSERT_TRUE(cluster.allows(c.hba, c.tls));
            loaded = &c.hba;
            loadedTls = c.tls;
        }
        // Lives for one pass of the loop, so the variable is restored even when the pass ends at
        // the continue.
        const OwnPasswordFile passwords(c.passwords);
        const QString server = address(c.database, c.user);
        const QString said = common::Data_Server_Problem(server);
        // No expected wording means the address must work, and the function then returns an empty
        // string.
        if (c.what.isEmpty()) {
            EXPECT_EQ(said, QString());
            continue;
        }
        // The opening must match exactly, with the address in full, up to the cause; what follows
        // is left free, and the advice is looked for anywhere in the text.
        EXPECT_TRUE(said.startsWith(QStringLiteral("The database server\r\n\r\n") + server +
                                    QStringLiteral("\r\n\r\n") + c.what))
            << said.toStdString();
        EXPECT_TRUE(said.contains(c.advice)) << said.toStdString();
        // The password from the file must not reach the message, even where the advice quotes that
        // file's line.
        EXPECT_FALSE(said.contains(QStringLiteral("secret")));
    }
}

} // namespace
