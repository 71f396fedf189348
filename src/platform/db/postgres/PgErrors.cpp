#include "platform/db/postgres/PgErrors.h"

#include "platform/db/ServerAddress.h"
#include "platform/db/WriteLockSeam.h"
#include "platform/db/postgres/PgEngine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <libpq-fe.h>

namespace platform::db {

ErrorCategory categoryOfState(const QString &sqlState)
{
    // By code alone: the server's texts follow its language setting.
    if (sqlState == QLatin1String("55P03")) // lock_not_available: the office lock past the lock delay
        return ErrorCategory::RecordLocked;
    if (sqlState == QLatin1String("40001") || sqlState == QLatin1String("40P01"))
        return ErrorCategory::RerunUnit;
    if (sqlState == QLatin1String("23505"))
        return ErrorCategory::DuplicateKey;
    // The session ended by the server: shut down, or idle too long in a unit (25P03) or holding the write
    // lock before one (57P05).
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03") ||
        sqlState == QLatin1String("57P05") || sqlState == QLatin1String("25P03"))
        return ErrorCategory::ConnectionLost;
    if (sqlState == QLatin1String("53100"))
        return ErrorCategory::DiskFull;
    if (sqlState == QLatin1String("42P01") || sqlState == QLatin1String("42703"))
        return ErrorCategory::MissingObject;
    if (sqlState == QLatin1String("3D000")) // no such database: as a data file that is not there
        return ErrorCategory::FileMissing;
    return ErrorCategory::Other;
}

namespace {

// libpq's verbose form of a server's error: `SEVERITY:  SQLSTATE: words`, then a line of where in the
// server it was raised. The severity and that line's heading follow the languages of the server and of
// libpq, the layout does not.
const QRegularExpression &stateInWords()
{
    static const auto *re = new QRegularExpression(QStringLiteral(":  ([0-9A-Z]{5}): "));
    return *re;
}

const QRegularExpression &whereLine()
{
    static const auto *re =
        new QRegularExpression(QStringLiteral("\\n[^\\n:]+:  [^\\n]+, [^\\n]+:[0-9]+(?=\\n|$)"));
    return *re;
}

struct Refusal
{
    ServerRefusal refusal;
    const char *code;
};

// SQLSTATE-shaped where one state says it; the others are the program's own.
constexpr Refusal kRefusalCodes[] = {
    {ServerRefusal::Unreached, "08001"},
    {ServerRefusal::NotTakingSessions, "57P03"},
    {ServerRefusal::NoSuchDatabase, "3D000"},
    {ServerRefusal::NoHbaLine, "pg_hba"},
    {ServerRefusal::LoginRefused, "28000"},
    {ServerRefusal::PasswordRefused, "28P01"},
    {ServerRefusal::NoPasswordFound, "no password"},
    {ServerRefusal::TlsNotGiven, "08004"},
};

// The host, port, database and user libpq looks for in the password file with this address.
QStringList passwordFileKey(const QString &address)
{
    QStringList fields = passwordFileLineFor(address).split(u':');
    fields.removeLast(); // the password's place
    if (fields.size() < 4)
        return {};
    const QString user = fields.takeLast();
    const QString database = fields.takeLast();
    const QString port = fields.takeLast();
    return {fields.join(u':'), port, database, user};
}

QString passwordFileOf(const QString &address)
{
    QString server = address;
    try {
        server = serverPlaceOf(address).server;
    } catch (...) {
    }
    QString named;
    char *error = nullptr;
    if (PQconninfoOption *options = PQconninfoParse(server.toUtf8().constData(), &error)) {
        for (const PQconninfoOption *o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "passfile") == 0 && o->val && *o->val)
                named = QString::fromUtf8(o->val);
        PQconninfoFree(options);
    }
    PQfreemem(error);
    if (!named.isEmpty())
        return named;
    if (qEnvironmentVariableIsSet("PGPASSFILE"))
        return qEnvironmentVariable("PGPASSFILE");
    return QDir::homePath() + QStringLiteral("/.pgpass");
}

// A password file's line as libpq reads it: fields parted by `:`, `\` taking the next character as it is.
QStringList passwordFileFields(const QByteArray &line)
{
    QStringList fields;
    QByteArray field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            field += line[++i];
        } else if (line[i] == ':' && fields.size() < 4) {
            fields.append(QString::fromUtf8(field));
            field.clear();
        } else {
            field += line[i];
        }
    }
    fields.append(QString::fromUtf8(field));
    return fields;
}

} // namespace

