// Where a listed file may go, how files are put in place, and the look at the process list.
#include "support/TestFolders.h"
#include "updater/engine/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

using namespace updater;

namespace {

// Checks three things on temporary folders: which list entries become a path, how Staging holds
// new contents back until commit, and how a process is found by name. The first two work below the
// test's program folder. The process tests first read a made-up list, whose root is swapped
// through ProcessListRootScope, and then the machine's own. A file that cannot be opened reads as
// "<missing>", which keeps it apart from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class ProgramFilesTest : public TolvaneTest
{
protected:
    QString folder() const { return programFolder(); }
};

TEST_F(ProgramFilesTest, TargetsStayInsideTheProgramFolder)
{
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("help")));
    QTemporaryDir outside;
    // A link inside the program folder that leads out of it: the path below it looks harmless as
    // text, so only resolving the folder shows where it goes.
    ASSERT_TRUE(QFile::link(outside.path(), folder() + QStringLiteral("/escape")));
    const struct
    {
        const char *subFolder;
        const char *fileName;
        const char *target; // below the program folder; nullptr = refused
    } cases[] = {
        {"\\", "Tolvane", "Tolvane"},
        {"\\help\\", "Guide.pdf", "help/Guide.pdf"},
        {"\\", "Tolvane ", "Tolvane "},
        {"\\new\\", "x", "new/x"}, // a missing folder is the write's failure, not the path's
        {"\\..\\..\\", "x", nullptr},
        {"\\", "..\\..\\x", nullptr},
        {"\\help\\..\\..\\", "x", nullptr},
        {"\\", "..", nullptr},
        {"\\.\\", "x", nullptr},
        {"\\\\", "x", nullptr},
        {"", "Tolvane", nullptr},
        {"help\\", "x", nullptr},
        {"\\", "", nullptr},
        {"\\", "/etc/passwd", nullptr},
        {"\\", "C:\\x", nullptr},
        {"\\", "\nTolvane", nullptr},
        {"\n\\", "Tolvane", nullptr},
        {"\\escape\\", "x", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> target =
            targetPath(folder(), QString::fromLatin1(c.subFolder), QString::fromLatin1(c.fileName));
        SCOPED_TRACE(std::string(c.subFolder) + "|" + c.fileName);
        if (c.target) {
            ASSERT_TRUE(target.has_value());
            // The list's backslashes become slashes: "\help\" and "Guide.pdf" give
            // "help/Guide.pdf" below the program folder.
            EXPECT_EQ(*target, folder() + QLatin1Char('/') + QString::fromLatin1(c.target));
        } else {
            // The text after << is evaluated only when the expectation fails, that is, when there
            // is a target to print.
            EXPECT_FALSE(target.has_value()) << target->toStdString();
        }
    }
}

