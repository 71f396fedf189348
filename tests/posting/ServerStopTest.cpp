// A server that goes away in the middle of a posting (its session ended from another connection, as a
// stopped server ends it): the poster says the connection is lost in the server's words (never a backup),
// nothing of the row's unit is stored, the row stays in the batch, and the next posting on the same
// connection, made again by itself, posts it. On the server leg only: an SQLite file has no session to end.
#include "PostingFixture.h"

#include "posting/ClientBatchPoster.h"
#include "support/CutProxy.h"
#include "support/DataThroughCutServer.h"
#include "support/DataThroughProxy.h"
#include "support/TestServer.h"

#include <QHash>
#include <QScopeGuard>

using namespace postingtest;
using namespace posting;

namespace {

// What the stop is run by at the end of a unit, just before its COMMIT goes to the server.
std::function<void()> &atCommit()
{
    static std::function<void()> stop;
    return stop;
}

class StopBeforeCommit : public platform::db::UnitCheck
{
public:
    void beforeCommit() override
    {
        if (atCommit())
            atCommit()();
    }
};

enum class Leg { Server };

class ServerStopTest : public PostingTest, public ::testing::WithParamInterface<Leg>
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        other.open(mainDataFile());
    }
    void TearDown() override
    {
        atCommit() = nullptr;
        PostingTest::TearDown();
    }

    static BatchResult payFromOffice(EntryBatch &batch)
    {
        return Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl,
                                 QStringLiteral("7650"), {.perEntry = true});
    }
    // How many transaction lines the books hold under a reference, read on the other connection.
    int transactionsOf(const QString &ref)
    {
        return other.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Reference = ?"), {ref})
            .toInt();
    }
    // The batch paid with the COMMIT of its `cutAt`-th unit cut (after the server committed it, or before it
    // heard it) and the server away from then on, the wait for it cancelled: that row is left in doubt.
    BatchResult payWithCommitCut(EntryBatch &batch, testsupport::CutProxy &proxy, bool serverCommitted,
                                 int cutAt)
    {
        int units = 0;
        const common::UnitEndHookScope cutting([&](platform::db::TransactionGuard &) {
            if (++units == cutAt) {
                proxy.cutAtNextCommit(serverCommitted ? testsupport::CutProxy::Cut::AfterTheServerAnswered
                                                      : testsupport::CutProxy::Cut::BeforeTheServerHeard);
                proxy.refuse(true);
            }
        });
        messages()
            .answer(MsgResult::vbCancel, QStringLiteral("Waiting for the server"))
            .answer(MsgResult::vbOK, QStringLiteral("could not be asked whether it was stored"));
        const BatchResult result = payFromOffice(batch);
        messages().verifyAllUsed();
        return result;
    }
    // Ends the session of the program's connection now and waits until the server has let it go.
    void stopServerSession(qint64 pid)
    {
        ASSERT_TRUE(
            other.scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 10000)"), {pid})
                .toBool());
    }
    // Everything a posting stores, read on the other connection.
    QStringList stored()
    {
        QStringList out;
        for (const char *table : {"Transactions", "MatterTrans", "NominalTrans", "Cheques"})
            out << QStringLiteral("%1 %2")
                       .arg(QLatin1String(table))
                       .arg(other.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                                .toLongLong());
        out << QStringLiteral("matter ") +
                   other
                       .scalar(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                               {kM1})
                       .toString();
        platform::db::Recordset rs =
            other.query(QStringLiteral("SELECT Code, Balance FROM Nominal ORDER BY Code"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("Code")) + QLatin1Char(' ') + rs.value(1).toString();
        out << QStringLiteral("next number ") +
                   other.scalar(QStringLiteral("SELECT TransNumber FROM SystemSettings")).toString();
        return out;
    }

    platform::db::Connection other;
};

