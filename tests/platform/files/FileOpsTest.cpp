/*
 * Checks the basic file operations against a real file system: reading, copying, renaming,
 * removing, making folders and joining paths. Failures are provoked with real missing files and
 * refused folders, and kindThrown turns the exception into a value that a table can compare. A
 * second fixture fixes the umask to check the permissions given to new and replaced files. Several
 * tests also confirm that a failed or repeated operation leaves existing content as it was.
 */
#include "platform/files/FileOps.h"
#include "platform/files/AnsiText.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace files = platform::files;
using files::FileErrorKind;

namespace {

// Gives an empty result when nothing was thrown, so a missing failure shows up as a mismatch with
// the expected kind. Exceptions of other types pass through and fail the test by themselves.
std::optional<FileErrorKind> kindThrown(const std::function<void()> &action)
{
    try {
        action();
    } catch (const files::FileError &e) {
        return e.kind();
    }
    return std::nullopt;
}

// The bytes reach the disk when f is destroyed on return, so the file can be read at once by the
// caller. A failed ASSERT leaves this helper but not the test that called it.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The mask keeps the permission bits and drops the file type. A path that cannot be examined gives
// 0, which matches none of the expected modes, so a missing file fails the comparison.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class FileOpsTest : public TolvaneTest
{
protected:
    // No slash is added, because dataFolder() already ends with one.
    QString at(const QString &name) const { return dataFolder() + name; }
};

} // namespace

TEST(FileErrors, KindsOfSystemErrors)
{
    // ENOTDIR counts as not found because it arises when a path runs through a plain file, where
    // nothing can exist. Numbers without a kind of their own end up as Other.
    const struct
    {
        int errorNumber;
        FileErrorKind kind;
    } cases[] = {
        {ENOENT, FileErrorKind::NotFound},     {ENOTDIR, FileErrorKind::NotFound},
        {EACCES, FileErrorKind::AccessDenied}, {EPERM, FileErrorKind::AccessDenied},
        {EROFS, FileErrorKind::AccessDenied},  {ENOSPC, FileErrorKind::DiskFull},
        {EDQUOT, FileErrorKind::DiskFull},     {EIO, FileErrorKind::Other},
        {EISDIR, FileErrorKind::Other},        {EEXIST, FileErrorKind::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::kindOfErrno(c.errorNumber), c.kind) << c.errorNumber;
}

TEST_F(FileOpsTest, FailuresCarryTheirKind)
{
    // Two of the cases need a plain file in the way: one reads a path through it, the other tries
    // to make a folder in its place.
    put(at("plain.txt"), "x");
    const struct
    {
        const char *what;
        std::function<void()> action;
        FileErrorKind kind;
    } cases[] = {
        {"read a missing file", [&] { files::readFile(at("missing.txt")); }, FileErrorKind::NotFound},
        {"read through a missing folder", [&] { files::readFile(at("no/such/file.txt")); },
         FileErrorKind::NotFound},
        {"read through a file", [&] { files::readFile(at("plain.txt/inside")); }, FileErrorKind::NotFound},
        {"write into a missing folder", [&] { files::writeLines(at("no/file.txt"), {"x"}); },
         FileErrorKind::NotFound},
        {"copy a missing file", [&] { files::copyFile(at("missing"), at("copy")); }, FileErrorKind::NotFound},
        {"rename a missing file", [&] { files::renameReplacing(at("missing"), at("new")); },
         FileErrorKind::NotFound},
        {"remove a missing file", [&] { files::removeFile(at("missing")); }, FileErrorKind::NotFound},
        {"read a folder", [&] { files::readFile(dataFolder()); }, FileErrorKind::Other},
        {"make a folder where a file is", [&] { files::makeFolder(at("plain.txt")); }, FileErrorKind::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kindThrown(c.action), c.kind) << c.what;
}

TEST_F(FileOpsTest, WritingWhereTheSystemRefusesIsAccessDenied)
{
    // sysfs refuses new files even to root.
    if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir())
        GTEST_SKIP() << "no /sys here";
    // The refusal must come out as access denied whichever step of the write meets it.
    EXPECT_EQ(kindThrown([] { files::writeLines(QStringLiteral("/sys/kernel/Tolvane.ini"), {"x"}); }),
              FileErrorKind::AccessDenied);
}

TEST_F(FileOpsTest, ReadOnlyFolderIsAccessDeniedAndKeepsTheOldFile)
{
    // Root passes permission checks, so the write below would succeed and the test would fail for
    // no fault of the code.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions do not stop root, so this cannot fail here";
    const QString folder = at("readonly");
    files::makeFolder(folder);
    put(folder + "/Tolvane.ini", "old\r\n");
    // 0500 takes away the right to add or remove entries, while the file inside keeps its own
    // permissions. The write is refused all the same, so it needs the folder's permission and does
    // not simply overwrite the file. The mode goes back to 0700 below so that the folder can be
    // emptied again.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    EXPECT_EQ(kindThrown([&] { files::writeLines(folder + "/Tolvane.ini", {"new"}); }),
              FileErrorKind::AccessDenied);
    EXPECT_EQ(kindThrown([&] { files::removeFile(folder + "/Tolvane.ini"); }), FileErrorKind::AccessDenied);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_EQ(files::readFile(folder + "/Tolvane.ini"), QByteArray("old\r\n"));
}

