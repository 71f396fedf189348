// A network between a test and its server that can fail on command: a forwarding proxy on loopback TCP
// to the test server's Unix socket, which cuts a connection at the next COMMIT it sees (before the server
// has it, or once the server has answered it, the answer dropped), or stops forwarding altogether, as a
// workstation that hangs or loses its network would.
#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class CutProxy
{
public:
    // Forwards to the server of `server` (libpq's URI with host a socket folder, as TOLVANE_TEST_SERVER).
    // Throws std::runtime_error when it cannot listen.
    explicit CutProxy(const QString &server);
    ~CutProxy();
    CutProxy(const CutProxy &) = delete;
    CutProxy &operator=(const CutProxy &) = delete;

    // The URI `location` (on the same server; `#schema` kept) reached through the proxy.
    QString through(const QString &location) const;

    enum class Cut {
        BeforeTheServerHeard,   // the COMMIT dropped and the connection closed both ways
        AfterTheServerAnswered, // the COMMIT forwarded; the server's answer dropped and the connection closed
    };
    // Arms one cut: the next COMMIT any connection sends. `cuts()` counts the cuts made.
    void cutAtNextCommit(Cut how);
    int cuts() const { return cuts_.load(); }

    // While stalled nothing is forwarded either way and no connection closes: the program and the server
    // each wait for the other. In force when it returns.
    void stall(bool stalled);
    // Every connection closed now, both ways, as a server that stops; done when it returns.
    void cutAll();
    // While refusing, a new connection is closed at once, as a server that is away.
    void refuse(bool refusing) { refusing_ = refusing; }

private:
    struct Link
    {
        int client = -1;
        int server = -1;
        bool awaitingAnswer = false;
    };
    void loop();
    void closeLink(Link &link);

    QString socketPath_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<bool> cutAll_{false};
    std::atomic<qint64> rounds_{0};
    std::atomic<int> armed_{-1};
    std::atomic<int> cuts_{0};
    std::vector<Link> links_;
    std::thread thread_;
};

} // namespace testsupport
