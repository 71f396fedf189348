/*
 * Checks the process-wide folder settings of platform::os: what they default to, how the setters
 * clean the paths they are given, and where the lock folder goes. The settings outlive a single
 * test, so a test that sets one by hand calls resetFolders() before it ends, and the next test
 * finds the defaults again. A snapshot of the seven folders is compared as one value to show that
 * a reset, or the shared fixture's tear-down, puts everything back.
 */
#include "platform/os/Folders.h"
#include "platform/os/Machine.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace os = platform::os;

namespace {

// A snapshot of the seven folder settings, compared member by member, so one differing folder
// makes two snapshots unequal.
struct FolderSet
{
    QString program, user, config, data, defaultData, output, lock;
    bool operator==(const FolderSet &) const = default;
};

FolderSet current()
{
    // The values are matched to the members by position and all are QString, so a changed order
    // here or in FolderSet would still compile and mix the folders up.
    return {os::programFolder(),     os::userFolder(), os::configFolder(), os::dataFolder(),
            os::defaultDataFolder(), os::outputRoot(), os::lockFolder()};
}

// Runs the shared fixture's set-up and tear-down by hand, to look at the folders around them.
struct FixtureProbe : TolvaneTest
{
    // The base class leaves TestBody() pure virtual, so without this empty body the probe could
    // not be created as a plain object.
    void TestBody() override {}
    using TolvaneTest::SetUp;
    using TolvaneTest::TearDown;
};

} // namespace

TEST(Folders, DefaultsFollowTheUsersStandardFolders)
{
    os::resetFolders();
    EXPECT_EQ(os::programFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(os::userFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tolvane");
    EXPECT_EQ(os::configFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tolvane");
    EXPECT_EQ(os::defaultDataFolder(), os::userFolder() + "/Data/");
    EXPECT_EQ(os::outputRoot(), QDir::homePath() + "/Tolvane");
    EXPECT_TRUE(os::dataFolder().isEmpty()) << "no data folder is chosen until one is set";
}

TEST(Folders, DefaultDataFolderMovesWithThePerUserFolder)
{
    // Only the per-user folder is set; the default data folder must be worked out from it at the
    // time of asking.
    os::setUserFolder("/srv/someone/.local/share/Tolvane");
    EXPECT_EQ(os::defaultDataFolder(), "/srv/someone/.local/share/Tolvane/Data/");
    os::resetFolders();
}

// Another account must not be able to put a lock where this user's copy looks for it, so the lock lies in
// the user's runtime folder only when no one else may write there, else in a folder of the user's own.
TEST(Folders, LockFolderIsTheUsersRuntimeFolderWhenNoOneElseMayWriteThere)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString own = root.filePath("own"), open = root.filePath("open"), file = root.filePath("file");
    ASSERT_TRUE(QDir().mkdir(own) && QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    // The mode is set by chmod() because the umask would take bits away from one given to mkdir().
    // 01777 lets everyone write, with the sticky bit, as on /tmp.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    // Leaves an empty ordinary file, so that one case names a path that exists but is no folder.
    QFile(file).open(QIODevice::WriteOnly);
    // qgetenv() gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the end of the test needs that difference to put the environment back as it was.
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    os::resetFolders();
    // The fallback lies under the per-user folder, so that is moved into the temporary root and no
    // real folder of the user's is touched.
    os::setUserFolder(root.filePath("user"));
    const QString fallback = root.filePath("user") + "/run-" + os::computerName();
    const struct
    {
        const char *runtime; // nullptr: not set
        QString expected;
    } cases[] = {
        {nullptr, fallback},        {"", fallback},
        {"relative/run", fallback}, {"/run/lock", fallback}, // not the user's
        {nullptr, fallback},
    };
    for (const auto &c : cases) {
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR", c.runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(os::lockFolder(), c.expected) << (c.runtime ? c.runtime : "(unset)");
    }
    const struct
    {
        // These paths are known only at run time. Of the three, just the folder with mode 0700 is
        // accepted as it stands.
        QString runtime, expected;
    } folders[] = {{own, own}, {open, fallback}, {file, fallback}};
    for (const auto &c : folders) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        EXPECT_EQ(os::lockFolder(), c.expected) << c.runtime.toStdString();
    }
    if (before.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", before);
    os::resetFolders();
}

TEST(Folders, DataFolderIsAbsoluteWithOneTrailingSlash)
{
    const struct
    {
        // The third case shows the whole cleaning: the double slash goes, "old/.." cancels out,
        // and the two slashes at the end become one. The root stays "/" and does not become "//",
        // while blanks alone count as no folder.
        QString given, expected;
    } cases[] = {
        {"/srv/tolvane/data", "/srv/tolvane/data/"},
        {"/srv/tolvane/data/", "/srv/tolvane/data/"},
        {"/srv//tolvane/old/../data//", "/srv/tolvane/data/"},
        {"/", "/"},
        {"relative/data", QDir::cleanPath(QDir::currentPath() + "/relative/data") + "/"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        os::setDataFolder(c.given);
        EXPECT_EQ(os::dataFolder(), c.expected) << c.given.toStdString();
    }
    // The last case has already left the folder empty, so this checks that a reset also ends with
    // none chosen.
    os::resetFolders();
    EXPECT_TRUE(os::dataFolder().isEmpty());
}

TEST(Folders, EverySetterOverridesAndResetRestores)
{
    os::resetFolders();
    const FolderSet defaults = current();
    os::setProgramFolder("/opt/tolvane/");
    os::setUserFolder("/u");
    os::setConfigFolder("/c/");
    os::setDataFolder("/d");
    os::setDefaultDataFolder("/dd");
    os::setOutputRoot("/o");
    os::setLockFolder("/l");
    // The program and config folders lose the slash they were given, while the two data folders
    // gain one: "/c/" becomes "/c" and "/d" becomes "/d/".
    const FolderSet set{"/opt/tolvane", "/u", "/c", "/d/", "/dd/", "/o", "/l"};
    EXPECT_EQ(current(), set);
    os::resetFolders();
    EXPECT_EQ(current(), defaults);
}

TEST(Folders, SharedFixturePointsEveryFolderAtItsOwnTemporaryFolderAndPutsThemBack)
{
    // Clears what an earlier test may have left, so that the snapshot taken next holds the true
    // defaults.
    os::resetFolders();
    const FolderSet defaults = current();
    FolderSet during;
    {
        FixtureProbe probe;
        // The test framework does not run this probe, so its set-up and tear-down have to be
        // called here, in this order.
        probe.SetUp();
        during = current();
        // The default data folder is left out because it lies inside the user folder and need not
        // exist yet; it is checked by its prefix below.
        const QStringList all{during.program, during.user,   during.config,
                              during.data,    during.output, during.lock};
        for (const QString &folder : all) {
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
            EXPECT_TRUE(folder.startsWith(QDir::cleanPath(QDir::tempPath()))) << folder.toStdString();
            EXPECT_EQ(all.count(folder), 1) << "folders must be distinct: " << folder.toStdString();
        }
        EXPECT_TRUE(during.data.endsWith('/'));
        EXPECT_TRUE(during.defaultData.startsWith(during.user + "/"));
        probe.TearDown();
        EXPECT_EQ(current(), defaults);
    }
    // Checked after the block, since the probe has to be destroyed before its temporary folders
    // are gone.
    EXPECT_FALSE(QFileInfo::exists(during.data)) << "the temporary folders go with the fixture";
}
