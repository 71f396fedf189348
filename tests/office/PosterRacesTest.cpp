// Two workstations doing the same read-check-write at once on a server. The first stops inside its unit
// once it has read what it needs and written, just before its commit; the second then starts the same
// action; then the first goes on. With the office's write lock the second waits for the first and reads
// its result; without it the server undoes one of the two, and the unit runner runs that one again unseen.
// Either way the books end exact. On the server leg only: there a workstation waiting for another is seen
// in the server's locks; on SQLite every writing unit takes the file's own write lock anyway.
#include "BillFixture.h"
#include "PostingFixture.h"

#include "clients/ClientRecords.h"
#include "common/DataErrors.h"
#include "platform/db/WriteLockSeam.h"
#include "platform/os/Machine.h"
#include "posting/BillPosting.h"
#include "posting/ClientBatchPoster.h"
#include "posting/CostPayment.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace postingtest;
using namespace posting;
using billtest::cents;
using platform::db::Connection;
using testsupport::SecondProcess;

namespace {

const QDate kBillDate(2026, 6, 12);

qint64 number(Connection &c, const QString &sql, const platform::db::Params &params = {})
{
    return c.scalar(sql, params).toLongLong();
}

Currency amount(Connection &c, const QString &sql, const platform::db::Params &params = {})
{
    return platform::db::currencyOf(c.scalar(sql, params));
}

void addMatter(Connection &c, const QString &matter)
{
    c.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Status, Office_Bal, Client_Bal, "
                             "Time_Bal, UserName, Process) VALUES (?, ?, 'O', 0, 0, 0, '', 0)"),
              {matter, matter.left(6)});
}

QString billOutcome(const BillUnitResult &r)
{
    return r.committed() ? QStringLiteral("committed")
                         : QStringLiteral("rolled back %1 %2").arg(r.errorNumber).arg(r.reason);
}

// Fees of 100.00 with 17.50 VAT billed on the matter: bill 1, its costs line the item to pay.
void billFees(Connection &c)
{
    common::SystemVatType = QStringLiteral("I");
    addMatter(c, kM1);
    ASSERT_TRUE(
        Post_Bill(billtest::feesBillEntry(kM1, kBillDate, QStringLiteral("57"), cents(10000), cents(1750)), c)
            .committed());
}

// A client's payment of the bill's costs item, as the Cost Payment window lists the item and posts it:
// `listed`, the item's outstanding amount as the list showed it, goes with the allocation.
QString payCosts(Connection &c, qint64 amountCents, bool listed)
{
    const platform::db::Recordset item = c.query(
        QStringLiteral("SELECT m.TransLink, m.OutNet, m.OutVat FROM Bills b INNER JOIN MatterTrans m ON "
                       "m.TransLink = b.TransLink AND m.SubLink = b.SubLink WHERE b.MatterRef = ? AND "
                       "b.BillNumber = 1"),
        {kM1});
    CostPaymentEntry p;
    p.matter = kM1;
    p.billNumber = 1;
    p.date = QDate(2026, 6, 20);
    p.reference = QStringLiteral("RCPT");
    p.details = QStringLiteral("Cost Payment");
    p.officeBank = QStringLiteral("7650");
    ItemAllocation a{{static_cast<qint32>(item.integer(QStringLiteral("TransLink"))), 1}, cents(amountCents)};
    if (listed)
        a.listedOwed = item.currency(QStringLiteral("OutNet")) + item.currency(QStringLiteral("OutVat"));
    p.items = {a};
    return billOutcome(Post_Cost_Payment(p, c));
}

