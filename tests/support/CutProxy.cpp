/*
 * Relays bytes between loopback TCP clients and a PostgreSQL Unix socket on one background thread,
 * and breaks the links on request. The constructor opens the listener and starts the thread;
 * through() then gives clients a URI that leads to it. While the thread runs it alone touches
 * links_, and callers steer it through atomics; stall() and cutAll() also wait until the loop has
 * acted.
 */
#include "support/CutProxy.h"

#include <QFile>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Gives the first match as written, without percent-decoding, or an empty string when the
// parameter is absent. `name` goes into the pattern unescaped.
QString queryValue(const QString &uri, const QString &name)
{
    const QRegularExpression re(QStringLiteral("[?&]%1=([^&#]*)").arg(name));
    const QRegularExpressionMatch m = re.match(uri);
    return m.hasMatch() ? m.captured(1) : QString();
}

// send() may take only part of the data, so this goes on from where it stopped; on false the
// callers close the link.
bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        // A peer gone is a closed link, not the process's end (SIGPIPE).
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

CutProxy::CutProxy(const QString &server)
{
    QString port = queryValue(server, QStringLiteral("port"));
    if (port.isEmpty())
        port = QStringLiteral("5432");
    // libpq's name for the socket: host=/tmp without a port gives /tmp/.s.PGSQL.5432.
    socketPath_ = queryValue(server, QStringLiteral("host")) + QStringLiteral("/.s.PGSQL.") + port;
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname() reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("the cut proxy cannot listen on the loopback");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { loop(); });
}

CutProxy::~CutProxy()
{
    stopping_ = true;
    // Joined before anything is closed, since links_ and the listener belong to the loop until it
    // ends.
    if (thread_.joinable())
        thread_.join();
    for (Link &link : links_)
        closeLink(link);
    ::close(listener_);
}

// Only a host and port already in the URI are replaced, so `location` must carry both. With port_
// 40001, `port=5433#s` becomes `port=40001&sslmode=disable#s`; without TLS the loop can find
// COMMIT in the bytes.
QString CutProxy::through(const QString &location) const
{
    QString uri = location;
    uri.replace(QRegularExpression(QStringLiteral("([?&])host=[^&#]*")), QStringLiteral("\\1host=127.0.0.1"));
    uri.replace(QRegularExpression(QStringLiteral("([?&])port=[^&#]*")),
                QStringLiteral("\\1port=") + QString::number(port_));
    const qsizetype mark = uri.indexOf(u'#');
    uri.insert(mark < 0 ? uri.size() : mark, QStringLiteral("&sslmode=disable"));
    return uri;
}

void CutProxy::cutAtNextCommit(Cut how)
{
    // -1 stands for nothing armed; a second call before a COMMIT replaces the first.
    armed_ = int(how);
}

void CutProxy::stall(bool stalled)
{
    stalled_ = stalled;
    // In force once a round of the loop has begun after it: nothing more is forwarded from then.
    const qint64 at = rounds_.load();
    // The loop counts a round before it reads stalled_: from at = 7, round 8 is sure to see the
    // new value, and a count of 9 shows that round 8 is over.
    while (rounds_.load() < at + 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CutProxy::cutAll()
{
    cutAll_ = true;
    // The loop clears the flag once the links are closed, so it serves as request and
    // acknowledgement.
    while (cutAll_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CutProxy::closeLink(Link &link)
{
    if (link.client >= 0)
        ::close(link.client);
    if (link.server >= 0)
        ::close(link.server);
    link.client = link.server = -1;
}

// One thread for every connection: a poll over the listener and both ends of each link.
void CutProxy::loop()
{
    char buffer[64 * 1024];
    while (!stopping_) {
        if (cutAll_) {
            for (Link &link : links_)
                closeLink(link);
            links_.clear();
            // One cutAll() counts as one cut, however many links it closed.
            ++cuts_;
            cutAll_ = false;
        }
        ++rounds_;
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        const bool stalled = stalled_;
        // Left out of the poll while stalled, so that even a hangup goes unnoticed and the link
        // stays open.
        if (!stalled)
            for (const Link &link : links_) {
                fds.push_back({link.client, POLLIN, 0});
                fds.push_back({link.server, POLLIN, 0});
            }
        // The timeout bounds how long an idle loop takes to notice a changed flag.
        if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(socketPath_);
            std::memcpy(address.sun_path, path.constData(),
                        std::min(size_t(path.size()), sizeof(address.sun_path) - 1));
            if (client >= 0 && server >= 0 && !refusing_ &&
                ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
                links_.push_back({client, server, false});
            } else {
                if (client >= 0)
                    ::close(client);
                if (server >= 0)
                    ::close(server);
            }
        }
        if (stalled)
            continue;
        // Entry 0 is the listener and link k has entries 2k+1 and 2k+2: i = 2 means links_[1] with
        // fds[3] and fds[4]. A link accepted in this round has no entries yet.
        for (std::size_t i = 0; i + 1 < fds.size(); i += 2) {
            Link &link = links_[i / 2];
            if (link.client < 0)
                continue;
            if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(link.client, buffer, sizeof buffer);
                if (n <= 0) {
                    closeLink(link);
                    continue;
                }
                const int armed = armed_.load();
                if (armed >= 0 && ::memmem(buffer, size_t(n), "COMMIT", 6)) {
                    armed_ = -1;
                    if (Cut(armed) == Cut::BeforeTheServerHeard) {
                        // Counted before the close, so a test that sees its connection drop
                        // already reads the new count.
                        ++cuts_;
                        closeLink(link);
                        continue;
                    }
                    link.awaitingAnswer = true;
                }
                if (!writeAll(link.server, buffer, n)) {
                    closeLink(link);
                    continue;
                }
            }
            if (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(link.server, buffer, sizeof buffer);
                // After a forwarded COMMIT, whatever comes next from the server, data or a hangup,
                // ends the link and counts as the cut.
                if (n <= 0 || link.awaitingAnswer) {
                    if (link.awaitingAnswer)
                        ++cuts_;
                    closeLink(link);
                    continue;
                }
                if (!writeAll(link.client, buffer, n))
                    closeLink(link);
            }
        }
        // Erased only after the pass, because removing a link inside it would shift the i / 2
        // indexing.
        std::erase_if(links_, [](const Link &link) { return link.client < 0; });
    }
}

} // namespace testsupport
