// The month end: it stores each nominal account's balance as the period's closing balance, opens the next
// period, reverses the marked journals into it, purges the messages both sides deleted and can compact the
// file; a step that fails leaves everything as it was, and MANAGER's process code is back at 0 whatever
// happened. Anyone but MANAGER is refused.
#include "PeriodEndFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "periodend/PeriodRoutines.h"
#include "platform/ask/Ask.h"
#include "platform/db/Connection.h"
#include "platform/db/Office.h"
#include "platform/files/FileOps.h"
#include "support/CutProxy.h"
#include "support/DataThroughProxy.h"
#include "support/PeerWorkstation.h"
#include "support/ProgressRecord.h"
#include "support/TestServer.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdexcept>

using namespace periodend;
using namespace testsupport;
using periodendtest::PeriodEndTest;
using postingtest::money;

namespace {

const QString kGoOn = QStringLiteral("Always take a SEPARATE BACKUP");
const QString kCompact = QStringLiteral("Do you want to compact your data files(recommended)?");

class MonthEndTest : public PeriodEndTest
{
protected:
    // The first column of each row, joined by commas.
    static QString joined(const QString &sql, const platform::db::Params &params = {})
    {
        QStringList cells;
        conn().forEachRow(sql, params, [&](const QVector<QVariant> &row) { cells << row.at(0).toString(); });
        return cells.join(QLatin1Char(','));
    }
    static qint64 periodRow(int period)
    {
        return count(QStringLiteral("SELECT TransNumber FROM PeriodicDetails WHERE PeriodNumber = ?"),
                     {period});
    }
    static qint64 setting(const char *column)
    {
        return count(QStringLiteral("SELECT ") + QLatin1String(column) +
                     QStringLiteral(" FROM SystemSettings"));
    }
    static Currency periodBalance(const QString &code, int period)
    {
        return balance(QStringLiteral("SELECT Period%1 FROM Nominal WHERE Code = ?").arg(period), code);
    }
    // Room for a compaction to take back, in a table the month end does not write: rows added and most of
    // them deleted again.
    static void leaveRoomToCompact()
    {
        for (int i = 0; i < 12; ++i)
            conn().execute(QStringLiteral("INSERT INTO Payees (Name) VALUES (?)"),
                           {QStringLiteral("%1 ").arg(i) + QString(3000, QLatin1Char('p'))});
        conn().execute(QStringLiteral("DELETE FROM Payees WHERE Name NOT LIKE '1%'"));
    }
    // Whether the main data is as a compaction leaves it, once leaveRoomToCompact() made room: in a folder no
    // free page is left in the file; on a server the table's statistics count its rows again.
    static bool compacted()
    {
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM Payees"));
        if (!platform::db::namesServer(conn().filePath()))
            return rows > 0 && conn().scalar(QStringLiteral("PRAGMA freelist_count")).toInt() == 0;
        return count(QStringLiteral("SELECT CAST(reltuples AS bigint) FROM pg_class WHERE oid = "
                                    "to_regclass(CAST(? AS text))"),
                     {QStringLiteral("payees")}) == rows;
    }
    MonthEndSeams dated(int *asked = nullptr)
    {
        MonthEndSeams seams;
        seams.askReverseDate = [asked]() -> std::optional<QDate> {
            if (asked)
                ++*asked;
            return QDate(2026, 7, 1);
        };
        return seams;
    }
};

TEST_F(MonthEndTest, ClosesThePeriodStoresBalancesReversesJournalsAndPurgesMessages)
{
    journal(QStringLiteral("0100"), false, 250, false);
    journal(QStringLiteral("7650"), true, 250, false);
    const qint32 jd = journal(QStringLiteral("0050"), true, 120, true);
    journal(QStringLiteral("9000"), false, 100, true, 20);
    message(QStringLiteral("both"), true, true);
    message(QStringLiteral("sender only"), true, false);
    message(QStringLiteral("receiver only"), false, true);
    const qint64 next = nextTransNumber();
    const Currency before0100 = nominalBalance(QStringLiteral("0100"));
    const Currency before0050 = nominalBalance(QStringLiteral("0050"));
    const Currency before9000 = nominalBalance(QStringLiteral("9000"));
    int askedDate = 0;
    bool captionRebuilt = false;
    MonthEndSeams seams = dated(&askedDate);
    seams.periodChanged = [&] {
        captionRebuilt = true;
        EXPECT_EQ(managerProcess(), 1);
    };

    messages().answer(MsgResult::vbYes, QStringLiteral("Current period is 1.  New period will be 2."));
    messages().answer(MsgResult::vbNo, QStringLiteral("You are now in period 2"));
    EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Done);

