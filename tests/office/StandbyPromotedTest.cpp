// An asynchronous standby of the office tests' own server, made by pg_basebackup and promoted once the
// primary is stopped, lacks the units it had not received: the workstation, on the two hosts' address,
// names exactly those to its user on its next unit (by type, account, reference and amount), and none that
// the standby has. The order is the test's own: the standby caught up with the first units, then stopped
// before the last ones are posted, so that it lacks them whatever the machine's speed. On the office tests'
// own server only: the test stops it.
#include "OwnServer.h"
#include "PostingFixture.h"

#include "posting/ClientBatchPoster.h"
#include "support/PrivateCluster.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

using namespace postingtest;
using namespace posting;
using officetest::OwnServer;

namespace {

enum class StandbyLeg { Server };

// The own server's socket folder and port, as its address names them.
struct SocketPlace
{
    QString folder;
    QString port;
};

SocketPlace primaryPlace()
{
    const QUrlQuery query(QUrl(testsupport::testServerAddress()).query());
    return {query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("port"), QUrl::FullyDecoded)};
}

// A streaming standby of the own server, on a Unix socket of its own folder: asynchronous, as the primary
// names no synchronous standby.
class Standby
{
public:
    Standby()
    {
        if (!dir_.isValid())
            return;
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        const SocketPlace primary = primaryPlace();
        const QString bin = QFileInfo(qEnvironmentVariable("TOLVANE_TEST_SERVER_PG_CTL")).absolutePath();
        // Over the primary's socket, by initdb's `local replication` line; -R makes it a standby of it.
        made_ = testsupport::runAsServerUser(
            {bin + QStringLiteral("/pg_basebackup"), QStringLiteral("-D"), data(), QStringLiteral("-h"),
             primary.folder, QStringLiteral("-p"), primary.port, QStringLiteral("-U"),
             QStringLiteral("tolvane"), QStringLiteral("-X"), QStringLiteral("stream"), QStringLiteral("-c"),
             QStringLiteral("fast"), QStringLiteral("-R"), QStringLiteral("--no-sync")});
        // The primary's settings (a standby may have no fewer connections), on this folder's socket.
        options_ = qEnvironmentVariable("TOLVANE_TEST_SERVER_OPTIONS");
        options_.replace(QRegularExpression(QStringLiteral("-k \\S+")), QStringLiteral("-k ") + dir_.path());
        options_.replace(QRegularExpression(QStringLiteral("-p \\d+")), QStringLiteral("-p ") + port());
    }
    ~Standby()
    {
        if (running_)
            stop();
    }
    Standby(const Standby &) = delete;
    Standby &operator=(const Standby &) = delete;

    bool made() const { return made_; }
    static QString port() { return QStringLiteral("54330"); }
    QString folder() const { return dir_.path(); }
    bool start()
    {
        running_ = pgCtl({QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
                          dir_.path() + QStringLiteral("/log"), QStringLiteral("-o"), options_,
                          QStringLiteral("start")});
        return running_;
    }
    bool stop()
    {
        running_ = !pgCtl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
        return !running_;
    }
    // Out of recovery, taking writes: pg_ctl waits for it.
    bool promote() { return pgCtl({QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("promote")}); }
    QString adminAddress() const
    {
        return QStringLiteral("postgresql:///postgres?host=%1&port=%2&user=tolvane").arg(dir_.path(), port());
    }

private:
    QString data() const { return dir_.path() + QStringLiteral("/data"); }
    bool pgCtl(const QStringList &what) const { return made_ && testsupport::serverPgCtl(data(), what); }

    QTemporaryDir dir_{QStringLiteral("/tmp/tolvane-standby.XXXXXX")};
    QString options_;
    bool made_ = false;
    bool running_ = false;
};

// The primary as its superuser sees it.
QString primaryAdminAddress()
{
    const SocketPlace p = primaryPlace();
    return QStringLiteral("postgresql:///postgres?host=%1&port=%2&user=tolvane").arg(p.folder, p.port);
}

// The test database's address with both hosts, as an office's workstations give them: libpq takes the one
// that writes.
QString bothHosts(const QString &address, const Standby &standby)
{
    QUrl url(address);
    QUrlQuery query(url.query());
    const SocketPlace primary = primaryPlace();
    query.removeQueryItem(QStringLiteral("host"));
    query.removeQueryItem(QStringLiteral("port"));
    query.addQueryItem(QStringLiteral("host"), primary.folder + u',' + standby.folder());
    query.addQueryItem(QStringLiteral("port"), primary.port + u',' + Standby::port());
    query.addQueryItem(QStringLiteral("target_session_attrs"), QStringLiteral("read-write"));
    url.setQuery(query);
    return url.toString();
}

