// One journal per data folder: chosen by the first program to open a file there, kept beside the files,
// followed by every later program; a program that cannot give it, or a file another program holds in the
// other journal, is refused and nothing is converted. And the WAL stays bounded beside readers that never
// stop.
#include "DbTestSupport.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

using namespace platform::db;
using Journal = FolderSettings::Journal;
using testsupport::SecondProcess;

namespace {

// The file's own header: 2 once the file is in WAL mode.
int headerJournal(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.read(100).at(18));
}

QString marker(const QString &folder)
{
    QFile f(QDir(folder).filePath(journalMarkerName()));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
}

QString pragmaJournal(Connection &c)
{
    return c.scalar(QStringLiteral("PRAGMA journal_mode")).toString();
}

// A folder of its own for each case, its first file made by a program that reaches it as `first` does.
class JournalFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        file = dir.filePath(QStringLiteral("TolLaw.db"));
    }
    void make(Journal first)
    {
        dbtest::ScopedOpenSettings settings(dbtest::journal(first));
        Connection c;
        c.open(file, true);
        c.execute(QStringLiteral("CREATE TABLE Counter (Id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
        c.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
    }

    QTemporaryDir dir;
    QString folder;
    QString file;
};

TEST_F(JournalFolder, TheFirstOpenerChoosesForTheFolderAndEveryLaterOneFollowsOrIsRefused)
{
    const struct
    {
        const char *name;
        Journal first;
        Journal later;
        const char *folderJournal; // marker and PRAGMA answer
        int header;
        bool refused;
    } cases[] = {
        {"local folder, local program", Journal::Wal, Journal::Wal, "wal", 2, false},
        {"network folder, network program", Journal::Rollback, Journal::Rollback, "delete", 1, false},
        // The folder's files stay in the rollback journal even for a program on the folder's own computer.
        {"network folder, local program", Journal::Rollback, Journal::Wal, "delete", 1, false},
        // WAL reached over a network is refused before SQLite touches the file.
        {"local folder, network program", Journal::Wal, Journal::Rollback, "wal", 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        folder = caseDir.path();
        file = caseDir.filePath(QStringLiteral("TolLaw.db"));
        make(c.first);
        EXPECT_EQ(marker(folder), QLatin1String(c.folderJournal));
        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        dbtest::ScopedOpenSettings settings(dbtest::journal(c.later));
        Connection later;
        if (c.refused) {
            const auto error = dbtest::errorOf([&] { later.open(file); });
            ASSERT_TRUE(error);
            EXPECT_TRUE(error->description().contains(QStringLiteral("WAL journal")))
                << error->description().toStdString();
            EXPECT_TRUE(error->description().contains(QStringLiteral("over a network")));
            EXPECT_FALSE(later.isOpen());
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            EXPECT_EQ(f.readAll(), before) << "the refused open changed the file";
            EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")))
                << "SQLite opened the WAL's shared memory";
        } else {
            later.open(file);
            EXPECT_EQ(pragmaJournal(later), QLatin1String(c.folderJournal));
            EXPECT_EQ(sqlite::journal(later) == FolderJournal::Wal, c.header == 2);
            later.execute(QStringLiteral("UPDATE Counter SET n = n + 1"));
        }
        EXPECT_EQ(headerJournal(file), c.header);
        EXPECT_EQ(marker(folder), QLatin1String(c.folderJournal)) << "the folder's journal changed";
    }
}

TEST_F(JournalFolder, AFolderKeptBeforeTheMarkerKeepsTheJournalItsFileHas)
{
    // A file already in WAL mode: a network program is refused, a local one writes the marker.
    make(Journal::Wal);
    QFile::remove(QDir(folder).filePath(journalMarkerName()));
    {
        dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Rollback));
        Connection c;
        EXPECT_TRUE(dbtest::errorOf([&] { c.open(file); }));
        EXPECT_EQ(marker(folder), QString());
        EXPECT_EQ(headerJournal(file), 2);
    }
    {
        Connection c;
        c.open(file);
        EXPECT_EQ(pragmaJournal(c), QStringLiteral("wal"));
        EXPECT_EQ(marker(folder), QStringLiteral("wal"));
    }

    // A file in the rollback journal, used by network programs until now: a local program does not
    // convert it.
    QTemporaryDir other;
    folder = other.path();
    file = other.filePath(QStringLiteral("TolLaw.db"));
    make(Journal::Rollback);
    QFile::remove(QDir(folder).filePath(journalMarkerName()));
    dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Wal));
    Connection c;
    c.open(file);
    EXPECT_EQ(pragmaJournal(c), QStringLiteral("delete"));
    EXPECT_EQ(headerJournal(file), 1);
    EXPECT_EQ(marker(folder), QStringLiteral("delete"));
}

