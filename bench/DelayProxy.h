// The office network stood in for on one computer: a forwarding proxy between the program and a database
// server's Unix socket that holds every chunk of bytes a set time before passing it on, either way, and
// counts the round trips (each time the program speaks again after the server answered).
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
    // Forwards to the server socket `upstream` (e.g. /tmp/pgb/.s.PGSQL.54400), holding each chunk
    // `delayUs` microseconds each way. Listens on a Unix socket of the same port number in a folder of
    // its own. Throws std::runtime_error when it cannot.
    DelayProxy(const QString &upstream, int delayUs);
    ~DelayProxy();
    DelayProxy(const DelayProxy &) = delete;
    DelayProxy &operator=(const DelayProxy &) = delete;

    // libpq's URI `server` (host a socket folder) pointed at the proxy instead.
    static QString upstreamOf(const QString &server);
    QString throughProxy(const QString &server) const;

    // Round trips and chunks over every connection so far.
    qint64 trips() const { return trips_.load(); }
    qint64 chunks() const { return chunks_.load(); }

private:
    struct Link;
    void acceptLoop();

    QString upstream_;
    QString folder_;
    QString socketPath_;
    int delayUs_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> trips_{0};
    std::atomic<qint64> chunks_{0};
    std::thread acceptor_;
    std::mutex linksLock_;
    std::vector<std::unique_ptr<Link>> links_;
};

} // namespace bench
