// The year end of a practice with three earlier years, so that it moves every earlier year's file one place
// back, stopped at the calls that change its files: killed at each sync, truncation, deletion and rename of
// the main file, the archive, its working copy and the earlier years' files, and at the first and the last
// write of each run of writes to one of them; and the disk full from each of those writes on. On a folder
// in WAL and on one in the rollback journal (a folder reached over the network). Afterwards each file is
// whole, as before the year end or as after it (the main file, at period 14, as its unit left it), the next
// start works from there (at period 14 it finishes the year end, and no posting gets in before), and what the
// year end said is what it left.
#include "PeriodEndFaults.h"

#include "common/DataErrors.h"
#include "common/HalfMadeYear.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

namespace {

using namespace periodendfaults;

// The earlier years' files in the order the year end moves them: the oldest is overwritten first.
const QStringList kRotation = {datafiles::kThreeYearsBeforeLastFile, datafiles::kTwoYearsBeforeLastFile,
                               datafiles::kYearBeforeLastFile, datafiles::kLastYearFile};
const QStringList kNoFile = {QStringLiteral("<no file>")};

class YearEndSweep : public PeriodEndFaults
{
protected:
    // The fourth year end: last year, the year before and the one before that are kept, the oldest place
    // still empty.
    void prepareFourthYear(const char *journal)
    {
        conn().execute(QStringLiteral(
            "UPDATE SystemSettings SET YearEnd = 1, YearEnd1 = 1, YearEnd2 = 1, YearEnd3 = 0"));
        prepare(journal, 13, [] {
            for (int i = 1; i <= 3; ++i) {
                const QString path = common::DataPath + kRotation[4 - i];
                {
                    platform::db::Connection main;
                    main.open(common::DataPath + datafiles::kMainFile);
                    main.execute(QStringLiteral("VACUUM main INTO ?"), {path});
                }
                platform::db::Connection year;
                year.open(path);
                year.execute(
                    QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES (?, ?)"),
                    {QStringLiteral("YEAR%1").arg(i), QStringLiteral("Kept from year %1").arg(i)});
            }
        });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(kept_.size(), 5);
        for (const QString &file : kRotation)
            earlierBefore_[file] = earlierYear(file);
        referenceYearEnd();
        ASSERT_FALSE(HasFatalFailure());
        for (qsizetype i = 0; i + 1 < kRotation.size(); ++i)
            earlierAfter_[kRotation[i]] = earlierBefore_[kRotation[i + 1]];
        earlierAfter_[datafiles::kLastYearFile] = lastYear_;
        ASSERT_EQ(earlierYear(datafiles::kThreeYearsBeforeLastFile), kNoFile);
    }

    static QStringList earlierYear(const QString &file)
    {
        if (!QFile::exists(common::DataPath + file))
            return kNoFile;
        platform::db::Connection c;
        c.open(common::DataPath + file);
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"))
            << file.toStdString();
        return contentOf(c);
    }

    // Each earlier year's file whole and as before or as after the year end, the years moved in turn: only
    // the files it reached, from the oldest, are moved.
    void expectEarlierYearsWhole(const PeerRun &r)
    {
        const int period = storedPeriod();
        bool notYetMoved = false;
        for (const QString &file : kRotation) {
            SCOPED_TRACE(file.toStdString());
            const QStringList now = earlierYear(file);
            const bool before = now == earlierBefore_[file];
            const bool after = now == earlierAfter_[file];
            EXPECT_TRUE(before || after) << "left between: " << r.lines.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(after && notYetMoved) << "moved before a year older than it";
            notYetMoved = notYetMoved || !after;
            if (period == 13) {
                EXPECT_TRUE(before);
            }
            if (period == 1) {
                EXPECT_TRUE(after);
            }
        }
    }

