// Four workstations posting flat out through the unit runner and a fifth only reading: no open and no
// read fails, no number is taken twice, and every balance is the sum of its lines.
#include "DbTestSupport.h"
#include "platform/db/AttachedComputers.h"
#include "support/SecondProcess.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace platform::db;
using platform::runtime::Currency;
using testsupport::SecondProcess;

namespace {

// Account ids run from 1 to this number: the test inserts them so, and a poster picks one with a
// remainder plus one.
constexpr int kAccounts = 7;
constexpr int kPosters = 4;

// The system's handler without its messages: what each category is answered with.
class ProtocolHandler : public DataErrorHandler
{
public:
    // Only a locked record and a duplicate key get an answer of their own. Anything else is passed
    // on, and a DbError that leaves the runner ends the poster with exit code 1.
    Choice choose(const DbError &error) override
    {
        switch (error.category()) {
        case ErrorCategory::RecordLocked:
            return Choice::WriteConflict;
        case ErrorCategory::DuplicateKey:
            return Choice::DuplicateKey;
        default:
            return Choice::PassOn;
        }
    }
};

// Any name but "rollback" gives write-ahead logging, so the names here must match those in the
// Contention cases below.
OpenSettings journalOf(const QString &name)
{
    return dbtest::journal(name == QLatin1String("rollback") ? FolderSettings::Journal::Rollback
                                                             : FolderSettings::Journal::Wal);
}

// Depends on nothing but its arguments, so the test can work out the expected total without asking
// the posters. Raw amounts run from -1000000 to 1000000: poster 0 at posting 0 gives -1000000, and
// poster 1 at posting 2 gives 217377 - 1000000 = -782623.
Currency amountOf(int poster, int i)
{
    return Currency::fromRaw(qint64((poster * 7919 + i * 104729) % 2000001) - 1000000);
}

// args: data file, journal, poster number, postings. Each posting takes a number in its own unit, then
// posts a line and moves its account's balance in a second one; it reads the balance back and opens the
// file afresh now and then, as a window would.
const bool posterRegistered =
    testsupport::registerPeer(QStringLiteral("db-poster"), [](const QStringList &args) {
        // The peer is a process of its own, so the settings the test put in force for itself have
        // to be made again here, before the first open.
        dbtest::ScopedOpenSettings settings(journalOf(args.value(1)));
        const int poster = args.value(2).toInt();
        const int postings = args.value(3).toInt();
        int failedOpens = 0, failedReads = 0, questions = 0, notCommitted = 0;
        try {
            Connection c;
            c.open(args.value(0));
            ProtocolHandler handler;
            // A lock question is counted and answered with another try. The count is only reported
            // at the end; waiting for a lock is no failure here.
            UnitRunner runner(c, handler, [&] {
                ++questions;
                return LockAnswer::Retry;
            });
            // Said once the file is open. The poster then waits for the test's line, so that no
            // poster begins before all four have the file open.
            testsupport::peerSay(QStringLiteral("ready"));
            testsupport::peerListen();
            for (int i = 0; i < postings; ++i) {
                qint64 number = -1;
                // One statement both raises the counter and hands back the value before the raise,
                // so two posters can't read the same number: a counter at 0 returns 0 and is left
                // at 1. The number is kept outside the body because the next unit needs it.
                if (runner.run([&](TransactionGuard &unit) {
                        number = unit.connection()
                                     .scalar(QStringLiteral("UPDATE Counter SET n = n + 1 WHERE Id = 1 "
                                                            "RETURNING n - 1"))
                                     .toLongLong();
                    }) != UnitOutcome::Committed)
                    ++notCommitted;
                // Poster 3 at posting 5 takes account 8 % 7 + 1 = 2. Posters at the same posting
                // are on different accounts, but one running ahead or behind meets the others on
                // the same rows.
                const int account = (poster + i) % kAccounts + 1;
                const Currency amount = amountOf(poster, i);
                // The line and the balance change belong to one unit, so the reader's snapshot
                // sees both or neither. Split in two, a snapshot between them would count as
                // unbalanced.
                if (runner.run([&](TransactionGuard &unit) {
                        unit.connection().execute(
                            QStringLiteral("INSERT INTO Lines (Number, Account, Amount) VALUES (?, ?, ?)"),
                            {number, account, amount});
                        // The sum is made in the database from the balance as it stands, not from
                        // one read earlier, so another poster's change to the account isn't
                        // overwritten.
                        unit.connection().execute(
                            QStringLiteral("UPDATE Accounts SET Balance = Balance + ? WHERE Id = ?"),
                            {amount, account});
                    }) != UnitOutcome::Committed)
                    ++notCommitted;
                // Caught here so that a failed read is counted and the posting goes on. The value
                // is not compared with anything, since other posters may have moved the same
                // balance meanwhile.
                try {
                    c.scalar(QStringLiteral("SELECT Balance FROM Accounts WHERE Id = ?"), {account});
                } catch (const DbError &e) {
                    ++failedReads;
                    std::fprintf(stderr, "poster read: %s\n", e.what());
                }
                // True after the 20th, 40th and so on: 11 times in 220 postings, 4 times in 80.
                if (i % 20 == 19) {
                    try {
                        c.open(args.value(0));
                    } catch (const DbError &e) {
                        ++failedOpens;
                        std::fprintf(stderr, "poster open: %s\n", e.what());
                    }
                }
            }
        } catch (const DbError &e) {
            // Leaves without a result line; the reason goes to the error output, which the test
            // adds to its failure messages.
            std::fprintf(stderr, "poster: %d %s\n", e.number(), e.what());
            return 1;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "poster: %s\n", e.what());
            return 1;
        }
        // The test splits this line at its spaces and reads the counts by position, so their order
        // and the five words in all must stay as they are.
        testsupport::peerSay(QStringLiteral("result %1 %2 %3 %4")
                                 .arg(failedOpens)
                                 .arg(failedReads)
                                 .arg(notCommitted)
                                 .arg(questions));
        return 0;
    });

