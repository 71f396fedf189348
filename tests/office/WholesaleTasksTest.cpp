// The tasks that need the office to themselves on a server (the year end, the month end, a restore), with
// other workstations as processes of their own: refused while another is connected, with nothing written;
// a workstation that starts while one runs is refused at its opening, told which task (in a data folder
// too, on either journal); and a task killed at any statement leaves the books as before or as after,
// whole, and the next start opens them.
#include "LedgerInvariant.h"
#include "OwnServer.h"
#include "periodend/PeriodEndFixture.h"

#include "common/BackupArchive.h"
#include "common/DataConnection.h"
#include "common/RestoreArchive.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "periodend/PeriodRoutines.h"
#include "periodend/YearEnd.h"
#include "platform/ask/Ask.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/KillSeam.h"
#include "platform/db/Office.h"
#include "platform/db/StatementSeam.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/files/AnsiText.h"
#include "platform/os/Folders.h"
#include "platform/os/Locale.h"
#include "platform/os/Machine.h"
#include "platform/os/SingleInstance.h"
#include "support/DataFingerprint.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace periodend;
using periodendtest::PeriodEndTest;
using platform::ui::MsgResult;
namespace ask = platform::ask;

namespace {

const QString kCannotLogin = QStringLiteral("|You cannot login until this is complete.");

// args: data place, computer name, "stay" to stay connected until told to go. Says "connected", or
// "refused " and what the start-up shows ("|" for each line break), or "failed " and the error.
const bool workstationRegistered =
    testsupport::registerPeer(QStringLiteral("wholesale-workstation"), [](const QStringList &args) {
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.busyWaitMs = 200;
        platform::db::setOpenSettings(settings);
        platform::os::setComputerName(args.value(1));
        common::DataPath = args.value(0);
        try {
            common::Open_Data_Connection();
            common::DataConnection.registerAttached();
        } catch (const platform::db::DbError &e) {
            const QString held = common::Practice_Held_Message(e);
            QString said = held.isEmpty() ? QStringLiteral("failed ") + QString::fromLocal8Bit(e.what())
                                          : QStringLiteral("refused ") + held;
            testsupport::peerSay(said.replace(QStringLiteral("\r\n"), QStringLiteral("|")));
            return 0;
        }
        testsupport::peerSay(QStringLiteral("connected"));
        if (args.value(2) == QLatin1String("stay"))
            testsupport::peerListen();
        common::DataConnection.close();
        return 0;
    });

// Tells the test of each message box, answered with OK.
class SayingBoxes : public ask::MessageAnswerer
{
public:
    SayingBoxes() : previous_(ask::setMessageAnswerer(this)) {}
    ~SayingBoxes() override { ask::setMessageAnswerer(previous_); }
    SayingBoxes(const SayingBoxes &) = delete;
    SayingBoxes &operator=(const SayingBoxes &) = delete;

    ask::MsgResult answerMessage(const ask::MessageRequest &request) override
    {
        testsupport::peerSay(QStringLiteral("box ") +
                             QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("|")));
        return ask::MsgResult::vbOK;
    }
    QString answerInput(const ask::InputRequest &) override { return {}; }
    void beep() override {}

private:
    ask::MessageAnswerer *previous_;
};

// args: computer name. The program started as main() starts it, on the data place its DataPath.Dat names:
// says each message box, "splash" when it gets as far as the splash window, then "main 1" or "main 0".
const bool startRegistered =
    testsupport::registerPeer(QStringLiteral("wholesale-start"), [](const QStringList &args) {
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.busyWaitMs = 200;
        platform::db::setOpenSettings(settings);
        platform::os::setComputerName(args.value(0));
        platform::os::setLocaleFacts({QLocale::UnitedKingdom, QStringLiteral("44"),
                                      QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd MMMM yyyy"),
                                      QStringLiteral("en_GB.UTF-8")});
        const SayingBoxes boxes;
        platform::os::SingleInstance copy;
        const bool started = common::Main(
            copy, common::StartUpWindows{{}, [] { testsupport::peerSay(QStringLiteral("splash")); }});
        testsupport::peerSay(QStringLiteral("main %1").arg(started ? 1 : 0));
        common::DataConnection.close();
        return 0;
    });

