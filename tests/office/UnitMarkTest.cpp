// A row whose COMMIT went unanswered while the server crashed (its postmaster killed, with fsync on) is
// settled by its unit's own mark once the server is back: stored, it leaves the batch with its number;
// not stored, it posts, once. A look-alike (the same reference and details, another matter and amount)
// another workstation posts meanwhile under the number the lost unit freed is never taken for the row.
// On the office tests' own server only: the test kills it.
#include "LedgerInvariant.h"
#include "OwnServer.h"
#include "PostingFixture.h"

#include "platform/db/ServerWait.h"
#include "posting/ClientBatchPoster.h"
#include "support/CutProxy.h"
#include "support/DataThroughProxy.h"
#include "support/TestServer.h"

#include <QScopeGuard>

using namespace postingtest;
using namespace posting;
using officetest::OwnServer;

namespace {

enum class Leg { Server };

// Who posts between the cut and the batch posted again: nobody, another workstation once the server is
// back, or another workstation while this one waits for the server (its wait answered Retry).
enum class Between { Nobody, LookAlike, LookAlikeWhileWaiting };

class UnitMarkOwnServer : public PostingTest, public ::testing::WithParamInterface<Leg>
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        addMatter(kM2);
        other.open(mainDataFile());
    }

    static BatchResult payFromOffice(EntryBatch &batch, platform::db::Connection &on = common::DataConnection)
    {
        return Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl,
                                 QStringLiteral("7650"), {}, on);
    }
    // The lines under REF1 with this net, read on the other workstation's connection.
    int linesOf(qint64 net)
    {
        return other
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Reference = ? AND Net = ?"),
                    {QStringLiteral("REF1"), money(net)})
            .toInt();
    }
    qint32 nextNumber()
    {
        return other.scalar(QStringLiteral("SELECT TransNumber FROM SystemSettings")).toInt();
    }
    // The server's postmaster killed, as the kernel's out-of-memory killer or kill -9 does, and started
    // again: it recovers from the crash.
    static void crashAndStart()
    {
        ASSERT_TRUE(OwnServer::stop(OwnServer::Stop::KillPostmaster));
        ASSERT_TRUE(OwnServer::start());
    }
    // Another workstation's entry with the row's reference and details, on another matter: its number.
    qint32 postLookAlike(qint64 net)
    {
        EntryBatch lookAlike = batchOf({{kM2, net}});
        const BatchResult posted = payFromOffice(lookAlike, other);
        EXPECT_EQ(posted.postedCount(), 1);
        return posted.rows.isEmpty() ? 0 : posted.rows.at(0).transNumber;
    }

    platform::db::Connection other;
};

