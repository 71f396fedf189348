/*
 * Stands between the program and a PostgreSQL server and holds back what passes in either
 * direction by a set delay, counting connections, chunks and round trips. upstreamOf turns a
 * server address into the place to connect to, the constructor listens on a local socket of the
 * same kind (Unix or TCP), and throughProxy rewrites the address so that libpq comes to that
 * socket. The accept thread pairs each client with a connection of its own to the server in a
 * Link, whose four threads carry the bytes. The destructor ends the accept thread first and the
 * links after it.
 */
#include "DelayProxy.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <libpq-fe.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace bench {

namespace {

// Adds microseconds and carries whole seconds, since clock_nanosleep refuses a nanosecond part of
// 1000000000 or more. From 5 s and 999900000 ns, 250 us more gives 1000150000 ns, which becomes 6
// s and 150000 ns.
timespec nowPlus(const timespec &at, int us)
{
    timespec t = at;
    t.tv_nsec += long(us) * 1000;
    while (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // A path that exactly fills sun_path is refused too, as it would leave no room for the closing
    // zero, which comes from the zeroed structure.
    if (bytes.size() >= qsizetype(sizeof(address.sun_path)))
        throw std::runtime_error("socket path too long: " + bytes.toStdString());
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return address;
}

// The address's own words for `name` as libpq reads them (a URI's host and port, or its query's).
QString conninfoValue(const QString &uri, const char *name)
{
    QString value;
    char *error = nullptr;
    // An address libpq cannot parse gives no options, and the caller then gets an empty string,
    // the same as for a value that is not set. The option list and the error text belong to libpq
    // and are released with its own functions.
    if (PQconninfoOption *options = PQconninfoParse(uri.toUtf8().constData(), &error)) {
        for (const PQconninfoOption *o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, name) == 0 && o->val)
                value = QString::fromUtf8(o->val);
        PQconninfoFree(options);
    }
    PQfreemem(error);
    return value;
}

// Small chunks go at once, as the program's and the server's own sockets send them.
void noDelay(int socket)
{
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Tries the addresses the name resolves to, IPv4 or IPv6, in turn until one accepts. Returns a
// connected socket that the caller must close, or -1 if the name does not resolve or no address
// answers.
int connectTcp(const QByteArray &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int s = -1;
    for (const addrinfo *a = found; a && s < 0; a = a->ai_next) {
        s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s >= 0 && ::connect(s, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(s);
            // Back to -1 so that the loop goes on to the next address, and so that a closed
            // descriptor is not returned if this was the last.
            s = -1;
        }
    }
    ::freeaddrinfo(found);
    if (s >= 0)
        noDelay(s);
    return s;
}

} // namespace

// One connection of the program: a reader and a writer each way, so that a chunk is held its delay from
// the moment it arrived, whatever came before it.
struct DelayProxy::Link
{
    struct Chunk
    {
        timespec due;
        // An end of stream travels through the queue like data, so it is delayed as well and
        // cannot overtake bytes that were read before it.
        QByteArray bytes; // empty: the sender closed its side
    };
    struct Pipe
    {
        std::mutex lock;
        std::condition_variable ready;
        std::deque<Chunk> queue;
        std::thread reader;
        std::thread writer;
    };

    // Both descriptors belong to the link from here on and are closed only in stop(), after its
    // threads have ended.
    int client = -1;
    int server = -1;
    Pipe up;   // program to server
    Pipe down; // server to program
    // Shared by the two reader threads, hence atomic. It starts true so that the program's first
    // chunk counts as a trip.
    std::atomic<bool> serverSpokeLast{true};

    void run(DelayProxy &proxy)
    {
        start(proxy, up, client, server, true);
        start(proxy, down, server, client, false);
    }