// What a task run in a forked process answers: every question yes, but the compaction's (no compaction
// follows the tasks here).
class YesAnswers : public ask::MessageAnswerer
{
public:
    YesAnswers() : previous_(ask::setMessageAnswerer(this)) {}
    ~YesAnswers() override { ask::setMessageAnswerer(previous_); }
    YesAnswers(const YesAnswers &) = delete;
    YesAnswers &operator=(const YesAnswers &) = delete;

    ask::MsgResult answerMessage(const ask::MessageRequest &request) override
    {
        if (request.buttons != ask::MsgButtons::vbYesNo)
            return ask::MsgResult::vbOK;
        return request.text.contains(QStringLiteral("compact")) ? ask::MsgResult::vbNo
                                                                : ask::MsgResult::vbYes;
    }
    QString answerInput(const ask::InputRequest &) override { return {}; }
    void beep() override {}

private:
    ask::MessageAnswerer *previous_;
};

enum class Task { YearEnd, MonthEnd, Restore };

// What a wholesale task is in these tests: how it is run, what a refusal beside another workstation says,
// and what a workstation refused at its start during it is told.
struct TaskCase
{
    const char *name;
    Task task;
    QString refusal; // what its refusal says beside another workstation
    QString startRefused;
};

const TaskCase kTasks[] = {
    {"YearEnd", Task::YearEnd, QStringLiteral("Your year end CAN NOT be run at this time."),
     QStringLiteral("refused The Manager is currently performing a Year End.") + kCannotLogin},
    {"MonthEnd", Task::MonthEnd,
     QStringLiteral("You cannot run this task because the following users are active:-"),
     QStringLiteral("refused The Manager is currently performing a Month End.") + kCannotLogin},
    {"Restore", Task::Restore, QStringLiteral("Another program or workstation has the data files open."),
     QStringLiteral("refused The Manager is currently either backing up or restoring.") + kCannotLogin},
};

