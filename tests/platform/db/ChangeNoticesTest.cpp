// Change notices: a unit's notes are told to the followers of what they name once it commits, never when it
// rolls back; a unit of very many names tells everything; a listener the server cut off comes back. The cases
// run on each engine; a folder's files name nothing, so there any commit tells every follower.
#include "DbTestSupport.h"

#include "platform/db/ChangeNotices.h"
#include "platform/db/DataLocation.h"
#include "platform/db/NoticeSource.h"
#include "platform/db/UnitRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform::db;

namespace {

class CancellingHandler : public DataErrorHandler
{
public:
    Choice choose(const DbError &) override { return Choice::Cancel; }
};

class ChangeNoticesTest : public dbtest::EachEngine
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EachEngine::SetUp());
        conn.open(dataFile);
    }

    // One unit on `conn` noting each matter, committed or (throwing) rolled back.
    void unitNoting(const QStringList &matters, bool commits)
    {
        UnitRunner runner(conn, handler, {});
        const auto body = [&](TransactionGuard &unit) {
            for (const QString &m : matters)
                noteChange(unit.connection(), ChangeKind::Matter, m);
            unit.connection().execute(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1"));
            if (!commits)
                throw std::runtime_error("rolled back");
        };
        if (commits)
            ASSERT_EQ(runner.run(body), UnitOutcome::Committed);
        else
            EXPECT_THROW(runner.run(body), std::runtime_error);
    }

    // A follower of one matter, counting what it is told.
    struct Follower
    {
        explicit Follower(const Connection &conn, const QString &matter)
        {
            notices.watch(conn);
            notices.follow(ChangeKind::Matter, matter);
            QObject::connect(&notices, &ChangeNotices::changed, [this] { ++told; });
        }
        ChangeNotices notices;
        int told = 0;
    };

    // On a server every follower is told everything once the listener's LISTEN is answered (what was
    // committed while it was made is not known); counted from then on.
    void settled(std::initializer_list<Follower *> followers)
    {
        if (!onServer())
            return;
        ASSERT_TRUE(leftUntil([&] {
            return std::all_of(followers.begin(), followers.end(), [](Follower *f) { return f->told > 0; });
        }));
        QCoreApplication::processEvents();
        for (Follower *f : followers)
            f->told = 0;
    }

    // The program left to itself until `done`, or a deadline no sound run comes near.
    static bool leftUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired()) {
            lookForChangesNow();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    Connection conn;
    CancellingHandler handler;
};

TEST_P(ChangeNoticesTest, ACommittedUnitIsToldToWhoFollowsWhatItNamedAndARolledBackOneToNobody)
{
    Follower a(conn, QStringLiteral("ABC001001"));
    Follower b(conn, QStringLiteral("abc001002")); // keys compare without case
    ASSERT_NO_FATAL_FAILURE(settled({&a, &b}));
    unitNoting({QStringLiteral("ABC001001")}, false);
    unitNoting({QStringLiteral("ABC001002"), QStringLiteral("ABC001002")}, true);
    ASSERT_TRUE(leftUntil([&] { return b.told > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(b.told, 1) << "one unit, one telling";
    if (onServer()) {
        EXPECT_EQ(a.told, 0) << "told in commit order: the rolled-back unit's would have come first";
    }
}

TEST_P(ChangeNoticesTest, AUnitOfVeryManyNamesTellsEveryFollower)
{
    Follower other(conn, QStringLiteral("ZZZ999001"));
    ASSERT_NO_FATAL_FAILURE(settled({&other}));
    QStringList many;
    for (int i = 0; i < 65; ++i)
        many << QStringLiteral("ABC%1").arg(i, 6, 10, QLatin1Char('0'));
    unitNoting(many, true);
    EXPECT_TRUE(leftUntil([&] { return other.told > 0; }));
}

TEST_P(ChangeNoticesTest, AListenerWhoseSessionTheServerEndedComesBackAndHearsTheNextUnit)
{
    if (!onServer())
        GTEST_SKIP() << "a folder has no session to lose";
    Follower a(conn, QStringLiteral("ABC001001"));
    ASSERT_NO_FATAL_FAILURE(settled({&a}));
    // This process's database is its own, so the listener found there is this one's.
    const auto listeners = [&] {
        return conn
            .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                   "WHERE application_name = ? AND datname = current_database()"),
                    {QStringLiteral("Tolvane notices")})
            .toInt();
    };
    ASSERT_TRUE(leftUntil([&] { return listeners() == 1; }));
    conn.scalar(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE application_name = ? AND datname = current_database()"),
                {QStringLiteral("Tolvane notices")});
    // Told everything once listening again: what was committed meanwhile is not known.
    ASSERT_TRUE(leftUntil([&] { return a.told > 0; }));
    a.told = 0;
    unitNoting({QStringLiteral("ABC001001")}, true);
    EXPECT_TRUE(leftUntil([&] { return a.told > 0; }));
}

// A server that takes the connection and never answers holds nothing up: the listener's try goes on from
// the event loop, its session still open while the program carries on, where a connection made in one call
// would have waited and given up before handing back.
TEST(ChangeNoticesListener, AServerThatNeverAnswersHoldsNothingUp)
{
    const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&at), size), 0);
    ASSERT_EQ(::listen(listening, 4), 0);
    ASSERT_EQ(::getsockname(listening, reinterpret_cast<sockaddr *>(&at), &size), 0);
    const QString server = QStringLiteral("postgresql://127.0.0.1:%1/practice?user=tolvane&sslmode=disable")
                               .arg(ntohs(at.sin_port));

    std::unique_ptr<NoticeSource> source =
        makePgNoticeSource(serverFileLocation(server, QStringLiteral("x")));
    // Handed back: the listener's session is taken now, and its first words come only from the event loop.
    const int session = ::accept(listening, nullptr, nullptr);
    ASSERT_GE(session, 0);
    char bytes[512];
    const QDeadlineTimer deadline(30000);
    ssize_t got = -1;
    while (got <= 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        got = ::recv(session, bytes, sizeof bytes, MSG_DONTWAIT);
        ASSERT_NE(got, 0) << "the listener gave up before the program carried on";
    }
    EXPECT_GT(got, 0) << "the listener asked nothing";
    errno = 0;
    EXPECT_EQ(::recv(session, bytes, sizeof bytes, MSG_DONTWAIT), -1) << "its session is still open";
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    source.reset();
    ::close(session);
    ::close(listening);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChangeNoticesTest, ::testing::ValuesIn(dbtest::everyStore()),
                         dbtest::storeName);

} // namespace
