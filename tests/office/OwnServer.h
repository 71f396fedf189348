// The office tests' own server (tests/office/with-own-server), stopped and started as an office's server is.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace officetest {

// The server this test runs on, stopped and started by its pg_ctl (scripts/with-test-server says where).
class OwnServer
{
public:
    static bool available() { return qEnvironmentVariableIsSet("TOLVANE_TEST_SERVER_STOPPABLE"); }
    // As an office's server goes away: shut down politely, at once, or its postmaster killed outright.
    enum class Stop { Fast, Immediate, KillPostmaster };
    static const char *nameOf(Stop how)
    {
        return how == Stop::Fast ? "fast" : how == Stop::Immediate ? "immediate" : "killed";
    }
    static bool stop(Stop how)
    {
        if (how != Stop::KillPostmaster)
            return pgCtl({QStringLiteral("-m"), QString::fromLatin1(nameOf(how)), QStringLiteral("stop")});
        QFile pidFile(qEnvironmentVariable("TOLVANE_TEST_SERVER_DATA") + QStringLiteral("/postmaster.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return false;
        const pid_t pid = pid_t(pidFile.readLine().trimmed().toLongLong());
        if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
            return false;
        // Gone once it can no longer be signalled (it is no child of ours: nobody waits for it here).
        QElapsedTimer t;
        t.start();
        while (::kill(pid, 0) == 0 && t.elapsed() < 30000)
            QThread::msleep(20);
        return ::kill(pid, 0) != 0;
    }
    // After a kill the old server's sessions end on their own a moment later; until then a new server
    // cannot start, so it is tried again.
    static bool start()
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (pgCtl({QStringLiteral("-l"), qEnvironmentVariable("TOLVANE_TEST_SERVER_LOG"),
                       QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                       qEnvironmentVariable("TOLVANE_TEST_SERVER_OPTIONS"), QStringLiteral("start")}))
                return true;
            if (t.elapsed() > 60000)
                return false;
            QThread::msleep(500);
        }
    }

private:
    static bool pgCtl(const QStringList &what)
    {
        QStringList args{qEnvironmentVariable("TOLVANE_TEST_SERVER_PG_CTL"), QStringLiteral("-D"),
                         qEnvironmentVariable("TOLVANE_TEST_SERVER_DATA"), QStringLiteral("-w")};
        args += what;
        const QString runAs = qEnvironmentVariable("TOLVANE_TEST_SERVER_RUN_AS");
        if (!runAs.isEmpty())
            args = QStringList{QStringLiteral("-u"), runAs, QStringLiteral("--")} + args;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(runAs.isEmpty() ? args.takeFirst() : QStringLiteral("runuser"), args);
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        if (p.exitCode() != 0)
            std::fprintf(stderr, "pg_ctl: %s\n", p.readAll().constData());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

} // namespace officetest