    // The next start from what was left: at period 14 no posting gets in, and the start finishes the year
    // end, every file as after a year end that went all the way; at period 13 the year end runs again once a
    // month end's posting later, and keeps that year as it then stands (run once for each set of files a
    // stop left in the folder).
    void expectNextStartWorks(const PeerRun &r)
    {
        const int period = storedPeriod();
        if (period == 14) {
            const QStringList halfMade = contentOf(conn());
            messages().answer(MsgResult::vbOK, QStringLiteral("has not yet put it in place"));
            EXPECT_EQ(
                common::DataUpdate(conn(), common::accountsLockedQuestion(QStringLiteral("the journal")))
                    .run([](platform::db::TransactionGuard &unit) {
                        posting::LedgerLines(unit.connection(), {QDate(2026, 4, 2), QStringLiteral("Late"),
                                                                 QStringLiteral("J9"), QString(), money(0),
                                                                 money(5), 9999, 1, TransType::JournalDebit})
                            .nominal(QStringLiteral("7800"), Side::Debit);
                    }),
                platform::db::UnitOutcome::Cancelled);
            EXPECT_EQ(contentOf(conn()), halfMade) << "a posting got into the half-made year";
            messages().answer(MsgResult::vbOK, QStringLiteral("It has now been finished"));
            EXPECT_TRUE(common::Finish_Stopped_Year_End()) << r.lines.join(QLatin1Char('|')).toStdString();
            messages().verifyAllUsed();
            EXPECT_EQ(storedPeriod(), 1);
            EXPECT_EQ(files(true), done_) << r.lines.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(lastYearFile(), lastYear_);
            for (const QString &file : kRotation) {
                EXPECT_EQ(earlierYear(file), earlierAfter_[file]) << file.toStdString();
            }
            const QStringList left = QDir(common::DataPath)
                                         .entryList({QStringLiteral("*.yearend"), QStringLiteral("Temp*")},
                                                    QDir::Files | QDir::Hidden);
            EXPECT_EQ(left, QStringList()) << "left beside the files";
            ++finished_;
            return;
        }
        if (period != 13)
            return;
        // A super-journal's name ends in a number of its own.
        const QStringList left =
            QDir(common::DataPath)
                .entryList(QDir::Files | QDir::Hidden, QDir::Name)
                .replaceInStrings(QRegularExpression(QStringLiteral("-mj[0-9A-F]+$")), QStringLiteral("-mj"));
        if (leftSeen_.contains(left.join(QLatin1Char(' '))))
            return;
        leftSeen_.insert(left.join(QLatin1Char(' ')));
        common::Set_Manager_Process(common::ManagerProcess::None);
        journal(QStringLiteral("7800"), true, 7, false);
        journal(QStringLiteral("5120"), false, 7, false);
        const QStringList closedYear = contentOf(conn());
        messages().answer(MsgResult::vbOK, kDone);
        EXPECT_EQ(Run_Year_End(yearEndSeams()), YearEndOutcome::Done)
            << "after a stop that left " << left.join(QLatin1Char(' ')).toStdString();
        messages().verifyAllUsed();
        EXPECT_EQ(storedPeriod(), 1);
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT YearEnd1 + YearEnd2 + YearEnd3 FROM SystemSettings"))
                      .toInt(),
                  3);
        EXPECT_EQ(earlierYear(datafiles::kLastYearFile), closedYear)
            << "after a stop that left " << left.join(QLatin1Char(' ')).toStdString();
        ++startedAgain_;
    }

    void expectWhole(const PeerRun &r)
    {
        expectWholeYearEnd(r);
        expectEarlierYearsWhole(r);
        // A failure that says the year end is stored with steps left has left the new year at period 14.
        if (!r.killed && r.said(kStoredStepsLeft)) {
            EXPECT_EQ(storedPeriod(), 14) << r.lines.join(QLatin1Char('|')).toStdString();
        }
        expectNextStartWorks(r);
    }

    // Every call of the year end to its files: the main file, the archive, the working copy and the earlier
    // years, with the program's own copies and renames, each with its journals.
    static faultvfs::Rule everyCall()
    {
        faultvfs::Rule rule;
        rule.names = {QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*"),
                      QStringLiteral("TempTL.bak*"), QStringLiteral("TempNY.db*"), QStringLiteral("LYData*")};
        rule.calls =
            faultvfs::Write | faultvfs::Sync | faultvfs::Truncate | faultvfs::Delete | faultvfs::Rename;
        rule.programCalls = true;
        return rule;
    }

