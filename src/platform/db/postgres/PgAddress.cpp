// What a server's address is: read once as libpq reads it, shown with its password masked, and what it asks
// of the network.
#include "platform/db/postgres/PgAddress.h"

#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgEngine.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <libpq-fe.h>
#include <utility>

namespace platform::db {

namespace {

const QSet<QByteArray> &libpqKeywords()
{
    // Never destroyed: an address may still be read by another static's end.
    static const auto *keywords = [] {
        auto *all = new QSet<QByteArray>;
        char *error = nullptr;
        PQconninfoOption *options = PQconninfoParse("", &error);
        PQfreemem(error);
        for (const PQconninfoOption *o = options; o && o->keyword; ++o)
            all->insert(o->keyword);
        PQconninfoFree(options);
        return all;
    }();
    return *keywords;
}

enum class ServiceFound { No, Yes, Refused };

// The service's lines of one service file, as libpq reads them: a `[name]` group of `keyword=value`
// lines, each filling only what the address left unnamed.
ServiceFound readService(const QString &file, const QByteArray &service, QHash<QByteArray, QByteArray> &named,
                         QString &why)
{
    QFile f(file);
    if (!f.exists())
        return ServiceFound::No;
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("the service file %1 cannot be read").arg(file);
        return ServiceFound::Refused;
    }
    bool inGroup = false;
    bool found = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (inGroup)
                break;
            inGroup = line.mid(1).startsWith(service) && line.size() > service.size() + 1 &&
                      line.at(service.size() + 1) == ']';
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        const QByteArray keyword = line.left(equals);
        if (equals < 0 || keyword == "service" || !libpqKeywords().contains(keyword)) {
            why = QStringLiteral("the service %1 in %2 has a line libpq does not take: %3")
                      .arg(QString::fromUtf8(service), file, QString::fromUtf8(keyword));
            return ServiceFound::Refused;
        }
        const QByteArray value = line.mid(equals + 1);
        if (!named.contains(keyword) && !value.isEmpty())
            named.insert(keyword, value);
    }
    return found ? ServiceFound::Yes : ServiceFound::No;
}

// A service expanded from the user's service file, else the system's, as libpq looks for it.
QString expandService(const QByteArray &service, QHash<QByteArray, QByteArray> &named)
{
    const QString userFile = qEnvironmentVariableIsEmpty("PGSERVICEFILE")
                                 ? QDir::homePath() + QStringLiteral("/.pg_service.conf")
                                 : qEnvironmentVariable("PGSERVICEFILE");
    // Debian's libpq looks in its own folder where PGSYSCONFDIR names none.
    const QString systemFile =
        qEnvironmentVariable("PGSYSCONFDIR", QStringLiteral("/etc/postgresql-common")) +
        QStringLiteral("/pg_service.conf");
    QString why;
    for (const QString &file : {userFile, systemFile}) {
        switch (readService(file, service, named, why)) {
        case ServiceFound::Yes:
            return {};
        case ServiceFound::Refused:
            return why;
        case ServiceFound::No:
            break;
        }
    }
    return QStringLiteral("the service %1 is in no service file (%2, %3)")
        .arg(QString::fromUtf8(service), userFile, systemFile);
}

