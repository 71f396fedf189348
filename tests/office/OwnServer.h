// The office tests' own server (test_office.ownserver): stopped as an office's server goes away and started
// again, for the tests that need it gone in the middle of their work.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace officetest {

// The server a test runs on, stopped and started by its pg_ctl (scripts/with-test-server says where).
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
    // cannot start, so it is tried again. A server whose recovery fails does not start by itself: that is
    // not tried again (a second recovery may get past what stopped the first, which an office's server
    // started by its service manager cannot count on).
    static bool start()
    {
        QFile log(qEnvironmentVariable("TOLVANE_TEST_SERVER_LOG"));
        const qint64 from = log.size();
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (pgCtl({QStringLiteral("-l"), log.fileName(), QStringLiteral("-t"), QStringLiteral("60"),
                       QStringLiteral("-o"), qEnvironmentVariable("TOLVANE_TEST_SERVER_OPTIONS"),
                       QStringLiteral("start")}))
                return true;
            if (log.open(QIODevice::ReadOnly)) {
                log.seek(from);
                const bool recoveryFailed = log.readAll().contains("startup process failure");
                log.close();
                if (recoveryFailed) {
                    std::fprintf(stderr, "the server's recovery failed: see %s\n",
                                 qPrintable(log.fileName()));
                    return false;
                }
            }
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