TEST_P(ServerStopTest, APostingCutOffAtAnyStatementStoresNothingAndPostsAgainWithoutARestart)
{
    // How many writes one row's unit makes, so that the sweep stops at each of them and at its commit.
    int writes = 0;
    {
        // Shaped as the rows of the sweep (a payee: a cheque too), so that the last stop is at the COMMIT.
        EntryBatch first = batchOf({{kM1, 1, 0, QStringLiteral("Payee")}});
        const WriteHookScope counting([&](const QString &) { ++writes; });
        ASSERT_EQ(payFromOffice(first).postedCount(), 1);
    }
    ASSERT_GT(writes, 3);
    for (int stopAt = 1; stopAt <= writes + 1; ++stopAt) {
        SCOPED_TRACE(stopAt > writes ? QStringLiteral("before the commit").toStdString()
                                     : QStringLiteral("after write %1").arg(stopAt).toStdString());
        const QStringList before = stored();
        const qint64 pid = conn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        EntryBatch batch = batchOf({{kM1, 10 + stopAt, 0, QStringLiteral("Payee")}});
        int seen = 0;
        bool stopped = false;
        atCommit() = [&] {
            if (stopAt > writes && !stopped) {
                stopped = true;
                stopServerSession(pid);
            }
        };
        // Cut before its COMMIT went the unit is lost; cut at the COMMIT the server is asked, and says so.
        messages().answer(MsgResult::vbOK, stopAt > writes
                                               ? QStringLiteral("The server has been asked: nothing of it")
                                               : QStringLiteral("What was being saved has not been stored."));
        BatchResult result;
        {
            const WriteHookScope stopping([&](const QString &) {
                conn().unitCheck<StopBeforeCommit>();
                if (++seen == stopAt && !stopped) {
                    stopped = true;
                    stopServerSession(pid);
                }
            });
            result = payFromOffice(batch);
        }
        atCommit() = nullptr;
        ASSERT_TRUE(stopped);
        ASSERT_EQ(result.rows.size(), 1);
        EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::StoppedByLoss);
        EXPECT_FALSE(common::QuitRequested) << "the program need not end";
        EXPECT_EQ(references(batch), QStringList{QStringLiteral("REF1")}) << "the row stays in the batch";
        EXPECT_EQ(stored(), before) << "nothing of the unit is stored";

        // Posted again on the same connection: the row posts with the number it gave back.
        const BatchResult again = payFromOffice(batch);
        ASSERT_EQ(again.rows.size(), 1);
        EXPECT_EQ(again.rows.at(0).outcome, RowOutcome::Posted);
        EXPECT_EQ(again.rows.at(0).transNumber, before.last().section(QLatin1Char(' '), -1).toInt());
        EXPECT_NE(stored(), before);
        expectLedgerInvariant(conn());
    }
}

// The answer to a row's COMMIT cut on its way back (the server committed) or the COMMIT cut on its way there
// (it did not), in the middle of a batch: each row is told as the server has it, the rows posted leave the
// batch with their numbers, the rest stay in it and post on the same connection, and none is posted twice.
TEST_P(ServerStopTest, ABatchWhoseCommitIsCutIsToldAsTheServerHasItAndPostsTheRestAgain)
{
    testsupport::CutProxy proxy(testsupport::testServerAddress());
    const testsupport::DataThroughProxy through(proxy);
    for (const bool serverCommitted : {true, false}) {
        SCOPED_TRACE(serverCommitted ? "the server committed" : "the server never had the COMMIT");
        QHash<QString, int> before;
        for (const QString &ref : {QStringLiteral("REF1"), QStringLiteral("REF2"), QStringLiteral("REF3")})
            before[ref] = transactionsOf(ref);
        EntryBatch batch = batchOf({{kM1, 11}, {kM1, 12}, {kM1, 13}});
        int units = 0;
        BatchResult result;
        {
            // Cut at the second row's COMMIT.
            const common::UnitEndHookScope cutting([&](platform::db::TransactionGuard &) {
                if (++units == 2)
                    proxy.cutAtNextCommit(serverCommitted ? testsupport::CutProxy::Cut::AfterTheServerAnswered
                                                          : testsupport::CutProxy::Cut::BeforeTheServerHeard);
            });
            if (!serverCommitted)
                messages().answer(MsgResult::vbOK, QStringLiteral("nothing of it was stored"));
            result = payFromOffice(batch);
        }
        messages().verifyAllUsed();
        ASSERT_EQ(proxy.cuts(), serverCommitted ? 1 : 2);
        EXPECT_FALSE(common::QuitRequested);
        ASSERT_GE(result.rows.size(), 2);
        EXPECT_TRUE(result.rows.at(0).posted());
        EXPECT_EQ(result.rows.at(1).posted(), serverCommitted);
        EXPECT_EQ(transactionsOf(QStringLiteral("REF2")) - before[QStringLiteral("REF2")],
                  serverCommitted ? 1 : 0);
        if (serverCommitted) {
            EXPECT_GT(result.rows.at(1).transNumber, result.rows.at(0).transNumber);
            EXPECT_EQ(result.postedCount(), 3);
            EXPECT_TRUE(references(batch).isEmpty());
        } else {
            EXPECT_EQ(references(batch), (QStringList{QStringLiteral("REF2"), QStringLiteral("REF3")}));
            const BatchResult again = payFromOffice(batch);
            EXPECT_EQ(again.postedCount(), 2);
            EXPECT_TRUE(references(batch).isEmpty());
        }
        for (const QString &ref : {QStringLiteral("REF1"), QStringLiteral("REF2"), QStringLiteral("REF3")})
            EXPECT_EQ(transactionsOf(ref) - before[ref], 1) << ref.toStdString();
        expectLedgerInvariant(conn());
    }
}