    EXPECT_EQ(askedDate, 1);
    EXPECT_TRUE(captionRebuilt);
    EXPECT_EQ(setting("CurrentPeriod"), 2);
    EXPECT_EQ(setting("CurrentMonth"), 5);
    EXPECT_EQ(common::SystemMonth, 5);
    EXPECT_EQ(periodRow(1), next);
    EXPECT_EQ(periodRow(2), 0);
    // The closing balances are the balances before the reversal; the running balance moves on.
    EXPECT_EQ(periodBalance(QStringLiteral("0100"), 1), before0100);
    EXPECT_EQ(periodBalance(QStringLiteral("0050"), 1), before0050);
    EXPECT_EQ(periodBalance(QStringLiteral("9000"), 1), before9000);
    EXPECT_EQ(periodBalance(QStringLiteral("0100"), 2), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("0050")), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("9000")), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("0100")), before0100);
    // One transaction in the new period, sub-numbers 1 and 2, dated as chosen, the types turned round.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ?"), {next}), 2);
    EXPECT_EQ(
        joined(QStringLiteral("SELECT Type || SubNumber || Date FROM Transactions WHERE Number = ? ORDER "
                              "BY SubNumber"),
               {next}),
        QStringLiteral("JC12026-07-01,JD22026-07-01"));
    EXPECT_GT(next, jd);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE Reversing <> 0")), 0);
    EXPECT_EQ(nextTransNumber(), next + 1);
    EXPECT_EQ(joined(QStringLiteral("SELECT MessSubject FROM Messages ORDER BY MessSubject")),
              QStringLiteral("receiver only,sender only"));
    EXPECT_EQ(managerProcess(), 0);
}

TEST_F(MonthEndTest, WithNothingMarkedNoDateIsAskedAndNoNumberTaken)
{
    journal(QStringLiteral("0100"), true, 40, false);
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentMonth = 12, CurrentPeriod = 9"));
    const qint64 next = nextTransNumber();
    int askedDate = 0;
    messages().answer(MsgResult::vbYes, kGoOn).answer(MsgResult::vbNo, kCompact);
    EXPECT_EQ(Run_Month_End(dated(&askedDate)), MonthEndOutcome::Done);
    EXPECT_EQ(askedDate, 0);
    EXPECT_EQ(nextTransNumber(), next);
    EXPECT_EQ(setting("CurrentMonth"), 1);
    EXPECT_EQ(common::SystemMonth, 1);
    EXPECT_EQ(periodRow(9), next);
    EXPECT_EQ(periodBalance(QStringLiteral("0100"), 9), money(40));
}

TEST_F(MonthEndTest, PeriodTwelveWarnsFirstAndLeavesTheYearEndDue)
{
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 12"));
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("until the year end is complete"))
        .answer(MsgResult::vbYes, kGoOn)
        .answer(MsgResult::vbNo,
                QStringLiteral("You have completed your last month end for this financial year."));
    EXPECT_EQ(Run_Month_End(dated()), MonthEndOutcome::Done);
    EXPECT_EQ(setting("CurrentPeriod"), 13);
    EXPECT_EQ(common::Get_Period_Caption(), QStringLiteral("Year End"));
    EXPECT_EQ(periodRow(12), nextTransNumber());
    EXPECT_EQ(managerProcess(), 0);
}