// The bill and its item as exact as a payment must leave them: nothing owed below zero, and what is owed
// is what was billed less what was paid.
void expectBillOwes(Connection &c, Currency owed, int payments)
{
    const Currency billed = amount(
        c, QStringLiteral("SELECT CostsNet + CostsVat + DisbNet + DisbVat FROM Bills WHERE BillNumber = 1"));
    const Currency paid = amount(c, QStringLiteral("SELECT COALESCE(SUM(Net + Vat), 0) FROM BillPayments"));
    EXPECT_EQ(amount(c, QStringLiteral("SELECT Outstanding FROM Bills WHERE BillNumber = 1")), owed);
    EXPECT_EQ(billed - paid, owed);
    const platform::db::Recordset item = c.query(QStringLiteral(
        "SELECT m.OutNet, m.OutVat FROM Bills b INNER JOIN MatterTrans m ON m.TransLink = b.TransLink AND "
        "m.SubLink = b.SubLink WHERE b.BillNumber = 1"));
    EXPECT_GE(item.currency(QStringLiteral("OutNet")), Currency());
    EXPECT_GE(item.currency(QStringLiteral("OutVat")), Currency());
    EXPECT_EQ(item.currency(QStringLiteral("OutNet")) + item.currency(QStringLiteral("OutVat")), owed);
    EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'CP'")), payments);
    EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(DISTINCT PaidTransNumber) FROM BillPayments")),
              payments);
}

// What each workstation does, and the end it must come to whatever the order. `outcomes` are the two
// workstations' answers in sorted order, so that which of them won does not matter.
struct Race
{
    const char *name;
    void (*prepare)(Connection &c);
    QString (*act)(Connection &c);
    void (*check)(Connection &c, const QStringList &outcomes);
};

