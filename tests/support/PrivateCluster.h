// A PostgreSQL cluster of a test's own on 127.0.0.1 (a free port) and a Unix socket in its folder, with TLS
// on a self-signed certificate made at its start, for what the test server (a socket only) cannot show:
// a connection over TCP, its TLS and the pg_hba.conf lines that let it in. Its superuser `tolvane` comes
// in by the socket; `allows` puts other lines after that one and has the server read them again, so that
// one cluster serves every case.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class PrivateCluster
{
public:
    PrivateCluster();
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster &) = delete;
    PrivateCluster &operator=(const PrivateCluster &) = delete;

    // Started; false without the test server's PostgreSQL (scripts/with-test-server) or where it failed.
    bool started() const { return started_; }
    int port() const { return port_; }
    QString folder() const { return dir_.path(); }
    QString certificate() const { return dir_.path() + QStringLiteral("/server.crt"); }

    // `lines` are pg_hba.conf's from now on, after the superuser's own; `tls` whether the server offers TLS.
    // Returns once the server has read them (a session begun after it reports the new load).
    bool allows(const QStringList &lines, bool tls = true);
    // A statement as the superuser, on the database postgres.
    void administer(const QString &sql);

private:
    QString socketAddress() const;
    QString tlsSettings(bool tls) const;
    bool putInData(const QString &name, const QString &text);

    QTemporaryDir dir_{QStringLiteral("/tmp/tolvane-cluster.XXXXXX")};
    QString bin_;
    int port_ = 0;
    bool started_ = false;
};

} // namespace testsupport
