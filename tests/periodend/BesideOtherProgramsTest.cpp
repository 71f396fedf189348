// The routines that need the data files to themselves, with another program posting beside them: one that
// comes in after their check (at the moment between the check and the writing of the files, where each
// routine lets a test in: it is refused at its opening while the routine holds the files), or one that was
// there before. Whatever the routine does, every row the poster
// was told was posted is in the file afterwards, the file is whole and the ledger adds up.
#include "PeriodEndFixture.h"

#include "common/BackupArchive.h"
#include "common/Compacting.h"
#include "common/RestoreArchive.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "periodend/PeriodRoutines.h"
#include "platform/db/Office.h"
#include "platform/files/FileOps.h"
#include "posting/ClientBatchPoster.h"
#include "support/SecondProcess.h"

#include <QSet>

#include <cstdio>

using namespace periodend;
using namespace testsupport;
using periodendtest::PeriodEndTest;
using postingtest::kM1;
using postingtest::kM2;

namespace {

const QString kBackupQuestion = QStringLiteral("current backup");
const QString kGoOn = QStringLiteral("Always take a SEPARATE BACKUP");
const QString kCompact = QStringLiteral("Do you want to compact your data files(recommended)?");

// args: data file, rows a round, "exit" or "stay". Says "ready" once it has read the data, or "refused"
// when it could not (a routine had the data to itself). At each line "post" posts that many office
// payments, one batch each, and answers "posted" with the numbers it was given; "exit" ends after the
// first round.
const bool posterRegistered =
    testsupport::registerPeer(QStringLiteral("periodend-poster"), [](const QStringList &args) {
        platform::db::Connection c;
        try {
            c.open(args.value(0));
            c.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings"));
        } catch (const platform::db::DbError &) {
            testsupport::peerSay(QStringLiteral("refused"));
            return 0;
        }
        const int rows = args.value(1).toInt();
        const bool stay = args.value(2) == QLatin1String("stay");
        testsupport::peerSay(QStringLiteral("ready"));
        for (QString line = testsupport::peerListen(); line == QLatin1String("post");
             line = testsupport::peerListen()) {
            QStringList numbers;
            for (int i = 0; i < rows; ++i) {
                posting::EntryBatch batch = postingtest::batchOf({{i % 2 ? kM2 : kM1, 100 + i, 10}});
                const posting::BatchResult result = posting::Post_Client_Batch(
                    batch, posting::TransType::BankPayment, posting::FixedNominal::OfficeControl,
                    QStringLiteral("7650"), posting::ChequeOptions{}, c);
                for (const posting::RowResult &row : result.rows)
                    if (row.posted())
                        numbers << QString::number(row.transNumber);
            }
            testsupport::peerSay(QStringLiteral("posted ") + numbers.join(QLatin1Char(' ')));
            if (!stay)
                return 0;
        }
        return 0;
    });

// Another program posting on the main data file: started when asked, it posts a round at each post().
class Poster
{
public:
    Poster(const QString &file, bool stay)
        : peer_(QStringLiteral("periodend-poster"),
                {file, QStringLiteral("12"), stay ? QStringLiteral("stay") : QStringLiteral("exit")}),
          stay_(stay)
    {
    }
    void start()
    {
        ASSERT_TRUE(peer_.start());
        ASSERT_TRUE(peer_.waitForLine(QStringLiteral("ready"))) << peer_.errorOutput().toStdString();
    }
    // Started, and in: false when it was refused the data at its opening (and is gone).
    bool startUnlessRefused()
    {
        if (!peer_.start()) {
            ADD_FAILURE() << "the poster did not start";
            return false;
        }
        const QString said = peer_.readLine(60000);
        if (said == QLatin1String("refused")) {
            EXPECT_TRUE(peer_.finish());
            return false;
        }
        EXPECT_EQ(said, QStringLiteral("ready")) << peer_.errorOutput().toStdString();
        return said == QLatin1String("ready");
    }
    void post()
    {
        peer_.writeLine(QStringLiteral("post"));
        const QString answer = peer_.readLine(60000);
        ASSERT_TRUE(answer.startsWith(QStringLiteral("posted "))) << peer_.errorOutput().toStdString();
        const QStringList numbers = answer.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(numbers.size(), 12) << answer.toStdString();
        posted_ << numbers;
        if (!stay_)
            finish();
    }
    void finish()
    {
        if (stay_)
            peer_.writeLine(QStringLiteral("end"));
        ASSERT_TRUE(peer_.finish());
        EXPECT_EQ(peer_.exitCode(), 0) << peer_.errorOutput().toStdString();
    }
    // One that stays posts another round, then ends.
    void lastRound()
    {
        if (!stay_)
            return;
        post();
        finish();
    }
    const QStringList &posted() const { return posted_; }

private:
    SecondProcess peer_;
    bool stay_;
    QStringList posted_;
};

class BesideOtherProgramsTest : public PeriodEndTest
{
protected:
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
        addMatter(kM1);
        addMatter(kM2);
        // Room for a compaction to give back.
        for (int i = 0; i < 300; ++i)
            conn().execute(QStringLiteral("INSERT INTO Messages (FromUser, ToUser, MessSubject, MessDetails) "
                                          "VALUES ('ANN', 'MANAGER', 'Old', ?)"),
                           {QString(600, QLatin1Char('m'))});
        conn().execute(QStringLiteral("DELETE FROM Messages"));
    }