void PrintTo(const TaskCase &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<TaskCase> everyTask()
{
    return {std::begin(kTasks), std::end(kTasks)};
}

class WholesaleTasksTest : public PeriodEndTest, public ::testing::WithParamInterface<TaskCase>
{
protected:
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        datafiles::createEmptyDataFile(dataFileAt(datafiles::kArchiveFile), datafiles::FileKind::Archive);
        conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType) VALUES "
                                      "('4999', 'Result', 'N')"));
        journal(QStringLiteral("0100"), false, 250, false);
        journal(QStringLiteral("7650"), true, 250, false);
        journal(QStringLiteral("0050"), true, 120, true);
        journal(QStringLiteral("7650"), false, 120, true);
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"),
                       {GetParam().task == Task::YearEnd ? 13 : 3});
        if (GetParam().task == Task::Restore) {
            // The backup restored; what changed since is what the restore takes back.
            ASSERT_TRUE(common::Zip_Data_Files(common::DataPath, backup()).ok);
            conn().execute(QStringLiteral("UPDATE Nominal SET Description = 'Changed since' WHERE Code = "
                                          "'7650'"));
        }
    }

    static QString dataFileAt(const QString &name) { return datafiles::fileAt(common::DataPath, name); }
    QString backup() const { return outputRoot() + QStringLiteral("/backup.zip"); }

    // Runs the task in this process; `inside` is called while it holds the office, in its unit or just
    // before it.
    int runTask(const std::function<void()> &inside = {})
    {
        switch (GetParam().task) {
        case Task::YearEnd: {
            YearEndSeams seams;
            seams.askOptions = [] { return std::optional<YearEndOptions>(periodendtest::yearEndOptions()); };
            seams.onNetwork = [](const QString &) { return true; };
            seams.afterStep = [&](int step) {
                if (step == 5 && inside)
                    inside();
            };
            return int(Run_Year_End(seams));
        }
        case Task::MonthEnd: {
            MonthEndSeams seams;
            seams.askReverseDate = [] { return std::optional<QDate>(QDate(2026, 7, 1)); };
            seams.afterStep = [&](int step) {
                if (step == 1 && inside)
                    inside();
            };
            return int(Run_Month_End(seams));
        }
        case Task::Restore: {
            common::RestoreSeams seams;
            seams.beforeReplace = [&] {
                if (inside)
                    inside();
            };
            const common::RestoreResult r =
                common::Restore_Backup_Archive(backup(), common::Restore_Folder(), seams);
            restoreMessage_ = r.message;
            return int(r.outcome);
        }
        }
        return -1;
    }
    static int done()
    {
        switch (GetParam().task) {
        case Task::YearEnd:
            return int(YearEndOutcome::Done);
        case Task::MonthEnd:
            return int(MonthEndOutcome::Done);
        case Task::Restore:
            return int(common::RestoreOutcome::Restored);
        }
        return -1;
    }
    static int refused()
    {
        switch (GetParam().task) {
        case Task::YearEnd:
            return int(YearEndOutcome::Locked);
        case Task::MonthEnd:
            return int(MonthEndOutcome::OtherUsers);
        case Task::Restore:
            return int(common::RestoreOutcome::Locked);
        }
        return -1;
    }
    // The messages of a run that goes through.
    void answerDone()
    {
        if (GetParam().task == Task::YearEnd)
            messages().answer(MsgResult::vbOK, QStringLiteral("Year End Completed Successfully."));
        if (GetParam().task == Task::MonthEnd)
            messages()
                .answer(MsgResult::vbYes, QStringLiteral("Always take a SEPARATE BACKUP"))
                .answer(MsgResult::vbNo, QStringLiteral("Do you want to compact"));
    }

    // A workstation started now and what it says at its opening.
    QString startWorkstation(const QString &computer)
    {
        testsupport::SecondProcess peer(QStringLiteral("wholesale-workstation"),
                                        {common::DataPath, computer});
        if (!peer.start())
            return QStringLiteral("not started");
        const QString said = peer.readLine(60000);
        EXPECT_TRUE(peer.finish()) << peer.errorOutput().toStdString();
        return said;
    }

    // A program started now, as main() starts it: what it said.
    QStringList startProgram(const QString &computer)
    {
        platform::files::writeLines(
            platform::os::configFolder() + QLatin1Char('/') + datafiles::kDataPathFile, {common::DataPath});
        testsupport::SecondProcess peer(QStringLiteral("wholesale-start"), {computer});
        if (!peer.start())
            return {QStringLiteral("not started")};
        QStringList said;
        for (QString line = peer.readLine(60000); !line.isEmpty(); line = peer.readLine(60000)) {
            said << line;
            if (line.startsWith(QStringLiteral("main ")))
                break;
        }
        EXPECT_TRUE(peer.finish()) << peer.errorOutput().toStdString();
        return said;
    }

    // The books as their rows say, without the server's marks of a write: every row of the main file,
    // the archive and last year's.
    static QStringList books()
    {
        QStringList out;
        const auto add = [&](platform::db::Connection &c, const QString &file, datafiles::FileKind kind) {
            for (const datafiles::TableDdl &table : datafiles::schemaOf(kind)) {
                if (testsupport::isUnitMarks(table.name))
                    continue;
                c.forEachRow(QStringLiteral("SELECT * FROM %1").arg(table.name), {},
                             [&](const QVector<QVariant> &row) {
                                 QStringList cells;
                                 for (const QVariant &v : row)
                                     cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                                 out << file + QLatin1Char(' ') + table.name + QStringLiteral(": ") +
                                            cells.join(QLatin1Char('|'));
                             });
            }
        };
        add(conn(), datafiles::kMainFile, datafiles::FileKind::Main);
        for (const auto &[name, kind] : {std::pair{datafiles::kArchiveFile, datafiles::FileKind::Archive},
                                         std::pair{datafiles::kLastYearFile, datafiles::FileKind::Main}}) {
            if (!platform::db::dataFileExists(dataFileAt(name))) {
                out << name + QStringLiteral(" missing");
                continue;
            }
            platform::db::Connection c;
            c.open(dataFileAt(name));
            add(c, name, kind);
        }
        out.sort();
        return out;
    }

    // The task run in a process forked from this one, killed just before its `killAt`th statement (never
    // when 0); gives the statements it sent, or -1 when it was killed.
    qint64 forkedTask(qint64 killAt)
    {
        conn().close();
        testsupport::faultvfs::Rule none;
        none.names = {QStringLiteral("none")};
        const testsupport::ForkedRun run = testsupport::runForked(none, [&] {
            YesAnswers answers;
            common::Open_Data_Connection();
            const qint64 before = platform::db::serverStatementsSent();
            platform::db::killBeforeServerStatement(killAt);
            const int outcome = runTask();
            testsupport::peerSay(QStringLiteral("outcome %1 statements %2")
                                     .arg(outcome)
                                     .arg(platform::db::serverStatementsSent() - before));
            common::DataConnection.close();
            return 0;
        });
        if (run.killed)
            return -1;
        EXPECT_EQ(run.lines.value(0).section(QLatin1Char(' '), 1, 1).toInt(), done())
            << run.lines.join(QLatin1Char('|')).toStdString();
        return run.lines.value(0).section(QLatin1Char(' '), 3, 3).toLongLong();
    }

    // The next start: opened once the server has seen the killed program's sessions go.
    static bool nextStartOpens()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                common::Open_Data_Connection();
                return true;
            } catch (const platform::db::PracticeHeldError &) {
                if (waited.elapsed() > 30000)
                    return false;
            }
        }
    }
    QString restoreMessage_;

    // A workstation and a program that start while the task runs are told the task, and one that starts
    // after it connects.
    void expectStartRefusedDuringTask()
    {
        QStringList said;
        QStringList started;
        answerDone();
        EXPECT_EQ(runTask([&] {
                      said << startWorkstation(QStringLiteral("WS-LATE"));
                      started = startProgram(QStringLiteral("WS-START"));
                  }),
                  done());
        messages().verifyAllUsed();
        said << startWorkstation(QStringLiteral("WS-AFTER"));
        EXPECT_EQ(said, (QStringList{GetParam().startRefused, QStringLiteral("connected")}));
        // The program is told at its start, and ends there.
        EXPECT_EQ(started, (QStringList{QStringLiteral("box ") + GetParam().startRefused.mid(8),
                                        QStringLiteral("main 0")}));
    }

    // What the next MANAGER login clears of a task that did not end.
    static void clearManagerTask()
    {
        conn().execute(QStringLiteral("UPDATE Users SET Process = 0 WHERE UserName = ?"),
                       {common::kManagerUser});
    }
};

