/*
 * Runs a function in another process, by two routes. SecondProcess starts this same executable
 * with a flag, a peer's name and its arguments, and passes the fixture (as JSON) and the fault in
 * the environment; in the child, runPeerIfAsked() looks the name up in the registry and restores
 * both before the call. runForked() copies the running process instead, so it needs neither
 * registry nor JSON, and collects the body's output through a pipe. Either way the child marks
 * itself as a peer and sets the hooks for unscripted boxes and windows before the body runs.
 */
#include "support/SecondProcess.h"

#include "platform/os/Folders.h"
#include "platform/os/Machine.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "support/MessageScript.h"
#include "support/ProcessState.h"
#include "support/TestServer.h"
#include "support/WidgetDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

QHash<QString, PeerFunction> &peers()
{
    // Local to the function, so that it exists by the first registerPeer() call, whatever order
    // the static initialisers of the source files run in.
    static QHash<QString, PeerFunction> registry;
    return registry;
}

const char kPeerFlag[] = "--tolvane-peer";
const char kFixtureVariable[] = "TOLVANE_TEST_FIXTURE";

bool g_inPeer = false;

// The fixture of this process, as it stands, for a peer to take over.
QByteArray fixtureOfThisProcess()
{
    namespace os = platform::os;
    // takeOverFixture() reads these keys back, so a setting added here needs its line there too. A
    // clock that is not pinned goes over as an empty string, which the reader finds invalid and
    // leaves unpinned.
    const QJsonObject o{
        {"program", os::programFolder()},
        {"user", os::userFolder()},
        {"config", os::configFolder()},
        {"data", os::dataFolder()},
        {"defaultData", os::defaultDataFolder()},
        {"output", os::outputRoot()},
        {"lock", os::lockFolder()},
        {"clock", testClock().toString(Qt::ISODateWithMs)},
        {"computer", os::computerName()},
        {"serverDatabase", onServerLeg() ? testServerDatabase() : QString()},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void takeOverFixture(const QByteArray &json)
{
    namespace os = platform::os;
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (o.isEmpty())
        return;
    os::setProgramFolder(o.value("program").toString());
    os::setUserFolder(o.value("user").toString());
    os::setConfigFolder(o.value("config").toString());
    os::setDataFolder(o.value("data").toString());
    os::setDefaultDataFolder(o.value("defaultData").toString());
    os::setOutputRoot(o.value("output").toString());
    os::setLockFolder(o.value("lock").toString());
    const QDateTime clock = QDateTime::fromString(o.value("clock").toString(), Qt::ISODateWithMs);
    if (clock.isValid())
        pinTestClock(clock);
    os::setComputerName(o.value("computer").toString());
    adoptTestServerDatabase(o.value("serverDatabase").toString());
}

} // namespace

bool inSecondProcess()
{
    return g_inPeer;
}

bool registerPeer(const QString &name, PeerFunction fn)
{
    // A second function under the same name replaces the first. The result only gives a static
    // initialiser something to hold.
    peers().insert(name, std::move(fn));
    return true;
}

std::optional<int> runPeerIfAsked(int argc, char **argv)
{
    // The peer's own arguments begin at argv[3], after the program, the flag and the name.
    if (argc < 3 || qstrcmp(argv[1], kPeerFlag) != 0)
        return std::nullopt;
    const QString name = QString::fromLocal8Bit(argv[2]);
    const auto it = peers().constFind(name);
    if (it == peers().constEnd()) {
        std::fprintf(stderr, "no peer named %s\n", argv[2]);
        return 2;
    }
    QStringList args;
    for (int i = 3; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    g_inPeer = true;
    platform::ui::setMessageAnswerer(&unscriptedBoxes());
    platform::ui::Form::setModalHook(failUnscriptedModal);
    takeOverFixture(qgetenv(kFixtureVariable));
    faultvfs::armFromEnvironment();
    try {
        return (*it)(args);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "peer: %s\n", e.what());
        return 1;
    }
}

void peerSay(const QString &line)
{
    // std::endl flushes: output to a pipe is held back in a buffer, and the test would wait for a
    // line the peer had already said.
    std::cout << line.toStdString() << std::endl;
}

QString peerListen()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return QString();
    return QString::fromStdString(line);
}