TEST_F(JournalFolder, ACopyInTheOtherJournalIsPutInTheFoldersWhenNobodyHasItOpen)
{
    // VACUUM INTO writes its copy in the rollback journal, whatever the original's.
    make(Journal::Wal);
    const QString copy = dir.filePath(QStringLiteral("Copy.db"));
    {
        Connection c;
        c.open(file);
        c.execute(QStringLiteral("VACUUM INTO ?"), {copy});
    }
    ASSERT_EQ(headerJournal(copy), 1);
    Connection c;
    c.open(copy);
    EXPECT_EQ(pragmaJournal(c), QStringLiteral("wal"));
    EXPECT_EQ(headerJournal(copy), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 0);
}

// args: data file. Another program (one that knows nothing of the folder's journal) holds the file open
// in WAL mode until told to go.
const bool walHolderRegistered =
    testsupport::registerPeer(QStringLiteral("db-wal-holder"), [](const QStringList &args) {
        sqlite3 *h = nullptr;
        if (sqlite3_open_v2(args.value(0).toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            return 1;
        sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "UPDATE Counter SET n = 41", nullptr, nullptr, nullptr);
        testsupport::peerSay(QStringLiteral("holding"));
        testsupport::peerListen();
        sqlite3_exec(h, "UPDATE Counter SET n = 42", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return 0;
    });

TEST_F(JournalFolder, AFileHeldInTheOtherJournalByAnotherProgramIsRefusedAndLeftAsItIs)
{
    make(Journal::Rollback);
    SecondProcess holder(QStringLiteral("db-wal-holder"), {file});
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(holder.waitForLine(QStringLiteral("holding"))) << holder.errorOutput().toStdString();
    ASSERT_EQ(headerJournal(file), 2);

    for (const Journal view : {Journal::Wal, Journal::Rollback}) {
        dbtest::ScopedOpenSettings settings(dbtest::journal(view));
        Connection c;
        const auto error = dbtest::errorOf([&] { c.open(file); });
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->description().contains(QStringLiteral("no other program has it open")))
            << error->description().toStdString();
        EXPECT_EQ(headerJournal(file), 2) << "converted under another program";
    }
    EXPECT_EQ(marker(folder), QStringLiteral("delete"));

    holder.writeLine(QStringLiteral("go"));
    ASSERT_TRUE(holder.finish());
    EXPECT_EQ(holder.exitCode(), 0);
    // Alone now: put back in the folder's journal, with the other program's work kept.
    dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Rollback));
    Connection c;
    c.open(file);
    EXPECT_EQ(pragmaJournal(c), QStringLiteral("delete"));
    EXPECT_EQ(headerJournal(file), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT n FROM Counter")).toInt(), 42);
}

// args: data file, stop file, how long each read holds on (ms). Reads in read units one after another
// until told to stop, never leaving a moment with no read under way for long.
const bool busyReaderRegistered =
    testsupport::registerPeer(QStringLiteral("db-busy-reader"), [](const QStringList &args) {
        Connection c;
        c.open(args.value(0));
        const unsigned long holdUs = args.value(2).toULong() * 1000;
        testsupport::peerSay(QStringLiteral("reading"));
        int reads = 0;
        for (; !QFile::exists(args.value(1)); ++reads) {
            TransactionGuard read(c, TransactionGuard::Mode::Deferred);
            c.scalar(QStringLiteral("SELECT count(*) FROM Lines"));
            QThread::usleep(holdUs);
        }
        testsupport::peerSay(QStringLiteral("read %1").arg(reads));
        return 0;
    });

