// A refused connection's cause read from libpq's verbose words: by the server's SQLSTATE whatever the
// server's language, by what libpq stopped at where no server spoke, and the words shown without the code
// and without the server's source line.
#include "platform/db/postgres/PgErrors.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

TEST(DbServerRefusalWords, TheCauseIsTheServersCodeElseWhereLibpqStopped)
{
    const struct
    {
        const char *verbose;
        bool needsPassword;
        const char *state;
        const char *words;
        ServerRefusal refusal;
    } cases[] = {
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  3D000: database \"smith_lwa\" "
         "does "
         "not exist\nLOCATION:  InitPostgres, postinit.c:948\n",
         false, "3D000",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"smith_lwa\" does not "
         "exist",
         ServerRefusal::NoSuchDatabase},
        // The server's own language: the code and the layout stand.
        {"Verbindung zum Server auf \"127.0.0.1\", Port 5432 fehlgeschlagen: FATAL:  3D000: Datenbank "
         "»smith_lwa« existiert nicht\nORT:  InitPostgres, postinit.c:948\n",
         false, "3D000",
         "Verbindung zum Server auf \"127.0.0.1\", Port 5432 fehlgeschlagen: FATAL:  Datenbank »smith_lwa« "
         "existiert nicht",
         ServerRefusal::NoSuchDatabase},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  28000: no pg_hba.conf entry for "
         "host "
         "\"127.0.0.1\", user \"office\", database \"smith_lwa\", SSL encryption\nLOCATION:  "
         "ClientAuthentication, "
         "auth.c:536\n",
         false, "28000",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  no pg_hba.conf entry for host "
         "\"127.0.0.1\", user \"office\", database \"smith_lwa\", SSL encryption",
         ServerRefusal::NoHbaLine},
        {"connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  28000: role "
         "\"clerk\" does not exist\nLOCATION:  InitializeSessionUserId, miscinit.c:768\n",
         false, "28000",
         "connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  role \"clerk\" "
         "does "
         "not exist",
         ServerRefusal::LoginRefused},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  28P01: password authentication "
         "failed "
         "for user \"office\"\nLOCATION:  auth_failed, auth.c:335\npassword retrieved from file "
         "\"/home/u/.pgpass\"\n",
         false, "28P01",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed "
         "for "
         "user \"office\"\npassword retrieved from file \"/home/u/.pgpass\"",
         ServerRefusal::PasswordRefused},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  57P03: the database system is "
         "starting up\nLOCATION:  ProcessStartupPacket, postmaster.c:2385\n",
         false, "57P03",
         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  the database system is starting "
         "up",
         ServerRefusal::NotTakingSessions},
        // Two hosts: the one that answered says why.
        {"connection to server at \"10.0.0.1\", port 5432 failed: Connection refused\n\tIs the server "
         "running on "
         "that host and accepting TCP/IP connections?\nconnection to server at \"10.0.0.2\", port 5432 "
         "failed: "
         "FATAL:  3D000: database \"smith_lwa\" does not exist\nLOCATION:  InitPostgres, postinit.c:948\n",
         false, "3D000", nullptr, ServerRefusal::NoSuchDatabase},
        {"connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied\n", true,
         "", "connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied",
         ServerRefusal::NoPasswordFound},
        {"connection to server at \"127.0.0.1\", port 5432 failed: server does not support SSL, but SSL was "
         "required\n",
         false, "", nullptr, ServerRefusal::TlsNotGiven},
        {"connection to server at \"127.0.0.1\", port 5432 failed: channel binding required, but server "
         "authenticated client without channel binding\n",
         false, "", nullptr, ServerRefusal::TlsNotGiven},
        {"connection to server at \"127.0.0.1\", port 5432 failed: Connection refused\n\tIs the server "
         "running "
         "on that host and accepting TCP/IP connections?\n",
         false, "", nullptr, ServerRefusal::Unreached},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.verbose);
        const QByteArray verbose(c.verbose);
        EXPECT_EQ(refusalStateIn(verbose), QLatin1String(c.state));
        const QString words = refusalWordsIn(verbose);
        if (c.words) {
            EXPECT_EQ(words, QString::fromUtf8(c.words));
        }
        EXPECT_EQ(serverRefusalOf(refusalStateIn(verbose), words, c.needsPassword), c.refusal);
        // The cause goes with the error, and comes back from it.
        DbError error(ErrorCategory::ConnectionLost, -1, words);
        error.setNativeCode(refusalCode(c.refusal));
        EXPECT_EQ(serverRefusalOf(error), c.refusal);
    }
    EXPECT_EQ(serverRefusalOf(DbError(ErrorCategory::Other, -1, QStringLiteral("x"))), ServerRefusal::None);
}

} // namespace