TEST_F(FileOpsTest, CopyReplacesTheTargetAndKeepsTheSource)
{
    QByteArray big;
    // The values wrap at 256, so i = 37 gives 259, stored as 3. As 7 is odd, all 256 byte values
    // occur, zeros and line-break bytes included, and a copy that treated the content as text
    // would show.
    for (int i = 0; i < 200000; ++i)
        big.append(static_cast<char>(i * 7));
    put(at("TolLaw.db"), big);
    put(at("LYData.db"), "an older and different file");
    files::copyFile(at("TolLaw.db"), at("LYData.db"));
    EXPECT_EQ(files::readFile(at("LYData.db")), big);
    EXPECT_EQ(files::readFile(at("TolLaw.db")), big);
    // The folder's journal marker and its marker of the files open came with the fixture's data file.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"LYData.db", "TolJournal.dat", "TolLaw.db", "TolOpen.dat"}))
        << "no temporary left behind";
}

TEST_F(FileOpsTest, FailedCopyLeavesTheTargetAlone)
{
    put(at("LYData.db"), "keep me");
    // Any kind of error will do here; what matters is that the target was not emptied before the
    // source proved unreadable.
    EXPECT_TRUE(kindThrown([&] { files::copyFile(at("missing.db"), at("LYData.db")); }));
    EXPECT_EQ(files::readFile(at("LYData.db")), QByteArray("keep me"));
}

TEST_F(FileOpsTest, RenameReplacesTheTarget)
{
    put(at("TempTL.bak"), "new");
    put(at("TolLaw.db"), "old");
    files::renameReplacing(at("TempTL.bak"), at("TolLaw.db"));
    // A rename moves the file, so unlike after a copy the source name must be gone.
    EXPECT_FALSE(files::exists(at("TempTL.bak")));
    EXPECT_EQ(files::readFile(at("TolLaw.db")), QByteArray("new"));
}

// Under the usual umask 022 a file made or replaced anywhere gives other accounts nothing: in the data
// folder the office's group shares it, elsewhere only its owner may open it.
class FileModesTest : public FileOpsTest
{
protected:
    // The base fixture is set up before the umask changes and torn down after it is restored, so
    // its own files are not affected.
    void SetUp() override
    {
        FileOpsTest::SetUp();
        before = ::umask(022);
    }
    // The umask belongs to the whole process, so leaving it changed would alter the files of tests
    // that run later.
    void TearDown() override
    {
        ::umask(before);
        FileOpsTest::TearDown();
    }
    mode_t before = 0;
};

