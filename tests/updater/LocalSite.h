// A download site on 127.0.0.1 for the update tests: serves the files of a temporary folder over HTTP from a
// thread of its own (so the blocking downloads of the test's thread are answered), and publishes files
// signed with a maker's key made for the test, their detached signatures beside them.
#pragma once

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
#include <QUrl>

#include <gtest/gtest.h>
#include <sodium.h>

namespace testsupport {

class LocalSite
{
public:
    LocalSite()
    {
        EXPECT_GE(sodium_init(), 0);
        publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
        thread.start();
        context = new QObject;
        context->moveToThread(&thread);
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
        QMetaObject::invokeMethod(context, [this] { delete server; }, Qt::BlockingQueuedConnection);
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
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 free = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(free);
    }

    // The installation's settings pointing at this site and trusting its key.
    void install() const { updater::saveUpdateSite(address(), publicKey); }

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
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }
    void publish(const QString &path, const QByteArray &bytes) const
    {
        put(path, bytes);
        put(path + updater::kSignatureSuffix, sign(bytes));
    }
    // Signed as `signedBytes`, but the site serves `servedBytes`.
    void publishTampered(const QString &path, const QByteArray &signedBytes, const QByteArray &servedBytes) const
    {
        put(path, servedBytes);
        put(path + updater::kSignatureSuffix, sign(signedBytes));
    }
    QString folder() const { return root.path(); }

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
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        pending.remove(socket);
        const QString path = QUrl::fromPercentEncoding(requestLine.value(1));
        {
            QMutexLocker lock(&mutex);
            requested << path;
        }
        QFile file(root.path() + path);
        QByteArray answer;
        if (!path.contains(QLatin1String("..")) && QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly)) {
            const QByteArray body = file.readAll();
            answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(answer);
        socket->disconnectFromHost();
    }

    QTemporaryDir root;
    QThread thread;
    QObject *context = nullptr;
    QTcpServer *server = nullptr;
    quint16 port = 0;
    QByteArray secretKey;
    QHash<QTcpSocket *, QByteArray> pending;
    mutable QMutex mutex;
    QStringList requested;
};

} // namespace testsupport