    // Starts one direction. The threads keep references to the pipe and to this link, so the link
    // must stay at its address until stop() has joined them.
    void start(DelayProxy &proxy, Pipe &pipe, int from, int to, bool towardsServer)
    {
        pipe.reader = std::thread([&proxy, &pipe, from, towardsServer, this] {
            QByteArray buffer(64 * 1024, Qt::Uninitialized);
            for (;;) {
                const ssize_t n = ::read(from, buffer.data(), size_t(buffer.size()));
                if (n < 0 && errno == EINTR)
                    continue;
                timespec now{};
                // The clock is read as soon as the bytes are in, and the due time is fixed then.
                // With a delay of 1000 us, chunks arriving at 0 and 300 us leave at 1000 and 1300
                // us: the delays overlap and do not add up. The monotonic clock keeps changes of
                // the system time out of it.
                clock_gettime(CLOCK_MONOTONIC, &now);
                Chunk chunk{nowPlus(now, proxy.delayUs_),
                            n > 0 ? QByteArray(buffer.constData(), n) : QByteArray()};
                if (n > 0) {
                    ++proxy.chunks_;
                    // A trip begins when the program sends after the server has spoken; further
                    // chunks of the same request find the flag already cleared. Two chunks up,
                    // three down and one up make six chunks and two trips.
                    if (towardsServer && serverSpokeLast.exchange(false))
                        ++proxy.trips_;
                    else if (!towardsServer)
                        serverSpokeLast = true;
                }
                {
                    const std::lock_guard guard(pipe.lock);
                    pipe.queue.push_back(std::move(chunk));
                }
                pipe.ready.notify_one();
                // End of stream and a read error are treated alike: the empty chunk queued above
                // tells the writer to finish, and this thread ends.
                if (n <= 0)
                    return;
            }
        });
        pipe.writer = std::thread([&pipe, to] {
            // Linux may wake a thread later than asked by its timer slack, 50 us by default, which
            // would distort short delays. The setting belongs to the calling thread, so it is made
            // inside the writer.
            prctl(PR_SET_TIMERSLACK, 1UL);
            for (;;) {
                Chunk chunk;
                {
                    std::unique_lock guard(pipe.lock);
                    // The condition is checked before waiting, so a chunk queued before this
                    // thread got here is not missed.
                    pipe.ready.wait(guard, [&] { return !pipe.queue.empty(); });
                    chunk = std::move(pipe.queue.front());
                    pipe.queue.pop_front();
                }
                // Waits for a point in time and not for a length, so a wait broken by a signal
                // resumes without growing, and a due time already past returns at once. The call
                // returns its error code directly instead of setting errno.
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &chunk.due, nullptr) == EINTR) {
                }
                // Only the sending half is closed, so the other direction can still deliver an
                // answer that is on its way.
                if (chunk.bytes.isEmpty()) {
                    ::shutdown(to, SHUT_WR);
                    return;
                }
                // send may take only part of a chunk, so the rest is offered again until the whole
                // of it has gone.
                qsizetype sent = 0;
                while (sent < chunk.bytes.size()) {
                    // A side that has gone (a session closed mid-answer) is an end, not a signal.
                    const ssize_t n = ::send(to, chunk.bytes.constData() + sent,
                                             size_t(chunk.bytes.size() - sent), MSG_NOSIGNAL);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n <= 0) {
                        ::shutdown(to, SHUT_RDWR);
                        return;
                    }
                    sent += n;
                }
            }
        });
    }

    // Shutting both sockets down wakes readers blocked in read; each queues its empty chunk, and
    // that in turn ends its writer. The descriptors are closed only after the joins, because a
    // number closed earlier could be reused while a thread still works with it.
    void stop()
    {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        for (Pipe *pipe : {&up, &down}) {
            if (pipe->reader.joinable())
                pipe->reader.join();
            if (pipe->writer.joinable())
                pipe->writer.join();
        }
        ::close(client);
        ::close(server);
    }
};

// Gives a socket path, starting with a slash, or host:port; the constructor tells the two apart by
// that slash. As in libpq, hostaddr wins over host. An address with host=/tmp and no port gives
// /tmp/.s.PGSQL.5432.
QString DelayProxy::upstreamOf(const QString &server)
{
    QString port = conninfoValue(server, "port");
    if (port.isEmpty())
        port = QStringLiteral("5432");
    const QString hostaddr = conninfoValue(server, "hostaddr");
    QString host = conninfoValue(server, "host");
    if (!hostaddr.isEmpty())
        return hostaddr + QLatin1Char(':') + port;
    if (host.isEmpty())
        host = QStringLiteral("/var/run/postgresql");
    if (host.startsWith(QLatin1Char('/')))
        return host + QStringLiteral("/.s.PGSQL.") + port;
    return host + QLatin1Char(':') + port;
}