TEST_F(FileModesTest, FilesAndFoldersTakeTheModeOfTheirPlace)
{
    const QString own = userFolder() + QStringLiteral("/mine");
    put(at("Tolvane.ini"), "old");
    // The old file starts as 0644 to show that replacing it does not carry the old mode over.
    ASSERT_EQ(::chmod(QFile::encodeName(at("Tolvane.ini")).constData(), 0644), 0);
    // Under umask 022 a file created with 0660 ends up as 0640, so the expected group write bit
    // has to be set explicitly.
    files::writeFileReplacing(at("Tolvane.ini"), "new");
    files::copyFile(at("Tolvane.ini"), at("fresh.ini"));
    files::makeFolder(at("sub/deeper"));
    files::makeEmptyFile(at("empty.db"));
    files::makeFolder(own + QStringLiteral("/a/b"));
    files::writeFileReplacing(own + QStringLiteral("/a/set.ini"), "x");
    // The source is 0660 in the data folder, yet the copy must be 0600: the target's place
    // decides, not the source.
    files::copyFile(at("Tolvane.ini"), own + QStringLiteral("/a/copy.ini"));
    files::makeEmptyFile(own + QStringLiteral("/a/b/empty.db"));
    // This place is shared only because Access::Office is passed, and both folder levels made by
    // the call must get 0770.
    files::makeFolder(outputRoot() + QStringLiteral("/shared/x"), files::Access::Office);

    const struct
    {
        QString path;
        mode_t mode;
    } cases[] = {
        {at("Tolvane.ini"), 0660},
        {at("fresh.ini"), 0660},
        {at("sub"), 0770},
        {at("sub/deeper"), 0770},
        {at("empty.db"), 0660},
        {own, 0700},
        {own + QStringLiteral("/a/b"), 0700},
        {own + QStringLiteral("/a/set.ini"), 0600},
        {own + QStringLiteral("/a/copy.ini"), 0600},
        {own + QStringLiteral("/a/b/empty.db"), 0600},
        {outputRoot() + QStringLiteral("/shared"), 0770},
        {outputRoot() + QStringLiteral("/shared/x"), 0770},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modeOf(c.path), c.mode) << c.path.toStdString();
    EXPECT_EQ(files::readFile(at("Tolvane.ini")), QByteArray("new"));
}

TEST_F(FileModesTest, AnEmptyFileAlreadyThereIsLeftAsItIs)
{
    put(at("TolLaw.db"), "kept");
    // The call must not truncate: on a data file that already exists, that would wipe its content.
    files::makeEmptyFile(at("TolLaw.db"));
    EXPECT_EQ(files::readFile(at("TolLaw.db")), QByteArray("kept"));
}

TEST(FileModes, ClosingToOtherAccountsTakesTheirBitsFromTheUmask)
{
    const mode_t before = ::umask(022);
    files::closeToOtherAccounts();
    // A umask can be read only by setting another, so this one call fetches the value and restores
    // the old one. 022 with 007 added gives 027: the group's write bit stays masked, and others
    // lose everything.
    const mode_t now = ::umask(before);
    EXPECT_EQ(now, mode_t(027));
}

TEST_F(FileOpsTest, RemoveAndExists)
{
    put(at("TempME.db"), "x");
    files::makeFolder(at("sub/deeper"));
    EXPECT_TRUE(files::exists(at("TempME.db")));
    EXPECT_TRUE(files::fileExists(at("TempME.db")));
    EXPECT_FALSE(files::folderExists(at("TempME.db")));
    EXPECT_TRUE(files::exists(at("sub/deeper")));
    EXPECT_TRUE(files::folderExists(at("sub/deeper")));
    EXPECT_FALSE(files::fileExists(at("sub/deeper")));
    // An empty path names nothing, so the answer is false and not an error.
    EXPECT_FALSE(files::exists(QString()));
    files::removeFile(at("TempME.db"));
    EXPECT_FALSE(files::exists(at("TempME.db")));
    files::makeFolder(at("sub/deeper")); // already there: nothing to do
}

TEST(FilePaths, JoinUsesOneSlash)
{
    // An empty folder yields the bare name without a leading slash, which would turn a relative
    // path into an absolute one. Slashes on both sides shrink to one, and the root keeps its own.
    const struct
    {
        const char *folder, *name, *joined;
    } cases[] = {
        {"/data", "TolLaw.db", "/data/TolLaw.db"},
        {"/data/", "TolLaw.db", "/data/TolLaw.db"},
        {"/data/", "/TolLaw.db", "/data/TolLaw.db"},
        {"/", "x", "/x"},
        {"", "x", "x"},
        {"/out/PDFs", "user/Invoices", "/out/PDFs/user/Invoices"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::joinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}