// A row's COMMIT cut while the server stays away, and the wait for it cancelled: the row is in doubt, neither
// reported posted nor posted again. It stays in the batch, marked, and while the server is still away the
// next Update Ledgers leaves it in doubt; once the server is back, the next one asks it first: committed, the
// row leaves the batch with its number; not stored, it posts. Either way every row is in the books once.
TEST_P(ServerStopTest, ARowInDoubtIsAskedOfTheServerBeforeItIsPostedAgain)
{
    testsupport::DataThroughCutServer cut;
    testsupport::CutProxy &proxy = cut.proxy();
    const QStringList refs{QStringLiteral("REF1"), QStringLiteral("REF2"), QStringLiteral("REF3")};
    for (const bool serverCommitted : {true, false}) {
        SCOPED_TRACE(serverCommitted ? "the server committed" : "the server never had the COMMIT");
        QHash<QString, int> before;
        for (const QString &ref : refs)
            before[ref] = transactionsOf(ref);
        EntryBatch batch = batchOf({{kM1, 11}, {kM1, 12}, {kM1, 13}});
        // The second row's COMMIT cut, the server away from then on.
        const BatchResult result = payWithCommitCut(batch, proxy, serverCommitted, 2);
        EXPECT_FALSE(common::QuitRequested);
        ASSERT_EQ(result.rows.size(), 2);
        EXPECT_TRUE(result.rows.at(0).posted());
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::InDoubt);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.postedCount(), 1);
        ASSERT_EQ(references(batch), (QStringList{QStringLiteral("REF2"), QStringLiteral("REF3")}));
        ASSERT_TRUE(batch.row(0).inDoubt);
        EXPECT_EQ(transactionsOf(QStringLiteral("REF2")) - before[QStringLiteral("REF2")],
                  serverCommitted ? 1 : 0);

        // Still away: still in doubt, nothing posted, nothing asked of the user but the batch's report.
        const BatchResult away = payFromOffice(batch);
        ASSERT_EQ(away.rows.size(), 1);
        EXPECT_EQ(away.rows.at(0).outcome, RowOutcome::InDoubt);
        EXPECT_EQ(references(batch), (QStringList{QStringLiteral("REF2"), QStringLiteral("REF3")}));
        EXPECT_TRUE(batch.row(0).inDoubt);

        // Back: the server is asked first, and the rest posts.
        proxy.refuse(false);
        const BatchResult again = payFromOffice(batch);
        ASSERT_EQ(again.rows.size(), 2);
        EXPECT_TRUE(again.rows.at(0).posted());
        EXPECT_TRUE(again.rows.at(1).posted());
        // Its number taken in the unit in doubt, or given back with it and taken again.
        EXPECT_EQ(again.rows.at(0).transNumber, result.rows.at(0).transNumber + 1);
        EXPECT_EQ(again.rows.at(1).transNumber, result.rows.at(0).transNumber + 2);
        EXPECT_TRUE(references(batch).isEmpty());
        for (const QString &ref : refs)
            EXPECT_EQ(transactionsOf(ref) - before[ref], 1) << ref.toStdString();
        // The number a committed row in doubt was reported with is its own.
        EXPECT_EQ(other
                      .scalar(QStringLiteral("SELECT Number FROM Transactions WHERE Reference = ? "
                                             "ORDER BY Number DESC LIMIT 1"),
                              {QStringLiteral("REF2")})
                      .toInt(),
                  again.rows.at(0).transNumber);
        expectLedgerInvariant(conn());
    }
}

