// The backup archive: written from the live files through the database layer, readable by any zip tool,
// and never costing the old backup when a run fails half-way.
#include "BackupArchiveFixture.h"

#include "platform/zip/Zip.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;

namespace {

// Each test runs Zip_Data_Files on a fixture's data folder and judges the zip it leaves through
// the entry listing, by extracting it or by its raw bytes. The failure tests first keep the bytes
// of a good archive, then make a run fail and expect the same bytes back with nothing else in the
// backup folder. Some tests change settings of the whole process, such as the file size limit and
// the umask, and these have to be put back before the following checks or tests run.
class BackupArchiveTest : public BackupArchiveFixture
{
protected:
    // Keeps the order of the listing, so a caller comparing with a list also checks the order of
    // the entries. A listing that fails marks the test as failed but still returns the names it
    // has.
    QStringList namesIn(const QString &archive)
    {
        const platform::zip::ZipListing listing = platform::zip::listEntries(archive);
        EXPECT_TRUE(listing.result.ok()) << listing.result.message.toStdString();
        QStringList names;
        for (const auto &entry : listing.entries)
            names << entry.name;
        return names;
    }
    QStringList folderListing() const
    {
        // Hidden entries have to be included, because staging folders and partial archives start
        // with a dot and would otherwise go unnoticed.
        return QDir(backupFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST(BackupNames, ArchiveNameFromTheTypedName)
{
    const struct
    {
        QString typed;
        QString file;
    } cases[] = {
        {Default_Backup_Name(QDate(2025, 3, 14)), QStringLiteral("Tolvane Backup 14-03-2025.zip")},
        {QStringLiteral("  Year end  "), QStringLiteral("Year end.zip")},
        {QStringLiteral("Smith\\Jones/2025"), QStringLiteral("Smith-Jones-2025.zip")},
    };
    // The default name carries the date with slashes, which cannot stand in a file name:
    // 14/03/2025 becomes 14-03-2025. Outer blanks are cut, while the blank inside "Year end"
    // stays.
    for (const auto &c : cases)
        EXPECT_EQ(Backup_File_Name(c.typed), c.file) << c.typed.toStdString();
    EXPECT_EQ(Default_Backup_Name(QDate(2025, 3, 14)), QStringLiteral("Tolvane Backup 14/03/2025"));
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using BackupArchiveInAFolder = BackupArchiveTest;

TEST_F(BackupArchiveInAFolder, HoldsTheSixFilesByBareNameWithWhatIsStillInTheWal)
{
    // Committed on the open shared connection: in the WAL, not yet in the main file itself.
    post(DataConnection, 9, QStringLiteral("Only in the WAL"), 1230000);
    // A precondition of the test: without a -wal file the new posting would already be in the main
    // file, and an ordinary copy would pass as well.
    ASSERT_TRUE(platform::files::fileExists(mainDataFile() + QStringLiteral("-wal")));
    const QString plainCopy = outputRoot() + QStringLiteral("/plain.db");
    platform::files::copyFile(mainDataFile(), plainCopy);
    ASSERT_NE(contentOf(plainCopy), contentOf(mainDataFile())) << "a plain copy must miss the WAL here";

    // Taken before the run, so the extracted files are later compared with what the data held when
    // the archive was made.
    const auto before = everyFile();
    const BackupResult result = Zip_Data_Files(dataFolder(), backupPath());
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    QStringList six;
    for (const QString &name : datafiles::kBackupFiles)
        six << name;
    // Comparing whole lists fixes the order of kBackupFiles too, and a name with a folder in front
    // of it would fail.
    EXPECT_EQ(result.archived, six);
    EXPECT_EQ(namesIn(backupPath()), six);
    EXPECT_EQ(folderListing(), QStringList{QFileInfo(backupPath()).fileName()})
        << "nothing of the run is left";

    // A second, independent reader tests the archive, so an error shared by the project's own zip
    // writer and reader cannot hide. Where unzip is not installed, Python's zipfile module does
    // the same check.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    QProcess tester;
    if (!unzip.isEmpty())
        tester.start(unzip, {QStringLiteral("-t"), backupPath()});
    else
        tester.start(QStringLiteral("python3"),
                     {QStringLiteral("-m"), QStringLiteral("zipfile"), QStringLiteral("-t"), backupPath()});
    // This is also false when the program could not be started, so a machine with neither tool
    // fails here and not at the exit code.
    ASSERT_TRUE(tester.waitForFinished(30000));
    EXPECT_EQ(tester.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tester.exitCode(), 0) << tester.readAllStandardOutput().toStdString();

    const QString out = outputRoot() + QStringLiteral("/out");
    ASSERT_TRUE(platform::zip::extractEntries(backupPath(), six, out).result.ok());
    for (const QString &name : six)
        EXPECT_EQ(contentOf(out + QLatin1Char('/') + name), before.value(name)) << name.toStdString();
    EXPECT_EQ(platform::files::readFile(out + QLatin1Char('/') + datafiles::kThreeYearsBeforeLastFile),
              platform::files::readFile(dataFolder() + datafiles::kThreeYearsBeforeLastFile))
        << "a placeholder is stored as it is";
}

TEST_F(BackupArchiveInAFolder, AMissingEarlierYearIsLeftOutAMissingMainFileRefused)
{
    platform::files::removeFile(dataFolder() + datafiles::kTwoYearsBeforeLastFile);
    BackupResult result = Zip_Data_Files(dataFolder(), backupPath());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_FALSE(namesIn(backupPath()).contains(datafiles::kTwoYearsBeforeLastFile));
    EXPECT_EQ(namesIn(backupPath()).size(), 5);

    // These are the bytes of the five-entry archive just written. The refused run below has to
    // leave exactly these in place.
    const QByteArray old = platform::files::readFile(backupPath());
    platform::files::removeFile(dataFolder() + datafiles::kArchiveFile);
    result = Zip_Data_Files(dataFolder(), backupPath());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(datafiles::kArchiveFile)) << result.message.toStdString();
    EXPECT_EQ(platform::files::readFile(backupPath()), old);
}

// A disk that fills up: files written past the limit fail with EFBIG, as on a full disk.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        // The signal is ignored before the limit drops, because SIGXFSZ ends the process by
        // default; ignored, the write returns an error instead. Only the soft limit is lowered, so
        // the destructor may raise it again without special rights.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        // Undone in reverse order: the limit goes back first, so no write can meet the low limit
        // with the signal's earlier handling restored.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    // A copy would put the limit back at its own end, while the original is still meant to hold it
    // down.
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

TEST_F(BackupArchiveInAFolder, ARunThatFailsHalfWayLeavesTheOldBackupWhole)
{
    ASSERT_TRUE(Zip_Data_Files(dataFolder(), backupPath()).ok);
    const QByteArray old = platform::files::readFile(backupPath());
    // With changed data a new archive would differ from the old one, so equal bytes below show
    // that the old file stayed.
    changeEverything();

    // Lives outside the cases because the first seam creates it in the middle of a run, while the
    // loop decides when it ends. The limit of 16 * 1024 is 16384 bytes per file and holds for the
    // whole process.
    std::unique_ptr<FullDisk> full;
    const struct
    {
        const char *name;
        BackupSeams seams;
    } cases[] = {
        {"the target fills up while the archive is written",
         {[&] { full = std::make_unique<FullDisk>(16 * 1024); }, {}}},
        {"failure once the new archive is tested, before it replaces the old",
         {{},
          [] {
              // The error has to come back as a result with ok false and a message; if it escaped
              // Zip_Data_Files, the test would fail.
              throw platform::files::FileError(platform::files::FileErrorKind::AccessDenied,
                                               QStringLiteral("x"), QStringLiteral("Read-only target"));
          }}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BackupResult result = Zip_Data_Files(dataFolder(), backupPath(), c.seams);
        // Lifts the limit before the checks and the next case. In the second case nothing was
        // created and this does nothing.
        full.reset();
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(platform::files::readFile(backupPath()), old);
        EXPECT_EQ(folderListing(), QStringList{QFileInfo(backupPath()).fileName()}) << "no partial archive";
    }
}

TEST_F(BackupArchiveInAFolder, ReplacesAnOlderBackupOfTheSameNameOnlyWithAWholeOne)
{
    platform::files::writeFileReplacing(backupPath(), "an older backup");
    // The old file is not a zip and is read-only even for its owner. Neither may stop the run, and
    // the six entries below show that the text was replaced.
    QFile::setPermissions(backupPath(), QFileDevice::ReadOwner);
    const BackupResult result = Zip_Data_Files(dataFolder(), backupPath());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(namesIn(backupPath()).size(), 6);
}

// A killed run leaves its staging folder (with copies of the data files) and, from earlier versions, a
// partial archive; the next run removes them, but not a staging folder a run still holds, nor anything of
// the user's.
TEST_F(BackupArchiveInAFolder, TheNextRunRemovesWhatAKilledRunLeft)
{
    const QDir folder(backupFolder());
    // Creates the parent folders first, so a name with slashes plants a whole folder tree and a
    // bare name a plain file.
    const auto plant = [&](const QString &name) {
        ASSERT_TRUE(folder.mkpath(QFileInfo(folder.filePath(name)).path()));
        platform::files::writeFileReplacing(folder.filePath(name), "left");
    };
    plant(QStringLiteral(".TolvaneBackup-a1B2c3/copies/TolLaw.db"));
    plant(QStringLiteral(".TolvaneBackup-a1B2c3/check/TolArch.db"));
    plant(QStringLiteral(".TolvaneBackup-Zz9Yy8/archive.partial"));
    plant(QStringLiteral(".Tolvane Backup 14-06-2026.zip.0badf00d.partial"));
    plant(QStringLiteral(".TolvaneBackup-running/copies/TolLaw.db"));
    // Top-level names, as the listing does not go into folders. Several are near misses: a plain
    // file with the staging prefix, and partial files without the leading dot.
    const QStringList kept = {QStringLiteral(".TolvaneBackup-running"),
                              QStringLiteral(".TolvaneBackup-notes"),
                              QStringLiteral(".hidden"),
                              QStringLiteral("Old.zip"),
                              QStringLiteral("notes.partial"),
                              QStringLiteral("x.zip.0badf00d.partial")};
    plant(QStringLiteral(".TolvaneBackup-notes"));
    plant(QStringLiteral(".hidden/mine.txt"));
    plant(QStringLiteral("Old.zip"));
    plant(QStringLiteral("notes.partial"));
    plant(QStringLiteral("x.zip.0badf00d.partial"));

    // A run still going holds its staging folder locked.
    const int running = ::open(QFile::encodeName(folder.filePath(".TolvaneBackup-running")).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    // A flock belongs to the open descriptor, so it also keeps out another open of the same folder
    // within this process. LOCK_NB makes a lock that cannot be had fail at once instead of hanging
    // the test.
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    const BackupResult result = Zip_Data_Files(dataFolder(), backupPath());
    ::close(running);
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    QStringList expected = kept;
    expected << QFileInfo(backupPath()).fileName();
    expected.sort();
    QStringList listed = folderListing();
    // Both lists are sorted by the same rule, so the folder's own order does not matter.
    listed.sort();
    EXPECT_EQ(listed, expected);
    // The listing shows only that the folders remain; these checks show that their contents do
    // too.
    EXPECT_TRUE(platform::files::fileExists(folder.filePath(".TolvaneBackup-running/copies/TolLaw.db")));
    EXPECT_TRUE(platform::files::fileExists(folder.filePath(".hidden/mine.txt")));
}

// Under the usual umask 022 the archive gives other accounts nothing: only its owner may open it.
TEST_F(BackupArchiveInAFolder, TheArchiveIsItsOwnersAlone)
{
    // The earlier mask is restored straight after the run, before an assertion can leave the test.
    // With 022 a file created with mode 0666 would end as 0644, so 0600 has to come from the
    // archive code itself.
    const mode_t before = ::umask(022);
    const BackupResult result = Zip_Data_Files(dataFolder(), backupPath());
    ::umask(before);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(backupPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
