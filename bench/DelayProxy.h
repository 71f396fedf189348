// The office network stood in for on one computer: a forwarding proxy between the program and a database
// server (its Unix socket, or its TCP address on this machine's loopback) that holds every chunk of bytes
// a set time before passing it on, either way, and counts the round trips (each time the program speaks
// again after the server answered). It passes bytes only: TLS, where the server speaks it, ends there.
#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

class DelayProxy
{
public:
    // Forwards to `upstream`, the server's socket (e.g. /tmp/pgb/.s.PGSQL.54400) or `host:port` on the
    // loopback (e.g. 127.0.0.1:5499), holding each chunk `delayUs` microseconds each way. Listens on a
    // Unix socket of the same port number in a folder of its own, or on a port of its own on 127.0.0.1.
    // Throws std::runtime_error when it cannot.
    DelayProxy(const QString &upstream, int delayUs);
    ~DelayProxy();
    DelayProxy(const DelayProxy &) = delete;
    DelayProxy &operator=(const DelayProxy &) = delete;

    // libpq's URI `server` (host a socket folder, or a TCP host and port) pointed at the proxy instead:
    // a TCP address keeps its host, so that the certificate is checked against the name the server's
    // carries, and takes the proxy's port.
    static QString upstreamOf(const QString &server);
    QString throughProxy(const QString &server) const;

    // Round trips and chunks over every connection so far, and the connections made through it (one
    // that sent nothing too).
    qint64 trips() const { return trips_.load(); }
    qint64 chunks() const { return chunks_.load(); }
    qint64 connections() const { return connections_.load(); }

private:
    struct Link;
    void acceptLoop();

    QString upstream_;
    QString folder_;
    QString socketPath_;
    QByteArray tcpHost_; // empty: the upstream is a Unix socket
    int tcpPort_ = 0;
    int listenPort_ = 0;
    int delayUs_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> trips_{0};
    std::atomic<qint64> chunks_{0};
    std::atomic<qint64> connections_{0};
    std::thread acceptor_;
    std::mutex linksLock_;
    std::vector<std::unique_ptr<Link>> links_;
};

} // namespace bench
