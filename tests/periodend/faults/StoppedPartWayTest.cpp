// Compact Data Files and the restore stopped by kill -9 at each write and sync of the data files in turn,
// and both meeting a full disk. Each run is a copy of the test forked for it, on the same small
// practice. Afterwards both files open and are whole, the ledger adds up, and each file is as it was or as
// the routine made it, never between; a full disk is told as one.
#include "PeriodEndFixture.h"

#include "common/BackupArchive.h"
#include "common/Compacting.h"
#include "common/RestoreArchive.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/ask/Ask.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/files/FileOps.h"
#include "support/FaultVfs.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

#include <unistd.h>

using periodendtest::PeriodEndTest;
namespace faultvfs = testsupport::faultvfs;
namespace ask = platform::ask;

namespace {

// In a forked run: every box is answered (Yes, Cancel where there is no OK, else OK) and its text said.
class SayingAnswers : public ask::MessageAnswerer
{
public:
    SayingAnswers() : previous_(ask::setMessageAnswerer(this)) {}
    ~SayingAnswers() override { ask::setMessageAnswerer(previous_); }
    SayingAnswers(const SayingAnswers &) = delete;
    SayingAnswers &operator=(const SayingAnswers &) = delete;

    ask::MsgResult answerMessage(const ask::MessageRequest &request) override
    {
        testsupport::peerSay(QStringLiteral("box ") +
                             QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        switch (request.buttons) {
        case ask::MsgButtons::vbYesNo:
            return ask::MsgResult::vbYes;
        case ask::MsgButtons::vbRetryCancel:
            return ask::MsgResult::vbCancel;
        default:
            return ask::MsgResult::vbOK;
        }
    }
    QString answerInput(const ask::InputRequest &) override { return {}; }
    void beep() override {}

private:
    ask::MessageAnswerer *previous_;
};

class StoppedPartWayTest : public PeriodEndTest
{
protected:
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        datafiles::createEmptyDataFile(archiveFile(), datafiles::FileKind::Archive);
        addMatter(postingtest::kM1, postingtest::money(5000), postingtest::money(2000));
        addMatter(postingtest::kM2);
        for (int i = 0; i < 30; ++i)
            journal(i % 2 ? QStringLiteral("0100") : QStringLiteral("8000"), i % 3 == 0, 100 + i, false);
        platform::db::Connection archive;
        archive.open(archiveFile());
        for (int i = 0; i < 20; ++i)
            archive.execute(QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Description) "
                                           "VALUES (?, ?, ?)"),
                            {QStringLiteral("OLD%1").arg(i, 3, 10, QLatin1Char('0')),
                             QStringLiteral("OLD%1001").arg(i, 3, 10, QLatin1Char('0')),
                             QString(300, QLatin1Char('d'))});
        archive.execute(QStringLiteral("DELETE FROM ArchiveMatters WHERE Reference > 'OLD010'"));
        // Room for the compaction to give back in the main file too.
        for (int i = 0; i < 100; ++i)
            message(QString(400, QLatin1Char('m')), true, true);
        conn().execute(QStringLiteral("DELETE FROM Messages"));
    }

    QString archiveFile() const { return dataFolder() + datafiles::kArchiveFile; }

    static common::CompactingSeams plentyOfSpace()
    {
        common::CompactingSeams seams;
        seams.onNetwork = [](const QString &) { return false; };
        seams.freeSpaceKB = [](const QString &) { return qint64(1) << 40; };
        return seams;
    }

    // Every row of every table of a file, sorted, as text. Fails the test unless the file opens and is whole.
    static QStringList contentOf(const QString &file)
    {
        platform::db::Connection c;
        c.open(file);
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"))
            << file.toStdString();
        QStringList out;
        QStringList tables;
        for (auto rs = c.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                              "ORDER BY name"));
             !rs.eof(); rs.moveNext()) {
            tables << rs.text(QStringLiteral("name"));
            out << rs.text(QStringLiteral("sql"));
        }
        for (const QString &table : tables) {
            QStringList rows;
            c.forEachRow(QStringLiteral("SELECT * FROM \"%1\"").arg(table), {},
                         [&](const QVector<QVariant> &row) {
                             QStringList cells;
                             for (const QVariant &v : row)
                                 cells << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
                             rows << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
                         });
            rows.sort();
            out << rows;
        }
        return out;
    }
    // A stop leaves MANAGER's task set until the next login clears it.
    static void clearManagerTask(const QString &file)
    {
        platform::db::Connection c;
        c.open(file);
        c.execute(QStringLiteral("UPDATE Users SET Process = 0 WHERE UserName = ?"), {common::kManagerUser});
    }

    // The data folder's files, kept to be put back before each run.
    void keep()
    {
        ASSERT_TRUE(kept.isValid());
        for (const QString &name : QDir(dataFolder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(dataFolder() + name, kept.filePath(name))) << name.toStdString();
    }
    void putBack()
    {
        for (const QString &name : QDir(dataFolder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(dataFolder() + name)) << name.toStdString();
        for (const QString &name : QDir(kept.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(kept.filePath(name), dataFolder() + name)) << name.toStdString();
        QDir(common::Restore_Folder()).removeRecursively();
    }
    void expectLedgerWhole()
    {
        common::Open_Data_Connection();
        postingtest::expectLedgerInvariant(conn());
        conn().close();
    }
    static int countSaid(const testsupport::ForkedRun &run)
    {
        for (const QString &line : run.lines)
            if (line.startsWith(QStringLiteral("count ")))
                return line.mid(6).toInt();
        return -1;
    }

    // The calls to stop a routine at, from the log of its clean run ("<n> <call> <file>"): every sync and
    // truncation, and the first and last write of each stretch of writes to one file (a transaction's
    // first page and its commit, a checkpoint's first page and its last); the writes inside a stretch are
    // all alike. Every call with TOLVANE_EVERY_FAULT set.
    static QVector<int> callsToStopAt(const QString &log)
    {
        QFile f(log);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << log.toStdString();
        QVector<QStringList> calls;
        for (const QString &line :
             QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            calls << line.split(QLatin1Char(' '));
        const bool every = qEnvironmentVariableIsSet("TOLVANE_EVERY_FAULT");
        QVector<int> chosen;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const auto sameStretch = [&](qsizetype j) {
                return j >= 0 && j < calls.size() && calls[j].value(1) == QLatin1String("write") &&
                       calls[j].value(2) == calls[i].value(2);
            };
            if (every || calls[i].value(1) != QLatin1String("write") || !sameStretch(i - 1) ||
                !sameStretch(i + 1))
                chosen << calls[i].value(0).toInt();
        }
        return chosen;
    }

    QTemporaryDir kept;
};

const QStringList kDataFiles = {QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*")};

TEST_F(StoppedPartWayTest, CompactDataFilesKilledAtAnyWriteLeavesBothFilesWholeWithEveryRow)
{
    conn().close();
    clearManagerTask(mainDataFile());
    const QStringList mainBefore = contentOf(mainDataFile());
    const QStringList archiveBefore = contentOf(archiveFile());
    expectLedgerWhole();
    keep();
    faultvfs::Rule rule;
    rule.names = kDataFiles;
    rule.calls = faultvfs::Write | faultvfs::Sync | faultvfs::Truncate;
    rule.log = kept.filePath(QStringLiteral("calls.log"));
    QVector<int> stops = {0};
    int calls = 0;
    int killed = 0;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const int at = stops[i];
        SCOPED_TRACE(at);
        putBack();
        rule.action = at == 0 ? faultvfs::Action::Count : faultvfs::Action::Kill;
        rule.at = at;
        const testsupport::ForkedRun run = testsupport::runForked(rule, [&] {
            SayingAnswers answers;
            common::Open_Data_Connection();
            const common::CompactOutcome outcome = common::Compact_Data_Files(plentyOfSpace());
            common::DataConnection.close();
            testsupport::peerSay(QStringLiteral("outcome %1").arg(int(outcome)));
            testsupport::peerSay(QStringLiteral("count %1").arg(faultvfs::count()));
            return 0;
        });
        if (at == 0) {
            ASSERT_TRUE(
                run.lines.contains(QStringLiteral("outcome %1").arg(int(common::CompactOutcome::Compacted))))
                << run.lines.join(QLatin1Char('|')).toStdString();
            calls = countSaid(run);
            ASSERT_GT(calls, 10);
            stops << callsToStopAt(rule.log);
            rule.log.clear();
            continue;
        }
        ASSERT_TRUE(run.killed) << run.lines.join(QLatin1Char('|')).toStdString();
        ++killed;
        // Whole and as it was: the ledger adds up as it did.
        clearManagerTask(mainDataFile());
        EXPECT_EQ(contentOf(mainDataFile()), mainBefore);
        EXPECT_EQ(contentOf(archiveFile()), archiveBefore);
    }
    std::printf("compaction: killed at %d of its %d calls\n", killed, calls);
    putBack();
    common::Open_Data_Connection();
}

// Where the backup and the folder it is restored onto stand against a year end: the one holds the earlier
// years of the year end after the other's. Over the second year end the last year is a database on both
// sides and the year before last a placeholder on one; over the first the last year is a placeholder on one.
struct RestoreCase
{
    const char *journal;
    bool backupAfterYearEnd;
    int yearEnd;
};

// The data files of a restore, their journals, the super-journal and the restore's marker.
const QStringList kRestoredFiles = {QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*"),
                                    QStringLiteral("LYData*.db*"), QStringLiteral("TolRestore.db*")};

// A restore over a practice that archived a matter since its backup, on the folder's journal of the run
// (the WAL of a local folder, the rollback journal of a network one), across a year end, and with the
// folder's three years before last gone.
class RestoreStoppedTest : public StoppedPartWayTest, public ::testing::WithParamInterface<RestoreCase>
{
protected:
    void SetUp() override
    {
        StoppedPartWayTest::SetUp();
        conn().close();
        useFolderJournal(GetParam().journal);
        earlierYears(GetParam().backupAfterYearEnd ? GetParam().yearEnd : GetParam().yearEnd - 1);
        common::Open_Data_Connection();
        backup = outputRoot() + QStringLiteral("/backup.zip");
        ASSERT_TRUE(common::Zip_Data_Files(dataFolder(), backup).ok);
        // After the backup: more postings, and a matter moved into the archive, so that a main file and an
        // archive of different states hold it twice or not at all.
        for (int i = 0; i < 5; ++i)
            journal(QStringLiteral("0100"), true, 900 + i, false);
        conn().execute(QStringLiteral("DELETE FROM Matter_Details WHERE Number = ?"), {postingtest::kM2});
        {
            platform::db::Connection archive;
            archive.open(archiveFile());
            archive.execute(QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Description) "
                                           "VALUES (?, ?, ?)"),
                            {QStringLiteral("ABC001"), postingtest::kM2, QStringLiteral("Archived since")});
        }
        conn().close();
        earlierYears(GetParam().backupAfterYearEnd ? GetParam().yearEnd - 1 : GetParam().yearEnd);
        ASSERT_TRUE(QFile::remove(dataFolder() + datafiles::kThreeYearsBeforeLastFile));
        before = filesNow();
        expectLedgerWhole();
        keep();
    }

    // The data files put in the folder's journal, which the folder is marked with from then on.
    void useFolderJournal(const QString &word)
    {
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.folder.journal = word == QLatin1String("rollback")
                                      ? platform::db::FolderSettings::Journal::Rollback
                                      : platform::db::FolderSettings::Journal::Wal;
        platform::db::setOpenSettings(settings);
        QFile marker(dataFolder() + platform::db::journalMarkerName());
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
        marker.write(word == QLatin1String("rollback") ? "delete" : "wal");
        marker.close();
        for (const QString &file : {mainDataFile(), archiveFile()}) {
            platform::db::Connection c;
            c.open(file);
            ASSERT_EQ(platform::db::sqlite::journal(c) == platform::db::FolderJournal::Rollback,
                      word == QLatin1String("rollback"));
        }
    }

    // The earlier years after the practice's `yearEnds`th year end (0 to 2): the years it closed, last
    // year first, and placeholders for the others.
    void earlierYears(int yearEnds)
    {
        const auto year = [&](const QString &name, int number) {
            const QString path = dataFolder() + name;
            QFile::remove(path);
            datafiles::createEmptyDataFile(path, datafiles::FileKind::Main);
            platform::db::Connection c;
            c.open(path);
            c.execute(QStringLiteral("INSERT INTO Users (UserName, FullName) VALUES (?, ?)"),
                      {common::kManagerUser, QStringLiteral("Year %1").arg(number)});
        };
        const auto placeholder = [&](const QString &name) {
            QFile file(dataFolder() + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(dataFolder().toLocal8Bit() + "\r\n");
        };
        for (int i = 0; i < int(datafiles::kEarlierYearFiles.size()); ++i) {
            if (i < yearEnds)
                year(datafiles::kEarlierYearFiles[i], yearEnds - i);
            else
                placeholder(datafiles::kEarlierYearFiles[i]);
        }
    }

    // A forked restore of the backup, stopped or failed by `rule` from when the data files are written
    // (what comes before works on the extracted copies alone), or killed at the `killAtStep`th step on the
    // files put in place by a rename.
    testsupport::ForkedRun restoreForked(const faultvfs::Rule &rule, int killAtStep = 0)
    {
        putBack();
        faultvfs::Rule nothing;
        nothing.names = {QStringLiteral("none")};
        return testsupport::runForked(nothing, [&] {
            int steps = 0;
            common::RestoreSeams seams;
            seams.beforeReplace = [&] { faultvfs::arm(rule); };
            seams.atFileStep = [&] {
                if (++steps == killAtStep)
                    ::kill(::getpid(), SIGKILL);
            };
            const common::RestoreResult result =
                common::Restore_Backup_Archive(backup, common::Restore_Folder(), seams);
            common::DataConnection.close();
            testsupport::peerSay(
                QStringLiteral("outcome %1 %2").arg(int(result.outcome)).arg(result.message));
            testsupport::peerSay(QStringLiteral("count %1").arg(faultvfs::count()));
            testsupport::peerSay(QStringLiteral("steps %1").arg(steps));
            return 0;
        });
    }
    // The clean run's calls of `calls`, and the restored files it leaves; the calls to stop at, and the
    // number of steps on the renamed files.
    QVector<int> countRun(unsigned calls, int *fileSteps = nullptr)
    {
        faultvfs::Rule rule;
        rule.names = kRestoredFiles;
        rule.calls = calls;
        rule.log = outputRoot() + QStringLiteral("/calls.log");
        QFile::remove(rule.log);
        const testsupport::ForkedRun run = restoreForked(rule);
        EXPECT_TRUE(run.lines.value(0).startsWith(
            QStringLiteral("outcome %1").arg(int(common::RestoreOutcome::Restored))))
            << run.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_GT(countSaid(run), 10);
        expectNothingLeftBeside();
        after = filesNow();
        // Each file a restore changes tells a half set.
        EXPECT_NE(after.value(datafiles::kMainFile), before.value(datafiles::kMainFile));
        EXPECT_NE(after.value(datafiles::kArchiveFile), before.value(datafiles::kArchiveFile));
        for (int i = 0; i < int(datafiles::kEarlierYearFiles.size()); ++i) {
            const QString &name = datafiles::kEarlierYearFiles[i];
            if (i < GetParam().yearEnd || name == datafiles::kThreeYearsBeforeLastFile) {
                EXPECT_NE(after.value(name), before.value(name)) << name.toStdString();
            }
        }
        expectLedgerWhole();
        for (const QString &line : run.lines)
            if (line.startsWith(QStringLiteral("steps ")) && fileSteps)
                *fileSteps = line.mid(6).toInt();
        if (fileSteps) {
            EXPECT_GE(*fileSteps, 8) << "the marker made and removed, three or four copies made and renamed";
        }
        // One unit over the databases on both sides and the marker: each file and its journal written, and
        // the super-journal that commits them together.
        QFile log(rule.log);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        QSet<QString> files;
        for (const QByteArray &line : log.readAll().split('\n'))
            if (const QList<QByteArray> f = line.split(' '); f.size() > 2)
                files << QString::fromLatin1(f.at(2)).replace(QRegularExpression(QStringLiteral("-mj.*$")),
                                                              QStringLiteral("-mj"));
        QStringList written = {QStringLiteral("TolLaw.db"),     QStringLiteral("TolLaw.db-journal"),
                               QStringLiteral("TArchive.db"),   QStringLiteral("TArchive.db-journal"),
                               QStringLiteral("TolRestore.db"), QStringLiteral("TolRestore.db-journal"),
                               QStringLiteral("TolLaw.db-mj")};
        if (GetParam().yearEnd > 1)
            written << QStringLiteral("LYData.db") << QStringLiteral("LYData.db-journal");
        for (const QString &file : written)
            EXPECT_TRUE(files.contains(file)) << file.toStdString() << " is not written";
        return callsToStopAt(rule.log);
    }

    // Every data file by name: its rows, a placeholder's text, or that it is missing.
    QMap<QString, QString> filesNow()
    {
        QMap<QString, QString> files;
        clearManagerTask(mainDataFile());
        for (const QString &name : datafiles::kBackupFiles) {
            const QString path = dataFolder() + name;
            if (!QFileInfo::exists(path)) {
                files[name] = QStringLiteral("missing");
            } else if (common::Is_Database_File(path)) {
                files[name] = contentOf(path).join(QLatin1Char('\n'));
            } else {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                files[name] = QStringLiteral("text ") + QString::fromLocal8Bit(file.readAll());
            }
        }
        return files;
    }
    void expectNothingLeftBeside()
    {
        EXPECT_EQ(QDir(dataFolder()).entryList({QStringLiteral("*.restoring")}, QDir::Files), QStringList());
        EXPECT_FALSE(QFileInfo::exists(dataFolder() + datafiles::kRestoreMarkerFile));
    }

    // Every file as the next program opens them: whole, and all as they were or all as the backup's.
    // Gives "before" or "after".
    QString setNow()
    {
        expectNothingLeftBeside();
        const QMap<QString, QString> now = filesNow();
        QString half;
        for (const QString &name : datafiles::kBackupFiles) {
            const QString &file = now.value(name);
            half += QLatin1Char(' ') + name +
                    (file == before.value(name)  ? QStringLiteral(" as it was")
                     : file == after.value(name) ? QStringLiteral(" restored")
                                                 : QStringLiteral(" neither"));
        }
        EXPECT_TRUE(now == before || now == after) << "a half set:" << half.toStdString();
        // The matter archived since the backup is in the one file or the other, once.
        platform::db::Connection c;
        c.open(mainDataFile());
        platform::db::sqlite::attach(c, archiveFile(), QStringLiteral("arch"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM Matter_Details WHERE Number = ?) + "
                                          "(SELECT count(*) FROM arch.ArchiveMatters WHERE Number = ?)"),
                           {postingtest::kM2, postingtest::kM2})
                      .toInt(),
                  1);
        c.close();
        if (now == after)
            expectLedgerWhole();
        return now == after ? QStringLiteral("after") : QStringLiteral("before");
    }
    // What the next start makes of a stopped restore.
    QString setAtNextStart()
    {
        EXPECT_TRUE(common::Complete_Interrupted_Restore());
        return setNow();
    }

    QString backup;
    QMap<QString, QString> before;
    QMap<QString, QString> after;
};

