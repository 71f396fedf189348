// The folder's hold is a file of the data folder like the data files: every account of the office's group
// can take it whatever the umask, and one whose marker this account may not open is held, never a folder
// that keeps no marks.
#include "platform/db/sqlite/FolderHold.h"
#include "platform/os/Folders.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform::db;

namespace {

TEST(FolderHold, ItsMarkerTakesTheDataFilesModeAndOneThatCannotBeOpenedIsHeld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::os::setDataFolder(dir.path());
    const QString marker = QDir(dir.path()).filePath(QStringLiteral("TolHold.dat"));
    const mode_t before = ::umask(0);
    {
        const std::unique_ptr<FolderHold> hold = FolderHold::take(dir.path(), 4);
        ASSERT_TRUE(hold);
    }
    ::umask(before);
    platform::os::setDataFolder(QString());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(marker).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);

    // Another account, outside the marker's group: it may reach the folder but not open the marker.
    if (::geteuid() != 0)
        GTEST_SKIP() << "another account is needed, and only root can become one here";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const testsupport::ForkedRun other = testsupport::runForked({}, [&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 2;
        const std::unique_ptr<FolderHold> hold = FolderHold::take(dir.path(), 5);
        testsupport::peerSay(hold ? QStringLiteral("taken") : QStringLiteral("held"));
        const std::optional<int> elsewhere = folderHeldElsewhere(dir.path());
        testsupport::peerSay(elsewhere ? QStringLiteral("refused %1").arg(*elsewhere)
                                       : QStringLiteral("opened"));
        return 0;
    });
    ASSERT_EQ(other.exitCode, 0);
    EXPECT_EQ(other.lines, QStringList({QStringLiteral("held"), QStringLiteral("refused 0")}));
}

} // namespace