const Race kRaces[] = {
    {"BillItemPaidInFullByBoth", billFees, [](Connection &c) { return payCosts(c, 11750, true); },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes.value(0), QStringLiteral("committed"));
         EXPECT_TRUE(
             outcomes.value(1).startsWith(QStringLiteral("rolled back %1 ").arg(BillItemsChanged::Number)))
             << outcomes.value(1).toStdString();
         expectBillOwes(c, Currency(), 1);
     }},
    {"BillItemPartPaidByBoth", billFees, [](Connection &c) { return payCosts(c, 5000, false); },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes, QStringList({QStringLiteral("committed"), QStringLiteral("committed")}));
         expectBillOwes(c, cents(1750), 2);
     }},
    {"BillItemPaidByBothBeyondWhatItOwes", billFees, [](Connection &c) { return payCosts(c, 8000, false); },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes.value(0), QStringLiteral("committed"));
         EXPECT_TRUE(
             outcomes.value(1).startsWith(QStringLiteral("rolled back %1 ").arg(OverAllocatedItem::Number)))
             << outcomes.value(1).toStdString();
         expectBillOwes(c, cents(3750), 1);
     }},
    {"OutlayAndTimeBilledByBoth",
     [](Connection &c) {
         common::SystemVatType = QStringLiteral("I");
         addMatter(c, kM1);
         billtest::addOutlay(c, kM1, QDate(2026, 6, 2), cents(5000), cents(1000),
                             QStringLiteral("Search fee"));
         billtest::addTime(c, kM1, QDate(2026, 6, 3), cents(7500), 3, cents(3000),
                           QStringLiteral("Attendance"));
     },
     [](Connection &c) {
         // As Issue Costs lists the unbilled outlays and time and bills what it shows.
         BillEntry e =
             billtest::feesBillEntry(kM1, kBillDate, QStringLiteral("58"), cents(10000), cents(1750));
         const auto linkOf = [](const platform::db::Recordset &rs) {
             return LineLink{static_cast<qint32>(rs.integer(QStringLiteral("TransLink"))),
                             static_cast<qint16>(rs.integer(QStringLiteral("SubLink")))};
         };
         for (platform::db::Recordset rs = Unbilled_Disbursements(kM1, c); !rs.eof(); rs.moveNext()) {
             e.disbursements.append(linkOf(rs));
             e.disbNet += rs.currency(QStringLiteral("Net"));
             e.disbVat += rs.currency(QStringLiteral("Vat"));
         }
         for (platform::db::Recordset rs = Unbilled_Time(kM1, c); !rs.eof(); rs.moveNext())
             e.time.append(linkOf(rs));
         return QStringLiteral("%1+%2 %3")
             .arg(e.disbursements.size())
             .arg(e.time.size())
             .arg(billOutcome(Post_Bill(e, c)));
     },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes.value(0), QStringLiteral("1+1 committed"));
         EXPECT_TRUE(outcomes.value(1).startsWith(
             QStringLiteral("1+1 rolled back %1 ").arg(BillItemsChanged::Number)))
             << outcomes.value(1).toStdString();
         EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(*) FROM Bills")), 1);
         EXPECT_EQ(number(c, QStringLiteral("SELECT BillNumber FROM Matter_Details WHERE Number = ?"), {kM1}),
                   1);
         EXPECT_EQ(number(c,
                          QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE TransLink > 800000 AND "
                                         "BillStatus = ? AND BillNumber = 1"),
                          {static_cast<int>(BillStatus::Billed)}),
                   1)
             << "the outlay billed once, on the bill that stands";
         EXPECT_EQ(number(c,
                          QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE TransLink > 800000 AND "
                                         "Status = ? AND BillNumber = 1"),
                          {static_cast<int>(TimeStatus::Billed)}),
                   1)
             << "the time billed once";
         EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'UB'")), 1);
         EXPECT_EQ(amount(c, QStringLiteral("SELECT Outstanding FROM Bills")), cents(17750));
     }},
    {"InvoiceNumberReservedByBoth",
     [](Connection &c) { c.execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = 57")); },
     [](Connection &c) { return QString::number(Reserve_Invoice_Number(c)); },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes, QStringList({QStringLiteral("57"), QStringLiteral("58")}));
         EXPECT_EQ(number(c, QStringLiteral("SELECT InvoiceNumber FROM Counters")), 59);
     }},
    {"FirstClientOfALetterAddedByBoth", [](Connection &) {},
     [](Connection &c) {
         clients::ClientFields f;
         f.lastName = QStringLiteral("Smith");
         f.firstName = QStringLiteral("John");
         const clients::ClientSave save = clients::addClient(c, f, QDateTime(kBillDate, QTime(10, 0)));
         return save.outcome == platform::db::UnitOutcome::Committed
                    ? save.reference
                    : QStringLiteral("not saved %1").arg(static_cast<int>(save.outcome));
     },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes, QStringList({QStringLiteral("SMJ001"), QStringLiteral("SMJ002")}));
         EXPECT_EQ(number(c, QStringLiteral("SELECT Number FROM ClientRefs WHERE Initials = 'SMJ'")), 2);
         EXPECT_EQ(
             number(c, QStringLiteral("SELECT COUNT(*) FROM Client_Details WHERE Reference LIKE 'SMJ%'")), 2);
         EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(*) FROM ClientsDB WHERE CliReference LIKE 'SMJ%'")),
                   20);
     }},
    {"NextMatterOfAClientAddedByBoth",
     [](Connection &c) {
         clients::ClientFields f;
         f.lastName = QStringLiteral("Smith");
         f.firstName = QStringLiteral("John");
         ASSERT_EQ(clients::addClient(c, f, QDateTime(kBillDate, QTime(9, 0))).reference,
                   QStringLiteral("SMJ001"));
     },
     [](Connection &c) {
         clients::MatterFields f;
         f.description = QStringLiteral("Purchase");
         const clients::MatterSave save =
             clients::addMatter(c, QStringLiteral("SMJ001"), f, QDateTime(kBillDate, QTime(10, 0)));
         return save.outcome == platform::db::UnitOutcome::Committed
                    ? save.counter
                    : QStringLiteral("not saved %1").arg(static_cast<int>(save.outcome));
     },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes, QStringList({QStringLiteral("001"), QStringLiteral("002")}));
         EXPECT_EQ(
             number(c, QStringLiteral("SELECT LastMatter FROM Client_Details WHERE Reference = 'SMJ001'")),
             2);
         EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Number IN "
                                            "('SMJ001001', 'SMJ001002')")),
                   2);
     }},
    {"TransactionNumbersTakenByBoth", [](Connection &c) { addMatter(c, kM1); },
     [](Connection &c) {
         EntryBatch batch = batchOf({{kM1, 10}});
         const BatchResult r = Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl,
                                                 QStringLiteral("7650"), ChequeOptions{}, c);
         return r.postedCount() == 1 ? QStringLiteral("posted %1").arg(r.rows.at(0).transNumber)
                                     : QStringLiteral("not posted");
     },
     [](Connection &c, const QStringList &outcomes) {
         EXPECT_EQ(outcomes, QStringList({QStringLiteral("posted 1"), QStringLiteral("posted 2")}));
         EXPECT_EQ(number(c, QStringLiteral("SELECT TransNumber FROM SystemSettings")), 3);
         EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(DISTINCT Number) FROM Transactions")), 2);
     }},
};