// Killed at each write, sync, truncation and deletion of any data file, its journals, the super-journal
// and the marker, and at each step on the files renamed in: the next start finds every one as it was or
// every one restored.
TEST_P(RestoreStoppedTest, KilledAtAnyCallLeavesEveryFileAsItWasOrEveryOneRestored)
{
    const unsigned calls = faultvfs::Write | faultvfs::Sync | faultvfs::Truncate | faultvfs::Delete;
    int fileSteps = 0;
    const QVector<int> stops = countRun(calls, &fileSteps);
    ASSERT_FALSE(HasFailure());
    QMap<QString, int> states;
    for (const int at : stops) {
        SCOPED_TRACE(at);
        faultvfs::Rule rule;
        rule.names = kRestoredFiles;
        rule.calls = calls;
        rule.at = at;
        rule.action = faultvfs::Action::Kill;
        const testsupport::ForkedRun run = restoreForked(rule);
        ASSERT_TRUE(run.killed) << run.lines.join(QLatin1Char('|')).toStdString();
        states[setAtNextStart()] += 1;
    }
    for (int step = 1; step <= fileSteps; ++step) {
        SCOPED_TRACE(QStringLiteral("file step %1").arg(step).toStdString());
        const testsupport::ForkedRun run = restoreForked({}, step);
        ASSERT_TRUE(run.killed) << run.lines.join(QLatin1Char('|')).toStdString();
        states[setAtNextStart()] += 1;
    }
    EXPECT_GT(states.value(QStringLiteral("before")), 0);
    EXPECT_GT(states.value(QStringLiteral("after")), 0);
    std::printf("restore on %s killed at %d calls and %d file steps: %d as they were, %d restored\n",
                GetParam().journal, int(stops.size()), fileSteps, states.value(QStringLiteral("before")),
                states.value(QStringLiteral("after")));
    putBack();
    common::Open_Data_Connection();
}

