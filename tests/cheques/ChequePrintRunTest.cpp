// Print runs over the cheque queue: each cheque claimed before it is drawn, so two workstations printing one
// queue print each cheque once; a run whose output fails marks nothing; a cheque too large for its word boxes
// is not drawn and stays waiting; a ticked cheque printed before prints again.
#include "PostingFixture.h"

#include "cheques/ChequePrintRun.h"
#include "cheques/ChequeRecords.h"
#include "platform/printer/Printer.h"
#include "posting/Writers.h"
#include "support/ProgressRecord.h"
#include "support/SecondProcess.h"

#include <QFileInfo>
#include <cstdio>

using namespace postingtest;
using namespace cheques;

namespace {

class ChequePrintRunTest : public PostingTest
{
protected:
    static qint64 queue(const QString &reference, Currency amount)
    {
        return posting::Cheques(conn()).AddCheque(
            QStringLiteral("7650"), QStringLiteral("Payee ") + reference, reference, QDate(2026, 6, 30),
            amount, kM1, QStringLiteral("Details"), QStringLiteral("ANN"));
    }
    static int printedCount()
    {
        return static_cast<int>(count(QStringLiteral("SELECT COUNT(*) FROM Cheques WHERE Printed = 1")));
    }
};

TEST_F(ChequePrintRunTest, PrintedChequesAreMarkedAndLeaveTheUnprintedList)
{
    queue(QStringLiteral("A1"), Currency::fromUnits(10));
    queue(QStringLiteral("A2"), Currency::fromUnits(20));
    const QVector<QueuedCheque> list = Load_Cheque_Queue(conn(), QStringLiteral("7650"), true);
    ASSERT_EQ(list.size(), 2);
    auto pdf = platform::printer::Printer::pdf(tempFile(QStringLiteral("run.pdf")));
    const PrintRunResult r = Print_Cheques(conn(), *pdf, ChequeFormat::Laser1, {}, true, list);
    EXPECT_EQ(r.printed, 2);
    EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    EXPECT_EQ(printedCount(), 2);
    EXPECT_TRUE(Load_Cheque_Queue(conn(), QStringLiteral("7650"), true).isEmpty());
    EXPECT_GT(QFileInfo(tempFile(QStringLiteral("run.pdf"))).size(), 0);

    // Printed again from the "All" list when ticked; it stays printed.
    const QVector<QueuedCheque> all = Load_Cheque_Queue(conn(), QStringLiteral("7650"), false);
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all.front().printed);
    auto again = platform::printer::Printer::pdf(tempFile(QStringLiteral("again.pdf")));
    EXPECT_EQ(Print_Cheques(conn(), *again, ChequeFormat::Laser1, {}, false, {all.front()}).printed, 1);
    EXPECT_EQ(printedCount(), 2);
}

// A bank's queue takes the cheques drawn on it whatever the case its code was written in.
TEST_F(ChequePrintRunTest, ABanksQueueTakesItsChequesWrittenInAnotherCase)
{
    posting::Cheques(conn()).AddCheque(QStringLiteral("765a"), QStringLiteral("Payee"), QStringLiteral("B1"),
                                       QDate(2026, 6, 30), Currency::fromUnits(10), kM1,
                                       QStringLiteral("Details"), QStringLiteral("ANN"));
    queue(QStringLiteral("A1"), Currency::fromUnits(20));
    for (const QString &bank : {QStringLiteral("765A"), QStringLiteral("765a")}) {
        SCOPED_TRACE(bank.toStdString());
        const QVector<QueuedCheque> list = Load_Cheque_Queue(conn(), bank, false);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.front().values.reference, QStringLiteral("B1"));
    }
}

// "Printing Cheques" moves a step as each cheque is taken, before it is claimed and drawn; a run that
// fails closes it as well, and a run of nothing shows none.
TEST_F(ChequePrintRunTest, TheProgressMovesAChequeAtATime)
{
    for (const char *ref : {"P1", "P2", "P3"})
        queue(QLatin1String(ref), Currency::fromUnits(10));
    const QVector<QueuedCheque> list = Load_Cheque_Queue(conn(), QStringLiteral("7650"), true);
    ASSERT_EQ(list.size(), 3);
    testsupport::ProgressRecord progress;
    QStringList marked;
    progress.during = [&](const QString &, int steps) {
        marked << QStringLiteral("%1:%2").arg(steps).arg(printedCount());
    };
    auto pdf = platform::printer::Printer::pdf(tempFile(QStringLiteral("progress.pdf")));
    EXPECT_EQ(Print_Cheques(conn(), *pdf, ChequeFormat::Laser1, {}, false, list, progress.sink()).printed, 3);
    EXPECT_EQ(progress.shown, QStringList{QStringLiteral("Printing Cheques 3/3")});
    EXPECT_FALSE(progress.open);
    EXPECT_EQ(marked, (QStringList{"0:0", "1:0", "2:1", "3:2"}));

    queue(QStringLiteral("P4"), Currency::fromUnits(10));
    testsupport::ProgressRecord failed;
    auto broken = platform::printer::Printer::pdf(QStringLiteral("/nonexistent-folder/cheques.pdf"));
    EXPECT_FALSE(Print_Cheques(conn(), *broken, ChequeFormat::EuroMatrix, {}, false,
                               Load_Cheque_Queue(conn(), QStringLiteral("7650"), true), failed.sink())
                     .failure.isEmpty());
    EXPECT_EQ(failed.shown, QStringList{QStringLiteral("Printing Cheques 1/1")});
    EXPECT_FALSE(failed.open);

    testsupport::ProgressRecord none;
    Print_Cheques(conn(), *pdf, ChequeFormat::Laser1, {}, false, {}, none.sink());
    EXPECT_TRUE(none.shown.isEmpty());
}