const Race *raceNamed(const QString &name)
{
    for (const Race &race : kRaces)
        if (name == QLatin1String(race.name))
            return &race;
    return nullptr;
}

// args: race, "first" or "second", "lock" or "no lock", data file, computer. Says "ready <server process>",
// waits for "go", does the race's action and says "done <its outcome>". The first stops just before its
// unit's first commit, says "paused" and waits for a line.
const bool racerRegistered =
    testsupport::registerPeer(QStringLiteral("office-racer"), [](const QStringList &args) {
        try {
            const Race *race = raceNamed(args.value(0));
            if (!race)
                return 2;
            const bool first = args.value(1) == QLatin1String("first");
            platform::db::setServerWriteLock(args.value(2) == QLatin1String("lock"));
            platform::os::setComputerName(args.value(4));
            common::CurrentUser = first ? QStringLiteral("ANN") : QStringLiteral("BOB");
            common::SystemVatType = QStringLiteral("I");
            // The second may wait for the first as long as the test lets it, never into the lock question.
            platform::db::OpenSettings settings = platform::db::openSettings();
            settings.lockRetries = 400;
            platform::db::setOpenSettings(settings);
            Connection c;
            c.open(args.value(3));
            testsupport::peerSay(QStringLiteral("ready ") +
                                 c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toString());
            if (testsupport::peerListen() != QLatin1String("go"))
                return 3;
            bool paused = false;
            const common::UnitEndHookScope pausing([&](platform::db::TransactionGuard &) {
                if (!first || paused)
                    return;
                paused = true;
                testsupport::peerSay(QStringLiteral("paused"));
                testsupport::peerListen();
            });
            testsupport::peerSay(QStringLiteral("done ") + race->act(c));
            return 0;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "racer: %s\n", e.what());
            return 1;
        }
    });

struct RaceCase
{
    int race;
    bool writeLock;
};

std::string caseName(const RaceCase &rc)
{
    return std::string(kRaces[rc.race].name) + (rc.writeLock ? "WithTheWriteLock" : "WithoutTheWriteLock");
}

void PrintTo(const RaceCase &rc, std::ostream *os)
{
    *os << caseName(rc);
}

std::vector<RaceCase> everyRace()
{
    std::vector<RaceCase> cases;
    for (int i = 0; i < int(std::size(kRaces)); ++i)
        for (const bool lock : {true, false})
            cases.push_back({i, lock});
    return cases;
}

constexpr int kWaitMs = 60000;

