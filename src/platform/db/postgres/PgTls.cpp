/*
 * Decides what TLS a server's address leads to, passes that to libpq, and explains refusals that
 * come from the server's certificate. The address is read into named values; those choose the
 * added keywords and, for a known host, a PEM file in the configuration folder. PgTlsParams joins
 * the added keywords to the caller's own, and its checks run around the connection: refuseUnsent
 * before it, refuseChangedCertificate after a TLS refusal, unlikeReached once connected. The free
 * functions at the end fetch and keep a certificate, which creates the file that refuseUnsent
 * looks for.
 */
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

QString keptFileOf(const QString &key)
{
    return files::joinPath(files::joinPath(os::configFolder(), QStringLiteral("ServerCertificates")),
                           key + QStringLiteral(".pem"));
}

// SHA-256 gives 32 bytes, so the text is 64 upper-case hex digits with 31 colons between them, 95
// characters in all. Fetched and kept certificates both pass through here, which is what lets
// refuseChangedCertificate compare them as plain strings.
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

// Copies what is needed out of the certificate and leaves ownership of `x` with the caller. If an
// encoding fails, its field simply stays empty.
ServerCertificate certificateOf(X509 *x)
{
    ServerCertificate out;
    unsigned char *der = nullptr;
    // With `der` null, OpenSSL allocates the buffer itself, so it has to be released with
    // OPENSSL_free once hashed.
    const int length = i2d_X509(x, &der);
    if (length > 0) {
        out.fingerprint = fingerprintOf(QByteArray(reinterpret_cast<const char *>(der), length));
        OPENSSL_free(der);
    }
    BIO *pem = BIO_new(BIO_s_mem());
    if (pem && PEM_write_bio_X509(pem, x) == 1) {
        char *at = nullptr;
        // `at` points into the BIO's own memory; the bytes must be copied before BIO_free below.
        const long size = BIO_get_mem_data(pem, &at);
        out.pem = QByteArray(at, qsizetype(size));
    }
    BIO_free(pem);
    // A borrowed key, which must not be freed here.
    EVP_PKEY *key = X509_get0_pubkey(x);
    // Matching issuer and subject names are not enough to call it self-signed: the signature must
    // also verify with the certificate's own key.
    out.selfSigned = X509_check_issued(x, x) == X509_V_OK && key && X509_verify(x, key) == 1;
    return out;
}

// The fingerprint of the certificate a kept file holds, or empty.
QString keptFingerprint(const QString &file)
{
    // A file that is missing, unreadable or not PEM gives an empty string rather than an error;
    // refuseChangedCertificate then shows it as "(unreadable)".
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.readAll();
    BIO *in = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509Ptr x(in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr);
    BIO_free(in);
    return x ? certificateOf(x.get()).fingerprint : QString();
}

