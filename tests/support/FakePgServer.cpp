/*
 * Plays the server side of a PostgreSQL login on a loopback port, so that a test can see what a
 * client sends. The constructor opens the listener and starts one thread, whose serve() accepts
 * clients and hands them to talk() one after another; when a certificate is set, a TLS request
 * moves the conversation on to talkTls(). Atomic counters and two lists guarded by lock_ carry the
 * results back to the test, which calls settle() before reading them so that earlier connections
 * are accounted for. The free functions at the end run the openssl command to make certificates,
 * and compute a certificate's fingerprint.
 */
#include "support/FakePgServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

// Loops because a stream socket may hand over fewer bytes than asked for. A closed connection (0)
// and an error (negative) both give false, and bytes already read are then of no use to the
// caller.
bool readAll(int fd, char *into, size_t n)
{
    while (n > 0) {
        const ssize_t got = ::recv(fd, into, n, 0);
        if (got <= 0)
            return false;
        into += got;
        n -= size_t(got);
    }
    return true;
}

// The bytes are read as unsigned so that one of 0x80 or more is not sign-extended into the higher
// ones. Example: 00 03 00 00 gives 3 << 16 = 196608.
quint32 bigEndian(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

void sendAll(int fd, const QByteArray &bytes)
{
    (void)::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

QByteArray message(char type, const QByteArray &body)
{
    QByteArray m(1, type);
    // The length counts its own four bytes but not the type byte: a 4-byte body gives length 8 and
    // a message of 9 bytes in all.
    const quint32 length = quint32(body.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        m.append(char((length >> shift) & 0xff));
    return m + body;
}

} // namespace

FakePgServer::FakePgServer() : FakePgServer(QString(), QString()) {}

FakePgServer::FakePgServer(const QString &certificate, const QString &key)
    : certificate_(certificate), key_(key)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so several servers can run at once; getsockname
    // below reads back which one it was.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        throw std::runtime_error("the stand-in server could not listen");
    port_ = ntohs(address.sin_port);
    // Started last, when the socket already listens and port_ is set: a client may connect as soon
    // as the constructor returns and waits in the queue until it is accepted.
    thread_ = std::thread([this] { serve(); });
}

FakePgServer::~FakePgServer()
{
    stop_ = true;
    // Joined before the listener is closed, so the thread never polls a closed descriptor. An idle
    // serve() sees stop_ within about 20 ms; a client still connected is talked to until its
    // conversation ends.
    thread_.join();
    ::close(listener_);
}

QList<QByteArray> FakePgServer::passwords() const
{
    // The server's thread appends to the list, so it is copied under the lock.
    const std::lock_guard guard(lock_);
    return passwords_;
}

QList<QByteArray> FakePgServer::proofs() const
{
    const std::lock_guard guard(lock_);
    return proofs_;
}

void FakePgServer::useCertificate(const QString &certificate, const QString &key)
{
    // Both paths change under one lock, and talkTls() copies both under one lock, so it cannot
    // pair a new certificate with an old key.
    const std::lock_guard guard(lock_);
    certificate_ = certificate;
    key_ = key;
}

void FakePgServer::settle()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port_));
    if (s < 0 || ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error("the stand-in server could not be reached");
    // A code no client sends: the connections before it in the queue have all been served.
    sendAll(s, QByteArray("\0\0\0\x08\x12\x34\x56\x78", 8));
    // Connections are served in the order they were queued, so once settled_ has caught up with
    // settles_, those made earlier are finished. The second call, for instance, waits for settled_
    // to reach 2. The wait ends after about 60 seconds in any case. settles_ is a plain int, so
    // call this from one thread at a time.
    ++settles_;
    for (int waited = 0; settled_ < settles_ && waited < 60000; waited += 5)
        ::poll(nullptr, 0, 5);
    ::close(s);
}

void FakePgServer::serve()
{
    // A client gone before an answer is no reason to stop the test.
    sigset_t pipe;
    // sendAll() suppresses the signal by a flag, but OpenSSL writes to the socket without one. The
    // mask holds for this thread alone, and the write then reports an error instead.
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The short timeout brings the loop back to stop_ about every 20 ms when nobody connects.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        ++connections_;
        talk(client);
        ::close(client);
    }
}

