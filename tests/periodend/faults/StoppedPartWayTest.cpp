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
#include "platform/files/FileOps.h"
#include "support/FaultVfs.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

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
            archive.execute(QStringLiteral("INSERT INTO ArchiveMatters (Reference, \"Number\", Description) "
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

// A restore over a practice that archived a matter since its backup, on the folder's journal of the run
// (the WAL of a local folder, the rollback journal of a network one).
class RestoreStoppedTest : public StoppedPartWayTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        StoppedPartWayTest::SetUp();
        conn().close();
        useFolderJournal(GetParam());
        common::Open_Data_Connection();
        backup = outputRoot() + QStringLiteral("/backup.zip");
        ASSERT_TRUE(common::Zip_Data_Files(dataFolder(), backup).ok);
        // After the backup: more postings, and a matter moved into the archive, so that a main file and an
        // archive of different states hold it twice or not at all.
        for (int i = 0; i < 5; ++i)
            journal(QStringLiteral("0100"), true, 900 + i, false);
        conn().execute(QStringLiteral("DELETE FROM Matter_Details WHERE \"Number\" = ?"), {postingtest::kM2});
        {
            platform::db::Connection archive;
            archive.open(archiveFile());
            archive.execute(QStringLiteral("INSERT INTO ArchiveMatters (Reference, \"Number\", Description) "
                                           "VALUES (?, ?, ?)"),
                            {QStringLiteral("ABC001"), postingtest::kM2, QStringLiteral("Archived since")});
        }
        conn().close();
        clearManagerTask(mainDataFile());
        before = {contentOf(mainDataFile()), contentOf(archiveFile())};
        expectLedgerWhole();
        keep();
    }

    // The data files put in the folder's journal, which the folder is marked with from then on.
    void useFolderJournal(const QString &word)
    {
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.journal = word == QLatin1String("rollback") ? platform::db::OpenSettings::Journal::Rollback
                                                             : platform::db::OpenSettings::Journal::Wal;
        platform::db::setOpenSettings(settings);
        QFile marker(dataFolder() + platform::db::journalMarkerName());
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
        marker.write(word == QLatin1String("rollback") ? "delete" : "wal");
        marker.close();
        for (const QString &file : {mainDataFile(), archiveFile()}) {
            platform::db::Connection c;
            c.open(file);
            ASSERT_EQ(c.journal() == platform::db::FolderJournal::Rollback,
                      word == QLatin1String("rollback"));
        }
    }

    // A forked restore of the backup, stopped or failed by `rule` from when the data files are written:
    // what comes before works on the extracted copies alone.
    testsupport::ForkedRun restoreForked(const faultvfs::Rule &rule)
    {
        putBack();
        faultvfs::Rule nothing;
        nothing.names = {QStringLiteral("none")};
        return testsupport::runForked(nothing, [&] {
            common::RestoreSeams seams;
            seams.beforeReplace = [&] { faultvfs::arm(rule); };
            const common::RestoreResult result =
                common::Restore_Backup_Archive(backup, common::Restore_Folder(), seams);
            common::DataConnection.close();
            testsupport::peerSay(
                QStringLiteral("outcome %1 %2").arg(int(result.outcome)).arg(result.message));
            testsupport::peerSay(QStringLiteral("count %1").arg(faultvfs::count()));
            return 0;
        });
    }
    // The clean run's calls of `calls`, and the restored pair it leaves; the calls to stop at.
    QVector<int> countRun(unsigned calls)
    {
        faultvfs::Rule rule;
        rule.names = kDataFiles;
        rule.calls = calls;
        rule.log = outputRoot() + QStringLiteral("/calls.log");
        QFile::remove(rule.log);
        const testsupport::ForkedRun run = restoreForked(rule);
        EXPECT_TRUE(run.lines.value(0).startsWith(
            QStringLiteral("outcome %1").arg(int(common::RestoreOutcome::Restored))))
            << run.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_GT(countSaid(run), 10);
        after = {contentOf(mainDataFile()), contentOf(archiveFile())};
        EXPECT_NE(after.first, before.first);
        EXPECT_NE(after.second, before.second);
        expectLedgerWhole();
        // One unit over both files: each file and its journal written, and the super-journal that commits
        // them together.
        QFile log(rule.log);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        QSet<QString> files;
        for (const QByteArray &line : log.readAll().split('\n'))
            if (const QList<QByteArray> f = line.split(' '); f.size() > 2)
                files << QString::fromLatin1(f.at(2)).replace(QRegularExpression(QStringLiteral("-mj.*$")),
                                                              QStringLiteral("-mj"));
        for (const QString &file :
             {QStringLiteral("TolLaw.db"), QStringLiteral("TolLaw.db-journal"), QStringLiteral("TArchive.db"),
              QStringLiteral("TArchive.db-journal"), QStringLiteral("TolLaw.db-mj")})
            EXPECT_TRUE(files.contains(file)) << file.toStdString() << " is not written";
        return callsToStopAt(rule.log);
    }

    // Both files as the next program opens them: whole, and both as they were or both as the backup's.
    // Gives "before" or "after".
    QString pairNow()
    {
        clearManagerTask(mainDataFile());
        const std::pair<QStringList, QStringList> now = {contentOf(mainDataFile()), contentOf(archiveFile())};
        EXPECT_TRUE(now == before || now == after)
            << "a half pair: the main file " << (now.first == before.first ? "as it was" : "")
            << (now.first == after.first ? "restored" : "") << ", the archive "
            << (now.second == before.second ? "as it was" : "")
            << (now.second == after.second ? "restored" : "");
        // The matter archived since the backup is in the one file or the other, once.
        platform::db::Connection c;
        c.open(mainDataFile());
        c.attach(archiveFile(), QStringLiteral("arch"));
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM Matter_Details WHERE \"Number\" = ?) + "
                                    "(SELECT count(*) FROM arch.ArchiveMatters WHERE \"Number\" = ?)"),
                     {postingtest::kM2, postingtest::kM2})
                .toInt(),
            1);
        c.close();
        if (now == after)
            expectLedgerWhole();
        return now == after ? QStringLiteral("after") : QStringLiteral("before");
    }

    QString backup;
    std::pair<QStringList, QStringList> before;
    std::pair<QStringList, QStringList> after;
};