// args: data file, journal, lines expected. Opens the file afresh for every read until all lines are in,
// and checks in each read's snapshot that the balances add up to the lines.
const bool readerRegistered = testsupport::registerPeer(QStringLiteral("db-reader"), [](const QStringList
                                                                                            &args) {
    dbtest::ScopedOpenSettings settings(journalOf(args.value(1)));
    const qint64 expected = args.value(2).toLongLong();
    int reads = 0, failedOpens = 0, failedReads = 0, unbalanced = 0;
    // Unlike a poster, the reader waits for no answer. Its first snapshots may find no lines at
    // all, where both sums come out as 0 and agree.
    testsupport::peerSay(QStringLiteral("ready"));
    QElapsedTimer t;
    t.start();
    // Only a successful read moves the line count, so a failed open or read just leads to another
    // round. The two-minute limit ends the loop if the expected lines never arrive.
    for (qint64 lines = 0; lines < expected && t.elapsed() < 120000;) {
        Connection c;
        try {
            c.open(args.value(0));
        } catch (const DbError &e) {
            ++failedOpens;
            std::fprintf(stderr, "reader open: %s\n", e.what());
            continue;
        }
        try {
            // The three figures come from one statement inside one transaction, so they describe
            // the same moment. The guard is declared after the connection and so is destroyed
            // before it.
            TransactionGuard snapshot(c, TransactionGuard::Mode::Deferred);
            const Recordset rs = c.query(QStringLiteral(
                "SELECT (SELECT COALESCE(SUM(Balance), 0) FROM Accounts) AS balances, "
                "(SELECT COALESCE(SUM(Amount), 0) FROM Lines) AS lines, (SELECT count(*) FROM Lines) AS n"));
            ++reads;
            if (rs.currency(QStringLiteral("balances")) != rs.currency(QStringLiteral("lines")))
                ++unbalanced;
            lines = rs.integer(QStringLiteral("n"));
        } catch (const DbError &e) {
            ++failedReads;
            std::fprintf(stderr, "reader read: %s\n", e.what());
        }
    }
    testsupport::peerSay(
        QStringLiteral("result %1 %2 %3 %4").arg(failedOpens).arg(failedReads).arg(unbalanced).arg(reads));
    return 0;
});