// One client, one at a time: TLS and GSS declined, then the password asked for in clear and refused.
void FakePgServer::talk(int client)
{
    for (;;) {
        // A declined encryption request comes back here, as the client goes on with its next
        // request on the same connection.
        char head[8];
        if (!readAll(client, head, 4))
            return;
        const quint32 length = bigEndian(head);
        // The length includes itself and the request code follows it, so 8 is the least that holds
        // both; the upper bound limits what is allocated below.
        if (length < 8 || length > 10000)
            return;
        QByteArray body(qsizetype(length - 4), '\0');
        if (!readAll(client, body.data(), size_t(body.size())))
            return;
        const quint32 code = bigEndian(body.constData());
        if (code == 0x12345678) {
            // The connection made by settle() is taken out of the count again, before settled_
            // rises, so that the waiting caller never finds its own connection counted.
            --connections_;
            ++settled_;
            return;
        }
        if (code == 80877103 || code == 80877104) { // TLS, GSS encryption
            if (code == 80877103) {
                ++tlsRequests_;
                std::unique_lock guard(lock_);
                if (!certificate_.isEmpty()) {
                    // talkTls() takes the same mutex, which is not recursive, so it has to be
                    // released first.
                    guard.unlock();
                    sendAll(client, "S");
                    talkTls(client);
                    return;
                }
            }
            sendAll(client, "N");
            continue;
        }
        // 196608 is 3 << 16: major version 3, minor version 0.
        if (code != 196608) // protocol 3.0's start-up
            return;
        ++startups_;
        sendAll(client, message('R', QByteArray("\0\0\0\3", 4))); // the password in clear
        char type = 0;
        if (!readAll(client, &type, 1) || !readAll(client, head, 4))
            return;
        QByteArray sent(qsizetype(bigEndian(head)) - 4, '\0');
        if (!readAll(client, sent.data(), size_t(sent.size())))
            return;
        if (type == 'p') {
            const std::lock_guard guard(lock_);
            // The password arrives with a terminating zero, which is cut off here.
            passwords_.append(sent.left(sent.indexOf('\0')));
        }
        // The error's fields each end in a zero and one more zero ends the list. That last one is
        // the literal's own terminator, which is why sizeof is used and not a string length.
        static constexpr char kRefused[] = "SFATAL\0C28P01\0Mpassword authentication failed\0";
        sendAll(client, message('E', QByteArray(kRefused, sizeof kRefused)));
        return;
    }
}

