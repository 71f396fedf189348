// The period ends' file routines: a compacted copy of the live file beside it (an old copy deleted first),
// and the main file then compacted where it is, with the connection open on it and the copy gone; a
// compaction that fails is reported, leaves the main file as it was and keeps the good copy.
#include "PeriodEndFixture.h"

#include "common/Compacting.h"
#include "datafiles/FileNames.h"
#include "platform/files/FileOps.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::ui::MsgResult;

namespace {

const QString kCopy = QStringLiteral("TempME.db");

class CompactToFileTest : public periodendtest::PeriodEndTest
{
protected:
    QString copyPath() const { return dataFolder() + kCopy; }
    void markCopy()
    {
        platform::db::Connection copy;
        copy.open(copyPath());
        copy.execute(QStringLiteral("UPDATE SystemSettings SET CurrentMonth = 9"));
    }
    static qint64 month() { return count(QStringLiteral("SELECT CurrentMonth FROM SystemSettings")); }
};

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using CompactToFileInAFolder = CompactToFileTest;

TEST_F(CompactToFileInAFolder, ACopyLeftOverIsReplacedAndTheMainFileIsUntouched)
{
    platform::files::writeFileReplacing(copyPath(), QByteArrayLiteral("not a database"));
    journal(QStringLiteral("0100"), true, 20, false);
    common::Compact_To_File(kCopy);
    EXPECT_TRUE(conn().isOpen());
    platform::db::Connection copy;
    copy.open(copyPath());
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM NominalTrans")).toInt(), 1);
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}

// What was committed to the main file after its copy was made is kept: the file is compacted, not
// replaced by the copy.
TEST_F(CompactToFileInAFolder, CopyBackCompactsTheMainFileKeepsWhatCameAfterTheCopyAndReopens)
{
    journal(QStringLiteral("0100"), true, 20, false);
    for (int i = 0; i < 300; ++i)
        message(QString(500, QLatin1Char('o')), true, true);
    conn().execute(QStringLiteral("DELETE FROM Messages"));
    ASSERT_GT(count(QStringLiteral("PRAGMA freelist_count")), 0);
    common::Compact_To_File(kCopy);
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentMonth = 7"));
    EXPECT_EQ(common::Copy_Back_Database(kCopy, datafiles::kMainFile), common::CopyBackOutcome::Replaced);
    EXPECT_TRUE(conn().isOpen());
    EXPECT_FALSE(platform::files::fileExists(copyPath()));
    EXPECT_EQ(month(), 7);
    EXPECT_EQ(count(QStringLiteral("PRAGMA freelist_count")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans")), 1);
}

TEST_F(CompactToFileInAFolder, AFailedReplacementKeepsTheMainFileAndTheGoodCopy)
{
    common::Compact_To_File(kCopy);
    markCopy();
    common::CompactingSeams seams;
    seams.beforeReplace = [](const QString &) { throw std::runtime_error("disk gone"); };
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Unable to compact database. Please report error to Tolvane "
                                     "Software ASAP"));
    EXPECT_EQ(common::Copy_Back_Database(kCopy, datafiles::kMainFile, seams),
              common::CopyBackOutcome::Failed);
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(month(), 4);
    EXPECT_TRUE(platform::files::fileExists(copyPath()));
}

} // namespace
