/*
 * Checks the lock that lets one copy of the program run per user: who gets it, who is refused,
 * when a leftover lock is broken, and which permissions its file and folders have. A second copy
 * has to be a real process, so a peer registered here is started through SecondProcess and reports
 * back line by line. The shared fixture gives each test a lock folder of its own, so the copies
 * never meet the lock of a program in real use.
 */
#include "platform/os/SingleInstance.h"
#include "platform/os/Folders.h"
#include "platform/os/Machine.h"
#include "support/SecondProcess.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace os = platform::os;

namespace {

using testsupport::peerListen;
using testsupport::peerSay;
using testsupport::SecondProcess;

// Another copy of the program: takes the lock named by its argument, says whether it got it and whether
// it sees a copy running, then holds on until told to end or killed.
const bool copyRegistered = testsupport::registerPeer("single-copy", [](const QStringList &args) {
    os::SingleInstance copy(args.value(0));
    // The result is kept so that the two lines can be sent in a fixed order, acquired or refused
    // first and running or not second; the tests read them in that order.
    const bool acquired = copy.tryAcquire();
    peerSay(acquired ? QStringLiteral("acquired") : QStringLiteral("refused"));
    // A copy that got the lock sees itself here, so "running" is the answer expected both after
    // "acquired" and after "refused".
    peerSay(os::isRunning(args.value(0)) ? QStringLiteral("running") : QStringLiteral("not running"));
    peerListen();
    return 0;
});

// A PID that names no process now.
qint64 unusedPid()
{
    // Signal 0 sends nothing and only asks whether the process exists. A failure with EPERM means
    // it exists but belongs to someone else, so ESRCH alone counts as unused. The search runs down
    // from high numbers and gives -1 if all are taken.
    for (pid_t pid = 4000000; pid > 1000; --pid)
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return pid;
    return -1;
}

class SingleInstanceTest : public TolvaneTest
{
protected:
    QString path() const { return os::lockFilePath(); }
};

} // namespace

TEST_F(SingleInstanceTest, LockIsNamedPerUserInTheLockFolder)
{
    // The login name keeps two users who share a folder from sharing a lock.
    EXPECT_EQ(path(), os::lockFolder() + "/Tolvane-" + os::userLoginName() + ".lock");
}

TEST_F(SingleInstanceTest, FirstCopyHoldsTheLockUntilReleased)
{
    EXPECT_FALSE(os::isRunning(path()));
    os::SingleInstance first(path());
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(first.tryAcquire()) << "asking again keeps the lock it has";
    EXPECT_TRUE(first.isHeld());
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_TRUE(os::isRunning(path()));
    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(os::isRunning(path()));
}

TEST_F(SingleInstanceTest, SecondCopyInAnotherProcessIsRefusedWhileTheFirstRuns)
{
    ASSERT_TRUE(copyRegistered);
    {
        os::SingleInstance first(path());
        ASSERT_TRUE(first.tryAcquire());
        // Started inside the block, while the first copy holds the lock; leaving the block
        // destroys that copy and so frees the lock for the later process.
        SecondProcess second("single-copy", {path()});
        ASSERT_TRUE(second.start());
        EXPECT_EQ(second.readLine(), "refused") << second.errorOutput().toStdString();
        EXPECT_EQ(second.readLine(), "running");
        EXPECT_TRUE(second.finish());
    }
    // Released: now the other process gets it, so the refusal above was the lock's doing.
    SecondProcess later("single-copy", {path()});
    ASSERT_TRUE(later.start());
    EXPECT_EQ(later.readLine(), "acquired") << later.errorOutput().toStdString();
    EXPECT_TRUE(later.finish());
}

TEST_F(SingleInstanceTest, LockOfAKilledCopyIsBroken)
{
    SecondProcess holder("single-copy", {path()});
    ASSERT_TRUE(holder.start());
    // Waiting for this line makes sure the other process holds the lock before this one tries for
    // it.
    ASSERT_EQ(holder.readLine(), "acquired") << holder.errorOutput().toStdString();
    ASSERT_EQ(holder.readLine(), "running");

    // The same object is refused now and succeeds after the kill, so a refusal must leave it able
    // to try again.
    os::SingleInstance next(path());
    EXPECT_FALSE(next.tryAcquire()) << "the holder is alive";
    EXPECT_TRUE(os::isRunning(path()));

    // A killed process runs no destructors, so nothing removes its lock file; the next copy has to
    // find out that the holder is gone.
    holder.kill();
    ASSERT_TRUE(QFileInfo::exists(path())) << "a killed copy leaves its lock file behind";
    EXPECT_FALSE(os::isRunning(path()));
    EXPECT_TRUE(next.tryAcquire());
}

TEST_F(SingleInstanceTest, LockFileNamingADeadProcessIsBroken)
{
    const qint64 dead = unusedPid();
    ASSERT_GT(dead, 0);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file names the holder on three lines: its PID, its program and its host. The host is
    // this machine's own, because a PID can only be looked up on the machine it belongs to.
    file.write(QByteArray::number(dead) + "\ntest_platform_os\n" + QSysInfo::machineHostName().toUtf8() +
               "\n");
    file.close();

    EXPECT_FALSE(os::isRunning(path()));
    os::SingleInstance copy(path());
    EXPECT_TRUE(copy.tryAcquire());
}

TEST_F(SingleInstanceTest, UnreadableLockCountsAsRunning)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // an empty lock file: its holder cannot be told
    file.close();
    EXPECT_TRUE(os::isRunning(path()));
}

TEST_F(SingleInstanceTest, MissingLockFolderIsMadeForTheUserAlone)
{
    // With this umask a folder made in the ordinary way would get 0755, so the 0700 expected below
    // has to be asked for by the code that makes it.
    const mode_t before = ::umask(022);
    const QString lockPath = os::lockFolder() + "/not/yet/there/Tolvane-x.lock";
    os::SingleInstance copy(lockPath);
    EXPECT_TRUE(copy.tryAcquire());
    ::umask(before);
    EXPECT_TRUE(QFileInfo::exists(lockPath));
    // Each level that had to be made is checked, not just the innermost one.
    for (const char *folder : {"/not", "/not/yet", "/not/yet/there"}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(os::lockFolder() + folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(SingleInstanceTest, LockThatCannotBeMadeIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not stop root, so this cannot fail here";
    const QString folder = os::lockFolder() + "/readonly";
    // Mode 0500 lets the owner list and enter the folder but not create a file in it.
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0500), 0);
    os::SingleInstance copy(folder + "/Tolvane-x.lock");
    EXPECT_FALSE(copy.tryAcquire());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

TEST_F(SingleInstanceTest, LockFileIsTheUsersAloneWhateverTheUmask)
{
    const mode_t before = ::umask(0);
    os::SingleInstance copy(path());
    // The result is kept and asserted only after the umask is back, since a failed ASSERT leaves
    // the test at once and the umask belongs to the whole process.
    const bool acquired = copy.tryAcquire();
    ::umask(before);
    ASSERT_TRUE(acquired);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // The mask 07777 takes in the set-user, set-group and sticky bits too, so none of those may be
    // set either.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}