// Inside TLS: the start-up, SCRAM-SHA-256-PLUS offered, the client's first message answered with a nonce
// of the stand-in's, and its final message (the proof) kept; then the login refused.
void FakePgServer::talkTls(int client)
{
    // Copied so that the lock is not held during the handshake, when a slow client would block the
    // test's own calls.
    QByteArray certificate, key;
    {
        const std::lock_guard guard(lock_);
        certificate = certificate_.toUtf8();
        key = key_.toUtf8();
    }
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    if (!context)
        return;
    SSL *ssl = nullptr;
    // Every way out from here on goes through this. The socket is not closed by SSL_free, since
    // SSL_set_fd leaves it to its owner, serve(). The error queue belongs to the thread and would
    // otherwise carry over to the next client.
    const auto done = [&] {
        if (ssl)
            SSL_free(ssl);
        SSL_CTX_free(context);
        ERR_clear_error();
    };
    // The order matters: ssl is created only once certificate and key are loaded, and stays null
    // if a step before it fails, which done() allows for.
    if (SSL_CTX_use_certificate_file(context, certificate.constData(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, key.constData(), SSL_FILETYPE_PEM) != 1 ||
        !(ssl = SSL_new(context)) || SSL_set_fd(ssl, client) != 1 || SSL_accept(ssl) != 1) {
        done();
        return;
    }
    ++handshakes_;
    const auto read = [ssl](char *into, int n) {
        while (n > 0) {
            const int got = SSL_read(ssl, into, n);
            if (got <= 0)
                return false;
            into += got;
            n -= got;
        }
        return true;
    };
    const auto send = [ssl](const QByteArray &bytes) {
        SSL_write(ssl, bytes.constData(), int(bytes.size()));
    };
    // One message of the client's: its type (none for the start-up) and body.
    const auto next = [&read](bool typed, char &type, QByteArray &body) {
        char head[4];
        // The start-up message is the only one without a type byte in front of its length.
        if ((typed && !read(&type, 1)) || !read(head, 4))
            return false;
        const quint32 length = bigEndian(head);
        if (length < 4 || length > 10000)
            return false;
        body = QByteArray(qsizetype(length - 4), '\0');
        return read(body.data(), int(body.size()));
    };
    char type = 0;
    QByteArray body;
    if (!next(false, type, body) || bigEndian(body.constData()) != 196608) {
        done();
        return;
    }
    ++startups_;
    // Code 10 (octal 12), then the mechanisms: 18 letters and a zero, 13 letters and a zero, and
    // an empty name to end the list, which makes 4 + 19 + 14 + 1 = 38 bytes.
    send(message('R', QByteArray("\0\0\0\12SCRAM-SHA-256-PLUS\0SCRAM-SHA-256\0\0", 4 + 19 + 14 + 1)));
    if (!next(true, type, body) || type != 'p') {
        done();
        return;
    }
    // The mechanism's name, the first message's length, then "p=tls-server-end-point,,n=,r=NONCE".
    const QByteArray first = body.mid(body.indexOf('\0') + 5);
    const qsizetype nonce = first.indexOf(",r=");
    // A client accepts only a nonce that begins with its own, so the server's part is appended:
    // r=abc is answered with r=abcstandin. Salt and iteration count are fixed.
    const QByteArray serverFirst =
        "r=" + first.mid(nonce + 3) + "standin,s=" + QByteArray("0123456789abcdef").toBase64() + ",i=4096";
    send(message('R', QByteArray("\0\0\0\13", 4) + serverFirst));
    // The whole final message is kept, not just the proof in it. Whatever arrived, the refusal
    // below is sent.
    if (next(true, type, body) && type == 'p' && body.contains(",p=")) {
        const std::lock_guard guard(lock_);
        proofs_.append(body);
    }
    static constexpr char kRefused[] = "SFATAL\0C28P01\0Mpassword authentication failed\0";
    send(message('E', QByteArray(kRefused, sizeof kRefused)));
    SSL_shutdown(ssl);
    done();
}

bool makeSelfSignedCertificate(const QString &folder, const QString &name)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // The key is written unencrypted (-nodes), so loading it in talkTls() needs no passphrase. The
    // name serves both as the certificate's subject and as the file name.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"),
                   // As Debian's own server certificate: no authority's.
                   QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:FALSE"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=") + name, QStringLiteral("-keyout"),
                   folder + u'/' + name + QStringLiteral(".key"), QStringLiteral("-out"),
                   folder + u'/' + name + QStringLiteral(".crt")});
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

bool makeIssuedCertificate(const QString &folder, const QString &name)
{
    const QString at = folder + u'/' + name;
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Each step needs the files of the ones before: first the authority, then the key and signing
    // request for the name, then the request signed with the authority's key. The first failure
    // ends the run and leaves the files made so far.
    const QList<QStringList> steps = {
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
            QStringList{QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=office authority"), QStringLiteral("-keyout"), at + "-ca.key",
                        QStringLiteral("-out"), at + "-ca.crt"},
        QStringList{QStringLiteral("req")} + ec +
            QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=") + name, QStringLiteral("-keyout"),
                        at + ".key", QStringLiteral("-out"), at + ".csr"},
        QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), at + ".csr",
                    QStringLiteral("-CA"), at + "-ca.crt", QStringLiteral("-CAkey"), at + "-ca.key",
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-out"), at + ".crt"},
    };
    for (const QStringList &arguments : steps) {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"), arguments);
        if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0)
            return false;
    }
    return true;
}

QString certificateFingerprint(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.readAll();
    // The BIO reads straight from the array's memory without copying, so pem has to outlive it.
    BIO *in = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509 *x = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    unsigned char *der = nullptr;
    // With a null pointer passed in, i2d_X509 allocates the buffer itself, hence the OPENSSL_free
    // below. The hash is taken over this binary form, so line breaks or text around the PEM block
    // do not change it. A file that holds no certificate gives an empty string.
    const int length = x ? i2d_X509(x, &der) : 0;
    X509_free(x);
    if (length <= 0)
        return {};
    const QByteArray bytes(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(':').toUpper());
}

} // namespace testsupport