QString DelayProxy::throughProxy(const QString &server) const
{
    QString uri = server;
    // An empty TCP host means the proxy listens on a Unix socket. libpq takes a host that starts
    // with a slash as the socket's folder and forms the file name from the port, so only the
    // folder is exchanged and the port stays.
    if (tcpHost_.isEmpty()) {
        uri.replace(QRegularExpression(QStringLiteral("([?&])host=[^&]*")),
                    QStringLiteral("\\1host=") + folder_);
        return uri;
    }
    const QString port = QString::number(listenPort_);
    uri.replace(QRegularExpression(QStringLiteral("([?&])port=[^&]*")), QStringLiteral("\\1port=") + port);
    // The host stays the name the certificate and the password file's line are checked against; the
    // connection goes to the proxy's address whatever it resolves to.
    const QRegularExpression hostaddr(QStringLiteral("([?&])hostaddr=[^&]*"));
    if (uri.contains(hostaddr))
        uri.replace(hostaddr, QStringLiteral("\\1hostaddr=127.0.0.1"));
    else
        uri += (uri.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
               QStringLiteral("hostaddr=127.0.0.1");
    // The authority's port, or one after its host where it names none; a query's port where it has no host.
    uri.replace(QRegularExpression(
                    QStringLiteral("^(postgres(?:ql)?://(?:[^@/?]*@)?(?:\\[[^]]*\\]|[^/?:]+))(?::\\d*)?")),
                QStringLiteral("\\1:") + port);
    // Asks libpq itself whether the port has taken effect, for an address that names it in neither
    // place. The hostaddr step has already made sure of a query, so an ampersand is right here.
    if (conninfoValue(uri, "port") != port)
        uri += QStringLiteral("&port=") + port;
    return uri;
}

DelayProxy::DelayProxy(const QString &upstream, int delayUs) : upstream_(upstream), delayUs_(delayUs)
{
    if (!upstream.startsWith(QLatin1Char('/'))) {
        // Split at the last colon, since an IPv6 host has colons of its own: ::1:5432 gives host
        // ::1 and port 5432. Brackets are removed below because getaddrinfo expects the bare
        // address.
        tcpHost_ = upstream.section(QLatin1Char(':'), 0, -2).toUtf8();
        tcpPort_ = upstream.section(QLatin1Char(':'), -1).toInt();
        if (tcpHost_.startsWith('[') && tcpHost_.endsWith(']'))
            tcpHost_ = tcpHost_.mid(1, tcpHost_.size() - 2);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at zero, so the system picks a free one at bind, and getsockname
        // writes it into the same structure for throughProxy to use.
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("the delay proxy cannot listen on 127.0.0.1");
        listenPort_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
        return;
    }
    folder_ = QDir::tempPath() + QStringLiteral("/tolvane-proxy-%1").arg(::getpid());
    QDir().mkpath(folder_);
    // Keeps the last part of the server's socket path, which carries the port, so that libpq finds
    // this socket in the new folder under the unchanged port.
    socketPath_ = folder_ + QStringLiteral("/") + upstream.section(QLatin1Char('/'), -1);
    ::unlink(QFile::encodeName(socketPath_).constData());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(socketPath_);
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("the delay proxy cannot listen on " + socketPath_.toStdString());
    acceptor_ = std::thread([this] { acceptLoop(); });
}

DelayProxy::~DelayProxy()
{
    // Set before the shutdown that wakes accept, so that a client accepted at the last moment is
    // turned away instead of getting a new link.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable())
        acceptor_.join();
    ::close(listener_);
    // The accept thread has been joined, so nothing adds to links_ any more and it can be walked
    // without the lock. The links stop before the members go, because their readers still update
    // the proxy's counters.
    for (auto &link : links_)
        link->stop();
    if (tcpHost_.isEmpty()) {
        ::unlink(QFile::encodeName(socketPath_).constData());
        // rmdir removes only an empty folder, which is why the socket file is deleted first.
        QDir().rmdir(folder_);
    }
}

void DelayProxy::acceptLoop()
{
    for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            return; // shut down
        }
        if (stopping_) {
            ::close(client);
            return;
        }
        // Counts clients accepted, including those turned away below because the server could not
        // be reached.
        ++connections_;
        int server = -1;
        if (!tcpHost_.isEmpty()) {
            noDelay(client);
            server = connectTcp(tcpHost_, tcpPort_);
        } else {
            server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = addressOf(upstream_);
            if (server >= 0 &&
                ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                ::close(server);
                server = -1;
            }
        }
        if (server < 0) {
            ::close(client);
            continue; // the program sees its connection refused
        }
        auto link = std::make_unique<Link>();
        link->client = client;
        link->server = server;
        link->run(*this);
        const std::lock_guard guard(linksLock_);
        // Held by pointer, so the link stays where its threads expect it when the list grows; it
        // remains there until the destructor stops it.
        links_.push_back(std::move(link));
    }
}

} // namespace bench
