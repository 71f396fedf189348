// A stand-in for a PostgreSQL server on 127.0.0.1, for what a client sends to whatever answers: it
// declines TLS, asks for the password in clear and records what arrived. Given a certificate of its own it
// takes TLS under it instead, offers SCRAM-SHA-256-PLUS (bound to that certificate) and records the
// client's proof, from which a stand-in could guess the password offline.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace testsupport {

class FakePgServer
{
public:
    FakePgServer();
    // Under this certificate and key (PEM files); useCertificate changes them for the next connections.
    FakePgServer(const QString &certificate, const QString &key);
    ~FakePgServer();
    FakePgServer(const FakePgServer &) = delete;
    FakePgServer &operator=(const FakePgServer &) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }
    int tlsRequests() const { return tlsRequests_; }
    int startups() const { return startups_; }
    // The passwords the clients sent, as they came.
    QList<QByteArray> passwords() const;
    // TLS handshakes finished, and the SCRAM proofs (client-final messages) received inside them.
    int handshakes() const { return handshakes_; }
    QList<QByteArray> proofs() const;
    void useCertificate(const QString &certificate, const QString &key);
    // Returns once every connection made before it has been dealt with (the counts above are then whole).
    void settle();

private:
    void serve();
    void talk(int client);
    void talkTls(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> tlsRequests_{0};
    std::atomic<int> startups_{0};
    mutable std::mutex lock_;
    QList<QByteArray> passwords_;
    QList<QByteArray> proofs_;
    std::atomic<int> handshakes_{0};
    std::atomic<int> settled_{0};
    int settles_ = 0;
    QString certificate_;
    QString key_;
    std::thread thread_;
};

// A self-signed certificate for the name `name` (no authority's, as Debian's server certificate) and its
// key, made now by OpenSSL in `folder` as NAME.crt and NAME.key; false when they could not be made.
bool makeSelfSignedCertificate(const QString &folder, const QString &name);
// A certificate for `name` issued by an authority made beside it (NAME-ca.crt), as NAME.crt and NAME.key.
bool makeIssuedCertificate(const QString &folder, const QString &name);
// The SHA-256 fingerprint of a PEM certificate file, as the program shows one (hex pairs, colons).
QString certificateFingerprint(const QString &file);

} // namespace testsupport