TEST_F(MonthEndTest, RefusalsChangeNothing)
{
    struct Case
    {
        int period;
        MsgResult answer;
        const char *text;
        MonthEndOutcome outcome;
    } cases[] = {
        {13, MsgResult::vbOK, "You have already run a month end for period 12.",
         MonthEndOutcome::AlreadyClosed},
        {14, MsgResult::vbOK, "You have already run a month end for period 12.",
         MonthEndOutcome::AlreadyClosed},
        {12, MsgResult::vbNo, "until the year end is complete", MonthEndOutcome::Declined},
        {3, MsgResult::vbNo, "Current period is 3.", MonthEndOutcome::Declined},
    };
    journal(QStringLiteral("0050"), true, 10, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {c.period});
        const QStringList before = snapshot();
        messages().answer(c.answer, QString::fromLatin1(c.text));
        EXPECT_EQ(Run_Month_End(dated()), c.outcome);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(managerProcess(), 0);
    }
}

TEST_F(MonthEndTest, AnotherActiveUserStopsItBeforeTheQuestion)
{
    const testsupport::PeerWorkstation ann(mainDataFile(), QStringLiteral("FRONTDESK"), QStringLiteral("ANN"),
                                           testsupport::PeerWorkstation::LoggedIn);
    const QStringList before = snapshot();
    messages().answer(MsgResult::vbOK, QStringLiteral("ANN on FRONTDESK\r\n"));
    EXPECT_EQ(Run_Month_End(dated()), MonthEndOutcome::OtherUsers);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MonthEndTest, AnyoneButTheLoggedOnManagerIsRefused)
{
    const QStringList before = snapshot();
    asEachNonManager([&] { EXPECT_EQ(Run_Month_End(dated()), MonthEndOutcome::NotManager); });
    EXPECT_EQ(snapshot(), before);
}

// Whichever step fails, the steps before it are undone with it and the process code is put back.
TEST_F(MonthEndTest, AFailedStepLeavesEverythingAsItWas)
{
    journal(QStringLiteral("0050"), true, 100, true);
    journal(QStringLiteral("0100"), false, 100, false);
    message(QStringLiteral("both"), true, true);
    for (int failing = 1; failing <= 4; ++failing) {
        SCOPED_TRACE(failing);
        const QStringList before = snapshot();
        const int month = common::SystemMonth;
        MonthEndSeams seams = dated();
        seams.afterStep = [&](int step) {
            EXPECT_EQ(managerProcess(), 1);
            if (step == failing)
                throw std::runtime_error("disk gone");
        };
        seams.periodChanged = [] { ADD_FAILURE() << "no period was committed"; };
        messages()
            .answer(MsgResult::vbYes, kGoOn)
            .answer(MsgResult::vbOK,
                    QStringLiteral("The month end could not be completed and nothing has been "
                                   "changed."));
        EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Failed);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(common::SystemMonth, month);
        EXPECT_EQ(managerProcess(), 0);
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(MonthEndTest, AbandoningTheReversalDateChangesNothing)
{
    journal(QStringLiteral("0050"), true, 100, true);
    const QStringList before = snapshot();
    MonthEndSeams seams;
    seams.askReverseDate = [] { return std::optional<QDate>(); };
    messages().answer(MsgResult::vbYes, kGoOn);
    EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Declined);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(managerProcess(), 0);
}