    // The calls of a clean run ("<n> <call> <file>") to stop at: every call but a write inside a run of
    // writes to one file (whose writes are all alike: the pages of one journal, one transaction, one
    // checkpoint, one copy), of which the first and the last are stopped at. `writes`, for a disk that is
    // full from the call on: the first write of each run, and each file's last. Every call (or every write)
    // with TOLVANE_EVERY_FAULT set.
    static QVector<int> callsToStopAt(const QString &logPath, bool writes)
    {
        QFile log(logPath);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        QVector<QList<QByteArray>> calls;
        for (const QByteArray &line : log.readAll().split('\n'))
            if (!line.isEmpty())
                calls << line.split(' ');
        QHash<QByteArray, int> lastWrite;
        for (const QList<QByteArray> &call : calls)
            if (call.value(1) == "write")
                lastWrite[call.value(2)] = call.value(0).toInt();
        const bool every = qEnvironmentVariableIsSet("TOLVANE_EVERY_FAULT");
        QVector<int> chosen;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const int n = calls[i].value(0).toInt();
            const bool write = calls[i].value(1) == "write";
            const auto sameStretch = [&](qsizetype j) {
                return j >= 0 && j < calls.size() && calls[j].value(1) == "write" &&
                       calls[j].value(2) == calls[i].value(2);
            };
            if (writes && !write)
                continue;
            const bool first = !sameStretch(i - 1);
            const bool last = writes ? lastWrite.value(calls[i].value(2)) == n : !sameStretch(i + 1);
            if (every || !write || first || last)
                chosen << n;
        }
        return chosen;
    }

    // Runs the year end clean, logging its calls, then once for each call chosen, stopped there by
    // `action`; gives the number of calls.
    int sweep(faultvfs::Action action)
    {
        faultvfs::Rule rule = everyCall();
        rule.log = tempFile(QStringLiteral("calls.log"));
        QFile::remove(rule.log);
        const PeerRun clean = run(QStringLiteral("year"), rule);
        EXPECT_EQ(clean.outcome, int(YearEndOutcome::Done))
            << clean.lines.join(QLatin1Char('|')).toStdString();
        restore();
        const QVector<int> stops = callsToStopAt(rule.log, action == faultvfs::Action::Full);
        EXPECT_GT(stops.size(), 20);
        rule.log.clear();
        rule.action = action;
        rule.times = 0;
        for (const int at : stops) {
            SCOPED_TRACE(at);
            rule.at = at;
            const PeerRun r = run(QStringLiteral("year"), rule);
            ++killed_;
            EXPECT_EQ(r.killed, action == faultvfs::Action::Kill)
                << "at call " << at << ": " << r.lines.join(QLatin1Char('|')).toStdString();
            expectWhole(r);
            restore();
            if (HasFailure())
                break;
        }
        return clean.count;
    }

    void report(const char *what, int calls, const QElapsedTimer &timer)
    {
        std::fprintf(stderr,
                     "year end on %s, %s: %d calls, %d runs, %d started again, %d finished, %lld ms\n",
                     qPrintable(journal_), what, calls, killed_, startedAgain_, finished_, timer.elapsed());
    }

    // The folder's files, with whatever a stop left beside them, kept in `place` or put back from it.
    static QStringList folderFiles()
    {
        return QDir(common::DataPath)
            .entryList({QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*"), QStringLiteral("Temp*"),
                        QStringLiteral("LYData*"), QStringLiteral(".LYData*"), QStringLiteral(".TolLaw*")},
                       QDir::Files | QDir::Hidden);
    }
    static void keepFolder(const QString &place)
    {
        ASSERT_TRUE(QDir().mkpath(place));
        for (const QString &name : folderFiles())
            ASSERT_TRUE(QFile::copy(common::DataPath + name, place + QLatin1Char('/') + name));
    }
    void putBackFolder(const QString &place)
    {
        if (conn().isOpen())
            conn().close();
        for (const QString &name : folderFiles())
            ASSERT_TRUE(QFile::remove(common::DataPath + name)) << name.toStdString();
        for (const QString &name : QDir(place).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(place + QLatin1Char('/') + name, common::DataPath + name));
    }

    // The next start's finishing in a peer forked from the test: what it said, and how it ended.
    PeerRun finishForked(const faultvfs::Rule &rule)
    {
        if (conn().isOpen())
            conn().close();
        const testsupport::ForkedRun forked = testsupport::runForked(rule, [] {
            SayingBoxes boxes(true);
            try {
                common::Open_Data_Connection();
                testsupport::peerSay(
                    QStringLiteral("outcome %1").arg(common::Finish_Stopped_Year_End() ? 1 : 0));
            } catch (const std::exception &e) {
                testsupport::peerSay(QStringLiteral("error %1").arg(QString::fromLocal8Bit(e.what())));
            }
            testsupport::peerSay(QStringLiteral("count %1").arg(faultvfs::count()));
            common::DataConnection.close();
            return 0;
        });
        EXPECT_FALSE(forked.timedOut);
        PeerRun r;
        r.lines = forked.lines;
        r.killed = forked.killed;
        for (const QString &line : r.lines)
            if (line.startsWith(QStringLiteral("outcome ")))
                r.outcome = line.mid(8).toInt();
        return r;
    }

    // Every file as after a year end that went all the way, and nothing left beside them.
    void expectFinished(const PeerRun &r)
    {
        EXPECT_EQ(files(true), done_) << r.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(storedPeriod(), 1) << r.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lastYearFile(), lastYear_);
        for (const QString &file : kRotation) {
            EXPECT_EQ(earlierYear(file), earlierAfter_[file]) << file.toStdString();
        }
        EXPECT_EQ(QDir(common::DataPath)
                      .entryList({QStringLiteral("*.yearend"), QStringLiteral("Temp*")},
                                 QDir::Files | QDir::Hidden),
                  QStringList())
            << "left beside the files";
    }

    QHash<QString, QStringList> earlierBefore_;
    QHash<QString, QStringList> earlierAfter_;
    QSet<QString> leftSeen_;
    int startedAgain_ = 0;
    int finished_ = 0;
};