TEST_F(ProgramFilesTest, StagedFilesChangeNothingUntilCommittedThenReplaceTogether)
{
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("help")));
    write(folder() + QStringLiteral("/Tolvane"), "old program");
    // Gives the old program the execute bit, which has to survive the replacement checked further
    // down.
    QFile(folder() + QStringLiteral("/Tolvane")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner);
    // Hidden entries are included, so a staged copy left behind under a hidden name would show up
    // in the comparison.
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    {
        // The inner block ends the first staging without a commit; the destructor has to remove
        // what add wrote.
        Staging staging;
        ASSERT_TRUE(staging.add(folder() + QStringLiteral("/Tolvane"), "new program"));
        ASSERT_TRUE(staging.add(folder() + QStringLiteral("/help/Guide.pdf"), "guide"));
        EXPECT_EQ(readAll(folder() + QStringLiteral("/Tolvane")), "old program");
        EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/help/Guide.pdf")));
        // A failed add reports false and throws away nothing staged before it; here the folder
        // "missing" does not exist.
        EXPECT_FALSE(staging.add(folder() + QStringLiteral("/missing/x"), "x"));
        // Ends without commit: the staged copies go.
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(folder() + QStringLiteral("/help")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(readAll(folder() + QStringLiteral("/Tolvane")), "old program");

    Staging staging;
    ASSERT_TRUE(staging.add(folder() + QStringLiteral("/Tolvane"), "new program"));
    ASSERT_TRUE(staging.add(folder() + QStringLiteral("/help/Guide.pdf"), "guide"));
    // A new file, so there are no old permissions to take over. It begins with the ELF mark and is
    // expected to be executable, while the equally new guide is not. The literal is split because
    // "E" would otherwise be read as part of the hex escape.
    ASSERT_TRUE(staging.add(folder() + QStringLiteral("/TolvaneUpdater"), "\x7f" "ELF new"));
    ASSERT_TRUE(staging.commit());
    EXPECT_EQ(readAll(folder() + QStringLiteral("/Tolvane")), "new program");
    EXPECT_EQ(readAll(folder() + QStringLiteral("/help/Guide.pdf")), "guide");
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/Tolvane")).permissions() & QFileDevice::ExeOwner);
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/TolvaneUpdater")).isExecutable());
    EXPECT_FALSE(QFileInfo(folder() + QStringLiteral("/help/Guide.pdf")).permissions() & QFileDevice::ExeOwner);
    // Only the top folder is counted: Tolvane and TolvaneUpdater. The guide lies in help.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporaries left
}

TEST_F(ProgramFilesTest, ProcessListIsReadByName)
{
    QTemporaryDir proc;
    auto process = [&](const char *pid, const QByteArray &comm) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(QString::fromLatin1(pid)));
        write(proc.path() + QLatin1Char('/') + QString::fromLatin1(pid) + QStringLiteral("/comm"), comm);
    };
    std::optional<ProcessListRootScope> list;
    // The made-up list is laid out like /proc: a folder for each process id, holding a file "comm"
    // with the name and a line feed.
    list.emplace(proc.path());
    process("1", "systemd\n");
    // Near misses that must not count: a longer name with the same beginning, another case, and a
    // digit added.
    process("200", "TolvaneUpdater\n");
    process("201", "tolvane\n");
    process("202", "Tolvane2\n");
    ASSERT_TRUE(QDir(proc.path()).mkpath(QStringLiteral("self")));
    write(proc.path() + QStringLiteral("/self/comm"), "Tolvane\n"); // not a process entry
    EXPECT_FALSE(isProgramRunning(kAccountsProcessName));

    process("300", "Tolvane\n");
    EXPECT_TRUE(isProgramRunning(kAccountsProcessName));
    process("301", "Tolvane\n");
    EXPECT_TRUE(isProgramRunning(kAccountsProcessName)); // two count like one

    // A list that cannot be read counts as running.
    list.emplace(proc.path() + QStringLiteral("/none"));
    EXPECT_TRUE(isProgramRunning(kAccountsProcessName));
    // A list without a single process cannot be a true one, so it counts as running too.
    QTemporaryDir empty;
    list.emplace(empty.path());
    EXPECT_TRUE(isProgramRunning(kAccountsProcessName));
}

TEST_F(ProgramFilesTest, ThisMachinesProcessListShowsARunningProgram)
{
    // A name no other process has: a copy of sleep under it.
    const QString name = QStringLiteral("TvT%1").arg(::getpid());
    const QString program = folder() + QLatin1Char('/') + name;
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    EXPECT_FALSE(isProgramRunning(name));
    QProcess running;
    running.start(program, {QStringLiteral("30")});
    // Waits until the program has really been started, since before that the child still carries
    // the test's name.
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_TRUE(isProgramRunning(name));
    running.kill();
    // Also collects the ended child. Until then it would stay in the process list as a zombie
    // under its name.
    running.waitForFinished();
    EXPECT_FALSE(isProgramRunning(name));
}

} // namespace