// Two readers, each starting its next read as soon as one ends, so one of them is nearly always inside a
// read: quick ones, and ones that hold every read for longer than a writer's first short wait, as readers
// held up on a busy machine do. The bound holds whatever the machine does: past the limit the writer waits
// for the readers inside to let go, and each read ends by itself.
TEST_F(JournalFolder, TheWalStaysBoundedBesideReadersThatNeverStop)
{
    const struct
    {
        const char *name;
        int holdMs;
        int commits;
    } cases[] = {{"quick readers", 3, 600}, {"readers slower than a writer's short wait", 150, 300}};
    make(Journal::Wal);
    OpenSettings small = dbtest::journal(Journal::Wal);
    small.folder.walTruncatePages = 100;
    small.folder.walLimitPages = 200;
    dbtest::ScopedOpenSettings settings(small);
    {
        Connection writer;
        writer.open(file);
        writer.execute(QStringLiteral("CREATE TABLE Lines (Id INTEGER PRIMARY KEY, Text TEXT NOT NULL)"));
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Connection writer;
        writer.open(file);
        const QString stop = dir.filePath(QStringLiteral("stop-%1").arg(c.holdMs));
        const QStringList args = {file, stop, QString::number(c.holdMs)};
        SecondProcess first(QStringLiteral("db-busy-reader"), args);
        SecondProcess second(QStringLiteral("db-busy-reader"), args);
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(first.waitForLine(QStringLiteral("reading"))) << first.errorOutput().toStdString();
        ASSERT_TRUE(second.start());
        ASSERT_TRUE(second.waitForLine(QStringLiteral("reading"))) << second.errorOutput().toStdString();

        const QString text(3000, QLatin1Char('x'));
        const QString wal = file + QStringLiteral("-wal");
        qint64 largest = 0;
        QElapsedTimer took;
        took.start();
        for (int i = 0; i < c.commits; ++i) {
            TransactionGuard unit(writer);
            writer.execute(QStringLiteral("INSERT INTO Lines (Text) VALUES (?)"), {text});
            unit.commit();
            largest = std::max(largest, QFileInfo(wal).size());
        }
        QFile(stop).open(QIODevice::WriteOnly);
        EXPECT_TRUE(first.readLine().startsWith(QStringLiteral("read")));
        EXPECT_TRUE(second.readLine().startsWith(QStringLiteral("read")));
        ASSERT_TRUE(first.finish());
        ASSERT_TRUE(second.finish());
        std::printf("%s: largest WAL %lld bytes after %lld bytes written, %lld ms\n", c.name,
                    static_cast<long long>(largest), static_cast<long long>(qint64(c.commits) * 3000),
                    static_cast<long long>(took.elapsed()));
        // The limit's 200 pages of 4 KB (with their frame headers) and the few pages of the commit that
        // reached it; left to grow, the same writes make a WAL of about 12 pages a commit.
        EXPECT_LT(largest, qint64(200 + 20) * (4096 + 24) + 32);
    }
}

} // namespace

// Under the usual umask 022 a data file and the journals SQLite makes beside it give other accounts of the
// computer nothing: in the data folder the office's group shares them, elsewhere only their owner has them.
TEST(DataFileModes, TheFileItsJournalsAndItsCopiesTakeTheModeOfTheirPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t before = ::umask(022);
    const auto modeOf = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    };
    const QString data = dir.filePath(QStringLiteral("data")), own = dir.filePath(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(own));
    platform::os::setDataFolder(data);
    for (const Journal journal : {Journal::Wal, Journal::Rollback}) {
        for (const auto &[folder, mode] : {std::pair{data, 0660u}, std::pair{own, 0600u}}) {
            const QString sub =
                folder + (journal == Journal::Wal ? QStringLiteral("/wal") : QStringLiteral("/rb"));
            ASSERT_TRUE(QDir().mkpath(sub));
            SCOPED_TRACE(sub.toStdString());
            dbtest::ScopedOpenSettings settings(dbtest::journal(journal));
            const QString file = sub + QStringLiteral("/TolLaw.db");
            Connection c;
            c.open(file, true);
            c.execute(QStringLiteral("CREATE TABLE Counter (Id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
            {
                TransactionGuard unit(c);
                c.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
                QStringList beside = {file, sub + QStringLiteral("/") + journalMarkerName(),
                                      sub + QStringLiteral("/") + openMarkerName()};
                if (journal == Journal::Wal)
                    beside << file + QStringLiteral("-wal") << file + QStringLiteral("-shm");
                else
                    beside << file + QStringLiteral("-journal");
                for (const QString &path : beside)
                    EXPECT_EQ(modeOf(path), mode) << path.toStdString();
                unit.commit();
            }
            const QString copy = sub + QStringLiteral("/TempTL.bak");
            platform::files::makeEmptyFile(copy);
            c.execute(QStringLiteral("VACUUM INTO ?"), {copy});
            EXPECT_EQ(modeOf(copy), mode) << "a copy of it";
        }
    }
    platform::os::setDataFolder(QString());
    ::umask(before);
}
