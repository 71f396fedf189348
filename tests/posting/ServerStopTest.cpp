// A server that goes away in the middle of a posting (its session ended from another connection, as a
// stopped server ends it): the poster says the connection is lost, nothing of the row's unit is stored, and
// a fresh connection posts the row again. On the server leg only: an SQLite file has no session to end.
#include "PostingFixture.h"

#include "posting/ClientBatchPoster.h"
#include "support/TestServer.h"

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

TEST_P(ServerStopTest, APostingCutOffAtAnyStatementStoresNothingAndPostsAgainOnAFreshConnection)
{
    // How many writes one row's unit makes, so that the sweep stops at each of them and at its commit.
    int writes = 0;
    {
        EntryBatch first = batchOf({{kM1, 1}});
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
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("The connection to your data files has been lost."));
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
        EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::Fatal);
        EXPECT_TRUE(common::QuitRequested);
        EXPECT_EQ(references(batch), QStringList{QStringLiteral("REF1")}) << "the row stays in the batch";
        EXPECT_EQ(stored(), before) << "nothing of the unit is stored";

        // The program started again: a fresh connection, and the row posts with the number it gave back.
        common::QuitRequested = false;
        conn().close();
        common::Open_Data_Connection();
        const BatchResult again = payFromOffice(batch);
        ASSERT_EQ(again.rows.size(), 1);
        EXPECT_EQ(again.rows.at(0).outcome, RowOutcome::Posted);
        EXPECT_EQ(again.rows.at(0).transNumber, before.last().section(QLatin1Char(' '), -1).toInt());
        EXPECT_NE(stored(), before);
        expectLedgerInvariant(conn());
    }
}

// Without a server leg there is nothing to instantiate it with.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerStopTest);
INSTANTIATE_TEST_SUITE_P(OnTheServer, ServerStopTest,
                         ::testing::ValuesIn(testsupport::onServerLegOnly<Leg>({Leg::Server})),
                         [](const ::testing::TestParamInfo<Leg> &) { return std::string("Server"); });

} // namespace
