// Transaction numbers: one more each time, a gap where a posting was rolled back, and never the same
// number to two workstations taking numbers at once.
#include "PostingFixture.h"

#include "common/DataErrors.h"
#include "posting/TransNumber.h"
#include "support/SecondProcess.h"

#include <QSet>
#include <cstdio>

using namespace postingtest;
using platform::db::TransactionGuard;
using platform::db::UnitOutcome;

namespace {

// Numbers taken the way a poster takes them: each in its own unit, through the write protocol.
QVector<qint32> takeNumbers(platform::db::Connection &conn, int howMany)
{
    QVector<qint32> taken;
    common::DataUpdate update(conn, [] { return platform::db::LockAnswer::Retry; });
    for (int i = 0; i < howMany; ++i) {
        qint32 n = 0;
        if (update.run([&](TransactionGuard &unit) { n = posting::Take_Trans_Number(unit); }) !=
            UnitOutcome::Committed)
            break;
        taken.append(n);
    }
    return taken;
}

// args: data file, count. Says "ready", waits for "go", takes the numbers and says them on one line.
const bool takerRegistered =
    testsupport::registerPeer(QStringLiteral("posting-take-numbers"), [](const QStringList &args) {
        platform::db::Connection c;
        c.open(args.value(0));
        testsupport::peerSay(QStringLiteral("ready"));
        testsupport::peerListen();
        QStringList out;
        for (qint32 n : takeNumbers(c, args.value(1).toInt()))
            out << QString::number(n);
        testsupport::peerSay(out.join(QLatin1Char(',')));
        return 0;
    });

// args: data file. Takes a number in a writing unit and says it, holds the unit open until told, then
// commits and says so.
const bool holderRegistered =
    testsupport::registerPeer(QStringLiteral("posting-hold-number"), [](const QStringList &args) {
        platform::db::Connection c;
        c.open(args.value(0));
        TransactionGuard unit(c);
        const qint32 n = posting::Take_Trans_Number(unit);
        testsupport::peerSay(QString::number(n));
        testsupport::peerListen();
        unit.commit();
        testsupport::peerSay(QStringLiteral("committed"));
        testsupport::peerListen();
        return 0;
    });

class TransNumberTest : public PostingTest
{
};

TEST_F(TransNumberTest, EachNumberIsOneMoreThanTheLastAndTheCounterHoldsTheNext)
{
    EXPECT_EQ(posting::Get_Next_Trans_Number(), 1);
    EXPECT_EQ(posting::Get_Next_Trans_Number(), 2);
    EXPECT_EQ(posting::Get_Next_Trans_Number(conn()), 3);
    EXPECT_EQ(nextTransNumber(), 4);
    EXPECT_FALSE(conn().inTransaction()) << "the number's own unit was left open";
}

TEST_F(TransNumberTest, APostingRolledBackAfterItsNumberWasTakenLeavesAGap)
{
    const qint32 first = posting::Get_Next_Trans_Number();
    {
        TransactionGuard posting(conn());
        posting::Transaction(conn()).AddTrans(QDate(2026, 6, 1), QStringLiteral("Given up"), QString(),
                                              QStringLiteral("1"), {}, money(5), first, 0,
                                              posting::TransType::BankPayment);
    } // rolled back
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    EXPECT_EQ(posting::Get_Next_Trans_Number(), first + 1) << "a rolled-back posting gave its number back";
}

TEST_F(TransNumberTest, ANumberNotTakenConsumesNothing)
{
    // Taken inside a unit that is then rolled back: the counter is as it was.
    {
        TransactionGuard unit(conn());
        EXPECT_EQ(posting::Take_Trans_Number(unit), 1);
    }
    EXPECT_EQ(nextTransNumber(), 1);
    conn().execute(QStringLiteral("DELETE FROM SystemSettings"));
    EXPECT_THROW(posting::Get_Next_Trans_Number(), platform::runtime::Error);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(TransNumberTest, TwoWorkstationsTakingNumbersAtOnceNeverGetTheSameOne)
{
    constexpr int kEach = 300;
    testsupport::SecondProcess peer(QStringLiteral("posting-take-numbers"),
                                    {mainDataFile(), QString::number(kEach)});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    peer.writeLine(QStringLiteral("go"));
    const QVector<qint32> mine = takeNumbers(conn(), kEach);
    const QString theirs = peer.readLine(60000);
    ASSERT_TRUE(peer.finish());
    ASSERT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();

    QSet<qint32> all(mine.begin(), mine.end());
    ASSERT_EQ(mine.size(), kEach);
    const QStringList theirNumbers = theirs.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_EQ(theirNumbers.size(), kEach);
    for (const QString &n : theirNumbers) {
        EXPECT_FALSE(all.contains(n.toInt())) << "both workstations got " << n.toStdString();
        all.insert(n.toInt());
    }
    EXPECT_EQ(all.size(), 2 * kEach);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 1);
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 2 * kEach) << "a number was skipped";
    EXPECT_EQ(nextTransNumber(), 2 * kEach + 1);
}

TEST_F(TransNumberTest, ANumberAskedForWhileAnotherWorkstationHoldsItsUnitIsTheNextAfterItsCommit)
{
    // One lock delay for each try at the write lock, so the question comes after two short silent retries.
    platform::db::OpenSettings quick = platform::db::openSettings();
    quick.lockRetries = 1;
    platform::db::setOpenSettings(quick);
    common::Open_Data_Connection();
    EXPECT_EQ(posting::Get_Next_Trans_Number(), 1);

    testsupport::SecondProcess peer(QStringLiteral("posting-hold-number"), {mainDataFile()});
    ASSERT_TRUE(peer.start());
    ASSERT_EQ(peer.readLine(), QStringLiteral("2")) << peer.errorOutput().toStdString();

    // The other workstation's unit is open at its number: this one meets the write conflict, and lets the
    // other commit at its question before it tries again.
    int questions = 0;
    bool committed = false;
    common::DataUpdate update(conn(), [&] {
        ++questions;
        if (!committed) {
            peer.writeLine(QStringLiteral("commit"));
            committed = peer.waitForLine(QStringLiteral("committed"));
        }
        return committed ? platform::db::LockAnswer::Retry : platform::db::LockAnswer::Cancel;
    });
    qint32 mine = 0;
    EXPECT_EQ(update.run([&](TransactionGuard &unit) { mine = posting::Take_Trans_Number(unit); }),
              UnitOutcome::Committed);
    EXPECT_EQ(questions, 1) << peer.errorOutput().toStdString();
    EXPECT_TRUE(committed);
    EXPECT_EQ(mine, 3) << "the number after the other workstation's";
    EXPECT_EQ(nextTransNumber(), 4);
    peer.writeLine(QStringLiteral("end"));
    ASSERT_TRUE(peer.finish());
    EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
}

} // namespace