TEST_P(WholesaleTasksTest, IsRefusedWhileAnotherWorkstationIsConnectedAndWritesNothing)
{
    testsupport::SecondProcess other(QStringLiteral("wholesale-workstation"),
                                     {common::DataPath, QStringLiteral("WS-OTHER"), QStringLiteral("stay")});
    ASSERT_TRUE(other.start());
    ASSERT_EQ(other.readLine(60000), QStringLiteral("connected")) << other.errorOutput().toStdString();
    if (GetParam().task != Task::Restore)
        messages().answer(MsgResult::vbOK, GetParam().refusal);
    const QStringList before = testsupport::dataFingerprint(conn());

    EXPECT_EQ(runTask(), refused());
    if (GetParam().task == Task::Restore) {
        EXPECT_TRUE(restoreMessage_.contains(GetParam().refusal)) << restoreMessage_.toStdString();
    }
    messages().verifyAllUsed();
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(testsupport::fingerprintChanges(before, testsupport::dataFingerprint(conn())), QStringList());
    other.writeLine(QStringLiteral("go"));
    ASSERT_TRUE(other.finish());

    // With the other gone it runs.
    answerDone();
    EXPECT_EQ(runTask(), done());
    messages().verifyAllUsed();
}

TEST_P(WholesaleTasksTest, AWorkstationThatStartsDuringItIsRefusedAtItsOpeningWithTheTasksMessage)
{
    expectStartRefusedDuringTask();
}

