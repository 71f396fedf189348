// A stand-in for a PostgreSQL server on 127.0.0.1, for what a client sends to whatever answers: it
// declines TLS, asks for the password in clear and records what arrived.
#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>
#include <thread>

namespace testsupport {

class FakePgServer
{
public:
    FakePgServer();
    ~FakePgServer();
    FakePgServer(const FakePgServer &) = delete;
    FakePgServer &operator=(const FakePgServer &) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }
    int tlsRequests() const { return tlsRequests_; }
    int startups() const { return startups_; }
    // The passwords the clients sent, as they came.
    QList<QByteArray> passwords() const;

private:
    void serve();
    void talk(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> tlsRequests_{0};
    std::atomic<int> startups_{0};
    mutable std::mutex lock_;
    QList<QByteArray> passwords_;
    std::thread thread_;
};

} // namespace testsupport
