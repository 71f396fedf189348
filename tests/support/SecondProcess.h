// A second workstation for tests: the test program started again as a child process that runs one
// registered peer function on the same data files, talking to the test line by line. The peer runs in
// its parent's fixture: the same folders (so the same data file), the same pinned clock and the same
// computer name, as they were when start() was called. A message box, input box or modal window in the
// peer is written to its stderr and ends it at once with kUnscriptedBoxExit (MessageScript.h). A peer
// given a fault (setFault) has its file calls go through the fault VFS (FaultVfs.h) from its start.
#pragma once

#include "support/FaultVfs.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace testsupport {

// A peer's body: its arguments in, its exit code out. What it throws ends it with code 1, the error on its
// stderr.
using PeerFunction = std::function<int(const QStringList &args)>;

// Call from a static initialiser: `static const bool reg = registerPeer("name", fn);`
bool registerPeer(const QString &name, PeerFunction fn);

// For main(): runs the peer named after `--tolvane-peer` and gives its exit code, or nothing.
std::optional<int> runPeerIfAsked(int argc, char **argv);

// True inside a peer.
bool inSecondProcess();

// Inside a peer: one line to the test, and the next line from it (empty at end of input).
void peerSay(const QString &line);
QString peerListen();

// A peer forked from this very process, for runs that are many and short (a routine stopped at each of its
// file calls in turn): it starts at once with the test's state as it is (folders, globals, the pinned
// clock), runs `body` under `fault` and ends with body's result, or where the fault kills it. What it says
// with peerSay comes back in order; a message box it does not answer itself ends it with
// kUnscriptedBoxExit. No connection of this process may be open on a file the body uses: SQLite's locks
// belong to a process, and the child would take this one's for its own.
struct ForkedRun
{
    QStringList lines;
    bool killed = false;   // ended by SIGKILL
    bool timedOut = false; // killed by runForked, as it had not ended in time
    int exitCode = -1;     // when it exited
};
ForkedRun runForked(const faultvfs::Rule &fault, const std::function<int()> &body, int timeoutMs = 60000);

class SecondProcess
{
public:
    SecondProcess(const QString &peer, const QStringList &args = {});
    ~SecondProcess(); // kills the peer if it still runs
    SecondProcess(const SecondProcess &) = delete;
    SecondProcess &operator=(const SecondProcess &) = delete;

    // Before start(): the peer stops or fails its file calls by this rule.
    void setFault(const faultvfs::Rule &rule);
    bool start(int timeoutMs = 10000);
    // Waits for the next line of the peer's output; empty when none came in time or the peer ended.
    QString readLine(int timeoutMs = 10000);
    // Reads lines until one equals `expected`; false when it does not come in time.
    bool waitForLine(const QString &expected, int timeoutMs = 10000);
    void writeLine(const QString &line);
    // Waits for the end; false when it did not end in time.
    bool finish(int timeoutMs = 30000);
    void kill(); // SIGKILL, as a crash
    int exitCode() const;
    qint64 processId() const;
    QString errorOutput(); // what the peer wrote to stderr so far, for failure messages

private:
    QString peer_;
    QStringList args_;
    QString fault_;
    QProcess process_;
    QByteArray buffer_;
    QString stderr_;
};

} // namespace testsupport
