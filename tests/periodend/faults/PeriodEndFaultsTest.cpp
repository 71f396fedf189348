// The month end and the year end stopped at the file level, each run by MANAGER in a second process on the
// test's data files through the tests' fault VFS: killed at each of their commit points and at each write
// in turn on a WAL folder (where the files commit one after the other unless the unit is made whole), the
// disk filling at the archive's and at the main file's writes, and a second program posting beside them.
// Afterwards both files open whole, the ledger balances, each routine is wholly there or not at all, what the
// program said is what happened, and every row a poster was told was posted is in the file.
#include "PeriodEndFaults.h"

#include "posting/ClientBatchPoster.h"
#include "support/SecondProcess.h"

#include <gtest/gtest.h>

namespace {

using namespace periodendfaults;

// args: data folder, journal, reference prefix, rows, then "hold" to keep the file open after the rows
// until told, and post as many again. Each row is one client receipt on the live matter, posted through
// the batch poster; says "posted REF" for each it was told was posted, "refused" when the file would not
// open and "box ..." for each question (answered Cancel).
const bool posterRegistered =
    testsupport::registerPeer(QStringLiteral("yearend-poster"), [](const QStringList &args) {
        useJournal(args.value(1));
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.busyWaitMs = 300;
        platform::db::setOpenSettings(settings);
        common::DataPath = args.value(0);
        common::CurrentUser = QStringLiteral("ANN");
        SayingBoxes boxes(false);
        const int rows = args.value(3).toInt();
        int posted = 0;
        const auto post = [&] {
            for (int i = 0; i < rows; ++i) {
                const QString ref = args.value(2) + QString::number(++posted);
                posting::EntryBatch batch;
                posting::Open_Batch(batch, posting::kBatchSize);
                batch.moveTo(0);
                posting::BatchRow row;
                row.Matter = kLiveMatter;
                row.Date = QDate(2026, 6, 1);
                row.Details = QStringLiteral("Receipt ") + ref;
                row.Reference = ref;
                row.Gross = row.Net = money(10);
                row.Vat = money(0);
                row.VatCode = QStringLiteral("1");
                posting::Save_Batch_Row(batch, row, posting::kBatchSize);
                const posting::BatchResult result =
                    posting::Post_Client_Batch(batch, TransType::BankReceipt, QStringLiteral("8000"),
                                               QStringLiteral("7700"), posting::ChequeOptions{});
                if (result.postedCount() == 1)
                    testsupport::peerSay(QStringLiteral("posted ") + ref);
                else
                    testsupport::peerSay(
                        QStringLiteral("not posted %1 %2")
                            .arg(ref)
                            .arg(result.rows.isEmpty() ? -1 : int(result.rows.first().outcome)));
            }
        };
        try {
            common::Open_Data_Connection();
        } catch (const std::exception &) {
            testsupport::peerSay(QStringLiteral("refused"));
            return 0;
        }
        try {
            post();
            if (args.value(4) == QLatin1String("hold")) {
                testsupport::peerSay(QStringLiteral("holding"));
                testsupport::peerListen();
                post();
            }
        } catch (const std::exception &e) {
            testsupport::peerSay(QStringLiteral("error %1").arg(QString::fromLocal8Bit(e.what())));
        }
        common::DataConnection.close();
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

// The writes of both files in turn, on a practice this small: its own unit, last year's file and the
// compaction of the new year, each run of pages to one file at its first and its last.
TEST_F(PeriodEndFaults, AYearEndKilledAtEachWriteInTurnIsWhollyThereOrNot)
{
    prepare("wal", 13);
    referenceYearEnd();
    const int writes = killAtEachCall(QStringLiteral("year"), kDataFiles, faultvfs::Write, Stops::StretchEnds,
                                      true, [this](const PeerRun &r) { expectWholeYearEnd(r); });
    std::fprintf(stderr, "year end: %d writes, %d runs\n", writes, killed_);
}

TEST_F(PeriodEndFaults, AMonthEndKilledAtAnyCommitPointOrWriteIsWhollyThereOrNot)
{
    prepare("wal", 5);
    referenceMonthEnd();
    const auto check = [this](const PeerRun &r) { expectWholeMonthEnd(r); };
    // With its compaction, at every commit point; without, at every write.
    const int commits = killAtEachCall(QStringLiteral("month"), kDataFiles, faultvfs::Sync | faultvfs::Delete,
                                       Stops::Every, true, check);
    const int writes =
        killAtEachCall(QStringLiteral("month"), kDataFiles, faultvfs::Write, Stops::Every, false, check);
    std::fprintf(stderr, "month end: %d commit points, %d writes, %d runs\n", commits, writes, killed_);
}

// The commit points are the syncs and deletions of both files, their journals and the unit's
// super-journal; the year end, on a WAL folder, is stopped at every one of them in turn.
TEST_F(PeriodEndFaults, AYearEndKilledAtAnyCommitPointIsWhollyThereOrNot)
{
    prepare("wal", 13);
    referenceYearEnd();
    const int calls = killAtEachCall(QStringLiteral("year"), kDataFiles, faultvfs::Sync | faultvfs::Delete,
                                     Stops::Every, true, [this](const PeerRun &r) { expectWholeYearEnd(r); });
    std::fprintf(stderr, "year end: %d commit points, %d runs\n", calls, killed_);
}

// A full disk at each file's writes: the year end stops, both files are as before or as its unit left
// them, and it says which. The disk fills at the first write that would grow the file named, or, for the
// compaction, at the first write after the unit's commit.
TEST_F(PeriodEndFaults, AFullDiskStopsTheYearEndWhollyAndItSaysWhatItLeft)
{
    prepare("wal", 13);
    referenceYearEnd();
    // Where the unit commits: the deletion of its super-journal.
    faultvfs::Rule counting;
    counting.names = kDataFiles;
    counting.calls = faultvfs::Write | faultvfs::Delete;
    counting.log = tempFile(QStringLiteral("calls.log"));
    const PeerRun clean = run(QStringLiteral("year"), counting);
    ASSERT_EQ(clean.outcome, int(YearEndOutcome::Done));
    restore();
    const int committed = commitCallOf(counting.log);
    ASSERT_GT(committed, 0) << "the unit did not commit through a super-journal";

    // What the program says: that the disk is full, before the year end has begun (Cancel, and nothing
    // was written); that nothing has been changed (before its unit, and at its commit); that the year end
    // is stored with a step left to finish.
    enum class Said { DiskFull, NothingChanged, StepsLeft };
    const struct
    {
        const char *name;
        QStringList names;
        int at;
        Said said;
    } cases[] = {
        // The manager's mark, the year end's first write.
        {"the main file's WAL", {QStringLiteral("TolLaw.db-wal")}, 1, Said::DiskFull},
        // Before the unit: the closed year's copy.
        {"the closed year's copy", {QStringLiteral("TempTL.bak")}, 1, Said::NothingChanged},
        {"the archive's journal", {QStringLiteral("TArchive.db-journal")}, 1, Said::NothingChanged},
        {"the main file's journal", {QStringLiteral("TolLaw.db-journal")}, 1, Said::NothingChanged},
        {"the super-journal", {QStringLiteral("TolLaw.db-mj*")}, 1, Said::NothingChanged},
        {"the compaction of the new year", kDataFiles, committed + 1, Said::StepsLeft},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        faultvfs::Rule rule;
        rule.names = c.names;
        rule.calls = c.at > 1 ? counting.calls : faultvfs::Write;
        rule.at = c.at;
        rule.action = faultvfs::Action::Full;
        rule.times = 0;
        const PeerRun r = run(QStringLiteral("year"), rule);
        ASSERT_FALSE(r.killed);
        const QString said = r.lines.join(QLatin1Char('|'));
        EXPECT_FALSE(r.escaped()) << said.toStdString();
        EXPECT_EQ(r.outcome,
                  int(c.said == Said::DiskFull ? YearEndOutcome::Cancelled : YearEndOutcome::Failed))
            << said.toStdString();
        if (c.said == Said::DiskFull) {
            EXPECT_TRUE(r.said(QStringLiteral(" is full.  Nothing has been damaged"))) << said.toStdString();
        }
        EXPECT_EQ(r.said(kNothingChanged), c.said == Said::NothingChanged) << said.toStdString();
        EXPECT_EQ(r.said(kStoredStepsLeft), c.said == Said::StepsLeft) << said.toStdString();
        EXPECT_FALSE(r.said(kRestoreBackup)) << said.toStdString();
        EXPECT_FALSE(r.said(QStringLiteral("could not be read back"))) << said.toStdString();
        expectWholeYearEnd(r);
        EXPECT_EQ(storedPeriod(), c.said == Said::StepsLeft ? 14 : 13);
        restore();
    }
}

// The new year's compacted copy is written beside the main file and then takes its place: killed, failed
// or out of disk before that, the main file is the new year as the unit committed it, whole, the copy gone
// or never used, and the year end says so or is reported as unfinished at the next start.
TEST_F(PeriodEndFaults, AYearEndStoppedBeforeItsCompactedCopyIsInPlaceLeavesTheCommittedFile)
{
    prepare("wal", 13);
    referenceYearEnd();
    // The compaction's first write of the copy: the copy's first write after the unit's super-journal went.
    faultvfs::Rule counting;
    counting.names = {QStringLiteral("TempTL.bak"), QStringLiteral("TempNY.db"),
                      QStringLiteral("TolLaw.db-mj*")};
    counting.calls = faultvfs::Write | faultvfs::Delete;
    counting.log = tempFile(QStringLiteral("calls.log"));
    ASSERT_EQ(run(QStringLiteral("year"), counting).outcome, int(YearEndOutcome::Done));
    restore();
    const int committed = commitCallOf(counting.log);
    ASSERT_GT(committed, 0);

    const struct
    {
        const char *name;
        const char *stop;
        int fullAt;
    } cases[] = {{"killed", "kill", 0}, {"failed", "fail", 0}, {"out of disk", "", committed + 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        faultvfs::Rule rule;
        if (c.fullAt > 0) {
            rule.names = counting.names;
            rule.calls = counting.calls;
            rule.at = c.fullAt;
            rule.action = faultvfs::Action::Full;
            rule.times = 0;
        }
        qputenv(kStopBeforePlaced, c.stop);
        const PeerRun r = run(QStringLiteral("year"), rule);
        qunsetenv(kStopBeforePlaced);
        EXPECT_EQ(r.killed, QByteArray(c.stop) == "kill");
        if (!r.killed) {
            EXPECT_EQ(r.outcome, int(YearEndOutcome::Failed));
            EXPECT_TRUE(r.said(kStoredStepsLeft)) << r.lines.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(platform::files::fileExists(common::DataPath + datafiles::kTempCopyFile));
            EXPECT_FALSE(platform::files::fileExists(common::DataPath + datafiles::kNewYearCopyFile));
        }
        expectWholeYearEnd(r);
        EXPECT_EQ(files(), afterUnit_);
        EXPECT_EQ(storedPeriod(), 14);
        EXPECT_EQ(lastYearFile(), lastYear_);
        restore();
    }
}

// A year end that stopped at period 14 is not run again over the half-made new year in the same session:
// the next start finishes it, as the refusal says.
TEST_F(PeriodEndFaults, AYearEndLeftAtPeriod14IsNotRunAgain)
{
    YearEndSeams seams = yearEndSeams();
    seams.afterFileStep = [](int step) {
        if (step == 20)
            throw std::runtime_error("disk gone");
    };
    messages().answer(MsgResult::vbOK, kStoredStepsLeft);
    ASSERT_EQ(Run_Year_End(seams), YearEndOutcome::Failed);
    ASSERT_EQ(storedPeriod(), 14);
    const QStringList left = contentOf(conn());
    messages().answer(MsgResult::vbOK, QStringLiteral("start it again: it finishes the year end"));
    EXPECT_EQ(Run_Year_End(yearEndSeams()), YearEndOutcome::Unfinished);
    messages().verifyAllUsed();
    EXPECT_EQ(contentOf(conn()), left);
}

// A program that posts while the year end would run: one that has the file open when it starts keeps it
// from starting (nothing changed) and goes on posting; one that starts while it runs is kept out until it
// is over. Every row it was told was posted is there: in last year's file for the closed year, in the main
// file for the new one.
TEST_F(PeriodEndFaults, APosterBesideTheYearEndLosesNoRowAndNoYearIsClosedTwice)
{
    prepare("wal", 13);
    const auto refs = [](const QStringList &lines) {
        QStringList posted;
        for (const QString &line : lines)
            if (line.startsWith(QStringLiteral("posted ")))
                posted << line.mid(7);
        return posted;
    };
    const auto transactionRefs = [](platform::db::Connection &c, const QString &prefix) {
        QStringList found;
        for (auto rs =
                 c.query(QStringLiteral("SELECT DISTINCT Reference FROM Transactions WHERE Reference LIKE ? "
                                        "ORDER BY Reference"),
                         {prefix + QLatin1Char('%')});
             !rs.eof(); rs.moveNext())
            found << rs.text(QStringLiteral("Reference"));
        return found;
    };
    const auto readAll = [](SecondProcess &peer, const QString &until) {
        QStringList lines;
        for (QString line = peer.readLine(30000); !line.isEmpty(); line = peer.readLine(30000)) {
            lines << line;
            if (line == until)
                break;
        }
        return lines;
    };

    // In before it: the year end cannot start.
    common::Open_Data_Connection();
    SecondProcess early(QStringLiteral("yearend-poster"), {common::DataPath, journal_, QStringLiteral("E"),
                                                           QStringLiteral("3"), QStringLiteral("hold")});
    ASSERT_TRUE(early.start());
    QStringList earlyLines = readAll(early, QStringLiteral("holding"));
    ASSERT_EQ(earlyLines.last(), QStringLiteral("holding")) << early.errorOutput().toStdString();
    const QStringList beforeYearEnd = contentOf(conn());
    messages().answer(MsgResult::vbOK, QStringLiteral("Your year end CAN NOT be run at this time."));
    EXPECT_EQ(Run_Year_End(yearEndSeams()), YearEndOutcome::Locked);
    messages().verifyAllUsed();
    EXPECT_EQ(contentOf(conn()), beforeYearEnd);
    early.writeLine(QStringLiteral("go on"));
    earlyLines << readAll(early, QStringLiteral("done"));
    ASSERT_TRUE(early.finish());
    const QStringList earlyPosted = refs(earlyLines);
    EXPECT_EQ(earlyPosted.size(), 6) << earlyLines.join(QLatin1Char('|')).toStdString();

    // Started while it runs, inside its unit and after it: kept out each time.
    YearEndSeams seams = yearEndSeams();
    QStringList lateLines;
    int tries = 0;
    const auto tryToPost = [&] {
        SecondProcess late(
            QStringLiteral("yearend-poster"),
            {common::DataPath, journal_, QStringLiteral("L%1-").arg(++tries), QStringLiteral("2")});
        ASSERT_TRUE(late.start());
        const QStringList lines = readAll(late, QStringLiteral("done"));
        ASSERT_TRUE(late.finish());
        lateLines << lines;
        EXPECT_TRUE(lines.contains(QStringLiteral("refused"))) << lines.join(QLatin1Char('|')).toStdString();
    };
    seams.afterStep = [&](int step) {
        if (step == 5)
            tryToPost();
    };
    seams.afterFileStep = [&](int) { tryToPost(); };
    messages().answer(MsgResult::vbOK, kDone);
    ASSERT_EQ(Run_Year_End(seams), YearEndOutcome::Done);
    messages().verifyAllUsed();
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(refs(lateLines), QStringList{});

    // And once it is over, into the new year.
    SecondProcess after(QStringLiteral("yearend-poster"),
                        {common::DataPath, journal_, QStringLiteral("N"), QStringLiteral("3")});
    ASSERT_TRUE(after.start());
    const QStringList afterLines = readAll(after, QStringLiteral("done"));
    ASSERT_TRUE(after.finish());
    const QStringList afterPosted = refs(afterLines);
    EXPECT_EQ(afterPosted.size(), 3) << afterLines.join(QLatin1Char('|')).toStdString();

    conn().close();
    common::Open_Data_Connection();
    EXPECT_EQ(transactionRefs(conn(), QStringLiteral("N")), afterPosted);
    EXPECT_EQ(storedPeriod(), 1);
    platform::db::Connection last;
    last.open(common::DataPath + datafiles::kLastYearFile);
    QStringList sortedEarly = earlyPosted;
    sortedEarly.sort();
    EXPECT_EQ(transactionRefs(last, QStringLiteral("E")), sortedEarly);
    EXPECT_EQ(last.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")).toInt(), 13);
}

} // namespace