    static common::CompactingSeams plentyOfSpace()
    {
        common::CompactingSeams seams;
        seams.onNetwork = [](const QString &) { return false; };
        seams.freeSpaceKB = [](const QString &) { return qint64(1) << 40; };
        return seams;
    }

    // A program that comes in after the task: it posts, and every row it was told was posted is there.
    void expectAProgramAfterwardsPostsWhole(bool stay)
    {
        Poster poster(mainDataFile(), stay);
        poster.start();
        poster.post();
        poster.lastRound();
        expectEveryPostedRowThere(poster);
        EXPECT_EQ(managerProcess(), 0);
        messages().clearRecord();
    }

    // Every row the poster was told was posted, with its matter and nominal lines; the file whole.
    void expectEveryPostedRowThere(const Poster &poster)
    {
        ASSERT_TRUE(conn().isOpen());
        ASSERT_FALSE(poster.posted().isEmpty()) << "the poster never posted";
        int missing = 0;
        for (const QString &number : poster.posted()) {
            if (count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ?"),
                      {number.toInt()}) == 0 ||
                count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE TransLink = ?"),
                      {number.toInt()}) == 0)
                ++missing;
        }
        EXPECT_EQ(missing, 0) << "of " << poster.posted().size() << " rows told posted";
        // A number given twice was given again after the row first told it was lost.
        const QSet<QString> distinct(poster.posted().cbegin(), poster.posted().cend());
        EXPECT_EQ(distinct.size(), poster.posted().size()) << "a number was given twice";
        EXPECT_TRUE(platform::db::integrityHolds(conn()));
        postingtest::expectLedgerInvariant(conn());
    }
};

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using BesideOtherProgramsInAFolder = BesideOtherProgramsTest;

// A program that starts after the check is refused at its opening while the files are held, as on a server;
// once the compaction is done it comes in and loses no row.
TEST_F(BesideOtherProgramsInAFolder, CompactDataFilesKeepsOutAProgramThatCameInAfterItsCheck)
{
    for (const bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "the poster stays" : "the poster posts and leaves");
        Poster late(mainDataFile(), stay);
        bool refused = false;
        common::CompactingSeams seams = plentyOfSpace();
        seams.beforeReplace = [&](const QString &file) {
            if (file == dataFile(datafiles::kMainFile))
                refused = !late.startUnlessRefused();
        };
        messages().answer(MsgResult::vbYes, kBackupQuestion);
        EXPECT_EQ(common::Compact_Data_Files(seams), common::CompactOutcome::Compacted);
        EXPECT_TRUE(refused) << "refused at its opening";
        expectAProgramAfterwardsPostsWhole(stay);
    }
}