class PosterRaceTest : public PostingTest, public ::testing::WithParamInterface<RaceCase>
{
protected:
    std::unique_ptr<SecondProcess> workstation(const char *role, const QString &computer)
    {
        const RaceCase rc = GetParam();
        return std::make_unique<SecondProcess>(
            QStringLiteral("office-racer"),
            QStringList{QLatin1String(kRaces[rc.race].name), QLatin1String(role),
                        rc.writeLock ? QStringLiteral("lock") : QStringLiteral("no lock"), mainDataFile(),
                        computer});
    }
    // Starts the workstation and gives the server process of its connection.
    static qint64 ready(SecondProcess &ws)
    {
        if (!ws.start())
            return 0;
        const QString line = ws.readLine(kWaitMs);
        EXPECT_TRUE(line.startsWith(QStringLiteral("ready "))) << ws.errorOutput().toStdString();
        return line.section(QLatin1Char(' '), 1).toLongLong();
    }
    // Whether the server process waits for a lock that another holds.
    static bool waitsOnTheServer(qint64 pid)
    {
        return number(conn(), QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                      {pid}) > 0;
    }
    static QString outcomeOf(const QString &doneLine) { return doneLine.mid(5); }
};

TEST_P(PosterRaceTest, TheBooksEndExact)
{
    const RaceCase rc = GetParam();
    const Race &race = kRaces[rc.race];
    race.prepare(conn());
    ASSERT_FALSE(HasFatalFailure());

    const std::unique_ptr<SecondProcess> a = workstation("first", QStringLiteral("WS-A"));
    const std::unique_ptr<SecondProcess> b = workstation("second", QStringLiteral("WS-B"));
    ASSERT_GT(ready(*a), 0) << a->errorOutput().toStdString();
    const qint64 bServer = ready(*b);
    ASSERT_GT(bServer, 0) << b->errorOutput().toStdString();

    a->writeLine(QStringLiteral("go"));
    ASSERT_TRUE(a->waitForLine(QStringLiteral("paused"), kWaitMs)) << a->errorOutput().toStdString();
    b->writeLine(QStringLiteral("go"));
    // The second goes as far as it can while the first is stopped: to a lock the first holds, or its end.
    QString bDone;
    bool bWaited = false;
    QElapsedTimer waited;
    waited.start();
    bool bEnded = false;
    while (!bWaited && !bEnded && bDone.isEmpty() && waited.elapsed() < kWaitMs) {
        bDone = b->readLine(20);
        if (bDone.isEmpty()) {
            bWaited = waitsOnTheServer(bServer);
            bEnded = !bWaited && b->finish(0);
        }
    }
    if (bEnded)
        bDone = b->readLine(1000); // what it said before it ended, if anything
    ASSERT_TRUE(bWaited || !bDone.isEmpty()) << b->errorOutput().toStdString();
    if (rc.writeLock) {
        EXPECT_TRUE(bWaited) << "the second did not wait for the first: " << bDone.toStdString();
    }

    a->writeLine(QStringLiteral("on"));
    const QString aDone = a->readLine(kWaitMs);
    if (bDone.isEmpty())
        bDone = b->readLine(kWaitMs);
    ASSERT_TRUE(a->finish()) << a->errorOutput().toStdString();
    ASSERT_TRUE(b->finish()) << b->errorOutput().toStdString();
    ASSERT_EQ(a->exitCode(), 0) << a->errorOutput().toStdString();
    ASSERT_EQ(b->exitCode(), 0) << b->errorOutput().toStdString();
    ASSERT_TRUE(aDone.startsWith(QStringLiteral("done "))) << aDone.toStdString();
    ASSERT_TRUE(bDone.startsWith(QStringLiteral("done "))) << bDone.toStdString();

    QStringList outcomes{outcomeOf(aDone), outcomeOf(bDone)};
    std::sort(outcomes.begin(), outcomes.end());
    race.check(conn(), outcomes);
}

// Without a server leg there is nothing to instantiate it with.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PosterRaceTest);
INSTANTIATE_TEST_SUITE_P(OnTheServer, PosterRaceTest,
                         ::testing::ValuesIn(testsupport::onServerLegOnly(everyRace())),
                         [](const ::testing::TestParamInfo<RaceCase> &p) { return caseName(p.param); });

} // namespace