// On a server, the hold's session ended while the month end's questions are up (as a server restarted or a
// network gone ends it): the month end stops before its unit and says why, changes nothing and clears the
// manager's mark, for another workstation may have come in since and the hold is not taken back.
TEST_F(MonthEndTest, OnAServerAHoldLostWithItsConnectionStopsItBeforeItsUnit)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "on a server only";
    journal(QStringLiteral("0050"), true, 100, true);
    journal(QStringLiteral("0100"), false, 100, true);
    const QStringList before = snapshot();
    const int month = common::SystemMonth;
    int ended = 0;
    MonthEndSeams seams = dated();
    seams.askReverseDate = [&]() -> std::optional<QDate> {
        // The session holding this practice alone (the server's locks are all its databases').
        ended = conn()
                    .scalar(QStringLiteral(
                        "SELECT COUNT(pg_terminate_backend(pid, 10000)) FROM pg_locks WHERE locktype = "
                        "'advisory' AND mode = 'ExclusiveLock' AND granted AND objsubid = 1 AND "
                        "((classid::int8 << 32) | objid::int8) = 6084200877297394946 AND database = "
                        "(SELECT oid FROM pg_database WHERE datname = current_database())"))
                    .toInt();
        return QDate(2026, 7, 1);
    };
    seams.afterStep = [](int) { ADD_FAILURE() << "the unit was not to begin"; };
    messages()
        .answer(MsgResult::vbYes, kGoOn)
        .answer(MsgResult::vbOK,
                QStringLiteral("The connection to the server was lost during the month end"));
    EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Failed);
    messages().verifyAllUsed();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(common::SystemMonth, month);
    EXPECT_EQ(managerProcess(), 0);
    // Run again, it takes the practice afresh and closes the period.
    messages().answer(MsgResult::vbYes, kGoOn).answer(MsgResult::vbNo, kCompact);
    EXPECT_EQ(Run_Month_End(dated()), MonthEndOutcome::Done);
    EXPECT_NE(snapshot(), before);
}

// On a server, the month end's COMMIT cut (once the server has committed it, or before it heard of it) and
// the server away until the wait for it is given up: the unit is in doubt. The month end reads the period
// back, on a connection of its own, once the server answers: stored, it goes on as a month end done; not
// stored, it says nothing has been changed. Never an entry's "do not enter it again": a month end run again
// would close the next period too.
TEST_F(MonthEndTest, OnAServerAMonthEndInDoubtIsReadBackOnceTheServerAnswers)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "on a server only";
    platform::db::OpenSettings quick = platform::db::openSettings();
    const platform::db::OpenSettings settings = quick;
    quick.serverBackMs = 0; // straight to the question
    platform::db::setOpenSettings(quick);
    testsupport::CutProxy proxy(testsupport::testServerAddress());
    const testsupport::DataThroughProxy through(proxy);
    const auto back = qScopeGuard([&] { platform::db::setOpenSettings(settings); });
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "the server committed it" : "the server never had the COMMIT");
        const int period = int(setting("CurrentPeriod"));
        const QStringList before = snapshot();
        // The engine's own wait given up (the unit in doubt), then the month end's waited until the server
        // is back.
        int waits = 0;
        const platform::db::ServerWait previous = platform::db::setServerWait([&](const QString &) {
            if (++waits == 1)
                return false;
            proxy.refuse(false);
            return true;
        });
        const auto putBack = qScopeGuard([&] { platform::db::setServerWait(previous); });
        MonthEndSeams seams = dated();
        int changed = 0;
        seams.periodChanged = [&] { ++changed; };
        seams.afterStep = [&](int step) {
            if (step == 4) {
                proxy.cutAtNextCommit(stored ? testsupport::CutProxy::Cut::AfterTheServerAnswered
                                             : testsupport::CutProxy::Cut::BeforeTheServerHeard);
                proxy.refuse(true);
            }
        };
        messages().answer(MsgResult::vbYes, kGoOn);
        if (stored)
            messages().answer(MsgResult::vbNo, kCompact);
        else
            messages().answer(MsgResult::vbOK,
                              QStringLiteral("The month end could not be completed and nothing has been "
                                             "changed."));
        EXPECT_EQ(Run_Month_End(seams), stored ? MonthEndOutcome::Done : MonthEndOutcome::Failed);
        messages().verifyAllUsed();
        for (const auto &shown : messages().messages())
            EXPECT_FALSE(shown.text.contains(QStringLiteral("enter it again"))) << shown.text.toStdString();
        messages().clearRecord();
        EXPECT_EQ(waits, 2);
        EXPECT_FALSE(common::QuitRequested);
        EXPECT_EQ(int(setting("CurrentPeriod")), stored ? period + 1 : period);
        EXPECT_EQ(changed, stored ? 1 : 0);
        if (!stored) {
            EXPECT_EQ(snapshot(), before);
        }
        EXPECT_EQ(managerProcess(), 0);
    }
}