// One case of the test: the journal's name, handed on to the peers and used as the case's name,
// and how many postings each poster makes.
struct Contention
{
    const char *journal;
    int postingsEach;
};

// GoogleTest finds this by its name and the argument's namespace, and shows the journal's name
// instead of the struct's raw bytes.
void PrintTo(const Contention &c, std::ostream *os)
{
    *os << c.journal;
}

class DbContentionTest : public dbtest::DataFolder, public ::testing::WithParamInterface<Contention>
{
};

TEST_P(DbContentionTest, FourPostersAndAReaderLoseNothingAndFailNothing)
{
    const Contention p = GetParam();
    const QString journal = QString::fromUtf8(p.journal);
    dbtest::ScopedOpenSettings settings(journalOf(journal));
    remake();
    {
        // The block closes this connection before any poster starts.
        Connection c;
        c.open(dataFile);
        c.execute(QStringLiteral("CREATE TABLE Accounts (Id INTEGER PRIMARY KEY, Balance INTEGER NOT NULL)"));
        c.execute(QStringLiteral("CREATE TABLE Lines (Id INTEGER PRIMARY KEY AUTOINCREMENT, Number INTEGER "
                                 "NOT NULL, Account INTEGER NOT NULL, Amount INTEGER NOT NULL)"));
        // The accounts must exist beforehand: a poster's UPDATE for a missing id would change no
        // row and raise no error, leaving a line without its balance.
        for (int a = 1; a <= kAccounts; ++a)
            c.execute(QStringLiteral("INSERT INTO Accounts (Id, Balance) VALUES (?, 0)"), {a});
    }
    // Both the number of lines and the counter's final value: 4 * 220 = 880, or 4 * 80 = 320.
    const int total = kPosters * p.postingsEach;

    std::vector<std::unique_ptr<SecondProcess>> posters;
    for (int i = 0; i < kPosters; ++i) {
        posters.push_back(std::make_unique<SecondProcess>(
            QStringLiteral("db-poster"),
            QStringList{dataFile, journal, QString::number(i), QString::number(p.postingsEach)}));
        ASSERT_TRUE(posters.back()->start());
        ASSERT_TRUE(posters.back()->waitForLine(QStringLiteral("ready"), 30000))
            << posters.back()->errorOutput().toStdString();
    }
    // Started while the posters still wait for their line, so it can be reading from the first
    // posting on.
    SecondProcess reader(QStringLiteral("db-reader"), {dataFile, journal, QString::number(total)});
    ASSERT_TRUE(reader.start());
    ASSERT_TRUE(reader.waitForLine(QStringLiteral("ready"), 30000)) << reader.errorOutput().toStdString();
    for (auto &poster : posters)
        poster->writeLine(QStringLiteral("go"));
    // Asking who else is at work gets an answer under load, never an error.
    for (int i = 0; i < 10; ++i)
        EXPECT_NO_THROW(otherWorkstationAttached(dataFile, QStringLiteral("WS-TEST")));

    int questions = 0;
    for (auto &poster : posters) {
        // Results are taken in the order the posters were started; one that finishes early has its
        // line read when its turn comes.
        const QStringList r = poster->readLine(120000).split(QLatin1Char(' '));
        ASSERT_EQ(r.size(), 5) << poster->errorOutput().toStdString();
        EXPECT_EQ(r.at(1), QStringLiteral("0")) << "failed opens\n" << poster->errorOutput().toStdString();
        EXPECT_EQ(r.at(2), QStringLiteral("0")) << "failed reads\n" << poster->errorOutput().toStdString();
        EXPECT_EQ(r.at(3), QStringLiteral("0")) << "units not committed\n"
                                                << poster->errorOutput().toStdString();
        questions += r.at(4).toInt();
        ASSERT_TRUE(poster->finish());
        EXPECT_EQ(poster->exitCode(), 0) << poster->errorOutput().toStdString();
    }
    const QStringList r = reader.readLine(120000).split(QLatin1Char(' '));
    ASSERT_EQ(r.size(), 5) << reader.errorOutput().toStdString();
    EXPECT_EQ(r.at(1), QStringLiteral("0")) << "failed opens\n" << reader.errorOutput().toStdString();
    EXPECT_EQ(r.at(2), QStringLiteral("0")) << "failed reads\n" << reader.errorOutput().toStdString();
    EXPECT_EQ(r.at(3), QStringLiteral("0")) << "snapshots whose balances missed their lines";
    // Without a single read, the zero unbalanced snapshots above would prove nothing.
    EXPECT_GT(r.at(4).toInt(), 0);
    ASSERT_TRUE(reader.finish());
    // Twice the total, because each posting is two units: one for the number and one for the line
    // with its balance.
    std::printf("%s: %d units, %d lock questions, %s reads\n", p.journal, 2 * total, questions,
                qPrintable(r.at(4)));

    Connection c;
    c.open(dataFile);
    // Taken together these show that no number was lost or used twice: 880 distinct whole numbers
    // from 0 to 879 leave no gap, and the counter stands one past the highest.
    Recordset numbers = c.query(
        QStringLiteral("SELECT count(*) AS n, count(DISTINCT Number) AS distinctNumbers, MIN(Number) AS low, "
                       "MAX(Number) AS high, (SELECT n FROM Counter WHERE Id = 1) AS counter FROM Lines"));
    EXPECT_EQ(numbers.integer(QStringLiteral("n")), total);
    EXPECT_EQ(numbers.integer(QStringLiteral("distinctNumbers")), total);
    EXPECT_EQ(numbers.integer(QStringLiteral("low")), 0);
    EXPECT_EQ(numbers.integer(QStringLiteral("high")), total - 1);
    EXPECT_EQ(numbers.integer(QStringLiteral("counter")), total);

    // Worked out from the amounts alone, without the database, so a posting missing from both the
    // lines and the balances would still show.
    Currency expected;
    for (int poster = 0; poster < kPosters; ++poster)
        for (int i = 0; i < p.postingsEach; ++i)
            expected += amountOf(poster, i);
    // COALESCE gives an account without lines a total of 0 rather than null, to compare with its
    // starting balance.
    Recordset accounts = c.query(QStringLiteral(
        "SELECT a.Id, a.Balance, (SELECT COALESCE(SUM(l.Amount), 0) FROM Lines l WHERE l.Account = a.Id) AS "
        "lineTotal FROM Accounts a ORDER BY a.Id"));
    Currency balances;
    for (; !accounts.eof(); accounts.moveNext()) {
        EXPECT_EQ(accounts.currency(QStringLiteral("Balance")),
                  accounts.currency(QStringLiteral("lineTotal")))
            << "account " << accounts.integer(QStringLiteral("Id"));
        balances += accounts.currency(QStringLiteral("Balance"));
    }
    // The loop compares the database with itself, account by account; this compares it with what
    // the posters were meant to post.
    EXPECT_EQ(balances, expected);
}

INSTANTIATE_TEST_SUITE_P(DbJournals, DbContentionTest,
                         ::testing::Values(Contention{"wal", 220}, Contention{"rollback", 80}),
                         [](const ::testing::TestParamInfo<Contention> &p) {
                             // The name becomes part of the test's name, where GoogleTest takes
                             // only letters, digits and underscores, and it must differ between
                             // cases.
                             return std::string(p.param.journal);
                         });

} // namespace
