/*
 * Answers HTTP requests on a local port with fixed replies chosen by path. The object moves itself
 * to its own thread, where the listening socket, the connections and their buffers are used by
 * queued calls and signals. A connection collects bytes until the headers are complete, then gets
 * one answer and is closed, or is left waiting when the answer is empty. The creating thread reads
 * the port, set before the constructor returns, and an atomic request count.
 */
#include "CannedHttpServer.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The length is always the true size of the body, and extraHeaders must bring their own line ends,
// as the blank line follows them directly.
QByteArray response(const QByteArray &statusLine, const QByteArray &body, const QByteArray &extraHeaders = {})
{
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

} // namespace

// The thread must run and own this object before the blocking call: a blocking queued call within
// one thread would deadlock, and without a running event loop it would not return. Waiting here
// means the port is known once construction ends.
CannedHttpServer::CannedHttpServer()
{
    m_thread.setObjectName(QStringLiteral("CannedHttpServer"));
    m_thread.start();
    moveToThread(&m_thread);
    QMetaObject::invokeMethod(this, "listenOnAnyPort", Qt::BlockingQueuedConnection);
}

// The sockets belong to the server's thread, so they are closed there while its event loop still
// runs. Only then is the thread told to end and waited for, before its object is destroyed.
CannedHttpServer::~CannedHttpServer()
{
    QMetaObject::invokeMethod(this, "stop", Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QUrl CannedHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void CannedHttpServer::listenOnAnyPort()
{
    m_server = new QTcpServer(this);
    // Port 0 lets the system pick a free one, so parallel test runs do not collide.
    if (m_server->listen(QHostAddress::LocalHost, 0))
        m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &CannedHttpServer::onConnection);
}

void CannedHttpServer::stop()
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        it.key()->abort();
    m_pending.clear();
    delete m_server;
    m_server = nullptr;
}

void CannedHttpServer::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void CannedHttpServer::onReadable(QTcpSocket *socket)
{
    // A request may arrive in pieces, so the buffer is kept per socket across calls.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    // Anything but a request line, such as a TLS handshake, is hung up on.
    if (!buffer.isEmpty() && (buffer[0] < 'A' || buffer[0] > 'Z')) {
        socket->abort();
        return;
    }
    if (!buffer.contains("\r\n\r\n"))
        return;
    // Counted once the headers are complete, which includes requests that get no answer.
    ++m_requests;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.size() >= 2 ? requestLine[1] : QByteArray("/");
    buffer.clear();
    const QByteArray answer = answerFor(path);
    if (answer.isEmpty())
        return; // keep the connection open and say nothing
    socket->write(answer);
    // Closes after the written bytes have gone out, unlike abort(), which would drop them.
    socket->disconnectFromHost();
}

QByteArray CannedHttpServer::answerFor(const QByteArray &path)
{
    if (path == "/Law/MinWin.dat")
        return response("200 OK", "8\r\n", "Content-Type: text/plain\r\n");
    // The explicit size is needed because the first byte is zero and would end a C string. The 15
    // are 5 raw bytes, 7 for " binary", 2 for the line end and the literal's closing zero.
    if (path == "/Law/Version.dat")
        return response("200 OK", QByteArray("\x00\x01\x02\xff\xfe binary\r\n", 15),
                        "Content-Type: application/octet-stream\r\n");
    if (path == "/Law/Additions.txt")
        return response("200 OK", "Caf\xc3\xa9 notes\nline two\n");
    if (path == "/Law/latin1.txt")
        return response("200 OK", "Caf\xe9");
    if (path == "/Law/missing.dat")
        return response("404 Not Found", "no such file");
    if (path == "/Law/broken")
        return response("500 Internal Server Error", "");
    if (path == "/Law/empty.txt")
        return response("200 OK", "");
    if (path == "/Law/moved")
        return response("302 Found", "", "Location: /Law/MinWin.dat\r\n");
    if (path == "/Law/moved-twice")
        return response("301 Moved Permanently", "", "Location: /Law/moved\r\n");
    if (path == "/Law/loop")
        return response("302 Found", "", "Location: /Law/loop\r\n");
    if (path == "/Law/to-ftp")
        return response("302 Found", "", "Location: ftp://127.0.0.1/file\r\n");
    if (path == "/Law/silent")
        return {};
    if (path == "/Law/big")
        return response("200 OK", QByteArray(100000, 'b'));
    // Without a Content-Length the client learns the size only when the connection closes.
    if (path == "/Law/big-unannounced")
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(100000, 'b');
    if (path == "/Law/moved-with-body")
        return response("302 Found", "the redirect's own text", "Location: /Law/MinWin.dat\r\n");
    return response("404 Not Found", "");
}