TEST_F(MonthEndTest, CompactingThroughTheCopyKeepsTheNewPeriodAndReopens)
{
    journal(QStringLiteral("0100"), true, 75, false);
    messages().answer(MsgResult::vbYes, kGoOn).answer(MsgResult::vbYes, kCompact);
    EXPECT_EQ(Run_Month_End(dated()), MonthEndOutcome::Done);
    EXPECT_TRUE(conn().isOpen());
    EXPECT_FALSE(platform::files::fileExists(dataFolder() + datafiles::kMonthEndCopyFile));
    EXPECT_EQ(setting("CurrentPeriod"), 2);
    EXPECT_EQ(periodBalance(QStringLiteral("0100"), 1), money(75));
    EXPECT_TRUE(platform::db::integrityHolds(conn()));
    EXPECT_EQ(managerProcess(), 0);
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using MonthEndInAFolder = MonthEndTest;

TEST_F(MonthEndInAFolder, ALockedFileSkipsTheCompactionButKeepsTheMonthEnd)
{
    testsupport::PeerWorkstation other(mainDataFile(), QStringLiteral("OTHERPC"), QStringLiteral("ANN"));
    messages()
        .answer(MsgResult::vbYes, kGoOn)
        .answer(MsgResult::vbYes, kCompact)
        .answer(MsgResult::vbOK, QStringLiteral("but data files could not be compacted."));
    EXPECT_EQ(Run_Month_End(dated()), MonthEndOutcome::Done);
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(setting("CurrentPeriod"), 2);
    EXPECT_EQ(managerProcess(), 0);
    other.leave();
}

// The shared connection opened again with short waits for a lock, and the waits put back at the end.
class ShortWaits
{
public:
    ShortWaits() : saved_(platform::db::openSettings())
    {
        platform::db::OpenSettings settings = saved_;
        settings.busyWaitMs = 300;
        settings.lockRetries = 2;
        platform::db::setOpenSettings(settings);
        common::DataConnection.close();
        common::Open_Data_Connection();
    }
    ~ShortWaits() { platform::db::setOpenSettings(saved_); }
    ShortWaits(const ShortWaits &) = delete;
    ShortWaits &operator=(const ShortWaits &) = delete;

private:
    platform::db::OpenSettings saved_;
};

// Another workstation's write lock, let go of only when the lock question comes up.
class LockedUntilAsked : public platform::ask::MessageAnswerer
{
public:
    explicit LockedUntilAsked(const QString &file) : previous_(platform::ask::setMessageAnswerer(this))
    {
        other_.open(file);
    }
    ~LockedUntilAsked() override { platform::ask::setMessageAnswerer(previous_); }
    LockedUntilAsked(const LockedUntilAsked &) = delete;
    LockedUntilAsked &operator=(const LockedUntilAsked &) = delete;

    // A write lock; on the rollback journal, `readers` too keeps everybody from reading.
    void lock(bool readers = false)
    {
        if (readers) {
            other_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            return;
        }
        other_.beginImmediate();
        other_.execute(QStringLiteral("UPDATE Users SET Active = 0 WHERE UserName = 'ANN'"));
    }
    int asked = 0;

    platform::ask::MsgResult answerMessage(const platform::ask::MessageRequest &request) override
    {
        if (request.text.contains(QStringLiteral("is locked by another user"))) {
            ++asked;
            if (other_.inTransaction())
                other_.commit();
        }
        return previous_->answerMessage(request);
    }
    QString answerInput(const platform::ask::InputRequest &request) override
    {
        return previous_->answerInput(request);
    }
    void beep() override { previous_->beep(); }

private:
    platform::db::Connection other_;
    platform::ask::MessageAnswerer *previous_;
};

// A lock held by another workstation, when the month end marks MANAGER's process or puts the code back
// after its unit, is waited for and then asked about, never a raw error; Retry goes on once it is let go
// of, and the code is 0 afterwards. Cancel at the first question changes nothing.
TEST_F(MonthEndTest, ALockBeforeOrAfterTheUnitIsAskedAboutAndTheCodeIsPutBack)
{
    const ShortWaits waits;
    const QString locked = QStringLiteral("Unable to update the month end, one of the accounts");
    const struct
    {
        const char *name;
        bool atTheMark;
        MsgResult answer;
        MonthEndOutcome outcome;
    } cases[] = {
        {"at the mark, Retry", true, MsgResult::vbRetry, MonthEndOutcome::Done},
        {"at the mark, Cancel", true, MsgResult::vbCancel, MonthEndOutcome::Declined},
        {"putting the code back, Retry", false, MsgResult::vbRetry, MonthEndOutcome::Done},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 3"));
        const QStringList before = snapshot();
        LockedUntilAsked other(mainDataFile());
        MonthEndSeams seams = dated();
        if (c.atTheMark)
            other.lock();
        else
            seams.periodChanged = [&] { other.lock(); };
        messages().answer(MsgResult::vbYes, kGoOn);
        if (c.atTheMark)
            messages().answer(c.answer, locked);
        if (c.outcome == MonthEndOutcome::Done)
            messages().answer(MsgResult::vbNo, kCompact);
        if (!c.atTheMark)
            messages().answer(c.answer, locked);
        EXPECT_EQ(Run_Month_End(seams), c.outcome);
        messages().verifyAllUsed();
        EXPECT_EQ(other.asked, 1);
        EXPECT_EQ(managerProcess(), 0);
        EXPECT_EQ(setting("CurrentPeriod"), c.outcome == MonthEndOutcome::Done ? 4 : 3);
        if (c.outcome != MonthEndOutcome::Done) {
            EXPECT_EQ(snapshot(), before);
        }
    }
}

// On the rollback journal a lock keeps the month end's first reads out: it waits, then asks, and goes on
// with Retry once the lock is let go of.
TEST_F(MonthEndInAFolder, OnTheRollbackJournalALockAtItsReadsIsAskedAbout)
{
    useRollbackJournal();
    const ShortWaits waits;
    LockedUntilAsked other(mainDataFile());
    other.lock(true);
    messages()
        .answer(MsgResult::vbRetry, QStringLiteral("Unable to update the month end, one of the accounts"))
        .answer(MsgResult::vbYes, kGoOn)
        .answer(MsgResult::vbNo, kCompact);
    EXPECT_EQ(Run_Month_End(dated()), MonthEndOutcome::Done);
    messages().verifyAllUsed();
    EXPECT_EQ(other.asked, 1);
    EXPECT_EQ(setting("CurrentPeriod"), 2);
    EXPECT_EQ(managerProcess(), 0);
}

// A full disk met while the file is compacted after the month end is said as a full disk, with the
// month end standing.
TEST_F(MonthEndTest, AFullDiskAtTheCompactionSaysSoAndKeepsTheMonthEnd)
{
    MonthEndSeams seams = dated();
    seams.beforeCopyBack = [](const QString &) {
        throw platform::db::DbError(platform::db::ErrorCategory::DiskFull, SQLITE_FULL,
                                    QStringLiteral("database or disk is full"));
    };
    messages()
        .answer(MsgResult::vbYes, kGoOn)
        .answer(MsgResult::vbYes, kCompact)
        .answer(MsgResult::vbOK, QStringLiteral(" is full.  Nothing has been damaged"));
    EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Done);
    messages().verifyAllUsed();
    EXPECT_FALSE(messages().last().text.contains(QStringLiteral("report")))
        << messages().last().text.toStdString();
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(setting("CurrentPeriod"), 2);
    EXPECT_EQ(managerProcess(), 0);
}

