// The practice held by one program's task alone on a server: the program's own connections open beside it,
// another workstation's opening is refused with the task's mark, a hold within it lets go of nothing, and
// once it is let go of every connection of the program holds its share again, so that another workstation's
// task is refused until they close.
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Connection.h"
#include "platform/db/Office.h"
#include "platform/db/postgres/PgOffice.h"
#include "platform/os/Machine.h"
#include "support/PeerWorkstation.h"
#include "support/SecondProcess.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

namespace {

QString mainFileOf(const QString &place)
{
    return datafiles::fileAt(place, datafiles::kMainFile);
}

// args: data place, "open" or "hold". Opens the main file ("opened", or "refused <mark>") or takes the
// practice alone ("held" or "not held").
const bool holdPeerRegistered =
    testsupport::registerPeer(QStringLiteral("wholesale-hold"), [](const QStringList &args) {
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.busyWaitMs = 200;
        platform::db::setOpenSettings(settings);
        platform::os::setComputerName(QStringLiteral("WS-PEER"));
        try {
            if (args.value(1) == QLatin1String("hold")) {
                const auto hold = platform::db::PracticeHold::take(mainFileOf(args.value(0)), 9, 0);
                testsupport::peerSay(hold ? QStringLiteral("held") : QStringLiteral("not held"));
                return 0;
            }
            platform::db::Connection c;
            c.open(mainFileOf(args.value(0)));
            testsupport::peerSay(QStringLiteral("opened"));
        } catch (const platform::db::PracticeHeldError &e) {
            testsupport::peerSay(QStringLiteral("refused %1").arg(e.mark()));
        } catch (const std::exception &e) {
            testsupport::peerSay(QStringLiteral("failed ") + QString::fromLocal8Bit(e.what()));
        }
        return 0;
    });

enum class Leg { Server, Folder };

std::vector<Leg> folderLegOnly()
{
    if (testsupport::onServerLeg())
        return {};
    return {Leg::Folder};
}

class PracticeHoldTest : public testsupport::TolvaneTest, public ::testing::WithParamInterface<Leg>
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
    }
    void TearDown() override
    {
        common::DataConnection.close();
        TolvaneTest::TearDown();
    }

    QString peer(const char *mode)
    {
        testsupport::SecondProcess p(QStringLiteral("wholesale-hold"),
                                     {dataPlace(), QString::fromLatin1(mode)});
        if (!p.start())
            return QStringLiteral("not started");
        const QString said = p.readLine(60000);
        EXPECT_TRUE(p.finish()) << p.errorOutput().toStdString();
        return said;
    }
};

TEST_P(PracticeHoldTest, HeldItKeepsOthersOutAndLetGoEveryConnectionHoldsItsShareAgain)
{
    platform::db::Connection before;
    before.open(mainDataFile());
    platform::db::Connection during;
    {
        auto hold = platform::db::PracticeHold::take(mainDataFile(), 7);
        ASSERT_TRUE(hold);
        // The program's own connections work beside it, one opened meanwhile too.
        during.open(mainDataFile());
        EXPECT_EQ(during.execute(QStringLiteral("INSERT INTO Vat_Rates (Code) VALUES (99)")), 1);
        EXPECT_EQ(
            common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Vat_Rates WHERE Code = 99"))
                .toInt(),
            1);
        EXPECT_EQ(peer("open"), QStringLiteral("refused 7"));
        {
            auto within = platform::db::PracticeHold::take(mainDataFile(), 8);
            EXPECT_TRUE(within);
        }
        EXPECT_EQ(peer("open"), QStringLiteral("refused 7")) << "a hold within it lets go of nothing";
        EXPECT_EQ(peer("hold"), QStringLiteral("not held"));
    }
    EXPECT_EQ(peer("open"), QStringLiteral("opened"));
    // Every connection of the program is on the practice again, each keeping another's task out.
    for (platform::db::Connection *c : {&before, &during, &common::DataConnection}) {
        EXPECT_EQ(peer("hold"), QStringLiteral("not held"));
        c->close();
    }
    EXPECT_EQ(peer("hold"), QStringLiteral("held"));
}

// A hold let go of keeps the gate while this program's connections take their shares again: whoever holds
// the gate, no other workstation's task takes the practice, free as it is.
TEST_P(PracticeHoldTest, NoTaskTakesThePracticeWhileItChangesHands)
{
    common::DataConnection.close();
    platform::db::Connection gate;
    gate.open(mainDataFile());
    const QString practice = QLatin1String(platform::db::kPracticeLockKey);
    const QString gateKey = QLatin1String(platform::db::kPracticeGateKey);
    gate.scalar(QStringLiteral("SELECT pg_advisory_unlock_shared(%1)").arg(practice));
    gate.scalar(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(gateKey));
    EXPECT_EQ(peer("hold"), QStringLiteral("not held")) << "the gate is held";
    gate.scalar(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(gateKey));
    EXPECT_EQ(peer("hold"), QStringLiteral("held"));
}

// A connection of this program registered under another computer's name stands for that workstation.
TEST_P(PracticeHoldTest, AConnectionRegisteredForAnotherComputerKeepsTheHoldFromBeingTaken)
{
    testsupport::PeerWorkstation other(mainDataFile(), QStringLiteral("OTHERPC"), QStringLiteral("ANN"));
    EXPECT_FALSE(platform::db::PracticeHold::take(mainDataFile(), 7));
    EXPECT_EQ(peer("open"), QStringLiteral("opened")) << "nothing is held";
    other.leave();
    EXPECT_TRUE(platform::db::PracticeHold::take(mainDataFile(), 7));
}

// A data folder is held as a server is: another program that opens one of its files while the task runs is
// refused at opening with the task's mark, and takes it once the task has let go; a task that stopped holds
// nothing, as the hold goes with its process.
class FolderPracticeHoldTest : public PracticeHoldTest
{
};

TEST_P(FolderPracticeHoldTest, HeldItRefusesAnotherProgramsOpeningWithTheTasksMark)
{
    EXPECT_EQ(peer("hold"), QStringLiteral("held")) << "let go of when the peer ended";
    {
        auto hold = platform::db::PracticeHold::take(mainDataFile(), 7);
        ASSERT_TRUE(hold);
        platform::db::Connection during;
        during.open(mainDataFile());
        EXPECT_EQ(during.execute(QStringLiteral("INSERT INTO Vat_Rates (Code) VALUES (99)")), 1);
        EXPECT_EQ(peer("open"), QStringLiteral("refused 7"));
        {
            auto within = platform::db::PracticeHold::take(mainDataFile(), 8);
            EXPECT_TRUE(within);
        }
        EXPECT_EQ(peer("open"), QStringLiteral("refused 7")) << "a hold within it lets go of nothing";
        EXPECT_EQ(peer("hold"), QStringLiteral("not held"));
    }
    EXPECT_EQ(peer("open"), QStringLiteral("opened"));
    EXPECT_EQ(peer("hold"), QStringLiteral("held"));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FolderPracticeHoldTest);
INSTANTIATE_TEST_SUITE_P(InAFolder, FolderPracticeHoldTest, ::testing::ValuesIn(folderLegOnly()),
                         [](const ::testing::TestParamInfo<Leg> &) { return std::string("Folder"); });

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PracticeHoldTest);
INSTANTIATE_TEST_SUITE_P(OnTheServer, PracticeHoldTest,
                         ::testing::ValuesIn(testsupport::onServerLegOnly<Leg>({Leg::Server})),
                         [](const ::testing::TestParamInfo<Leg> &) { return std::string("Server"); });

} // namespace