// A row in doubt asked again in a later life of the server (one that recovered from a crash may give a
// lost unit's transaction number again, and the next posting takes the row's freed number): its unit's mark
// alone settles it. Its mark there, it was posted; not there, it posts now, whatever another row under its
// number holds, its reference and details among them, corrected since or not. A unit without a mark (a file
// made before the marks) is not taken for another's: it stays in doubt.
TEST_P(ServerStopTest, ARowInDoubtFromAServerLifeThatEndedIsSettledByItsOwnMark)
{
    testsupport::DataThroughCutServer cut;
    testsupport::CutProxy &proxy = cut.proxy();
    const struct
    {
        const char *name;
        bool serverCommitted;
        bool numberTakenAgain; // a look-alike (the row's reference and details) posted under its number
        bool corrected;        // and a line of that row corrected since
        bool withoutMark;      // asked as a unit of a file without the marks
        bool settled;
    } cases[] = {
        {"committed", true, false, false, false, true},
        {"not stored", false, false, false, false, true},
        {"not stored, a look-alike under its number", false, true, false, false, true},
        {"not stored, a look-alike under its number, corrected since", false, true, true, false, true},
        {"not stored, a look-alike under its number, the unit without a mark", false, true, false, true,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto ours = [&] {
            return other
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Reference = ? AND Net = ?"),
                        {QStringLiteral("REF1"), money(21)})
                .toInt();
        };
        const int before = ours();
        EntryBatch batch = batchOf({{kM1, 21}});
        const BatchResult result = payWithCommitCut(batch, proxy, c.serverCommitted, 1);
        ASSERT_EQ(result.rows.size(), 1);
        ASSERT_EQ(result.rows.at(0).outcome, RowOutcome::InDoubt);
        ASSERT_TRUE(batch.row(0).inDoubt);
        ASSERT_FALSE(batch.row(0).inDoubt->unit.mark.isEmpty());
        const qint32 number = batch.row(0).inDoubt->transNumber;
        proxy.refuse(false);
        if (c.numberTakenAgain) {
            EntryBatch lookAlike = batchOf({{kM1, 22}});
            const BatchResult taken = payFromOffice(lookAlike);
            ASSERT_EQ(taken.postedCount(), 1);
            ASSERT_EQ(taken.rows.at(0).transNumber, number);
            // And its unit's transaction number the lost unit's, as a server gives a lost one again.
            batch.row(0).inDoubt->unit.transaction =
                other
                    .scalar(QStringLiteral("SELECT xmin::text FROM Transactions WHERE Number = ? LIMIT 1"),
                            {number})
                    .toString();
            if (c.corrected)
                other.execute(QStringLiteral("INSERT INTO TransactionEdits (Number, SubNumber, OldReference, "
                                             "NewReference) VALUES (?, 0, ?, ?)"),
                              {number, QStringLiteral("REF1"), QStringLiteral("REF1")});
        }
        if (c.withoutMark)
            batch.row(0).inDoubt->unit.mark.clear();
        // As a server that recovered from a crash since the row's unit began answers.
        batch.row(0).inDoubt->unit.serverLife += QStringLiteral(" before a crash");
        const BatchResult again = payFromOffice(batch);
        ASSERT_EQ(again.rows.size(), 1);
        if (c.settled) {
            EXPECT_TRUE(again.rows.at(0).posted());
            EXPECT_TRUE(references(batch).isEmpty());
            EXPECT_EQ(ours() - before, 1);
            EXPECT_EQ(again.rows.at(0).transNumber, c.numberTakenAgain ? number + 1 : number);
        } else {
            EXPECT_EQ(again.rows.at(0).outcome, RowOutcome::InDoubt);
            EXPECT_EQ(references(batch), QStringList{QStringLiteral("REF1")});
            EXPECT_EQ(ours() - before, 0);
        }
        expectLedgerInvariant(conn());
    }
}

// Without a server leg there is nothing to instantiate it with.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerStopTest);
INSTANTIATE_TEST_SUITE_P(OnTheServer, ServerStopTest,
                         ::testing::ValuesIn(testsupport::onServerLegOnly<Leg>({Leg::Server})),
                         [](const ::testing::TestParamInfo<Leg> &) { return std::string("Server"); });

} // namespace
