// A download site on 127.0.0.1 for the update tests: serves the files of a temporary folder over HTTP from a
// thread of its own (so the blocking downloads of the test's thread are answered), and publishes files
// signed with a maker's key made for the test, their detached signatures beside them.
#pragma once

#include "platform/crypto/Hash.h"
#include "updater/engine/Manifest.h"
#include "updater/engine/SignedDownload.h"
#include "updater/engine/UpdateSite.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>
#include <sodium.h>

namespace testsupport {

// Runs a small HTTP server on a thread of its own while the test's thread writes and signs the
// files it serves. Requests are answered from the temporary folder, unless a stream is registered
// for the path, which then comes before a file of that name. The server, its sockets and the
// half-read requests belong to the server thread; the streams, the request log and the byte count
// are shared and guarded by the mutex. A manifest hashes what is published at that moment, so it
// is published after the files it lists.
class LocalSite
{
public:
    LocalSite()
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and does
        // not compile in a constructor. A negative result means libsodium could not be
        // initialised; 1 only says that it already was.
        EXPECT_GE(sodium_init(), 0);
        publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
        thread.start();
        context = new QObject;
        // An object can be moved only by the thread it lives in and only without a parent, so this
        // happens here and before the server becomes its child.
        context->moveToThread(&thread);
        // The server must be created in the thread that will handle its sockets. The call blocks
        // until that is done, so the port is set before the constructor goes on and can be read
        // later without a lock.
        QMetaObject::invokeMethod(
            context,
            [this] {
                server = new QTcpServer(context);
                if (server->listen(QHostAddress::LocalHost, 0))
                    port = server->serverPort();
                QObject::connect(server, &QTcpServer::newConnection, context, [this] { onConnection(); });
            },
            Qt::BlockingQueuedConnection);
        EXPECT_NE(port, 0) << "the local site could not listen";
    }