TEST_F(YearEndSweep, KilledAtAnyCallOnAWalFolderEachFileIsBeforeOrAfterIt)
{
    QElapsedTimer timer;
    timer.start();
    prepareFourthYear("wal");
    ASSERT_FALSE(HasFatalFailure());
    report("killed", sweep(faultvfs::Action::Kill), timer);
}

TEST_F(YearEndSweep, KilledAtAnyCallOnANetworkFolderEachFileIsBeforeOrAfterIt)
{
    QElapsedTimer timer;
    timer.start();
    prepareFourthYear("rollback");
    ASSERT_FALSE(HasFatalFailure());
    report("killed", sweep(faultvfs::Action::Kill), timer);
}

// A year end killed just after its commit, every earlier year still to be put in place: the next start's
// finishing killed in turn at each of its calls leaves what the start after it finishes all the same.
TEST_F(YearEndSweep, TheNextStartsFinishingKilledAtAnyCallIsFinishedByTheStartAfter)
{
    prepareFourthYear("wal");
    ASSERT_FALSE(HasFatalFailure());
    faultvfs::Rule rule = everyCall();
    rule.names << QStringLiteral("TolLaw.db-mj*");
    rule.log = tempFile(QStringLiteral("calls.log"));
    QFile::remove(rule.log);
    ASSERT_EQ(run(QStringLiteral("year"), rule).outcome, int(YearEndOutcome::Done));
    restore();
    const int committed = commitCallOf(rule.log);
    ASSERT_GT(committed, 0);
    rule.log.clear();
    rule.at = committed + 1;
    rule.action = faultvfs::Action::Kill;
    ASSERT_TRUE(run(QStringLiteral("year"), rule).killed);
    ASSERT_EQ(files(), afterUnit_);
    ASSERT_EQ(storedPeriod(), 14);
    ASSERT_FALSE(QDir(common::DataPath).entryList({QStringLiteral("*.yearend")}, QDir::Files).isEmpty());
    const QString halfMade = tempFile(QStringLiteral("half-made"));
    ASSERT_NO_FATAL_FAILURE(keepFolder(halfMade));

    faultvfs::Rule finishing = everyCall();
    finishing.log = tempFile(QStringLiteral("finishing.log"));
    QFile::remove(finishing.log);
    const PeerRun clean = finishForked(finishing);
    ASSERT_EQ(clean.outcome, 1) << clean.lines.join(QLatin1Char('|')).toStdString();
    expectFinished(clean);
    const QVector<int> stops = callsToStopAt(finishing.log, false);
    ASSERT_GT(stops.size(), 5);
    finishing.log.clear();
    finishing.action = faultvfs::Action::Kill;
    int runs = 0;
    for (const int at : stops) {
        SCOPED_TRACE(at);
        ASSERT_NO_FATAL_FAILURE(putBackFolder(halfMade));
        finishing.at = at;
        const PeerRun r = finishForked(finishing);
        EXPECT_TRUE(r.killed) << "not stopped at call " << at << ": "
                              << r.lines.join(QLatin1Char('|')).toStdString();
        ++runs;
        common::Open_Data_Connection();
        if (storedPeriod() == 14)
            messages().answer(MsgResult::vbOK, QStringLiteral("It has now been finished"));
        EXPECT_TRUE(common::Finish_Stopped_Year_End());
        messages().verifyAllUsed();
        expectFinished(r);
        if (HasFailure())
            break;
    }
    std::fprintf(stderr, "the next start's finishing: %lld calls stopped at, %d runs\n",
                 static_cast<long long>(stops.size()), runs);
}

TEST_F(YearEndSweep, TheDiskFullFromAnyWriteOnAWalFolderStopsItWhollyAndItSaysWhatItLeft)
{
    QElapsedTimer timer;
    timer.start();
    prepareFourthYear("wal");
    ASSERT_FALSE(HasFatalFailure());
    report("disk full", sweep(faultvfs::Action::Full), timer);
}

TEST_F(YearEndSweep, TheDiskFullFromAnyWriteOnANetworkFolderStopsItWhollyAndItSaysWhatItLeft)
{
    QElapsedTimer timer;
    timer.start();
    prepareFourthYear("rollback");
    ASSERT_FALSE(HasFatalFailure());
    report("disk full", sweep(faultvfs::Action::Full), timer);
}

} // namespace