TEST_P(UnitMarkOwnServer, ARowInDoubtThroughACrashIsSettledByItsOwnMark)
{
    platform::db::OpenSettings quick = platform::db::openSettings();
    const platform::db::OpenSettings settings = quick;
    quick.server.serverBackMs = 0; // straight to the wait
    platform::db::setOpenSettings(quick);
    const auto back = qScopeGuard([&] { platform::db::setOpenSettings(settings); });
    const struct
    {
        const char *name;
        bool serverCommitted;
        Between between;
    } cases[] = {
        {"not stored, a look-alike took its number", false, Between::LookAlike},
        {"not stored, nobody posting in between", false, Between::Nobody},
        {"not stored, a look-alike posted while it waited", false, Between::LookAlikeWhileWaiting},
        {"stored, a look-alike posted after", true, Between::LookAlike},
        {"stored, the server back while it waited", true, Between::LookAlikeWhileWaiting},
    };
    qint64 net = 22605;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++net;
        testsupport::CutProxy proxy(testsupport::testServerAddress());
        const testsupport::DataThroughProxy through(proxy);
        const qint32 number = nextNumber();
        EntryBatch batch = batchOf({{kM1, net}});
        qint32 lookAlikeNumber = 0;
        const bool whileWaiting = c.between == Between::LookAlikeWhileWaiting;
        // While this workstation waits for the server, it crashes and comes back, and the other posts.
        const platform::db::ServerWait waitBefore = platform::db::setServerWait([&](const QString &) {
            crashAndStart();
            proxy.refuse(false);
            lookAlikeNumber = postLookAlike(net + 100000);
            return true;
        });
        const auto restoreWait = qScopeGuard([&] { platform::db::setServerWait(waitBefore); });
        if (!whileWaiting)
            platform::db::setServerWait({}); // given up on at once: the row is left in doubt
        BatchResult result;
        {
            const common::UnitEndHookScope cutting(
                [&, cut = false](platform::db::TransactionGuard &) mutable {
                    if (!cut) {
                        cut = true;
                        proxy.cutAtNextCommit(c.serverCommitted
                                                  ? testsupport::CutProxy::Cut::AfterTheServerAnswered
                                                  : testsupport::CutProxy::Cut::BeforeTheServerHeard);
                        proxy.refuse(true);
                    }
                });
            if (!whileWaiting)
                messages().answer(MsgResult::vbOK,
                                  QStringLiteral("could not be asked whether it was stored"));
            else if (!c.serverCommitted)
                messages().answer(MsgResult::vbOK,
                                  QStringLiteral("The server has been asked: nothing of it"));
            result = payFromOffice(batch);
            messages().verifyAllUsed();
        }
        ASSERT_EQ(result.rows.size(), 1);
        if (whileWaiting) {
            // Settled in its own wait: stored, posted; not stored, said so and left in the batch.
            EXPECT_EQ(result.rows.at(0).posted(), c.serverCommitted);
            EXPECT_FALSE(batch.row(0).inDoubt);
        } else {
            ASSERT_EQ(result.rows.at(0).outcome, RowOutcome::InDoubt);
            ASSERT_TRUE(batch.row(0).inDoubt);
            crashAndStart();
            proxy.refuse(false);
            if (c.between == Between::LookAlike)
                lookAlikeNumber = postLookAlike(net + 100000);
        }
        // The freed number, where the row's unit was lost.
        if (c.between != Between::Nobody) {
            ASSERT_EQ(lookAlikeNumber, c.serverCommitted ? number + 1 : number);
        }

        // Posted again: asked by its mark first, and never taken for the look-alike.
        const BatchResult again = payFromOffice(batch);
        if (c.serverCommitted && whileWaiting) {
            EXPECT_TRUE(again.rows.isEmpty());
        } else {
            ASSERT_EQ(again.rows.size(), 1);
            EXPECT_TRUE(again.rows.at(0).posted());
            const qint32 posted = again.rows.at(0).transNumber;
            EXPECT_EQ(posted, c.serverCommitted              ? number
                              : c.between == Between::Nobody ? number
                                                             : number + 1);
            EXPECT_EQ(platform::db::currencyOf(other.scalar(
                          QStringLiteral("SELECT Net FROM Transactions WHERE Number = ?"), {posted})),
                      money(net));
        }
        EXPECT_TRUE(references(batch).isEmpty());
        EXPECT_EQ(linesOf(net), 1) << "the row in the books once";
        EXPECT_EQ(linesOf(net + 100000), c.between == Between::Nobody ? 0 : 1);
        expectLedgerInvariant(other);
    }
}

// A server that starts again without units it had said were stored (as a standby promoted while it lagged
// behind the primary: here their marks taken from the server before it starts again) has them named to the
// workstation that was told they were, entry by entry, once, and nothing that is there.
TEST_P(UnitMarkOwnServer, UnitsTheServerLostWithItsOldLifeAreNamedByEntry)
{
    std::vector<QStringList> told;
    const platform::db::LostUnitsTell before = platform::db::setLostUnitsTell(
        [&](const QString &, const QStringList &entries) { told.push_back(entries); });
    const auto restore = qScopeGuard([&] { platform::db::setLostUnitsTell(before); });
    EntryBatch batch = batchOf({{kM1, 101}, {kM1, 102}, {kM1, 103}});
    const BatchResult posted = payFromOffice(batch);
    ASSERT_EQ(posted.postedCount(), 3);
    const auto entry = [&](int row) {
        return QStringLiteral("BP %1, reference REF%2, %3.00 (transaction %4)")
            .arg(kM1)
            .arg(row + 1)
            .arg(101 + row)
            .arg(posted.rows.at(row).transNumber);
    };
    // The marks of the last two gone from the server, as from a standby that lagged: each written by the unit
    // that wrote its row, under the same transaction number.
    ASSERT_EQ(
        other.execute(QStringLiteral("DELETE FROM UnitMarks WHERE xmin::text IN (SELECT xmin::text FROM "
                                     "Transactions WHERE Reference IN (?, ?))"),
                      {QStringLiteral("REF2"), QStringLiteral("REF3")}),
        2);
    ASSERT_TRUE(OwnServer::stop(OwnServer::Stop::Fast));
    ASSERT_TRUE(OwnServer::start());
    // The workstation's next action connects again and asks.
    EXPECT_EQ(
        conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Reference = 'REF1'")).toInt(),
        1);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told.front(), (QStringList{entry(1), entry(2)}));
    // Told once: started again, the server has every unit left to ask of.
    crashAndStart();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt() > 0, true);
    EXPECT_EQ(told.size(), 1U);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UnitMarkOwnServer);
INSTANTIATE_TEST_SUITE_P(OnItsOwnServer, UnitMarkOwnServer,
                         ::testing::ValuesIn(testsupport::onServerLegOnly<Leg>(
                             OwnServer::available() ? std::vector<Leg>{Leg::Server} : std::vector<Leg>{})),
                         [](const ::testing::TestParamInfo<Leg> &) { return std::string("Server"); });

} // namespace