// Sorts libpq's message into two outcomes only: TLS not given keeps its own wording and code, and
// whatever else serverRefusalOf finds is reported as unreached.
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
    // libpq looks in the user's own folder for certificate files that are not named, so each is
    // pointed at this path instead. A root file found there would turn `require` into a check of
    // the certificate, and an unknown one would fail before it could be read.
    const QByteArray none =
        files::joinPath(files::joinPath(os::configFolder(), QStringLiteral("ServerCertificates")),
                        QStringLiteral(".none"))
            .toUtf8();
    std::vector<std::pair<QByteArray, QByteArray>> given;
    // Only what is needed to find the server is taken from the address; user, database and
    // password are not handed to libpq at all.
    for (const char *keyword : {"host", "hostaddr", "port", "connect_timeout"})
        if (named.contains(keyword))
            given.emplace_back(keyword, named.value(keyword));
    // GSS encryption is disabled because libpq could otherwise protect the connection with it
    // instead of TLS, and there would be no certificate to read.
    for (const auto &[keyword, value] :
         std::initializer_list<std::pair<const char *, QByteArray>>{{"sslmode", "require"},
                                                                    {"gssencmode", "disable"},
                                                                    {"sslrootcert", none},
                                                                    {"sslcert", none},
                                                                    {"sslkey", none},
                                                                    {"sslcrl", none}})
        given.emplace_back(keyword, value);
    // These point into the byte arrays of `given`, which must outlive the call and not change
    // after this.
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
    // Ten seconds where the address names no timeout, and at least two: "1" gives 2, and so does
    // text that is not a number.
    const int seconds = std::max(2, named.value("connect_timeout", "10").toInt());
    const QDeadlineTimer deadline(seconds * 1000);
    // libpq asks that the first wait be for writing, as though PQconnectPoll had already returned
    // that.
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    for (;;) {
        if (PQstatus(c.get()) == CONNECTION_BAD || polled == PGRES_POLLING_FAILED)
            throw connectionRefused(shown, PQerrorMessage(c.get()));
        // The handshake done, the start-up message is next: not sent.
        if (PQstatus(c.get()) == CONNECTION_MADE && PQsslInUse(c.get()))
            break;
        // Reached where libpq finishes without TLS, as over a Unix socket, where it ignores
        // sslmode.
        if (polled == PGRES_POLLING_OK)
            throw connectionRefused(shown, "the connection went past TLS unasked");
        // The socket is asked for anew each round, since libpq may replace it while connecting,
        // for instance when it moves on to another address.
        pollfd waiting{PQsocket(c.get()), short(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            throw connectionRefused(shown, "timeout expired");
        // A signal that interrupts the wait is not a failure; the deadline still bounds the loop.
        if (::poll(&waiting, 1, int(left)) < 0 && errno != EINTR)
            throw connectionRefused(shown, "the connection could not be waited for");
        polled = PQconnectPoll(c.get());
    }
    // The SSL object belongs to the connection, while SSL_get1_peer_certificate adds a reference
    // that X509Ptr gives back.
    auto *ssl = static_cast<SSL *>(PQsslStruct(c.get(), "OpenSSL"));
    const X509Ptr x(ssl ? SSL_get1_peer_certificate(ssl) : nullptr);
    if (!x)
        throw connectionRefused(shown, "SSL: the server showed no certificate");
    return certificateOf(x.get());
}

// Returns only what goes beyond the address, and nothing for a Unix socket. `keptFile` is used
// only for a known host, so callers may pass any value otherwise.
std::vector<std::pair<QByteArray, QByteArray>> tlsKeywordsOf(const QHash<QByteArray, QByteArray> &named,
                                                             const QString &keptFile)
{
    if (!overTcp(named))
        return {};
    std::vector<std::pair<QByteArray, QByteArray>> added;
    const QByteArray sslmode = named.value("sslmode");
    // Requiring channel binding makes libpq refuse a login that is not tied to this TLS session.
    // It is left out when the address sets channel_binding itself or names an sslmode other than
    // `require`.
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

} // namespace

std::vector<std::pair<QByteArray, QByteArray>> pgTlsKeywords(const QByteArray &uri)
{
    const PgAddressReading reading = pgReadAddress(uri);
    return tlsKeywordsOf(reading.named, keptFileOf(knownHostKey(reading.named)));
}

PgTlsParams::PgTlsParams(const QByteArray &uri, const char *const *keywords, const char *const *values)
    : reading_(pgReadAddress(uri))
{
    // Stays empty unless the server is to be known by a kept certificate; both refuse methods take
    // an empty path to mean they have no certificate to judge.
    if (overTcp(reading_.named) && certificateCheckOf(reading_.named) == CertificateCheck::KnownHost)
        keptCertificate_ = keptFileOf(knownHostKey(reading_.named));
    added_ = tlsKeywordsOf(reading_.named, keptCertificate_);
    // The two arrays run in step and end at the null keyword. Only the pointers are copied, so the
    // caller's strings must stay alive as long as this object is used.
    for (int i = 0; keywords[i]; ++i) {
        keywords_.push_back(keywords[i]);
        values_.push_back(values[i]);
    }
    // libpq takes the last value of a repeated keyword, so these must follow the caller's. Their
    // bytes are owned by `added_`, which is not changed after construction.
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
    // Only the file's existence is tested. A damaged file passes here and is left for libpq to
    // refuse.
    if (keptCertificate_.isEmpty() || QFile::exists(keptCertificate_))
        return;
    // This may itself throw, when the server cannot be reached; otherwise the refusal below always
    // follows, now with a fingerprint to name.
    const ServerCertificate shownCertificate = fetchCertificate(reading_.named, shown);
    throw certificateRefused(
        shown,
        QStringLiteral("it is not yet known on this computer. Its certificate's SHA-256 fingerprint is "
                       "%1. Choose the server in the data-folder window: there its fingerprint is "
                       "checked with whoever looks after the server, and kept. No password was sent.")
            .arg(shownCertificate.fingerprint));
}

// Makes a second handshake to see what the server shows now. Returning without a throw means the
// certificate does not explain the refusal, so the caller still has libpq's own error to report.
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
    // An added sslmode overrides the address's, just as it does in libpq.
    for (const auto &[keyword, value] : added_)
        if (keyword == "sslmode")
            sslmode = value;
    const bool tcp = overTcp(named);
    if (tcp && (sslmode == "require" || verifies(sslmode)) && !PQsslInUse(conn))
        return QStringLiteral("the connection was made without TLS");
    const QByteArray host = PQhost(conn) ? QByteArray(PQhost(conn)) : QByteArray();
    // libpq gives a socket's folder as the host: a leading slash is a path, a leading @ an
    // abstract socket.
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

// True only for a readable TCP address whose server is to be known by a kept certificate and has
// none yet. Once keepServerCertificate has written the file, this turns false.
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

// Replaces any certificate kept for the same host key. The folder is made first, as the first
// server kept may find none.
void keepServerCertificate(const QString &address, const ServerCertificate &certificate)
{
    const QString file = keptServerCertificateFile(address);
    files::makeFolder(QFileInfo(file).absolutePath());
    files::writeFileReplacing(file, certificate.pem);
}

} // namespace platform::db