ForkedRun runForked(const faultvfs::Rule &fault, const std::function<int()> &body, int timeoutMs)
{
    ForkedRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return run;
    // Text still in the buffers would be copied by the fork and come out twice, the second time
    // through the pipe as if the body had said it.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[1]);
        g_inPeer = true;
        platform::ui::setMessageAnswerer(&unscriptedBoxes());
        platform::ui::Form::setModalHook(failUnscriptedModal);
        // Armed in the child alone; the parent's file calls go on as before.
        faultvfs::arm(fault);
        int result = 1;
        try {
            result = body();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "forked peer: %s\n", e.what());
        }
        // _exit() flushes nothing, so what the body printed must be pushed out first.
        std::cout.flush();
        std::fflush(nullptr);
        // Nothing of the test's own state is torn down here: it is the parent's.
        ::_exit(result);
    }
    ::close(pipeFds[1]);
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    // Reads until read() gives 0, the end of the pipe, which comes only when no writing end is
    // open. That is why the parent closed its own copy above.
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(child, SIGKILL);
            run.timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, int(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    // Collects the child on every path, the timeout's SIGKILL included, so that none stays behind
    // as a zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A SIGKILL sent above for the timeout is not counted as the fault's. A body that returns 3
    // gives exitCode 3; a child ended by any signal gives -1.
    run.killed = !run.timedOut && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Blank lines are dropped and the others trimmed, so peerSay() of an empty string leaves no
    // entry.
    for (const QByteArray &line : out.split('\n'))
        if (!line.trimmed().isEmpty())
            run.lines << QString::fromLocal8Bit(line).trimmed();
    return run;
}

SecondProcess::SecondProcess(const QString &peer, const QStringList &args) : peer_(peer), args_(args) {}

SecondProcess::~SecondProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void SecondProcess::setFault(const faultvfs::Rule &rule)
{
    // Kept as text until start() puts it in the peer's environment; a call after that does not
    // reach the running peer.
    fault_ = faultvfs::faultVariable(rule);
}

bool SecondProcess::start(int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFixtureVariable), QString::fromUtf8(fixtureOfThisProcess()));
    // A fault in this process's own environment would be inherited; the peer gets one only through
    // setFault().
    env.remove(QString::fromLatin1(faultvfs::variableName()));
    if (!fault_.isEmpty())
        env.insert(QString::fromLatin1(faultvfs::variableName()), fault_);
    process_.setProcessEnvironment(env);
    process_.setProgram(QCoreApplication::applicationFilePath());
    process_.setArguments(QStringList{QString::fromLatin1(kPeerFlag), peer_} + args_);
    process_.start();
    // True means the program was launched, not that the peer's body has begun; a line from the
    // peer is the sign of that.
    return process_.waitForStarted(timeoutMs);
}

QString SecondProcess::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // What follows the first line break stays in buffer_ for the next call: "a\nb\n" arriving
        // at once gives "a" now and "b" next time.
        buffer_ += process_.readAllStandardOutput();
        const int nl = buffer_.indexOf('\n');
        if (nl >= 0) {
            const QString line = QString::fromLocal8Bit(buffer_.left(nl)).trimmed();
            buffer_.remove(0, nl + 1);
            return line;
        }
        // Tested after the buffer, so the whole lines a peer wrote before it ended are still
        // handed out one by one.
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
            return QString();
        process_.waitForReadyRead(int(qMax<qint64>(1, qMin<qint64>(100, deadline.remainingTime()))));
    }
}

bool SecondProcess::waitForLine(const QString &expected, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString line = readLine(int(qMax<qint64>(1, deadline.remainingTime())));
        if (line == expected)
            return true;
        // An empty result may also be an empty line the peer said, or a wait that ran out. Only a
        // peer that has ended with no whole line left in the buffer stops the search early.
        if (line.isEmpty() && process_.state() == QProcess::NotRunning && !buffer_.contains('\n'))
            return false;
    }
    return false;
}

void SecondProcess::writeLine(const QString &line)
{
    process_.write(line.toLocal8Bit() + '\n');
    process_.waitForBytesWritten(5000);
}

bool SecondProcess::finish(int timeoutMs)
{
    // Ends the peer's input, so that a peer waiting in peerListen() gets an empty string instead
    // of waiting on.
    process_.closeWriteChannel();
    // waitForFinished() gives false for a process that has already ended, which would read as a
    // timeout.
    if (process_.state() == QProcess::NotRunning)
        return true;
    return process_.waitForFinished(timeoutMs);
}

void SecondProcess::kill()
{
    process_.kill();
    process_.waitForFinished(5000);
}

int SecondProcess::exitCode() const
{
    // -1 stands for a peer ended by a signal, as after kill(). Ask only once the peer has ended.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

qint64 SecondProcess::processId() const
{
    return process_.processId();
}

QString SecondProcess::errorOutput()
{
    // Reading takes the text out of the process, so it is gathered here and a second call still
    // gives all of it.
    stderr_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return stderr_;
}

} // namespace testsupport