TEST_F(ChequePrintRunTest, AFailedOutputMarksNothing)
{
    queue(QStringLiteral("B1"), Currency::fromUnits(10));
    auto broken = platform::printer::Printer::pdf(QStringLiteral("/nonexistent-folder/cheques.pdf"));
    const PrintRunResult r = Print_Cheques(conn(), *broken, ChequeFormat::EuroMatrix, {}, false,
                                           Load_Cheque_Queue(conn(), QStringLiteral("7650"), true));
    EXPECT_FALSE(r.failure.isEmpty());
    EXPECT_EQ(printedCount(), 0) << "the cheque waits to be printed again";
}

TEST_F(ChequePrintRunTest, AnAmountWithMoreDigitsThanBoxesIsNotDrawn)
{
    const qint64 big = queue(QStringLiteral("C1"), Currency::fromUnits(10000000));
    queue(QStringLiteral("C2"), Currency::fromUnits(5));
    auto pdf = platform::printer::Printer::pdf(tempFile(QStringLiteral("big.pdf")));
    const PrintRunResult r = Print_Cheques(conn(), *pdf, ChequeFormat::PoundMatrix, {}, false,
                                           Load_Cheque_Queue(conn(), QStringLiteral("7650"), true));
    EXPECT_EQ(r.printed, 1);
    EXPECT_EQ(r.tooLarge, QVector<qint64>{big});
    EXPECT_EQ(count(QStringLiteral("SELECT Printed FROM Cheques WHERE IDNumber = ?"), {big}), 0);
}

// args: data file. Loads the queue, waits for "go", prints what it loaded to its own file.
const bool printPeerRegistered =
    testsupport::registerPeer(QStringLiteral("cheques-print-queue"), [](const QStringList &args) {
        platform::db::Connection c;
        c.open(args.value(0));
        const QVector<QueuedCheque> list = Load_Cheque_Queue(c, QStringLiteral("7650"), true);
        testsupport::peerSay(QStringLiteral("loaded %1").arg(list.size()));
        testsupport::peerListen();
        auto pdf = platform::printer::Printer::pdf(args.value(1));
        const PrintRunResult r = Print_Cheques(c, *pdf, ChequeFormat::Laser2, {}, false, list);
        testsupport::peerSay(
            QStringLiteral("printed %1 passed %2").arg(r.printed).arg(r.takenByOther.size()));
        return 0;
    });

TEST_F(ChequePrintRunTest, TwoWorkstationsPrintingOneQueuePrintEachChequeOnce)
{
    for (int i = 1; i <= 3; ++i)
        queue(QStringLiteral("D%1").arg(i), Currency::fromUnits(i));
    testsupport::SecondProcess peer(QStringLiteral("cheques-print-queue"),
                                    {mainDataFile(), tempFile(QStringLiteral("peer.pdf"))});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("loaded 3"))) << peer.errorOutput().toStdString();
    // Both lists show the three cheques unprinted; this one prints the first only, the peer then all it has.
    QVector<QueuedCheque> here = Load_Cheque_Queue(conn(), QStringLiteral("7650"), true);
    ASSERT_EQ(here.size(), 3);
    auto pdf = platform::printer::Printer::pdf(tempFile(QStringLiteral("here.pdf")));
    EXPECT_EQ(Print_Cheques(conn(), *pdf, ChequeFormat::Laser2, {}, false, {here.front()}).printed, 1);
    peer.writeLine(QStringLiteral("go"));
    EXPECT_EQ(peer.readLine(), QStringLiteral("printed 2 passed 1")) << peer.errorOutput().toStdString();
    ASSERT_TRUE(peer.finish());
    // Now this list is stale: printing all of it again prints nothing twice.
    auto stale = platform::printer::Printer::pdf(tempFile(QStringLiteral("stale.pdf")));
    const PrintRunResult r = Print_Cheques(conn(), *stale, ChequeFormat::Laser2, {}, false, here);
    EXPECT_EQ(r.printed, 0);
    EXPECT_EQ(r.takenByOther.size(), 3);
    EXPECT_EQ(printedCount(), 3);
}

TEST_F(ChequePrintRunTest, TheClaimTakesOnlyAnUnprintedCheque)
{
    const qint64 id = queue(QStringLiteral("E1"), Currency::fromUnits(1));
    EXPECT_TRUE(Claim_Cheque(conn(), id));
    EXPECT_FALSE(Claim_Cheque(conn(), id));
    EXPECT_FALSE(Claim_Cheque(conn(), id + 1000));
    Release_Cheques(conn(), {id});
    EXPECT_TRUE(Claim_Cheque(conn(), id));
}

} // namespace