TEST_P(WholesaleTasksTest, KilledAtAnyStatementItLeavesTheBooksAsBeforeOrAsAfter)
{
    // The books before are put back by a restore of their backup, which brings them up to date first.
    const QString beforeZip = outputRoot() + QStringLiteral("/before.zip");
    ASSERT_TRUE(common::Zip_Data_Files(common::DataPath, beforeZip).ok);
    const auto restoreBefore = [&] {
        const common::RestoreResult r = common::Restore_Backup_Archive(beforeZip, common::Restore_Folder());
        ASSERT_EQ(r.outcome, common::RestoreOutcome::Restored) << r.message.toStdString();
        // Before its unit the year end takes the postings into the bank reconciliation, a unit of its own
        // for each bank as the reconciliation makes at any time: the books before have them taken in.
        if (GetParam().task == Task::YearEnd)
            Save_Last_Bank_Recs();
    };
    ASSERT_NO_FATAL_FAILURE(restoreBefore());
    const QStringList before = books();
    const qint64 statements = forkedTask(0);
    ASSERT_GT(statements, 10);
    ASSERT_TRUE(nextStartOpens());
    const QStringList after = books();
    ASSERT_NE(after, before);
    const auto putBack = [&] {
        if (books() == before)
            return;
        ASSERT_NO_FATAL_FAILURE(restoreBefore());
        ASSERT_EQ(testsupport::fingerprintChanges(before, books()), QStringList());
    };
    // The first statements, the last, and a spread between.
    std::set<qint64> at{1, 2, statements - 1, statements};
    for (int i = 1; i < 8; ++i)
        at.insert(statements * i / 8);
    int asBefore = 0, asAfter = 0;
    for (const qint64 killAt : at) {
        SCOPED_TRACE(
            QStringLiteral("killed before statement %1 of %2").arg(killAt).arg(statements).toStdString());
        ASSERT_NO_FATAL_FAILURE(putBack());
        ASSERT_EQ(forkedTask(killAt), -1) << "killed";
        ASSERT_TRUE(nextStartOpens());
        clearManagerTask();
        const QStringList now = books();
        EXPECT_TRUE(now == before || now == after)
            << "as before: "
            << testsupport::fingerprintChanges(before, now).join(QLatin1Char('\n')).toStdString()
            << "\nas after: "
            << testsupport::fingerprintChanges(after, now).join(QLatin1Char('\n')).toStdString();
        (now == before ? asBefore : asAfter) += 1;
        postingtest::expectLedgerInvariant(conn());
    }
    EXPECT_GT(asBefore, 0);
    std::printf("%s: killed at %zu of %lld statements: %d as before, %d as after\n", GetParam().name,
                at.size(), statements, asBefore, asAfter);
}

// In a data folder the task's files are in the rollback journal while it runs, whatever the folder's: the
// program is told the task, not a story of journals.
class WholesaleTasksInAFolderTest : public WholesaleTasksTest
{
};

TEST_P(WholesaleTasksInAFolderTest, AProgramThatStartsDuringItOnTheWalJournalIsToldTheTask)
{
    ASSERT_EQ(platform::db::sqlite::journal(conn()), platform::db::FolderJournal::Wal);
    expectStartRefusedDuringTask();
}