// The disk full from each write of any data file on: the restore fails with every file as it was and
// says so, or it had committed and every one is restored; nothing is left beside them either way.
TEST_P(RestoreStoppedTest, AFullDiskAtAnyWriteLeavesEveryFileAsItWasOrEveryOneRestored)
{
    const QVector<int> stops = countRun(faultvfs::Write);
    ASSERT_FALSE(HasFailure());
    QMap<QString, int> states;
    for (const int at : stops) {
        SCOPED_TRACE(at);
        faultvfs::Rule rule;
        rule.names = kRestoredFiles;
        rule.calls = faultvfs::Write;
        rule.at = at;
        rule.action = faultvfs::Action::Full;
        rule.times = 0;
        const testsupport::ForkedRun run = restoreForked(rule);
        const QString said = run.lines.join(QLatin1Char('|'));
        ASSERT_FALSE(run.killed) << said.toStdString();
        const QString state = setNow();
        states[state] += 1;
        const bool restored = run.lines.value(0).startsWith(
            QStringLiteral("outcome %1").arg(int(common::RestoreOutcome::Restored)));
        EXPECT_EQ(restored, state == QLatin1String("after")) << said.toStdString();
        if (!restored) {
            EXPECT_TRUE(run.lines.value(0).startsWith(
                QStringLiteral("outcome %1").arg(int(common::RestoreOutcome::Failed))))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("is full"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Your data files have not been changed.")))
                << said.toStdString();
        }
    }
    EXPECT_GT(states.value(QStringLiteral("before")), 0);
    std::printf("restore on %s with a full disk from %d writes: %d as they were, %d restored\n",
                GetParam().journal, int(stops.size()), states.value(QStringLiteral("before")),
                states.value(QStringLiteral("after")));
    putBack();
    common::Open_Data_Connection();
}

// A backup taken after the first year end restored onto a folder before it on the WAL (the last year
// renamed in as a database), and one taken before the second onto a folder after it on the rollback
// journal (the last year written in the unit, the year before last renamed in as a placeholder).
INSTANTIATE_TEST_SUITE_P(Journals, RestoreStoppedTest,
                         ::testing::Values(RestoreCase{"wal", true, 1}, RestoreCase{"rollback", false, 2}),
                         [](const ::testing::TestParamInfo<RestoreCase> &run) {
                             return std::string(run.param.journal) + (run.param.backupAfterYearEnd
                                                                          ? "_backupAfterYearEnd"
                                                                          : "_backupBeforeYearEnd");
                         });

// A full disk met while a file is compacted leaves it as it was and says the disk is full, never that the
// connection was lost.
TEST_F(StoppedPartWayTest, CompactDataFilesOnAFullDiskLeavesTheFileAndSaysTheDiskIsFull)
{
    for (const QString &file : {datafiles::kMainFile, datafiles::kArchiveFile}) {
        SCOPED_TRACE(file.toStdString());
        conn().close();
        clearManagerTask(mainDataFile());
        const QStringList mainBefore = contentOf(mainDataFile());
        const QStringList archiveBefore = contentOf(archiveFile());
        faultvfs::Rule counting;
        counting.names = kDataFiles;
        const testsupport::ForkedRun run = testsupport::runForked(counting, [&] {
            SayingAnswers answers;
            common::Open_Data_Connection();
            common::CompactingSeams seams = plentyOfSpace();
            // From the compaction of that file on, the next write that needs room finds none.
            seams.beforeReplace = [&](const QString &compacting) {
                if (QFileInfo(compacting).fileName() != file)
                    return;
                faultvfs::Rule full;
                full.names = {file + QStringLiteral("-wal")};
                full.calls = faultvfs::Write;
                full.at = 1;
                full.action = faultvfs::Action::Full;
                full.times = 1;
                faultvfs::arm(full);
            };
            const common::CompactOutcome outcome = common::Compact_Data_Files(seams);
            common::DataConnection.close();
            testsupport::peerSay(QStringLiteral("outcome %1").arg(int(outcome)));
            return 0;
        });
        const QString said = run.lines.join(QLatin1Char('|'));
        EXPECT_FALSE(run.killed);
        EXPECT_TRUE(run.lines.contains(QStringLiteral("outcome %1").arg(int(common::CompactOutcome::Failed))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Unable to compact ") + file +
                                  QStringLiteral("; it has been left as it was.")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("The disk that holds ") +
                                  QDir::toNativeSeparators(QDir(dataFolder()).absolutePath()) +
                                  QStringLiteral(" is full.")))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("restore your most recent backup"))) << said.toStdString();
        EXPECT_EQ(contentOf(mainDataFile()), mainBefore);
        EXPECT_EQ(contentOf(archiveFile()), archiveBefore);
        expectLedgerWhole();
        common::Open_Data_Connection();
        EXPECT_EQ(managerProcess(), 0);
    }
}

} // namespace
