/*
 * Runs a throwaway PostgreSQL server out of a temporary folder. The constructor makes a
 * certificate, creates the data folder, writes the TLS settings and starts the server, in that
 * order, and gives up at the first step that fails, leaving started_ false. Later changes of
 * access lines or TLS are staged as files, copied in by the server's user and loaded by a reload,
 * after which new sessions are opened until one reports a new load time. The superuser's own
 * sessions go through the Unix socket.
 */
#include "support/PrivateCluster.h"

#include "platform/db/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one.
    // getsockname reads the choice back in network byte order, hence ntohs.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

// As the test server's own user (the server refuses root).
bool run(QStringList args)
{
    const QString runAs = qEnvironmentVariable("TOLVANE_TEST_SERVER_RUN_AS");
    if (!runAs.isEmpty())
        args =
            QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), runAs, QStringLiteral("--")} + args;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // start takes the list by const reference, so it sees the arguments without the program name
    // whichever parameter is evaluated first. The list must not be empty.
    p.start(args.takeFirst(), args);
    // Longer than the 60 seconds pg_ctl is given to start the server, so pg_ctl reports its own
    // time-out first. A program that could not be started also ends up here.
    if (!p.waitForFinished(90000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    if (p.exitCode() != 0)
        std::fprintf(stderr, "%s\n", p.readAll().constData());
    // The exit code means nothing after a crash, so the exit status is checked as well.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

QString PrivateCluster::tlsSettings(bool tls) const
{
    return QStringLiteral("ssl = %1\nssl_cert_file = '%2/server.crt'\nssl_key_file = '%2/server.key'\n")
        .arg(tls ? QStringLiteral("on") : QStringLiteral("off"), dir_.path());
}

// A file of the data folder written afresh, by the server's own user (the folder is its).
bool PrivateCluster::putInData(const QString &name, const QString &text)
{
    // The data folder belongs to the server's user, who may not be the test's. The text is
    // therefore written beside it, made readable to others and copied by that user, who then owns
    // a newly created copy.
    const QString staged = dir_.path() + QStringLiteral("/staged");
    QFile f(staged);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        return false;
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    return run({QStringLiteral("cp"), staged, dir_.path() + QStringLiteral("/data/") + name});
}

PrivateCluster::PrivateCluster()
{
    if (qEnvironmentVariableIsEmpty("TOLVANE_TEST_SERVER_PG_CTL") || !dir_.isValid())
        return;
    // The temporary folder starts out open to its owner only, but the server's user has to create
    // the key, the data folder, the log and the socket in it.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    bin_ = QFileInfo(qEnvironmentVariable("TOLVANE_TEST_SERVER_PG_CTL")).absolutePath();
    port_ = freePort();
    const QString d = dir_.path();
    // The umask keeps the key private to the server's user, as PostgreSQL refuses a key file that
    // others can read. With -nodes the key has no passphrase, so the start needs no prompt.
    if (!run({QStringLiteral("sh"), QStringLiteral("-c"),
              QStringLiteral(
                  "umask 077 && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=dbserver "
                  "-keyout %1/server.key -out %1/server.crt 2>/dev/null")
                  .arg(d)}) ||
        !run({bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), d + QStringLiteral("/data"),
              QStringLiteral("-U"), QStringLiteral("tolvane"), QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
              QStringLiteral("--no-sync")}))
        return;
    // TLS in the settings file the server reads again (an option given at the start would outrank it).
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c "
                                           "max_connections=20")
                                .arg(port_)
                                .arg(d);
    if (!putInData(QStringLiteral("postgresql.auto.conf"), tlsSettings(true)))
        return;
    started_ = run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), d + QStringLiteral("/data"),
                    QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
                    d + QStringLiteral("/log"), QStringLiteral("-o"), options, QStringLiteral("start")});
}

PrivateCluster::~PrivateCluster()
{
    // An immediate stop skips the final checkpoint, which is no loss as the data is thrown away.
    // Waiting matters: dir_ removes the folder right after this body.
    if (started_)
        run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), dir_.path() + QStringLiteral("/data"),
             QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
             QStringLiteral("stop")});
}

QString PrivateCluster::socketAddress() const
{
    // A host that is a folder makes libpq use the Unix socket there, and the port is part of the
    // socket file's name.
    return QStringLiteral("postgresql:///postgres?host=%1&port=%2&user=tolvane").arg(dir_.path()).arg(port_);
}

void PrivateCluster::administer(const QString &sql)
{
    platform::db::Connection admin;
    admin.open(socketAddress());
    admin.execute(sql);
}

bool PrivateCluster::allows(const QStringList &lines, bool tls)
{
    if (!started_)
        return false;
    const QString loadedAt = QStringLiteral("SELECT pg_conf_load_time()::text");
    QString before;
    {
        platform::db::Connection admin;
        admin.open(socketAddress());
        before = admin.scalar(loadedAt).toString();
    }
    // The server uses the first line that matches, so this one comes first to keep the superuser's
    // socket open whatever the test adds. The polling below and administer depend on it.
    QString text = QStringLiteral("local all tolvane trust\n");
    for (const QString &line : lines)
        text += line + u'\n';
    // Both files must be in place before the reload, which only sends a signal and does not wait
    // for the server to act on it.
    if (!putInData(QStringLiteral("pg_hba.conf"), text) ||
        !putInData(QStringLiteral("postgresql.auto.conf"), tlsSettings(tls)) ||
        !run({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), dir_.path() + QStringLiteral("/data"),
              QStringLiteral("reload")}))
        return false;
    // The postmaster reads the files again when the signal reaches it; a session begun after that reports the
    // time of that load (one begun before it, the time of the load before).
    for (int tries = 0; tries < 6000; ++tries) {
        platform::db::Connection admin;
        admin.open(socketAddress());
        if (admin.scalar(loadedAt).toString() != before)
            return true;
        ::usleep(10000);
    }
    // Reached after 6000 pauses of 10 ms, so at least about 60 seconds without a new load time.
    return false;
}

} // namespace testsupport