class StandbyPromotedOwnServer : public PostingTest, public ::testing::WithParamInterface<StandbyLeg>
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        addMatter(kM2);
    }
    static BatchResult payFromOffice(EntryBatch &batch)
    {
        return Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl,
                                 QStringLiteral("7650"), {}, common::DataConnection);
    }
    static int linesWithNet(qint64 net)
    {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Net = ?"), {money(net)})
            .toInt();
    }
};

TEST_P(StandbyPromotedOwnServer, TheUnitsAnAsynchronousStandbyLackedAreNamedAfterItIsPromoted)
{
    Standby standby;
    ASSERT_TRUE(standby.made()) << "pg_basebackup of the own server failed";
    ASSERT_TRUE(standby.start());
    std::vector<QStringList> told;
    const platform::db::LostUnitsTell tellBefore = platform::db::setLostUnitsTell(
        [&](const QString &, const QStringList &entries) { told.push_back(entries); });
    // Whatever the outcome, the own server back for the tests after this one, on its own address again.
    const QString direct = common::DataPath;
    bool primaryStopped = false;
    const auto back = qScopeGuard([&] {
        common::DataConnection.close();
        standby.stop();
        if (primaryStopped && !OwnServer::start())
            ADD_FAILURE() << "the own server did not start again";
        common::DataPath = direct;
        common::Open_Data_Connection();
        platform::db::setLostUnitsTell(tellBefore);
    });
    common::DataConnection.close();
    common::DataPath = bothHosts(direct, standby);
    common::Open_Data_Connection();

    EntryBatch a = batchOf({{kM1, 101}, {kM2, 102}});
    ASSERT_EQ(payFromOffice(a).postedCount(), 2);
    {
        // Caught up: the standby has replayed all the primary had flushed, the first units with it.
        platform::db::Connection primary;
        primary.open(primaryAdminAddress());
        const QString flushed =
            primary.scalar(QStringLiteral("SELECT pg_current_wal_flush_lsn()::text")).toString();
        platform::db::Connection onStandby;
        onStandby.open(standby.adminAddress());
        QElapsedTimer waited;
        waited.start();
        while (!onStandby
                    .scalar(QStringLiteral("SELECT COALESCE(pg_last_wal_replay_lsn() >= CAST(? AS pg_lsn), "
                                           "false)"),
                            {flushed})
                    .toBool()) {
            ASSERT_LT(waited.elapsed(), 60000) << "the standby did not catch up";
            QThread::msleep(20);
        }
    }
    // Receiving no more: what is posted from now on, the standby lacks.
    ASSERT_TRUE(standby.stop());
    EntryBatch b = batchOf({{kM2, 201}, {kM1, 202}});
    const BatchResult postedB = payFromOffice(b);
    ASSERT_EQ(postedB.postedCount(), 2);
    const QStringList lostEntries{QStringLiteral("BP %1, reference REF1, 201.00 (transaction %2)")
                                      .arg(kM2)
                                      .arg(postedB.rows.at(0).transNumber),
                                  QStringLiteral("BP %1, reference REF2, 202.00 (transaction %2)")
                                      .arg(kM1)
                                      .arg(postedB.rows.at(1).transNumber)};

    // The failover: the primary gone, the standby started again and promoted.
    primaryStopped = true;
    ASSERT_TRUE(OwnServer::stop(OwnServer::Stop::Fast));
    ASSERT_TRUE(standby.start());
    ASSERT_TRUE(standby.promote());

    // The workstation's next unit goes to the promoted server, and names what it lacks.
    EntryBatch c = batchOf({{kM1, 301}});
    const BatchResult postedC = payFromOffice(c);
    ASSERT_EQ(postedC.postedCount(), 1);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told.front(), lostEntries);
    // It was the standby's doing: the first units there, the last ones not, their number given again.
    EXPECT_EQ(linesWithNet(101) + linesWithNet(102), 2);
    EXPECT_EQ(linesWithNet(201) + linesWithNet(202), 0);
    EXPECT_EQ(postedC.rows.at(0).transNumber, postedB.rows.at(0).transNumber);
    EXPECT_EQ(linesWithNet(301), 1);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StandbyPromotedOwnServer);
INSTANTIATE_TEST_SUITE_P(OnItsOwnServer, StandbyPromotedOwnServer,
                         ::testing::ValuesIn(testsupport::onServerLegOnly<StandbyLeg>(
                             OwnServer::available() ? std::vector<StandbyLeg>{StandbyLeg::Server}
                                                    : std::vector<StandbyLeg>{})),
                         [](const ::testing::TestParamInfo<StandbyLeg> &) { return std::string("Server"); });

} // namespace