// Where a password stands in the address's text, as libpq's parse takes it: after the user in a URI, a
// `password` parameter of a URI's query, a `password` keyword's value. Its spans, left to right.
QList<std::pair<qsizetype, qsizetype>> passwordSpans(const QString &s)
{
    QList<std::pair<qsizetype, qsizetype>> spans;
    static const QRegularExpression scheme(QStringLiteral("^postgres(?:ql)?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch uri = scheme.match(s);
    if (uri.hasMatch()) {
        const qsizetype start = uri.capturedEnd();
        qsizetype end = start;
        while (end < s.size() && s[end] != u'@' && s[end] != u'/')
            ++end;
        if (end < s.size() && s[end] == u'@') {
            const qsizetype colon = s.indexOf(u':', start);
            if (colon >= 0 && colon < end)
                spans.append({colon + 1, end});
        }
        const qsizetype query = s.indexOf(u'?', start);
        if (query < 0)
            return spans;
        qsizetype at = query + 1;
        while (at <= s.size()) {
            qsizetype next = s.indexOf(u'&', at);
            if (next < 0)
                next = s.size();
            const qsizetype equals = s.indexOf(u'=', at);
            if (equals >= 0 && equals < next &&
                QUrl::fromPercentEncoding(s.mid(at, equals - at).toUtf8()) == QLatin1String("password"))
                spans.append({equals + 1, next});
            at = next + 1;
        }
        return spans;
    }
    // keyword = value pairs, a value plain up to white space or quoted, `\` escaping in both.
    qsizetype at = 0;
    while (at < s.size()) {
        while (at < s.size() && s[at].isSpace())
            ++at;
        const qsizetype keyStart = at;
        while (at < s.size() && s[at] != u'=' && !s[at].isSpace())
            ++at;
        const QString keyword = s.mid(keyStart, at - keyStart);
        while (at < s.size() && s[at].isSpace())
            ++at;
        if (at >= s.size() || s[at] != u'=')
            break;
        ++at;
        while (at < s.size() && s[at].isSpace())
            ++at;
        const qsizetype valueStart = at;
        if (at < s.size() && s[at] == u'\'') {
            ++at;
            while (at < s.size() && s[at] != u'\'')
                at += s[at] == u'\\' ? 2 : 1;
            at = std::min(at + 1, s.size());
        } else {
            while (at < s.size() && !s[at].isSpace())
                at += s[at] == u'\\' ? 2 : 1;
            at = std::min(at, s.size());
        }
        if (keyword == QLatin1String("password"))
            spans.append({valueStart, at});
    }
    return spans;
}

QString maskedAddress(const QString &address)
{
    bool read = false;
    QHash<QByteArray, QByteArray> named = parsedKeywords(address.toUtf8(), &read);
    if (read && !named.contains("password"))
        return address;
    const QString masked = QStringLiteral("*****");
    QString shown = address;
    const QList<std::pair<qsizetype, qsizetype>> spans = passwordSpans(address);
    for (auto span = spans.crbegin(); span != spans.crend(); ++span)
        shown.replace(span->first, span->second - span->first, masked);
    // The parse of what is shown must find the same address with the password masked; where it does not,
    // the address is shown as libpq read it.
    if (read) {
        named.insert("password", masked.toUtf8());
        if (parsedKeywords(shown.toUtf8()) == named)
            return shown;
        QStringList pairs;
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            pairs.append(QString::fromUtf8(it.key()) + QStringLiteral("='") +
                         QString::fromUtf8(it.value())
                             .replace(u'\\', QLatin1String("\\\\"))
                             .replace(u'\'', QLatin1String("\\'")) +
                         u'\'');
        pairs.sort();
        return pairs.join(u' ');
    }
    // Not an address libpq reads: nothing of it after a user's colon, or after a password's equals sign.
    static const auto *inUser = new QRegularExpression(QStringLiteral("^([a-z]+://[^/?@:]*:)[^/]*@"),
                                                       QRegularExpression::CaseInsensitiveOption);
    static const auto *afterPassword = new QRegularExpression(QStringLiteral("(password\\s*=).*$"),
                                                              QRegularExpression::CaseInsensitiveOption);
    return shown.replace(*inUser, QStringLiteral("\\1*****@"))
        .replace(*afterPassword, QStringLiteral("\\1*****"));
}

} // namespace

// The keywords the URI names, as libpq's parse reads them (empty when it cannot).
QHash<QByteArray, QByteArray> parsedKeywords(const QByteArray &uri, bool *read)
{
    QHash<QByteArray, QByteArray> named;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(uri.constData(), &error);
    PQfreemem(error);
    if (read)
        *read = options != nullptr;
    if (!options)
        return named;
    for (const PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val && *o->val)
            named.insert(o->keyword, o->val);
    PQconninfoFree(options);
    return named;
}

QList<QByteArray> listOf(const QByteArray &value)
{
    QList<QByteArray> out;
    for (const QByteArray &one : value.split(','))
        if (!one.isEmpty())
            out.append(one);
    return out;
}

// Whether any host is reached over TCP: a host address, or a host that is no socket's folder.
bool overTcp(const QHash<QByteArray, QByteArray> &named)
{
    if (!named.value("hostaddr").isEmpty())
        return true;
    for (const QByteArray &one : listOf(named.value("host")))
        if (!one.startsWith('/') && !one.startsWith('@'))
            return true;
    return false;
}

bool verifies(const QByteArray &sslmode)
{
    return sslmode == "verify-ca" || sslmode == "verify-full";
}

bool asksLessThanTls(const QByteArray &sslmode)
{
    return sslmode == "disable" || sslmode == "allow" || sslmode == "prefer";
}

CertificateCheck certificateCheckOf(const QHash<QByteArray, QByteArray> &named)
{
    const QByteArray sslmode = named.value("sslmode");
    if (asksLessThanTls(sslmode) || verifies(sslmode))
        return CertificateCheck::AsAsked;
    return named.contains("sslrootcert") ? CertificateCheck::RootNamed : CertificateCheck::KnownHost;
}

QByteArray portOf(const QHash<QByteArray, QByteArray> &named)
{
    return named.value("port", "5432");
}

// The one host and port a known host is kept under, or empty where the address names more than one.
QString knownHostKey(const QHash<QByteArray, QByteArray> &named)
{
    const QList<QByteArray> hosts = listOf(named.value("host"));
    const QList<QByteArray> addresses = listOf(named.value("hostaddr"));
    if (hosts.size() > 1 || addresses.size() > 1 || listOf(portOf(named)).size() > 1)
        return {};
    const QByteArray host = hosts.isEmpty() ? addresses.value(0) : hosts.first();
    return QString::fromUtf8(host.toPercentEncoding("-.") + '_' + portOf(named));
}

PgAddressReading readingOf(const QString &address)
{
    try {
        return pgReadAddress(serverPlaceOf(address).server.toUtf8());
    } catch (...) {
        return pgReadAddress(address.toUtf8());
    }
}

QHash<QByteArray, QByteArray> namedOf(const QString &address)
{
    return readingOf(address).named;
}

PgAddressReading pgReadAddress(const QByteArray &uri)
{
    PgAddressReading reading;
    reading.named = parsedKeywords(uri);
    QHash<QByteArray, QByteArray> &named = reading.named;
    const QByteArray service = named.value("service", qgetenv("PGSERVICE"));
    if (!service.isEmpty()) {
        named.remove("service");
        reading.refused = expandService(service, named);
    }
    // As libpq: what the address and its service leave unnamed is the environment's.
    for (const auto &[keyword, variable] :
         {std::pair{"host", "PGHOST"}, std::pair{"hostaddr", "PGHOSTADDR"}, std::pair{"port", "PGPORT"}})
        if (!named.contains(keyword) && !qEnvironmentVariableIsEmpty(variable))
            named.insert(keyword, qgetenv(variable));
    if (reading.refused.isEmpty() && overTcp(named) &&
        certificateCheckOf(named) == CertificateCheck::KnownHost && knownHostKey(named).isEmpty())
        reading.refused = QStringLiteral(
            "it names more than one host, and a server is known on this computer by the certificate of "
            "one. Name one host, or name the office's root certificate with sslrootcert= in the address");
    return reading;
}

bool serverAddressAsksLessThanTls(const QString &address)
{
    const QHash<QByteArray, QByteArray> named = namedOf(address);
    if (!overTcp(named))
        return false;
    const QByteArray sslmode = named.value("sslmode");
    const QByteArray binding = named.value("channel_binding");
    if (asksLessThanTls(sslmode) || binding == "disable")
        return true;
    return binding == "prefer" && !verifies(sslmode);
}

QString serverAddressDatabase(const QString &address)
{
    return QString::fromUtf8(namedOf(address).value("dbname"));
}

QString passwordFileLineFor(const QString &address)
{
    const QHash<QByteArray, QByteArray> named = namedOf(address);
    QByteArray host = named.value("host");
    if (host.isEmpty() || host.startsWith('/'))
        host = "localhost";
    const QByteArray port = portOf(named);
    const QByteArray user = named.value("user", qgetenv("PGUSER"));
    QByteArray database = named.value("dbname");
    if (database.isEmpty())
        database = user;
    return QString::fromUtf8(host + ':' + port + ':' + database + ':' + user + ':');
}

QString shownServerAddress(const QString &address)
{
    // A location's schema after its last `#` is no part of the address; where the whole would be read as a
    // password ending in it, the whole is masked.
    static const auto *schema = new QRegularExpression(QStringLiteral("#[a-z][a-z0-9_]{0,30}$"));
    const QRegularExpressionMatch mark = schema->match(address);
    if (!mark.hasMatch() ||
        parsedKeywords(address.toUtf8()).value("password").endsWith(mark.captured().toUtf8()))
        return maskedAddress(address);
    return maskedAddress(address.left(mark.capturedStart())) + mark.captured();
}

bool serverAddressHasPassword(const QString &address)
{
    const qsizetype mark = address.lastIndexOf(u'#');
    return parsedKeywords(address.toUtf8()).contains("password") ||
           (mark >= 0 && parsedKeywords(address.left(mark).toUtf8()).contains("password"));
}

ServerPlace serverPlaceOf(const QString &location)
{
    const qsizetype mark = location.lastIndexOf(u'#');
    if (mark < 0)
        return {location, {}};
    const QString schema = location.mid(mark + 1);
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,30}$"));
    if (!plain.match(schema).hasMatch())
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("%1 names no data file.").arg(shownServerAddress(location)));
    return {location.left(mark), schema};
}

// This side's bounds on a server that has gone away, added to the URI where it says nothing of them: a
// connection that is not made in ten seconds, and keepalives that find a vanished server as the server's
// find a vanished workstation (TCP only; libpq ignores them on a socket).
QString withClientBounds(const QString &uri, int ms)
{
    const QString idle = QString::number(std::clamp(ms / 4000, 1, 60));
    const QList<std::pair<QString, QString>> bounds = {
        {QStringLiteral("connect_timeout"), QStringLiteral("10")},
        {QStringLiteral("keepalives_idle"), idle},
        {QStringLiteral("keepalives_interval"), idle},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")}};
    QString out = uri;
    for (const auto &[name, value] : bounds) {
        if (out.contains(QRegularExpression(QStringLiteral("[?&]%1=").arg(name))))
            continue;
        out += (out.contains(u'?') ? u'&' : u'?') + name + u'=' + value;
    }
    return out;
}

} // namespace platform::db
