// A tiny HTTP server on 127.0.0.1 for the download tests. It runs in a thread of its own, so a
// blocking GET on the test's thread can be answered, and serves fixed answers by path.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QThread>
#include <QUrl>

#include <atomic>

class QTcpServer;
class QTcpSocket;

class CannedHttpServer : public QObject
{
    Q_OBJECT
public:
    CannedHttpServer();
    ~CannedHttpServer() override;

    QUrl url(const QString &path) const;
    int requestCount() const { return m_requests.load(); }

private slots:
    void listenOnAnyPort();
    void stop();

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    static QByteArray answerFor(const QByteArray &path);

    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    std::atomic<int> m_requests{0};
    QHash<QTcpSocket *, QByteArray> m_pending;
};