    ~LocalSite()
    {
        // The server is deleted in its own thread, which must still be running its event loop for
        // this call to return. Only then is the thread stopped, and the context deleted once
        // nothing runs in it.
        QMetaObject::invokeMethod(
            context, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        delete context;
    }

    LocalSite(const LocalSite &) = delete;
    LocalSite &operator=(const LocalSite &) = delete;

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    // An address where nothing answers.
    static QString deadAddress()
    {
        // Listening on port 0 lets the system pick a free port. The number is read before closing,
        // as a closed server reports 0.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 free = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(free);
    }

    // The installation's settings pointing at this site and trusting its key.
    void install() const { updater::saveUpdateSite(address(), publicKey); }

    // A detached signature over the whole content. Ed25519 signing gives the same result for the
    // same bytes and key, so tests can sign again and compare with an installed signature.
    QByteArray sign(const QByteArray &bytes) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(bytes.constData()),
                             static_cast<unsigned long long>(bytes.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return sig;
    }

    // "Law/Tolvane" and so on, below the site's root.
    void put(const QString &path, const QByteArray &bytes) const
    {
        const QString full = root.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        // A failed assertion leaves only this method; the caller goes on, with the test marked as
        // failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }
    void publish(const QString &path, const QByteArray &bytes) const
    {
        put(path, bytes);
        put(path + updater::kSignatureSuffix, sign(bytes));
    }
    // Signed as `signedBytes`, but the site serves `servedBytes`.
    void publishTampered(const QString &path, const QByteArray &signedBytes,
                         const QByteArray &servedBytes) const
    {
        put(path, servedBytes);
        put(path + updater::kSignatureSuffix, sign(signedBytes));
    }
    QString folder() const { return root.path(); }

    // The release manifest of a product folder ("Law") over the files published there, signed; `extra`
    // lines are added as they stand.
    QByteArray manifestOf(const QString &product, const QString &version, const QByteArray &extra = {}) const
    {
        QByteArray text = "Product: " + product.toUtf8() + "\nVersion: " + version.toUtf8() + "\n";
        const QDir dir(root.filePath(product));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            // Signatures and the manifest itself are left out, so the text comes out the same
            // before and after the manifest is published.
            if (name.endsWith(updater::kSignatureSuffix) || name == updater::kManifestName)
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // One line per file: the SHA-256 in hex, two blanks, the name. The directory is read
            // sorted by name, which keeps the order repeatable.
            text += platform::crypto::sha256(file.readAll()).toHex() + "  " + name.toUtf8() + "\n";
        }
        return text + extra;
    }
    void publishManifest(const QString &product, const QString &version, const QByteArray &extra = {}) const
    {
        publish(product + QLatin1Char('/') + updater::kManifestName, manifestOf(product, version, extra));
    }

    // `path` answers with `total` bytes made as they are sent (nothing of them is kept or written), with
    // or without announcing their length.
    void serveEndless(const QString &path, qint64 total, bool announceLength)
    {
        QMutexLocker lock(&mutex);
        // The path is looked up exactly as requested, so it needs the leading slash:
        // "/Law/Guide.pdf", where put takes "Law/Guide.pdf".
        streams.insert(path, {total, announceLength, 0, {}});
    }
    // `path` answers with `bytes`, one byte every `intervalMs`.
    void serveDripping(const QString &path, const QByteArray &bytes, int intervalMs)
    {
        QMutexLocker lock(&mutex);
        streams.insert(path, {bytes.size(), true, intervalMs, bytes});
    }
    void clearStreams()
    {
        QMutexLocker lock(&mutex);
        streams.clear();
        streamed = 0;
    }
    // The bytes of content sent for the streams so far.
    qint64 streamedBytes() const
    {
        QMutexLocker lock(&mutex);
        return streamed;
    }

    QStringList requests() const
    {
        QMutexLocker lock(&mutex);
        return requested;
    }
    void clearRequests()
    {
        QMutexLocker lock(&mutex);
        requested.clear();
    }

    QByteArray publicKey;

private:
    void onConnection()
    {
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onReadable(socket); });
            // Drops a request that never became complete. The socket is deleted later because this
            // runs inside its own signal.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                pending.remove(socket);
                socket->deleteLater();
            });
        }
    }

    void onReadable(QTcpSocket *socket)
    {
        QByteArray &buffer = pending[socket];
        buffer += socket->readAll();
        // A request may arrive in several pieces; they are collected until the blank line that
        // ends the header.
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // The request line was copied out above, because this ends the life of the buffer it was
        // read from.
        pending.remove(socket);
        const QString path = QUrl::fromPercentEncoding(requestLine.value(1));
        {
            QMutexLocker lock(&mutex);
            requested << path;
        }
        Stream stream;
        {
            QMutexLocker lock(&mutex);
            stream = streams.value(path);
        }
        // A path without a stream yields a default Stream with a total of 0, so an empty stream
        // would fall through to the files.
        if (stream.total > 0) {
            startStream(socket, stream);
            return;
        }
        QFile file(root.path() + path);
        QByteArray answer;
        // The request path is joined to the root as it stands, so one containing ".." gets a 404.
        if (!path.contains(QLatin1String("..")) && QFileInfo(file).isFile() &&
            file.open(QIODevice::ReadOnly)) {
            const QByteArray body = file.readAll();
            answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(answer);
        socket->disconnectFromHost();
    }

    struct Stream
    {
        qint64 total = 0;
        bool announce = true;
        int intervalMs = 0; // > 0: a dripping answer of `bytes`
        QByteArray bytes;
    };

    void startStream(QTcpSocket *socket, const Stream &stream)
    {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
        if (stream.announce)
            head += "Content-Length: " + QByteArray::number(stream.total) + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n");
        // Shared, since the lambda is copied into the connection and all copies must advance the
        // same position.
        auto sent = std::make_shared<qint64>(0);
        auto count = [this](qint64 n) {
            QMutexLocker lock(&mutex);
            streamed += n;
        };
        if (stream.intervalMs > 0) {
            // A child of the socket, so the timer goes when the socket does. The first byte leaves
            // after one interval, not at once.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, stream, sent, count, timer] {
                if (*sent >= stream.total || socket->state() != QAbstractSocket::ConnectedState) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(stream.bytes.mid(*sent, 1));
                ++*sent;
                count(1);
            });
            timer->start(stream.intervalMs);
            return;
        }
        // More is made only as the last piece leaves, so nothing piles up in memory.
        auto more = [socket, stream, sent, count] {
            // Called each time the socket has passed on some bytes: above 256 KiB waiting it adds
            // nothing, otherwise one piece of at most 64 KiB.
            if (socket->bytesToWrite() > 256 * 1024)
                return;
            if (*sent >= stream.total) {
                socket->disconnectFromHost();
                return;
            }
            const qint64 n = std::min<qint64>(64 * 1024, stream.total - *sent);
            socket->write(QByteArray(n, 'v'));
            *sent += n;
            count(n);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        // The first piece; from here on the bytesWritten signal asks for the next.
        more();
    }

    QHash<QString, Stream> streams;
    qint64 streamed = 0;
    QTemporaryDir root;
    QThread thread;
    QObject *context = nullptr;
    QTcpServer *server = nullptr;
    quint16 port = 0;
    QByteArray secretKey;
    // Touched only by handlers running in the server thread, so it needs no lock.
    QHash<QTcpSocket *, QByteArray> pending;
    mutable QMutex mutex;
    QStringList requested;
};

} // namespace testsupport