QString refusalStateIn(const QByteArray &verboseWords)
{
    const QRegularExpressionMatch m = stateInWords().match(QString::fromUtf8(verboseWords));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString refusalWordsIn(const QByteArray &verboseWords)
{
    QString words = QString::fromUtf8(verboseWords);
    words.remove(whereLine());
    words.replace(stateInWords(), QStringLiteral(":  "));
    return words.trimmed();
}

ServerRefusal serverRefusalOf(const QString &sqlState, const QString &words, bool needsPassword)
{
    if (!sqlState.isEmpty()) {
        if (sqlState == QLatin1String("3D000"))
            return ServerRefusal::NoSuchDatabase;
        if (sqlState == QLatin1String("28P01"))
            return ServerRefusal::PasswordRefused;
        // The file's name stands untranslated in the server's words of a line missing or rejecting.
        if (sqlState == QLatin1String("28000") && words.contains(QLatin1String("pg_hba.conf")))
            return ServerRefusal::NoHbaLine;
        if (sqlState.startsWith(QLatin1String("57")) || sqlState.startsWith(QLatin1String("53")))
            return ServerRefusal::NotTakingSessions;
        return ServerRefusal::LoginRefused;
    }
    if (needsPassword)
        return ServerRefusal::NoPasswordFound;
    // libpq's own words (no server said anything): TLS the server could not give, a certificate, channel
    // binding. Any of these stopped it before a password was sent.
    const QString w = words.toLower();
    if (w.contains(QLatin1String("ssl")) || w.contains(QLatin1String("channel binding")) ||
        w.contains(QLatin1String("certificate")))
        return ServerRefusal::TlsNotGiven;
    return ServerRefusal::Unreached;
}

QString refusalCode(ServerRefusal refusal)
{
    for (const Refusal &r : kRefusalCodes)
        if (r.refusal == refusal)
            return QLatin1String(r.code);
    return {};
}

ServerRefusal serverRefusalOf(const DbError &error)
{
    if (error.category() != ErrorCategory::ConnectionLost)
        return ServerRefusal::None;
    for (const Refusal &r : kRefusalCodes)
        if (error.nativeCode() == QLatin1String(r.code))
            return r.refusal;
    return ServerRefusal::None;
}

QStringList passwordFileDatabasesFor(const QString &address)
{
    const QStringList key = passwordFileKey(address);
    QFile file(passwordFileOf(address));
    if (key.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const auto matches = [](const QString &field, const QString &value) {
        return field == QLatin1String("*") || field == value;
    };
    QStringList databases;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList fields = passwordFileFields(line);
        if (fields.size() < 5 || !matches(fields[0], key[0]) || !matches(fields[1], key[1]) ||
            !matches(fields[3], key[3]) || fields[2] == QLatin1String("*") || databases.contains(fields[2]))
            continue;
        databases.append(fields[2]);
    }
    return databases;
}

QString pgHbaLineFor(const QString &address, const DbError &error)
{
    const QStringList key = passwordFileKey(address);
    const QString database = key.value(2);
    const QString user = key.value(3);
    // The server names where the connection came from as it saw it: `[local]` for its socket.
    static const auto *fromHost = new QRegularExpression(QStringLiteral("pg_hba\\.conf[^\"]*\"([^\"]+)\""));
    const QString host = fromHost->match(error.description()).captured(1);
    if (host == QLatin1String("[local]"))
        return QStringLiteral("local  %1  %2  scram-sha-256").arg(database, user);
    const QString network =
        host.isEmpty() ? QStringLiteral("<this computer's address>")
                       : host + (host.contains(u':') ? QStringLiteral("/128") : QStringLiteral("/32"));
    return QStringLiteral("%1  %2  %3  %4  scram-sha-256")
        .arg(serverAddressAsksLessThanTls(address) ? QStringLiteral("host") : QStringLiteral("hostssl"),
             database, user, network);
}

namespace {

std::atomic<int> &rerunsSeen()
{
    static std::atomic<int> seen{0};
    return seen;
}

} // namespace

DbError serverError(const QString &sqlState, const QString &text)
{
    DbError error(categoryOfState(sqlState), -1, text.trimmed());
    if (error.category() == ErrorCategory::RerunUnit)
        ++rerunsSeen();
    error.setNativeCode(sqlState);
    return error;
}

int serverRerunsSeen()
{
    return rerunsSeen();
}

DbError serverNotOpen()
{
    return DbError(ErrorCategory::Other, -1, QStringLiteral("The database connection is not open."));
}

DbError lostOrNotOpen(const pg_conn *conn)
{
    if (!conn)
        return serverNotOpen();
    return serverError(QStringLiteral("08006"), QString::fromUtf8(PQerrorMessage(conn)));
}

DbError errorOf(pg_conn *conn, const pg_result *r)
{
    const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char *primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    QString text = QString::fromUtf8(primary ? primary : PQresultErrorMessage(r));
    if (text.trimmed().isEmpty())
        text = QString::fromUtf8(PQerrorMessage(conn));
    // No code of the server's: libpq itself gave up on the connection. One whose send failed may not
    // know yet that the server has gone: what is left to read tells it.
    if (!state || !*state) {
        if (PQstatus(conn) != CONNECTION_BAD && PQsocket(conn) >= 0)
            PQconsumeInput(conn);
        const bool gone = PQstatus(conn) == CONNECTION_BAD || PQsocket(conn) < 0;
        return serverError(gone ? QStringLiteral("08006") : QString(), text);
    }
    return serverError(QString::fromLatin1(state), text);
}

} // namespace platform::db
