#include "support/FakePgServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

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
    const quint32 length = quint32(body.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        m.append(char((length >> shift) & 0xff));
    return m + body;
}

} // namespace

FakePgServer::FakePgServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        throw std::runtime_error("the stand-in server could not listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

FakePgServer::~FakePgServer()
{
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

QList<QByteArray> FakePgServer::passwords() const
{
    const std::lock_guard guard(lock_);
    return passwords_;
}

void FakePgServer::serve()
{
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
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
        char head[8];
        if (!readAll(client, head, 4))
            return;
        const quint32 length = bigEndian(head);
        if (length < 8 || length > 10000)
            return;
        QByteArray body(qsizetype(length - 4), '\0');
        if (!readAll(client, body.data(), size_t(body.size())))
            return;
        const quint32 code = bigEndian(body.constData());
        if (code == 80877103 || code == 80877104) { // TLS, GSS encryption
            if (code == 80877103)
                ++tlsRequests_;
            sendAll(client, "N");
            continue;
        }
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
            passwords_.append(sent.left(sent.indexOf('\0')));
        }
        static constexpr char kRefused[] = "SFATAL\0C28P01\0Mpassword authentication failed\0";
        sendAll(client, message('E', QByteArray(kRefused, sizeof kRefused)));
        return;
    }
}

} // namespace testsupport
