#include "platform/db/postgres/PgTls.h"

#include "platform/db/postgres/PgErrors.h"

#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <libpq-fe.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <memory>
#include <poll.h>

namespace platform::db {

namespace {

// The keywords the URI names, as libpq's parse reads them (empty when it cannot).
QHash<QByteArray, QByteArray> parsedKeywords(const QByteArray &uri, bool *read = nullptr)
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

// How the server's certificate is checked over TCP where the address leaves it to the program.
enum class CertificateCheck { AsAsked, RootNamed, KnownHost };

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

QString keptFileOf(const QString &key)
{
    return files::joinPath(files::joinPath(os::configFolder(), QStringLiteral("ServerCertificates")),
                           key + QStringLiteral(".pem"));
}

QString fingerprintOf(const QByteArray &der)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
}

struct X509Free
{
    void operator()(X509 *x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

ServerCertificate certificateOf(X509 *x)
{
    ServerCertificate out;
    unsigned char *der = nullptr;
    const int length = i2d_X509(x, &der);
    if (length > 0) {
        out.fingerprint = fingerprintOf(QByteArray(reinterpret_cast<const char *>(der), length));
        OPENSSL_free(der);
    }
    BIO *pem = BIO_new(BIO_s_mem());
    if (pem && PEM_write_bio_X509(pem, x) == 1) {
        char *at = nullptr;
        const long size = BIO_get_mem_data(pem, &at);
        out.pem = QByteArray(at, qsizetype(size));
    }
    BIO_free(pem);
    EVP_PKEY *key = X509_get0_pubkey(x);
    out.selfSigned = X509_check_issued(x, x) == X509_V_OK && key && X509_verify(x, key) == 1;
    return out;
}

// The fingerprint of the certificate a kept file holds, or empty.
QString keptFingerprint(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.readAll();
    BIO *in = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509Ptr x(in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr);
    BIO_free(in);
    return x ? certificateOf(x.get()).fingerprint : QString();
}

DbError connectionRefused(const QString &shown, const QByteArray &said)
{
    const ServerRefusal refusal = serverRefusalOf(QString(), QString::fromUtf8(said), false);
    const bool tls = refusal == ServerRefusal::TlsNotGiven;
    DbError error(ErrorCategory::ConnectionLost, -1,
                  (tls ? QStringLiteral("The database server %1 refused the connection: %2")
                       : QStringLiteral("The database server %1 could not be reached: %2"))
                      .arg(shown, QString::fromUtf8(said.trimmed())));
    error.setNativeCode(refusalCode(tls ? refusal : ServerRefusal::Unreached));
    return error;
}

DbError certificateRefused(const QString &shown, const QString &why)
{
    DbError error(
        ErrorCategory::ConnectionLost, -1,
        QStringLiteral("The database server %1 was refused by its certificate: %2").arg(shown, why));
    error.setNativeCode(QString::fromLatin1(kServerCertificateCode));
    return error;
}

// The TLS handshake alone: libpq is stopped as soon as it is done, before its start-up message (the user's
// name) and long before any password. No certificate of the user's own is offered, none checked.
ServerCertificate fetchCertificate(const QHash<QByteArray, QByteArray> &named, const QString &shown)
{
    const QByteArray none =
        files::joinPath(files::joinPath(os::configFolder(), QStringLiteral("ServerCertificates")),
                        QStringLiteral(".none"))
            .toUtf8();
    std::vector<std::pair<QByteArray, QByteArray>> given;
    for (const char *keyword : {"host", "hostaddr", "port", "connect_timeout"})
        if (named.contains(keyword))
            given.emplace_back(keyword, named.value(keyword));
    for (const auto &[keyword, value] :
         std::initializer_list<std::pair<const char *, QByteArray>>{{"sslmode", "require"},
                                                                    {"gssencmode", "disable"},
                                                                    {"sslrootcert", none},
                                                                    {"sslcert", none},
                                                                    {"sslkey", none},
                                                                    {"sslcrl", none}})
        given.emplace_back(keyword, value);
    std::vector<const char *> keywords, values;
    for (const auto &[keyword, value] : given) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    const std::unique_ptr<PGconn, void (*)(PGconn *)> c(
        PQconnectStartParams(keywords.data(), values.data(), 0), PQfinish);
    if (!c)
        throw connectionRefused(shown, "out of memory");
    const int seconds = std::max(2, named.value("connect_timeout", "10").toInt());
    const QDeadlineTimer deadline(seconds * 1000);
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    for (;;) {
        if (PQstatus(c.get()) == CONNECTION_BAD || polled == PGRES_POLLING_FAILED)
            throw connectionRefused(shown, PQerrorMessage(c.get()));
        // The handshake done, the start-up message is next: not sent.
        if (PQstatus(c.get()) == CONNECTION_MADE && PQsslInUse(c.get()))
            break;
        if (polled == PGRES_POLLING_OK)
            throw connectionRefused(shown, "the connection went past TLS unasked");
        pollfd waiting{PQsocket(c.get()), short(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            throw connectionRefused(shown, "timeout expired");
        if (::poll(&waiting, 1, int(left)) < 0 && errno != EINTR)
            throw connectionRefused(shown, "the connection could not be waited for");
        polled = PQconnectPoll(c.get());
    }
    auto *ssl = static_cast<SSL *>(PQsslStruct(c.get(), "OpenSSL"));
    const X509Ptr x(ssl ? SSL_get1_peer_certificate(ssl) : nullptr);
    if (!x)
        throw connectionRefused(shown, "SSL: the server showed no certificate");
    return certificateOf(x.get());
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

std::vector<std::pair<QByteArray, QByteArray>> tlsKeywordsOf(const QHash<QByteArray, QByteArray> &named,
                                                             const QString &keptFile)
{
    if (!overTcp(named))
        return {};
    std::vector<std::pair<QByteArray, QByteArray>> added;
    const QByteArray sslmode = named.value("sslmode");
    if ((sslmode.isEmpty() || sslmode == "require") && named.value("channel_binding").isEmpty())
        added.emplace_back("channel_binding", "require");
    switch (certificateCheckOf(named)) {
    case CertificateCheck::AsAsked:
        break;
    case CertificateCheck::RootNamed:
        added.emplace_back("sslmode", "verify-full");
        break;
    case CertificateCheck::KnownHost:
        // libpq checks the kept certificate as the one root, so nothing is sent to a server showing another.
        added.emplace_back("sslmode", "verify-ca");
        added.emplace_back("sslrootcert", keptFile.toUtf8());
        break;
    }
    return added;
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

std::vector<std::pair<QByteArray, QByteArray>> pgTlsKeywords(const QByteArray &uri)
{
    const PgAddressReading reading = pgReadAddress(uri);
    return tlsKeywordsOf(reading.named, keptFileOf(knownHostKey(reading.named)));
}

PgTlsParams::PgTlsParams(const QByteArray &uri, const char *const *keywords, const char *const *values)
    : reading_(pgReadAddress(uri))
{
    if (overTcp(reading_.named) && certificateCheckOf(reading_.named) == CertificateCheck::KnownHost)
        keptCertificate_ = keptFileOf(knownHostKey(reading_.named));
    added_ = tlsKeywordsOf(reading_.named, keptCertificate_);
    for (int i = 0; keywords[i]; ++i) {
        keywords_.push_back(keywords[i]);
        values_.push_back(values[i]);
    }
    for (const auto &[keyword, value] : added_) {
        keywords_.push_back(keyword.constData());
        values_.push_back(value.constData());
    }
    keywords_.push_back(nullptr);
    values_.push_back(nullptr);
}

void PgTlsParams::refuseUnsent(const QString &shown) const
{
    if (!reading_.refused.isEmpty()) {
        DbError error(ErrorCategory::Other, -1,
                      QStringLiteral("The database server %1 cannot be used as its address is read: %2.")
                          .arg(shown, reading_.refused));
        error.setNativeCode(QString::fromLatin1(kServerCertificateCode));
        throw error;
    }
    if (keptCertificate_.isEmpty() || QFile::exists(keptCertificate_))
        return;
    const ServerCertificate shownCertificate = fetchCertificate(reading_.named, shown);
    throw certificateRefused(
        shown,
        QStringLiteral("it is not yet known on this computer. Its certificate's SHA-256 fingerprint is "
                       "%1. Choose the server in the data-folder window: there its fingerprint is "
                       "checked with whoever looks after the server, and kept. No password was sent.")
            .arg(shownCertificate.fingerprint));
}

void PgTlsParams::refuseChangedCertificate(const QString &shown) const
{
    if (keptCertificate_.isEmpty())
        return;
    const QString kept = keptFingerprint(keptCertificate_);
    ServerCertificate now;
    try {
        now = fetchCertificate(reading_.named, shown);
    } catch (const DbError &) {
        return;
    }
    if (now.fingerprint == kept)
        return;
    throw certificateRefused(
        shown,
        QStringLiteral(
            "it showed a certificate other than the one this computer knows it by, and nothing was "
            "sent to it. Shown now: SHA-256 %1. Kept: SHA-256 %2, in %3. If whoever looks after the "
            "server has given it a new certificate, check the new fingerprint with them, delete that "
            "file and choose the server again in the data-folder window; otherwise another computer "
            "is answering at the server's address: tell whoever looks after the office's network.")
            .arg(now.fingerprint, kept.isEmpty() ? QStringLiteral("(unreadable)") : kept, keptCertificate_));
}

QString PgTlsParams::unlikeReached(PGconn *conn) const
{
    const QHash<QByteArray, QByteArray> &named = reading_.named;
    QByteArray sslmode = named.value("sslmode");
    for (const auto &[keyword, value] : added_)
        if (keyword == "sslmode")
            sslmode = value;
    const bool tcp = overTcp(named);
    if (tcp && (sslmode == "require" || verifies(sslmode)) && !PQsslInUse(conn))
        return QStringLiteral("the connection was made without TLS");
    const QByteArray host = PQhost(conn) ? QByteArray(PQhost(conn)) : QByteArray();
    const bool socket = host.startsWith('/') || host.startsWith('@');
    if (!tcp && !socket)
        return QStringLiteral("a host over the network was reached, %1, where the address names a socket")
            .arg(QString::fromUtf8(host));
    if (tcp && !listOf(named.value("host")).contains(host) && !listOf(named.value("hostaddr")).contains(host))
        return QStringLiteral("another host was reached: %1").arg(QString::fromUtf8(host));
    const QByteArray port = PQport(conn) ? QByteArray(PQport(conn)) : QByteArray();
    if (!listOf(portOf(named)).contains(port))
        return QStringLiteral("another port was reached: %1").arg(QString::fromUtf8(port));
    return {};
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

bool serverCertificateToLearn(const QString &address)
{
    const PgAddressReading reading = readingOf(address);
    return reading.refused.isEmpty() && overTcp(reading.named) &&
           certificateCheckOf(reading.named) == CertificateCheck::KnownHost &&
           !QFile::exists(keptFileOf(knownHostKey(reading.named)));
}

ServerCertificate fetchServerCertificate(const QString &address)
{
    return fetchCertificate(readingOf(address).named, shownServerAddress(address));
}

QString keptServerCertificateFile(const QString &address)
{
    return keptFileOf(knownHostKey(readingOf(address).named));
}

void keepServerCertificate(const QString &address, const ServerCertificate &certificate)
{
    const QString file = keptServerCertificateFile(address);
    files::makeFolder(QFileInfo(file).absolutePath());
    files::writeFileReplacing(file, certificate.pem);
}

} // namespace platform::db
