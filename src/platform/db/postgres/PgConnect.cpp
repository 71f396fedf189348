#include "platform/db/postgres/PgConnect.h"

#include "platform/db/ServerAddress.h"
#include "platform/db/ServerRefusal.h"
#include "platform/db/postgres/PgErrors.h"

#include <QList>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace platform::db {

// What the program reads, keeps and is refused is its own choice, not the role's or the database's: set
// in the connection's startup options, these come before any statement and outrank every `ALTER ROLE …
// SET` and `ALTER DATABASE … SET`. Floats to their last digit (a rate of 17.5 read as 20 at fewer), each
// commit on disk before it is told stored, a statement outside a unit in a transaction of its own that
// may write, no limit on a statement or a wait but the program's own, and row security off, so that a
// read a policy would filter fails rather than comes back short. The file's schema first on the search
// path, then where the case-blind text type lives (public, and nothing else of it); pg_catalog, left
// unnamed, is searched before both, so nothing there stands in for its own.
QByteArray sessionOptions(const QString &schema)
{
    return "-c extra_float_digits=3 -c synchronous_commit=on -c default_transaction_isolation=read\\ "
           "committed -c default_transaction_read_only=off -c default_transaction_deferrable=off -c "
           "statement_timeout=0 -c lock_timeout=0 -c idle_session_timeout=0 -c row_security=off -c "
           "standard_conforming_strings=on -c transform_null_equals=off -c exit_on_error=off -c "
           "bytea_output=hex -c IntervalStyle=postgres -c DateStyle=ISO,YMD -c TimeZone=UTC -c search_path=" +
           (schema.isEmpty() ? QByteArray("public") : schema.toUtf8() + ",public");
}

// A session that stops answering in the middle of a unit is ended by the server after `ms` (the lock it
// holds goes with it), and one whose network is gone by the keepalives and the send limit sooner.
QByteArray stallBoundOptions(int ms)
{
    const QByteArray bound = QByteArray::number(std::max(1, ms));
    const QByteArray idle = QByteArray::number(std::clamp(ms / 4000, 1, 60));
    return " -c idle_in_transaction_session_timeout=" + bound + " -c tcp_user_timeout=" + bound +
           " -c tcp_keepalives_idle=" + idle + " -c tcp_keepalives_interval=" + idle +
           " -c tcp_keepalives_count=3";
}

// A connection made as libpq makes it (every host of the address, its time limit for each), its failure
// in words that show the server's SQLSTATE: a connection started is made again from the start with that
// verbosity, which the connection keeps. Nothing was sent on the one started: it is only its socket. One
// that could not even start (an address libpq cannot read, no host found) has its words already.
PGconn *connectShowingState(const char *const *keywords, const char *const *values)
{
    PGconn *c = PQconnectStartParams(keywords, values, 1);
    if (!c || PQstatus(c) == CONNECTION_BAD)
        return c;
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    PQreset(c);
    if (PQstatus(c) == CONNECTION_OK)
        PQsetErrorVerbosity(c, PQERRORS_DEFAULT);
    return c;
}

namespace {

// Whether the server lists the database `name`, asked on the database `on` with the same address and
// login (the password file's line for `on`); nothing where that connection is not made either.
std::optional<bool> databaseListed(const char *const *keywords, const char *const *values, const QString &on,
                                   const QString &name)
{
    std::vector<const char *> k, v;
    for (int i = 0; keywords[i]; ++i) {
        k.push_back(keywords[i]);
        v.push_back(values[i]);
    }
    // A later dbname overrides the one the URI names, and keeps the rest of it.
    const QByteArray database = on.toUtf8();
    k.push_back("dbname");
    v.push_back(database.constData());
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn *probe = PQconnectdbParams(k.data(), v.data(), 1);
    const auto finished = qScopeGuard([probe] { PQfinish(probe); });
    if (!probe || PQstatus(probe) != CONNECTION_OK)
        return std::nullopt;
    const QByteArray asked = name.toUtf8();
    const char *param[] = {asked.constData()};
    PGresult *r = PQexecParams(probe, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, param,
                               nullptr, nullptr, 0);
    const auto cleared = qScopeGuard([r] { PQclear(r); });
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return std::nullopt;
    return PQntuples(r) > 0;
}

} // namespace

// The opening's refusal, named by its cause (`ServerRefusal.h`) and told with the words the server (or
// libpq before it) said. A login refused before the server looked for the database (no pg_hba.conf line
// for it, no password in the password file for it) is asked again on a database the password file names
// for the same server and user: a database the server does not have is told as that.
// The connection made is not the one the address asked for (no TLS, another host): nothing was sent.
DbError tlsRefused(const QString &shown, const QString &text)
{
    DbError error(ErrorCategory::ConnectionLost, -1,
                  QStringLiteral("The database server %1 refused the connection: %2").arg(shown, text));
    error.setNativeCode(refusalCode(ServerRefusal::TlsNotGiven));
    return error;
}

DbError connectRefused(const QString &server, const char *const *keywords, const char *const *values,
                       const QByteArray &verboseWords, bool needsPassword)
{
    const QString shown = shownServerAddress(server);
    QString words = refusalWordsIn(verboseWords);
    ServerRefusal refusal = serverRefusalOf(refusalStateIn(verboseWords), words, needsPassword);
    if (refusal == ServerRefusal::NoHbaLine || refusal == ServerRefusal::NoPasswordFound) {
        const QString database = serverAddressDatabase(server);
        const QStringList named = passwordFileDatabasesFor(server);
        for (const QString &on : named) {
            if (database.isEmpty() || on == database)
                continue;
            const std::optional<bool> listed = databaseListed(keywords, values, on, database);
            if (!listed)
                continue;
            if (!*listed) {
                refusal = ServerRefusal::NoSuchDatabase;
                words +=
                    QStringLiteral("\nOn the database %1 the server lists no database %2.").arg(on, database);
            }
            break;
        }
    }
    DbError error(ErrorCategory::ConnectionLost, -1,
                  (refusal == ServerRefusal::Unreached
                       ? QStringLiteral("The database server %1 could not be reached: %2")
                       : QStringLiteral("The database server %1 refused the connection: %2"))
                      .arg(shown, words));
    error.setNativeCode(refusalCode(refusal));
    return error;
}

} // namespace platform::db
