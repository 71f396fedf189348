#include "platform/db/postgres/PgTls.h"

#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgEngine.h"

#include <QHash>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace platform::db {

namespace {

// The keywords the URI names, as libpq reads it (empty when it cannot).
QHash<QByteArray, QByteArray> namedKeywords(const QByteArray &uri)
{
    QHash<QByteArray, QByteArray> named;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(uri.constData(), &error);
    PQfreemem(error);
    if (!options)
        return named;
    for (const PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val && *o->val)
            named.insert(o->keyword, o->val);
    PQconninfoFree(options);
    return named;
}

// Whether any host is reached over TCP: a host address, or a host that is no socket's folder. With none
// named, libpq takes the environment's, else the default socket.
bool overTcp(const QHash<QByteArray, QByteArray> &named)
{
    QByteArray hostaddr = named.value("hostaddr");
    QByteArray host = named.value("host");
    if (hostaddr.isEmpty() && host.isEmpty()) {
        hostaddr = qgetenv("PGHOSTADDR");
        host = qgetenv("PGHOST");
    }
    if (!hostaddr.isEmpty())
        return true;
    for (const QByteArray &one : host.split(','))
        if (!one.isEmpty() && !one.startsWith('/') && !one.startsWith('@'))
            return true;
    return false;
}

bool verifies(const QByteArray &sslmode)
{
    return sslmode == "verify-ca" || sslmode == "verify-full";
}

QHash<QByteArray, QByteArray> namedOf(const QString &address)
{
    try {
        return namedKeywords(serverPlaceOf(address).server.toUtf8());
    } catch (...) {
        return namedKeywords(address.toUtf8());
    }
}

} // namespace

std::vector<std::pair<QByteArray, QByteArray>> pgTlsKeywords(const QByteArray &uri)
{
    const QHash<QByteArray, QByteArray> named = namedKeywords(uri);
    if (!overTcp(named))
        return {};
    // An address that asks for less, or has the certificate verified, is taken at its word.
    std::vector<std::pair<QByteArray, QByteArray>> added;
    const QByteArray sslmode = named.value("sslmode");
    if (sslmode.isEmpty())
        added.emplace_back("sslmode", "require");
    if ((sslmode.isEmpty() || sslmode == "require") && named.value("channel_binding").isEmpty())
        added.emplace_back("channel_binding", "require");
    return added;
}

PgTlsParams::PgTlsParams(const QByteArray &uri, const char *const *keywords, const char *const *values)
    : added_(pgTlsKeywords(uri))
{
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

bool serverAddressAsksLessThanTls(const QString &address)
{
    const QHash<QByteArray, QByteArray> named = namedOf(address);
    if (!overTcp(named))
        return false;
    const QByteArray sslmode = named.value("sslmode");
    const QByteArray binding = named.value("channel_binding");
    if (sslmode == "disable" || sslmode == "allow" || sslmode == "prefer" || binding == "disable")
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
    QByteArray host = named.value("host", qgetenv("PGHOST"));
    if (host.isEmpty() || host.startsWith('/'))
        host = "localhost";
    const QByteArray port =
        named.value("port", qEnvironmentVariable("PGPORT", QStringLiteral("5432")).toUtf8());
    const QByteArray user = named.value("user", qgetenv("PGUSER"));
    QByteArray database = named.value("dbname");
    if (database.isEmpty())
        database = user;
    return QString::fromUtf8(host + ':' + port + ':' + database + ':' + user + ':');
}

QString shownServerAddress(const QString &address)
{
    // Never destroyed: a connection may still be opened (and fail) by another static's end.
    static const auto *inUser =
        new QRegularExpression(QStringLiteral("^(postgres(?:ql)?://[^/?#@:]*:)[^/?#@]*@"),
                               QRegularExpression::CaseInsensitiveOption);
    static const auto *inQuery = new QRegularExpression(QStringLiteral("([?&]password=)[^&#]*"),
                                                        QRegularExpression::CaseInsensitiveOption);
    QString shown = address;
    shown.replace(*inUser, QStringLiteral("\\1*****@"));
    shown.replace(*inQuery, QStringLiteral("\\1*****"));
    return shown;
}

} // namespace platform::db