TEST_P(WholesaleTasksInAFolderTest, AProgramThatStartsDuringItOnTheRollbackJournalIsToldTheTask)
{
    useRollbackJournal();
    ASSERT_FALSE(HasFatalFailure());
    expectStartRefusedDuringTask();
}

// A year end in a folder stopped by a failure after its commit: the next program to start finishes it before
// it goes on, and says so; while another program has the data open it cannot, and the program that starts
// says what to do and goes no further.
class HalfMadeYearInAFolderTest : public WholesaleTasksTest
{
protected:
    void stopAfterTheCommit()
    {
        YearEndSeams seams;
        seams.askOptions = [] { return std::optional<YearEndOptions>(periodendtest::yearEndOptions()); };
        seams.onNetwork = [](const QString &) { return true; };
        seams.afterFileStep = [](int step) {
            if (step == 20)
                throw std::runtime_error("disk gone");
        };
        messages().answer(MsgResult::vbOK, QStringLiteral("disk gone"));
        ASSERT_EQ(Run_Year_End(seams), YearEndOutcome::Failed);
        messages().verifyAllUsed();
        ASSERT_EQ(common::Get_Current_Period(), 14);
        conn().close();
    }
};

TEST_P(HalfMadeYearInAFolderTest, TheNextStartFinishesTheYearEndAndGoesOn)
{
    stopAfterTheCommit();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList said = startProgram(QStringLiteral("WS-NEXT"));
    ASSERT_EQ(said.size(), 3) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("box ")) &&
                said[0].contains(QStringLiteral("It has now been finished")))
        << said[0].toStdString();
    EXPECT_EQ(said.mid(1), (QStringList{QStringLiteral("splash"), QStringLiteral("main 1")}));
    common::Open_Data_Connection();
    EXPECT_EQ(common::Get_Current_Period(), 1);
    EXPECT_TRUE(platform::db::dataFileExists(dataFileAt(datafiles::kLastYearFile)));
}

TEST_P(HalfMadeYearInAFolderTest, BesideAnotherProgramTheStartSaysWhatToDoAndGoesNoFurther)
{
    stopAfterTheCommit();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::SecondProcess other(QStringLiteral("wholesale-workstation"),
                                     {common::DataPath, QStringLiteral("WS-OTHER"), QStringLiteral("stay")});
    ASSERT_TRUE(other.start());
    ASSERT_EQ(other.readLine(60000), QStringLiteral("connected")) << other.errorOutput().toStdString();
    const QStringList said = startProgram(QStringLiteral("WS-NEXT"));
    other.writeLine(QStringLiteral("go"));
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(said.size(), 2) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("Another program has them open")) &&
                said[0].contains(QStringLiteral("start it again here")))
        << said[0].toStdString();
    EXPECT_EQ(said[1], QStringLiteral("main 0"));
    common::Open_Data_Connection();
    EXPECT_EQ(common::Get_Current_Period(), 14);
    // Nobody attached is left behind by the program that went no further.
    EXPECT_EQ(platform::db::otherAttachedComputers(conn().filePath()), QStringList());
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HalfMadeYearInAFolderTest);
INSTANTIATE_TEST_SUITE_P(InAFolder, HalfMadeYearInAFolderTest,
                         ::testing::ValuesIn(testsupport::onServerLeg() ? std::vector<TaskCase>{}
                                                                        : std::vector<TaskCase>{kTasks[0]}),
                         [](const ::testing::TestParamInfo<TaskCase> &param) {
                             return std::string(param.param.name);
                         });

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WholesaleTasksInAFolderTest);
INSTANTIATE_TEST_SUITE_P(InAFolder, WholesaleTasksInAFolderTest,
                         ::testing::ValuesIn(testsupport::onServerLeg() ? std::vector<TaskCase>{}
                                                                        : everyTask()),
                         [](const ::testing::TestParamInfo<TaskCase> &param) {
                             return std::string(param.param.name);
                         });