// Killed at each write, sync, truncation and deletion of either file, its journals and the super-journal.
TEST_P(RestoreStoppedTest, KilledAtAnyCallLeavesBothFilesAsTheyWereOrBothRestored)
{
    const unsigned calls = faultvfs::Write | faultvfs::Sync | faultvfs::Truncate | faultvfs::Delete;
    const QVector<int> stops = countRun(calls);
    ASSERT_FALSE(HasFailure());
    QMap<QString, int> states;
    for (const int at : stops) {
        SCOPED_TRACE(at);
        faultvfs::Rule rule;
        rule.names = kDataFiles;
        rule.calls = calls;
        rule.at = at;
        rule.action = faultvfs::Action::Kill;
        const testsupport::ForkedRun run = restoreForked(rule);
        ASSERT_TRUE(run.killed) << run.lines.join(QLatin1Char('|')).toStdString();
        states[pairNow()] += 1;
    }
    EXPECT_GT(states.value(QStringLiteral("before")), 0);
    EXPECT_GT(states.value(QStringLiteral("after")), 0);
    std::printf("restore on %s killed at %d calls: %d as they were, %d restored\n", GetParam(),
                int(stops.size()), states.value(QStringLiteral("before")),
                states.value(QStringLiteral("after")));
    putBack();
    common::Open_Data_Connection();
}

// The disk full from each write of either file on: the restore fails with both files as they were and
// says so, or it had committed and both are restored.
TEST_P(RestoreStoppedTest, AFullDiskAtAnyWriteLeavesBothFilesAsTheyWereOrBothRestored)
{
    const QVector<int> stops = countRun(faultvfs::Write);
    ASSERT_FALSE(HasFailure());
    QMap<QString, int> states;
    for (const int at : stops) {
        SCOPED_TRACE(at);
        faultvfs::Rule rule;
        rule.names = kDataFiles;
        rule.calls = faultvfs::Write;
        rule.at = at;
        rule.action = faultvfs::Action::Full;
        rule.times = 0;
        const testsupport::ForkedRun run = restoreForked(rule);
        const QString said = run.lines.join(QLatin1Char('|'));
        ASSERT_FALSE(run.killed) << said.toStdString();
        const QString state = pairNow();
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
    std::printf("restore on %s with a full disk from %d writes: %d as they were, %d restored\n", GetParam(),
                int(stops.size()), states.value(QStringLiteral("before")),
                states.value(QStringLiteral("after")));
    putBack();
    common::Open_Data_Connection();
}

INSTANTIATE_TEST_SUITE_P(Journals, RestoreStoppedTest, ::testing::Values("wal", "rollback"),
                         [](const ::testing::TestParamInfo<const char *> &journal) {
                             return std::string(journal.param);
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