// The closing balances show "Processing Month End" while their statement runs, inside the unit, and the
// compaction "Compacting Data Files" a step for the compacted copy and one for the file compacted where it
// is, compacted only at that last step; an empty chart shows nothing, and a compaction declined shows no
// window of its own.
TEST_F(MonthEndTest, TheBalancesAndTheCompactionShowTheirProgressAsTheyGo)
{
    const struct
    {
        const char *name;
        bool emptyChart;
        MsgResult compact;
        QStringList shown;
    } cases[] = {
        {"empty chart", true, MsgResult::vbNo, {}},
        {"compacted", false, MsgResult::vbYes, {"Processing Month End 1/1", "Compacting Data Files 2/2"}},
        {"not compacted", false, MsgResult::vbNo, {"Processing Month End 1/1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.emptyChart)
            conn().execute(QStringLiteral("DELETE FROM Nominal"));
        else
            journal(QStringLiteral("0100"), true, 30, false);
        if (c.compact == MsgResult::vbYes) {
            leaveRoomToCompact();
            ASSERT_FALSE(compacted());
        }
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 3"));
        testsupport::ProgressRecord progress;
        QStringList seen;
        progress.during = [&](const QString &caption, int steps) {
            if (caption == QStringLiteral("Processing Month End") && steps == 1)
                // Inside the unit, after its statement.
                seen << QStringLiteral("stored %1")
                            .arg(conn()
                                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal WHERE Period3 "
                                                            "= Balance AND Balance <> 0"))
                                     .toInt());
            else if (caption == QStringLiteral("Compacting Data Files"))
                seen << QStringLiteral("%1 %2").arg(steps).arg(compacted() ? QStringLiteral("compacted")
                                                                           : QStringLiteral("not yet"));
        };
        MonthEndSeams seams = dated();
        seams.progress = progress.sink();
        messages()
            .answer(MsgResult::vbYes, QStringLiteral("Current period is 3.  New period will be 4."))
            .answer(c.compact, kCompact);
        EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Done);
        EXPECT_EQ(progress.shown, c.shown);
        EXPECT_FALSE(progress.open) << "left open";
        QStringList expected;
        if (!c.emptyChart)
            expected << QStringLiteral("stored 1");
        if (c.compact == MsgResult::vbYes)
            expected << QStringLiteral("0 not yet") << QStringLiteral("1 not yet")
                     << QStringLiteral("2 compacted");
        EXPECT_EQ(seen, expected);
        if (c.emptyChart) {
            // The chart back, without the second settings row that comes with it (the month end left
            // the practice's own at period 4).
            postingtest::addPracticeAccounts(conn());
            conn().execute(QStringLiteral("DELETE FROM SystemSettings WHERE CurrentPeriod = 1"));
        }
    }
}

// In a data folder the compaction's first step is its compacted copy beside the file, gone by the second.
TEST_F(MonthEndInAFolder, InAFolderTheCompactedCopyIsThereBetweenTheCompactionsSteps)
{
    journal(QStringLiteral("0100"), true, 30, false);
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 3"));
    const QString copy = dataFolder() + datafiles::kMonthEndCopyFile;
    testsupport::ProgressRecord progress;
    QStringList seen;
    progress.during = [&](const QString &caption, int steps) {
        if (caption == QStringLiteral("Compacting Data Files"))
            seen << QStringLiteral("%1 copy %2")
                        .arg(steps)
                        .arg(platform::files::fileExists(copy) ? QStringLiteral("there")
                                                               : QStringLiteral("gone"));
    };
    MonthEndSeams seams = dated();
    seams.progress = progress.sink();
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("Current period is 3.  New period will be 4."))
        .answer(MsgResult::vbYes, kCompact);
    EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Done);
    EXPECT_EQ(seen, (QStringList{"0 copy gone", "1 copy there", "2 copy gone"}));
}

} // namespace