// The postmaster killed (SIGKILL, as the kernel's out-of-memory killer or an administrator's kill -9 ends it)
// inside the server year end's unit, as it begins its slowest step, the new year's keys and indexes: the
// server starts again by itself, the practice is exactly as before (every row, with the transaction that
// wrote it), and the next year end completes. On the office tests' own server, which may be killed.
class YearEndServerKilledTest : public WholesaleTasksTest
{
};

TEST_P(YearEndServerKilledTest,
       ThePostmasterKilledInsideItsUnitLeavesAServerThatStartsAgainAndTheBooksAsBefore)
{
    if (!officetest::OwnServer::available())
        GTEST_SKIP() << "on the office tests' own server only";
    // Before its unit the year end takes the postings into the bank reconciliation, units of their own.
    Save_Last_Bank_Recs();
    // But for the manager's task mark, set and cleared around the unit.
    const auto fingerprint = [] {
        QStringList rows = testsupport::dataFingerprint(conn());
        rows.removeIf(
            [](const QString &row) { return row.startsWith(QStringLiteral("users|"), Qt::CaseInsensitive); });
        return rows;
    };
    const QStringList before = fingerprint();
    const QStringList booksBefore = books();
    bool indexing = false;
    bool killed = false;
    bool started = false;
    YearEndSeams seams;
    seams.askOptions = [] { return std::optional<YearEndOptions>(periodendtest::yearEndOptions()); };
    seams.onNetwork = [](const QString &) { return true; };
    // The crash counts' runner (scripts/crash-counts) kills it instead at the first statement sent after
    // another step of the unit (5 to 18).
    const int killAfter = qEnvironmentVariableIntValue("TOLVANE_YEAR_END_KILL_AFTER_STEP");
    seams.afterStep = [&](int step) { indexing = killAfter ? indexing || step == killAfter : step == 18; };
    // Its first key or index of the new year, just before it goes to the server.
    platform::db::watchServerStatements([&](const platform::db::ServerStatement &sent) {
        if (!indexing || killed ||
            (!killAfter && !(sent.text.contains("INDEX") || sent.text.contains("CONSTRAINT"))))
            return;
        killed = officetest::OwnServer::stop(officetest::OwnServer::Stop::KillPostmaster);
        started = officetest::OwnServer::start();
    });
    messages()
        .answer(MsgResult::vbOK, QStringLiteral("What was being saved has not been stored."))
        .answer(MsgResult::vbOK, QStringLiteral("The year end could not be completed and nothing has been "
                                                "changed."));
    const YearEndOutcome outcome = Run_Year_End(seams);
    platform::db::watchServerStatements({});
    ASSERT_TRUE(killed);
    ASSERT_TRUE(started) << "the server did not start again";
    EXPECT_EQ(outcome, YearEndOutcome::Failed);
    messages().verifyAllUsed();
    ASSERT_TRUE(nextStartOpens());
    EXPECT_EQ(testsupport::fingerprintChanges(before, fingerprint()), QStringList());
    EXPECT_EQ(books(), booksBefore);
    postingtest::expectLedgerInvariant(conn());

    answerDone();
    EXPECT_EQ(runTask(), done());
    messages().verifyAllUsed();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")).toInt(), 1);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(YearEndServerKilledTest);
INSTANTIATE_TEST_SUITE_P(OnItsOwnServer, YearEndServerKilledTest,
                         ::testing::ValuesIn(testsupport::onServerLegOnly(std::vector<TaskCase>{kTasks[0]})),
                         [](const ::testing::TestParamInfo<TaskCase> &param) {
                             return std::string(param.param.name);
                         });

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WholesaleTasksTest);
INSTANTIATE_TEST_SUITE_P(OnTheServer, WholesaleTasksTest,
                         ::testing::ValuesIn(testsupport::onServerLegOnly(everyTask())),
                         [](const ::testing::TestParamInfo<TaskCase> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