// The month end's compaction and the year end's last one: a copy, then the file compacted back.
TEST_F(BesideOtherProgramsTest, TheCopyPutBackLosesNoRowPostedAfterTheCopyWasMade)
{
    for (const bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "the poster stays" : "the poster posts and leaves");
        Poster poster(mainDataFile(), stay);
        common::Compact_To_File(datafiles::kTempCopyFile);
        poster.start();
        poster.post();
        EXPECT_EQ(common::Copy_Back_Database(datafiles::kTempCopyFile, datafiles::kMainFile),
                  common::CopyBackOutcome::Replaced);
        EXPECT_FALSE(platform::files::fileExists(dataFolder() + datafiles::kTempCopyFile));
        poster.lastRound();
        expectEveryPostedRowThere(poster);
    }
}

TEST_F(BesideOtherProgramsInAFolder, TheMonthEndsCompactionKeepsOutAProgramThatCameInAfterItsCheck)
{
    for (const bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "the poster stays" : "the poster posts and leaves");
        const qint64 period = count(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings"));
        Poster late(mainDataFile(), stay);
        bool refused = false;
        MonthEndSeams seams;
        seams.beforeCopyBack = [&](const QString &) { refused = !late.startUnlessRefused(); };
        messages().answer(MsgResult::vbYes, kGoOn).answer(MsgResult::vbYes, kCompact);
        EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Done);
        EXPECT_TRUE(refused) << "refused at its opening";
        EXPECT_EQ(count(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")), period + 1);
        EXPECT_FALSE(platform::files::fileExists(dataFolder() + datafiles::kMonthEndCopyFile));
        expectAProgramAfterwardsPostsWhole(stay);
    }
}

// A restore replaces the practice's data by the backup's: never under a program that has the data open,
// nor over rows a program wrote while it ran. Beside a program that was there first it is refused with
// nothing changed; one that starts while it runs is kept out until it is done, or refuses it. No row a
// program was told was posted is lost.
TEST_F(BesideOtherProgramsTest, ARestoreIsRefusedBesideAProgramOnTheFilesAndLosesNoRow)
{
    const QString backup = outputRoot() + QStringLiteral("/backup.zip");
    ASSERT_TRUE(common::Zip_Data_Files(dataPlace(), backup).ok);
    const struct
    {
        const char *name;
        bool before; // there before the restore began, with a round posted
        bool stay;
    } cases[] = {{"a poster that was there first", true, true},
                 {"one that came in after the check and left", false, false},
                 {"one that came in after the check and stayed", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Poster poster(mainDataFile(), c.stay);
        if (c.before) {
            poster.start();
            poster.post();
        }
        bool keptOut = false;
        common::RestoreSeams seams;
        seams.beforeReplace = [&] {
            if (c.before)
                return;
            keptOut = !poster.startUnlessRefused();
            if (!keptOut)
                poster.post();
        };
        const common::RestoreResult result =
            common::Restore_Backup_Archive(backup, common::Restore_Folder(), seams);
        if (keptOut) {
            // Nobody else had the data while it was replaced.
            EXPECT_EQ(result.outcome, common::RestoreOutcome::Restored) << result.message.toStdString();
            EXPECT_TRUE(poster.posted().isEmpty());
            ASSERT_TRUE(conn().isOpen());
            EXPECT_TRUE(platform::db::integrityHolds(conn()));
            postingtest::expectLedgerInvariant(conn());
            continue;
        }
        EXPECT_EQ(result.outcome, common::RestoreOutcome::Locked) << result.message.toStdString();
        EXPECT_TRUE(result.restored.isEmpty());
        poster.lastRound();
        expectEveryPostedRowThere(poster);
    }
}

} // namespace
