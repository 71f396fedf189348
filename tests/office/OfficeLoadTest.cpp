// The office under load: eight workstations (each a process with its own computer name) posting batches
// through the real posters at once and two reading the ledger's reports and the matter windows' reads, on a
// small practice. Each workstation says which rows it was told were posted, with their numbers; the books
// are then checked against what they said: every row reported posted is there once and every row reported
// not posted is not, the numbers run on without a gap, every ledger invariant holds and every bill owes
// what it was billed less what was paid. Again with workstations killed at random moments and with the
// server stopped three ways mid-run (shut down fast, immediately, its postmaster killed) and started again:
// every workstation and reader goes on on the connection it had, never started again, and a COMMIT whose
// answer the stop cut is told as the server kept it. On the server leg only.
#include "LedgerInvariant.h"
#include "OwnServer.h"
#include "PostingFixture.h"

#include "clients/windows/MatterViews.h"
#include "common/DataConnection.h"
#include "platform/ask/Ask.h"
#include "platform/db/WriteLockSeam.h"
#include "platform/os/Machine.h"
#include "posting/BillLock.h"
#include "posting/BillPosting.h"
#include "posting/ClientBatchPoster.h"
#include "posting/CostPayment.h"
#include "posting/TimePosting.h"
#include "posting/TransferPosting.h"
#include "reports/nominal/BankReports.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <poll.h>
#include <unistd.h>

using namespace postingtest;
using namespace posting;
using platform::db::DbError;
using platform::db::ErrorCategory;
using testsupport::SecondProcess;

namespace {

using officetest::OwnServer;

constexpr int kWorkstations = 8;
constexpr int kReaders = 2;
constexpr int kRowsPerBatch = 5;
constexpr int kBatches = 12;
// Each workstation answers the lock question "Retry" this many times, then Cancel.
constexpr int kRetriesAtTheQuestion = 20;
// The longest a workstation waits for the server to take it back after a lost connection.
constexpr int kReopenMs = 120000;
// Each a few seconds of the engine's own tries: far longer than the server is ever away.
constexpr int kWaitsForTheServer = 40;

const QStringList kMatters = {QStringLiteral("ABC001001"), QStringLiteral("ABC001002"),
                              QStringLiteral("ABC001003"), QStringLiteral("ABC001004"),
                              QStringLiteral("ABC001005"), QStringLiteral("ABC001006")};
// The two matters whose bills two workstations both pay, item by item.
const QStringList kPaidMatters = {QStringLiteral("ABC002001"), QStringLiteral("ABC002002")};
const QString kOfficeBank = QStringLiteral("7650");
const QString kClientBank = QStringLiteral("7700");

enum class Role { Receipts, ClientPayments, Outlays, Bills, CostPayerA, CostPayerB, Transfers, Time };

// What a workstation answers: the lock question "Retry" a bounded number of times, the wait for the server
// after a COMMIT in doubt "Retry" (as long as the server takes to come back), a lost connection OK; a
// backup's advice, or anything else, is counted as a box nobody expected.
class WorkstationAnswers : public platform::ui::MessageAnswerer
{
public:
    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        if (request.text.startsWith(QStringLiteral("Unable to update"))) {
            ++questions;
            return questions <= kRetriesAtTheQuestion ? platform::ui::MsgResult::vbRetry
                                                      : platform::ui::MsgResult::vbCancel;
        }
        if (request.text.contains(QStringLiteral("Waiting for the server to come back"))) {
            ++waitsSaid;
            return waitsSaid <= kWaitsForTheServer ? platform::ui::MsgResult::vbRetry
                                                   : platform::ui::MsgResult::vbCancel;
        }
        if (request.text.startsWith(QStringLiteral("The connection to the server")) &&
            !request.text.contains(QStringLiteral("backup"))) {
            ++lostSaid;
            return platform::ui::MsgResult::vbOK;
        }
        ++unexpected;
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(request.text));
        return platform::ui::MsgResult::vbCancel;
    }
    QString answerInput(const platform::ui::InputRequest &) override
    {
        ++unexpected;
        return {};
    }
    void beep() override {}

    int questions = 0;
    int waitsSaid = 0;
    int lostSaid = 0;
    int unexpected = 0;
};

// Until the server takes the workstation back; false when it did not in time.
bool openData()
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            common::Open_Data_Connection();
            return true;
        } catch (const DbError &e) {
            if (t.elapsed() > kReopenMs) {
                std::fprintf(stderr, "open: %s\n", e.what());
                return false;
            }
            QThread::msleep(200);
        }
    }
}

// After a lost connection, until the server answers the same connection again (the program makes it again
// by itself at its next action); false when it did not in time.
bool serverAnswersAgain()
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            common::DataConnection.scalar(QStringLiteral("SELECT 1"));
            return true;
        } catch (const DbError &e) {
            if (e.category() != ErrorCategory::ConnectionLost || t.elapsed() > kReopenMs) {
                std::fprintf(stderr, "again: %s\n", e.what());
                return false;
            }
            QThread::msleep(200);
        }
    }
}

QString rawOf(Currency c)
{
    return QString::number(c.raw());
}

// The lines a workstation says about a row: "posted TYPE NUMBER REF NET" or "notposted TYPE REF NET WHY",
// NET "-" where the row is known by its reference alone.
void sayPosted(const QString &type, qint32 number, const QString &ref, const QString &net)
{
    testsupport::peerSay(QStringLiteral("posted %1 %2 %3 %4").arg(type).arg(number).arg(ref, net));
}
void sayNotPosted(const QString &type, const QString &ref, const QString &net, const QString &why)
{
    testsupport::peerSay(QStringLiteral("notposted %1 %2 %3 %4").arg(type, ref, net, why));
}

// A bill's or a cost payment's outcome said as its row; true when the workstation must stop (a fatal error).
template <typename Result>
bool sayBillWork(const QString &type, const Result &result, const QString &ref, const QString &why)
{
    if (result.committed()) {
        sayPosted(type, result.transNumber, ref, QStringLiteral("-"));
        return false;
    }
    sayNotPosted(type, ref, QStringLiteral("-"),
                 QStringLiteral("%1-%2").arg(why).arg(static_cast<int>(result.outcome)));
    std::fprintf(stderr, "%s %s: %s\n", qPrintable(why), qPrintable(ref), qPrintable(result.reason));
    return result.outcome == BillOutcome::Fatal;
}

QString outcomeName(RowOutcome o)
{
    switch (o) {
    case RowOutcome::Posted:
        return QStringLiteral("posted");
    case RowOutcome::MissingAccount:
        return QStringLiteral("missing");
    case RowOutcome::Refused:
        return QStringLiteral("refused");
    case RowOutcome::DroppedAtLock:
        return QStringLiteral("dropped");
    case RowOutcome::StoppedAtLock:
        return QStringLiteral("stopped");
    case RowOutcome::StoppedByLoss:
        return QStringLiteral("lost");
    case RowOutcome::StoppedByError:
        return QStringLiteral("error");
    case RowOutcome::Fatal:
        return QStringLiteral("fatal");
    case RowOutcome::InDoubt:
        return QStringLiteral("in doubt");
    }
    return QStringLiteral("?");
}

// A batch's rows as the poster answered them: each row it dealt with by its entry number, and every row it
// did not reach as not posted.
void sayBatch(const QString &type, const QStringList &refs, const QVector<Currency> &nets,
              const BatchResult &result)
{
    QSet<int> said;
    for (const RowResult &r : result.rows) {
        const int i = r.entryNumber - 1;
        if (i < 0 || i >= refs.size())
            continue;
        said.insert(i);
        if (r.posted())
            sayPosted(type, r.transNumber, refs.at(i), rawOf(nets.at(i)));
        else
            sayNotPosted(type, refs.at(i), rawOf(nets.at(i)), outcomeName(r.outcome));
    }
    for (int i = 0; i < refs.size(); ++i)
        if (!said.contains(i))
            sayNotPosted(type, refs.at(i), rawOf(nets.at(i)), QStringLiteral("unreached"));
}

// Amounts that differ from row to row, so that a row is known by its reference and amount.
Currency amountOf(int ws, int life, int batch, int row)
{
    return Currency::fromRaw((10000 + ws * 1000 + life * 100 + batch * 10 + row) * (Currency::Scale / 100));
}

// A pound or two, different on each row of a batch.
Currency smallAmountOf(int batch, int row)
{
    return Currency::fromRaw((100 + batch * 10 + row) * (Currency::Scale / 100));
}

// VAT at a fifth, to the penny down, as a window shows it.
Currency vatOf(Currency net)
{
    const qint64 penny = Currency::Scale / 100;
    return Currency::fromRaw(net.raw() / 5 / penny * penny);
}

EntryBatch moneyBatch(const QStringList &accounts, const QStringList &refs, const QVector<Currency> &nets,
                      const QVector<Currency> &vats, const QStringList &payees = {})
{
    EntryBatch batch;
    Open_Batch(batch, kBatchSize);
    for (int i = 0; i < refs.size(); ++i) {
        batch.moveTo(i);
        BatchRow row;
        row.Matter = accounts.at(i);
        row.Date = QDate(2026, 6, 1 + i);
        row.Details = QStringLiteral("Load row %1").arg(i + 1);
        row.Reference = refs.at(i);
        row.Gross = nets.at(i) + vats.at(i);
        row.Net = nets.at(i);
        row.Vat = vats.at(i);
        row.VatCode = vats.at(i).isZero() ? QStringLiteral("0") : QStringLiteral("1");
        row.Payee = payees.value(i);
        Save_Batch_Row(batch, row, kBatchSize);
    }
    return batch;
}

// One batch of the workstation's kind. Throws DbError when the connection goes outside a unit.
void postBatch(Role role, int ws, int life, int b)
{
    const auto ref = [&](int r) { return QStringLiteral("W%1L%2B%3R%4").arg(ws).arg(life).arg(b).arg(r); };
    QStringList refs, accounts;
    QVector<Currency> nets, vats;
    for (int r = 0; r < kRowsPerBatch; ++r) {
        refs << ref(r);
        accounts << kMatters.at((ws + b + r) % kMatters.size());
        nets << amountOf(ws, life, b, r);
        vats << Currency();
    }
    switch (role) {
    case Role::Receipts: {
        EntryBatch batch = moneyBatch(accounts, refs, nets, vats);
        sayBatch(
            QStringLiteral("BR"), refs, nets,
            Post_Client_Batch(batch, TransType::BankReceipt, FixedNominal::ClientControl, kClientBank, {}));
        break;
    }
    case Role::ClientPayments: {
        // Small payments out of what the receipts bring in, each with its cheque.
        QStringList payees;
        for (int r = 0; r < kRowsPerBatch; ++r) {
            nets[r] = smallAmountOf(b, r);
            payees << QStringLiteral("Payee %1").arg(r);
        }
        EntryBatch batch = moneyBatch(accounts, refs, nets, vats, payees);
        sayBatch(QStringLiteral("BP"), refs, nets,
                 Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::ClientControl, kClientBank,
                                   {.perEntry = true}));
        break;
    }
    case Role::Outlays: {
        for (int r = 0; r < kRowsPerBatch; ++r)
            vats[r] = vatOf(nets[r]);
        EntryBatch batch = moneyBatch(accounts, refs, nets, vats);
        sayBatch(
            QStringLiteral("BP"), refs, nets,
            Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl, kOfficeBank, {}));
        break;
    }
    case Role::Bills: {
        // A bill of costs on each of two matters, with up to three of its unbilled outlays and time rows
        // ticked as the Issue Costs window lists them.
        for (int r = 0; r < 2; ++r) {
            BillEntry e;
            e.matter = kMatters.at((b * 2 + r) % kMatters.size());
            e.date = QDate(2026, 6, 20);
            e.reference = ref(r);
            e.details = QStringLiteral("Our fees");
            e.vatCode = QStringLiteral("1");
            e.costsNet = nets.at(r);
            e.costsVat = vatOf(nets.at(r));
            for (platform::db::Recordset rs = Unbilled_Disbursements(e.matter);
                 !rs.eof() && e.disbursements.size() < 3; rs.moveNext()) {
                if (sideOf(rs.text(QStringLiteral("DebitCredit"))) != Side::OfficeDebit)
                    continue;
                e.disbursements.append({static_cast<qint32>(rs.integer(QStringLiteral("TransLink"))),
                                        static_cast<qint16>(rs.integer(QStringLiteral("SubLink")))});
                e.disbNet += rs.currency(QStringLiteral("Net"));
                e.disbVat += rs.currency(QStringLiteral("Vat"));
            }
            for (platform::db::Recordset rs = Unbilled_Time(e.matter); !rs.eof() && e.time.size() < 3;
                 rs.moveNext())
                e.time.append({static_cast<qint32>(rs.integer(QStringLiteral("TransLink"))),
                               static_cast<qint16>(rs.integer(QStringLiteral("SubLink")))});
            if (sayBillWork(QStringLiteral("CI"), Post_Bill(e), e.reference, QStringLiteral("bill")))
                return;
        }
        break;
    }
    case Role::CostPayerA:
    case Role::CostPayerB: {
        // A few pounds on every item of the bill that still owes, as listed before the posting: the other
        // payer pays the same items meanwhile.
        for (int r = 0; r < 2; ++r) {
            CostPaymentEntry p;
            p.matter = kPaidMatters.at((b + r) % kPaidMatters.size());
            p.billNumber = 1;
            p.date = QDate(2026, 6, 25);
            p.reference = ref(r);
            p.details = QStringLiteral("Bill paid in part");
            p.officeBank = kOfficeBank;
            for (platform::db::Recordset rs = Bill_Items(p.matter, p.billNumber); !rs.eof(); rs.moveNext()) {
                const Currency owed =
                    rs.currency(QStringLiteral("OutNet")) + rs.currency(QStringLiteral("OutVat"));
                const Currency part = std::min(owed, Currency::fromUnits(2 + r + ws % 2));
                if (part > Currency())
                    p.items.append({{static_cast<qint32>(rs.integer(QStringLiteral("TransLink"))),
                                     static_cast<qint16>(rs.integer(QStringLiteral("SubLink")))},
                                    part});
            }
            if (p.items.isEmpty()) {
                sayNotPosted(QStringLiteral("CP"), p.reference, QStringLiteral("-"), QStringLiteral("paid"));
                continue;
            }
            if (sayBillWork(QStringLiteral("CP"), Post_Cost_Payment(p), p.reference,
                            QStringLiteral("payment")))
                return;
        }
        break;
    }
    case Role::Transfers: {
        // Client money to office and back between the matters: one reference for the batch, each row known
        // by its amount.
        EntryBatch batch;
        Open_Batch(batch, kTransferBatchSize);
        for (int r = 0; r < kRowsPerBatch; ++r) {
            nets[r] = smallAmountOf(b, r);
            batch.moveTo(r);
            BatchRow row;
            row.Matter = accounts.at(r);
            row.Date = QDate(2026, 6, 15);
            row.Reference = kMatters.at((ws + b + r + 1) % kMatters.size());
            row.Gross = row.Net = nets.at(r);
            row.VatCode = QStringLiteral("0");
            Save_Batch_Row(batch, row, kTransferBatchSize);
        }
        const QString header = QStringLiteral("W%1L%2B%3").arg(ws).arg(life).arg(b);
        QStringList sameRef;
        for (int r = 0; r < kRowsPerBatch; ++r)
            sameRef << header;
        const bool toOffice = b % 2 == 0;
        sayBatch(QStringLiteral("TD"), sameRef, nets,
                 Post_Batch_Transfers(batch, {toOffice ? kClientBank : kOfficeBank,
                                              toOffice ? kOfficeBank : kClientBank, QDate(2026, 6, 15),
                                              header, QStringLiteral("Load transfer")}));
        break;
    }
    case Role::Time: {
        TimeSheet sheet;
        Open_Batch(sheet, kBatchSize);
        for (int r = 0; r < kRowsPerBatch; ++r) {
            sheet.moveTo(r);
            TimeRow row;
            row.Matter = accounts.at(r);
            row.Date = QDate(2026, 6, 1 + r);
            row.Details = QStringLiteral("Attendance");
            row.Reference = refs.at(r);
            row.Charge = nets.at(r);
            row.Units = Currency::fromUnits(1 + r);
            row.Cost = Currency::fromUnits(10 * (1 + r));
            row.Multiplier = QStringLiteral("1");
            row.WeekNumber = 25;
            Save_Batch_Row(sheet, row, kBatchSize);
        }
        sayBatch(QStringLiteral("UI"), refs, nets,
                 Post_Time_Sheet(sheet, TransType::TimeCharged, QStringLiteral("FE1"), 6));
        break;
    }
    }
}

// args: workstation number, life, first batch, write lock (1/0). Posts the rest of its batches, saying
// "batch N" after each, then "done QUESTIONS LOST RERUNS UNEXPECTED".
const bool workstationRegistered =
    testsupport::registerPeer(QStringLiteral("office-workstation"), [](const QStringList &args) {
        const int ws = args.value(0).toInt();
        const int life = args.value(1).toInt();
        const int first = args.value(2).toInt();
        platform::db::setServerWriteLock(args.value(3) == QStringLiteral("1"));
        platform::os::setComputerName(QStringLiteral("WS%1").arg(ws));
        common::CurrentUser = QStringLiteral("U%1").arg(ws);
        common::SystemVatType = QStringLiteral("I");
        WorkstationAnswers answers;
        platform::ui::setMessageAnswerer(&answers);
        common::DataPath = testsupport::testDataPlace();
        if (!openData())
            return 1;
        testsupport::peerSay(QStringLiteral("ready"));
        if (testsupport::peerListen() != QStringLiteral("go"))
            return 1;
        const Role role = static_cast<Role>(ws);
        int lost = 0;
        for (int b = first; b < kBatches; ++b) {
            // The last batch waits until the test has made every fault it meant to: a workstation that
            // finished first would leave a stop with nothing to cut.
            if (b == kBatches - 1) {
                testsupport::peerSay(QStringLiteral("last"));
                if (testsupport::peerListen() != QStringLiteral("finish"))
                    return 1;
            }
            bool gone = false;
            const int lostBefore = answers.lostSaid;
            try {
                postBatch(role, ws, life, b);
            } catch (const DbError &e) {
                if (e.category() != ErrorCategory::ConnectionLost) {
                    std::fprintf(stderr, "workstation %d: %s\n", ws, e.what());
                    return 1;
                }
                gone = true;
            }
            // The rows of a batch the connection left are said above; the workstation goes on with the next
            // on the same connection once the server answers again, as its user would: never started again.
            if (common::QuitRequested) {
                std::fprintf(stderr, "workstation %d: the program was ended\n", ws);
                return 1;
            }
            if (gone || answers.lostSaid != lostBefore) {
                ++lost;
                if (!serverAnswersAgain())
                    return 1;
            }
            testsupport::peerSay(QStringLiteral("batch %1").arg(b));
        }
        testsupport::peerSay(QStringLiteral("done %1 %2 %3 %4")
                                 .arg(answers.questions)
                                 .arg(lost)
                                 .arg(platform::db::serverRerunsSeen())
                                 .arg(answers.unexpected));
        return 0;
    });

bool stopAsked()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// args: reader number. Reads the client balancing statement and each matter as its window reads it, in
// read units, until told to stop; then "read READS TORN FAILED LOST".
const bool readerRegistered =
    testsupport::registerPeer(QStringLiteral("office-reader"), [](const QStringList &args) {
        platform::os::setComputerName(QStringLiteral("RD%1").arg(args.value(0)));
        common::CurrentUser = QStringLiteral("R%1").arg(args.value(0));
        WorkstationAnswers answers;
        platform::ui::setMessageAnswerer(&answers);
        common::DataPath = testsupport::testDataPlace();
        if (!openData())
            return 1;
        testsupport::peerSay(QStringLiteral("ready"));
        int reads = 0, torn = 0, failed = 0, lost = 0;
        QStringList matters = kMatters + kPaidMatters;
        for (int i = 0; !stopAsked(); ++i) {
            try {
                {
                    // As the report's window reads it.
                    const nominalreports::BalancingStatement s =
                        nominalreports::clientBalancing(common::DataConnection, {});
                    if (s.bankTotal != s.clientTotal || s.control != s.clientTotal) {
                        ++torn;
                        std::fprintf(stderr, "balancing: client %s bank %s control %s\n",
                                     qPrintable(rawOf(s.clientTotal)), qPrintable(rawOf(s.bankTotal)),
                                     qPrintable(rawOf(s.control)));
                    }
                }
                for (const bool time : {false, true}) {
                    const QString matter = matters.at(i % matters.size());
                    const clients::MatterLedgerRead read = clients::Read_Matter_With_Lines(matter, time);
                    Currency office, client, timeBalance;
                    for (const clients::MatterLedgerLine &line : read.lines) {
                        if (time) {
                            timeBalance += line.side == Side::Credit ? -line.net : line.net;
                            continue;
                        }
                        const MatterMove m = matterMoveOf(line.side);
                        if (m.moves)
                            (m.office ? office : client) += m.raises ? line.net : -line.net;
                    }
                    const bool agree = time
                                           ? timeBalance == read.matter.currency(QStringLiteral("Time_Bal"))
                                           : office == read.matter.currency(QStringLiteral("Office_Bal")) &&
                                                 client == read.matter.currency(QStringLiteral("Client_Bal"));
                    if (!agree) {
                        ++torn;
                        std::fprintf(stderr, "matter %s: lines disagree with balances\n", qPrintable(matter));
                    }
                }
                ++reads;
            } catch (const DbError &e) {
                if (e.category() != ErrorCategory::ConnectionLost) {
                    ++failed;
                    std::fprintf(stderr, "reader: %s\n", e.what());
                    continue;
                }
                ++lost;
                if (!serverAnswersAgain())
                    return 1;
            }
        }
        testsupport::peerSay(QStringLiteral("read %1 %2 %3 %4").arg(reads).arg(torn).arg(failed).arg(lost));
        return 0;
    });

// A row as a workstation said it.
struct SaidRow
{
    QString type;
    qint32 number = 0;
    QString ref;
    QString net; // raw, or "-"
    QString why; // not posted: why
};

struct Workstation
{
    int ws = 0;
    int life = 0;
    int nextBatch = 0;
    bool done = false;
    bool atLast = false;         // waiting to be let post its last batch
    bool killedWhenDone = false; // its last lines were on their way when the kill came
    std::unique_ptr<SecondProcess> process;
};

struct Faults
{
    const char *name;
    int kills = 0;
    // The server stopped and started three times: shut down fast, immediately, and its postmaster killed.
    bool stopServer = false;
    // Off, writers are kept apart by the server's SERIALIZABLE checks alone, which undo the later of two.
    bool writeLock = true;
};

void PrintTo(const Faults &f, std::ostream *os)
{
    *os << f.name;
}

std::vector<Faults> runsOnThisLeg(bool ownServer)
{
    std::vector<Faults> runs;
    if (!ownServer) {
        runs.push_back({"Quiet"});
        runs.push_back({"WithoutTheWriteLock", 0, false, false});
    } else if (OwnServer::available()) {
        runs.push_back({"KillsAndServerStops", 4, true});
    }
    return testsupport::onServerLegOnly(std::move(runs));
}

class OfficeLoad : public PostingTest, public ::testing::WithParamInterface<Faults>
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        common::SystemVatType = QStringLiteral("I");
        for (const QString &m : kMatters + kPaidMatters)
            addMatter(m);
        // The two bills the cost payers share: fees and two outlays each, so each has three items.
        for (const QString &m : kPaidMatters) {
            EntryBatch outlays = moneyBatch({m, m}, {m + QStringLiteral("-O1"), m + QStringLiteral("-O2")},
                                            {money(40), money(60)}, {money(8), money(12)});
            const BatchResult paid = Post_Client_Batch(outlays, TransType::BankPayment,
                                                       FixedNominal::OfficeControl, kOfficeBank, {});
            ASSERT_EQ(paid.postedCount(), 2);
            BillEntry e;
            e.matter = m;
            e.date = QDate(2026, 6, 10);
            e.reference = m + QStringLiteral("-BILL");
            e.details = QStringLiteral("Our fees");
            e.vatCode = QStringLiteral("1");
            e.costsNet = money(500);
            e.costsVat = money(100);
            e.disbNet = money(100);
            e.disbVat = money(20);
            for (const RowResult &r : paid.rows)
                e.disbursements.append({r.transNumber, 0});
            const BillResult bill = Post_Bill(e);
            ASSERT_TRUE(bill.committed()) << bill.reason.toStdString();
            ASSERT_EQ(bill.billNumber, 1);
        }
        setupNumbers = count(QStringLiteral("SELECT MAX(Number) FROM Transactions"));
    }
    void TearDown() override
    {
        // The peers go first, whatever the test's end.
        workstations.clear();
        readers.clear();
        platform::db::setServerWriteLock(true);
        if (!common::DataConnection.isOpen())
            openData();
        PostingTest::TearDown();
    }

    std::unique_ptr<SecondProcess> startWorkstation(Workstation &w)
    {
        auto p = std::make_unique<SecondProcess>(
            QStringLiteral("office-workstation"),
            QStringList{QString::number(w.ws), QString::number(w.life), QString::number(w.nextBatch),
                        lockOn ? QStringLiteral("1") : QStringLiteral("0")});
        EXPECT_TRUE(p->start(30000));
        EXPECT_TRUE(p->waitForLine(QStringLiteral("ready"), 120000))
            << "workstation " << w.ws << ": " << p->errorOutput().toStdString();
        return p;
    }

    // What one line of a workstation says, taken in.
    void take(Workstation &w, const QString &line)
    {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.value(0) == QStringLiteral("posted") && f.size() == 5) {
            posted.append({f.at(1), f.at(2).toInt(), f.at(3), f.at(4), {}});
        } else if (f.value(0) == QStringLiteral("notposted") && f.size() == 5) {
            notPosted.append({f.at(1), 0, f.at(2), f.at(3), f.at(4)});
        } else if (f.value(0) == QStringLiteral("batch")) {
            w.nextBatch = f.value(1).toInt() + 1;
        } else if (f.value(0) == QStringLiteral("last")) {
            w.atLast = true;
        } else if (f.value(0) == QStringLiteral("done") && f.size() == 5) {
            w.done = true;
            questions += f.at(1).toInt();
            lost += f.at(2).toInt();
            reruns += f.at(3).toInt();
            unexpected += f.at(4).toInt();
        } else {
            ADD_FAILURE() << "workstation " << w.ws << " said: " << line.toStdString();
        }
    }

    // The transactions of the row as it was said: the numbers under its reference, type and amount.
    QSet<qint32> numbersOf(const SaidRow &r)
    {
        QSet<qint32> out;
        const bool byNet = r.net != QStringLiteral("-");
        platform::db::Recordset rs = conn().query(
            QStringLiteral("SELECT DISTINCT Number FROM Transactions WHERE Reference = ? AND Type = ?") +
                (byNet ? QStringLiteral(" AND Net = ?") : QString()),
            byNet ? platform::db::Params{r.ref, r.type, Currency::fromRaw(r.net.toLongLong())}
                  : platform::db::Params{r.ref, r.type});
        for (; !rs.eof(); rs.moveNext())
            out.insert(static_cast<qint32>(rs.integer(QStringLiteral("Number"))));
        return out;
    }

    void expectNoRows(const char *what, const QString &sql)
    {
        platform::db::Recordset rs = conn().query(sql);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.columns().size(); ++i)
                cells << rs.columns().at(i) + QLatin1Char('=') + rs.value(i).toString();
            ADD_FAILURE() << what << ": " << cells.join(QStringLiteral(", ")).toStdString();
        }
    }

    void run(const Faults &faults);
    void checkBooks();

    bool lockOn = true;
    qint64 setupNumbers = 0;
    std::vector<Workstation> workstations;
    std::vector<std::unique_ptr<SecondProcess>> readers;
    QVector<SaidRow> posted, notPosted;
    // The lives killed, and in each the batch it was at: rows of it may be in the books unsaid.
    QSet<QString> killedBatches;
    int questions = 0, lost = 0, reruns = 0, unexpected = 0, kills = 0, reads = 0, readerLost = 0;
};

void OfficeLoad::run(const Faults &faults)
{
    QElapsedTimer clock;
    clock.start();
    lockOn = faults.writeLock;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator dice(seed);
    std::printf("office load %s, lock %s, seed %u\n", faults.name, lockOn ? "on" : "off", seed);

    workstations.resize(kWorkstations);
    for (int i = 0; i < kWorkstations; ++i) {
        workstations[i].ws = i;
        workstations[i].process = startWorkstation(workstations[i]);
        ASSERT_FALSE(HasFailure());
    }
    for (int i = 0; i < kReaders; ++i) {
        readers.push_back(std::make_unique<SecondProcess>(QStringLiteral("office-reader"),
                                                          QStringList{QString::number(i + 1)}));
        ASSERT_TRUE(readers.back()->start(30000));
        ASSERT_TRUE(readers.back()->waitForLine(QStringLiteral("ready"), 120000))
            << readers.back()->errorOutput().toStdString();
    }
    for (Workstation &w : workstations)
        w.process->writeLine(QStringLiteral("go"));

    // Kills and the stop come at lines said, each a little after at a random moment: whatever it cuts.
    const int expectedLines = kWorkstations * kBatches * kRowsPerBatch;
    QVector<int> killAt;
    for (int k = 0; k < faults.kills; ++k)
        killAt << int(dice.bounded(expectedLines / 8, expectedLines * 3 / 4));
    std::sort(killAt.begin(), killAt.end());
    QVector<int> stopAt;
    if (faults.stopServer)
        for (int k = 0; k < 3; ++k)
            stopAt << int(dice.bounded(expectedLines / 6, expectedLines * 2 / 3));
    std::sort(stopAt.begin(), stopAt.end());
    const OwnServer::Stop stops[] = {OwnServer::Stop::Fast, OwnServer::Stop::Immediate,
                                     OwnServer::Stop::KillPostmaster};
    int stopped = 0;
    int lines = 0;

    QElapsedTimer wall;
    wall.start();
    const auto allDone = [&] {
        return std::all_of(workstations.begin(), workstations.end(),
                           [](const Workstation &w) { return w.done; });
    };
    while (!allDone()) {
        ASSERT_LT(wall.elapsed(), 240000) << "the workstations did not finish";
        for (Workstation &w : workstations) {
            if (w.done)
                continue;
            for (QString line = w.process->readLine(5); !line.isEmpty(); line = w.process->readLine(0)) {
                take(w, line);
                ++lines;
            }
            if (!w.done && w.process->processId() == 0) {
                for (QString line = w.process->readLine(0); !line.isEmpty(); line = w.process->readLine(0))
                    take(w, line);
                ASSERT_TRUE(w.done) << "workstation " << w.ws
                                    << " ended: " << w.process->errorOutput().toStdString();
            }
        }
        if (!killAt.isEmpty() && lines >= killAt.first()) {
            killAt.removeFirst();
            std::vector<Workstation *> alive;
            for (Workstation &w : workstations)
                if (!w.done)
                    alive.push_back(&w);
            if (!alive.empty()) {
                Workstation &w = *alive.at(dice.bounded(int(alive.size())));
                QThread::msleep(dice.bounded(300));
                w.process->kill();
                for (QString line = w.process->readLine(0); !line.isEmpty(); line = w.process->readLine(0))
                    take(w, line);
                if (!w.done) {
                    ++kills;
                    killedBatches.insert(QStringLiteral("W%1L%2B%3").arg(w.ws).arg(w.life).arg(w.nextBatch));
                    ++w.life;
                    w.atLast = false;
                    w.process = startWorkstation(w);
                    ASSERT_FALSE(HasFailure());
                    w.process->writeLine(QStringLiteral("go"));
                } else {
                    w.killedWhenDone = true;
                }
            }
        }
        if (!stopAt.isEmpty() && lines >= stopAt.first()) {
            stopAt.removeFirst();
            const OwnServer::Stop how = stops[stopped++];
            QThread::msleep(dice.bounded(300));
            std::printf("server stopped (%s)\n", OwnServer::nameOf(how));
            ASSERT_TRUE(OwnServer::stop(how));
            // Down long enough that the workstations meet it down when they open again.
            QThread::msleep(1500);
            ASSERT_TRUE(OwnServer::start());
        }
        if (killAt.isEmpty() && stopAt.isEmpty())
            for (Workstation &w : workstations)
                if (w.atLast) {
                    w.atLast = false;
                    w.process->writeLine(QStringLiteral("finish"));
                }
    }
    for (auto &r : readers)
        r->writeLine(QStringLiteral("stop"));
    for (auto &r : readers) {
        const QStringList f = r->readLine(120000).split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 5) << r->errorOutput().toStdString();
        EXPECT_EQ(f.at(0), QStringLiteral("read"));
        reads += f.at(1).toInt();
        EXPECT_EQ(f.at(2), QStringLiteral("0")) << "reads whose figures disagreed\n"
                                                << r->errorOutput().toStdString();
        EXPECT_EQ(f.at(3), QStringLiteral("0")) << "reads that failed\n" << r->errorOutput().toStdString();
        readerLost += f.at(4).toInt();
        EXPECT_TRUE(r->finish(30000));
    }
    for (Workstation &w : workstations) {
        EXPECT_TRUE(w.process->finish(30000));
        if (!w.killedWhenDone) {
            EXPECT_EQ(w.process->exitCode(), 0) << w.process->errorOutput().toStdString();
        }
    }
    if (faults.stopServer) {
        EXPECT_EQ(stopped, 3);
        // Each reader reads on until told to stop, after the restart: its connection went with the server.
        EXPECT_GE(readerLost, kReaders);
        // This program's own connection, idle through the stops, goes on by itself too.
        ASSERT_TRUE(serverAnswersAgain());
    }
    EXPECT_EQ(unexpected, 0) << "boxes nobody expected";
    checkBooks();
    if (HasFailure())
        for (Workstation &w : workstations)
            std::fprintf(stderr, "workstation %d:\n%s", w.ws, qPrintable(w.process->errorOutput()));
    std::printf("office load %s, lock %s: %lld rows posted, %lld not posted, %d reruns, %d lock questions, "
                "%d kills, %d lost connections, %d reads (%d lost), %.1f s\n",
                faults.name, lockOn ? "on" : "off", static_cast<long long>(posted.size()),
                static_cast<long long>(notPosted.size()), reruns, questions, kills, lost, reads, readerLost,
                double(clock.elapsed()) / 1000.0);
}

void OfficeLoad::checkBooks()
{
    // Every row said posted is there once, under its number; every row said not posted is not there.
    QSet<qint32> said;
    for (const SaidRow &r : posted) {
        const QSet<qint32> numbers = numbersOf(r);
        EXPECT_EQ(numbers, QSet<qint32>{r.number})
            << r.type.toStdString() << " " << r.ref.toStdString() << " said posted as " << r.number;
        EXPECT_FALSE(said.contains(r.number)) << "number " << r.number << " said twice";
        said.insert(r.number);
    }
    for (const SaidRow &r : notPosted)
        EXPECT_TRUE(numbersOf(r).isEmpty()) << r.type.toStdString() << " " << r.ref.toStdString()
                                            << " said not posted (" << r.why.toStdString() << ") is there";
    // What nobody said is the setup's, or a row of the batch a killed workstation was at.
    static const QRegularExpression lifeBatch(QStringLiteral("^(W\\d+L\\d+B\\d+)"));
    platform::db::Recordset rs = conn().query(
        QStringLiteral(
            "SELECT Number, MIN(Reference) AS ref FROM Transactions WHERE Number > ? GROUP BY Number"),
        {setupNumbers});
    int unsaid = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 number = static_cast<qint32>(rs.integer(QStringLiteral("Number")));
        if (said.contains(number))
            continue;
        const QString batch = lifeBatch.match(rs.text(QStringLiteral("ref"))).captured(1);
        EXPECT_TRUE(killedBatches.contains(batch))
            << "transaction " << number << " (" << rs.text(QStringLiteral("ref")).toStdString()
            << ") is in the books but no workstation said it was posted";
        ++unsaid;
    }
    std::map<QString, int> why;
    for (const SaidRow &r : notPosted)
        ++why[r.type + QLatin1Char(' ') + r.why];
    for (const auto &[what, n] : why)
        std::printf("not posted: %s %d\n", qPrintable(what), n);
    std::printf("rows posted by a workstation killed before it said so: %d\n", unsaid);

    // Numbers unique and without a gap, and the next one is the one after the last.
    const platform::db::Recordset n = conn().query(QStringLiteral(
        "SELECT COUNT(*) AS n, MIN(Number) AS low, MAX(Number) AS high FROM (SELECT DISTINCT Number FROM "
        "Transactions) x"));
    EXPECT_EQ(n.integer(QStringLiteral("low")), 1);
    EXPECT_EQ(n.integer(QStringLiteral("n")), n.integer(QStringLiteral("high"))) << "a number missing";
    EXPECT_EQ(nextTransNumber(), n.integer(QStringLiteral("high")) + 1);
    expectNoRows("two transaction lines under one number and line",
                 QStringLiteral("SELECT Number, SubNumber, COUNT(*) AS n FROM Transactions GROUP BY Number, "
                                "SubNumber HAVING COUNT(*) > 1"));

    // Every ledger invariant: balances are their lines, each transaction's nominal moves come to nothing,
    // and the client bank holds what the client ledger and the control account say.
    expectLedgerInvariant(conn());
    expectNoRows(
        "transaction whose nominal lines do not balance",
        QStringLiteral("SELECT l.TransLink, SUM(CASE l.DebitCredit WHEN 'C' THEN -1 ELSE 1 END * "
                       "CASE a.TransType WHEN 'G' THEN t.Net + t.Vat WHEN 'V' THEN t.Vat ELSE t.Net "
                       "END) AS moves FROM NominalTrans l JOIN Nominal a ON a.Code = l.NomCode JOIN "
                       "Transactions t ON t.Number = l.TransLink AND t.SubNumber = l.SubLink GROUP BY "
                       "l.TransLink HAVING SUM(CASE l.DebitCredit WHEN 'C' THEN -1 ELSE 1 END * CASE "
                       "a.TransType WHEN 'G' THEN t.Net + t.Vat WHEN 'V' THEN t.Vat ELSE t.Net END) "
                       "<> 0"));
    expectNoRows(
        "transaction with no nominal line",
        QStringLiteral("SELECT t.Number FROM Transactions t WHERE t.Type <> 'MM' AND NOT EXISTS "
                       "(SELECT 1 FROM NominalTrans l WHERE l.TransLink = t.Number) GROUP BY t.Number"));
    const platform::db::Recordset money = conn().query(QStringLiteral(
        "SELECT (SELECT COALESCE(SUM(Balance), 0) FROM Nominal WHERE BankAccount <> 0 AND Code >= '7700' AND "
        "Code <= '7999' AND NOT (Code >= '7800' AND Code <= '7810')) AS bank, "
        "(SELECT COALESCE(SUM(Client_Bal), 0) FROM Matter_Details) AS ledger, "
        "(SELECT -COALESCE(SUM(Balance), 0) FROM Nominal WHERE Code = '8000') AS control"));
    EXPECT_EQ(money.currency(QStringLiteral("bank")), money.currency(QStringLiteral("ledger")));
    EXPECT_EQ(money.currency(QStringLiteral("control")), money.currency(QStringLiteral("ledger")));

    // Each bill owes what it was billed less what was paid and credited against it; each item what it
    // was billed less what was paid on it; each payment's items add up to the payment.
    expectNoRows(
        "bill whose outstanding is not billed - paid - credited",
        QStringLiteral(
            "SELECT b.MatterRef, b.BillNumber, b.Outstanding, b.CostsNet + b.CostsVat + b.DisbNet + "
            "b.DisbVat "
            "AS billed, (SELECT COALESCE(SUM(t.Net), 0) FROM MatterTrans m JOIN Transactions t ON t.Number = "
            "m.TransLink AND t.SubNumber = m.SubLink WHERE m.MatterRef = b.MatterRef AND m.BillNumber = "
            "b.BillNumber AND t.Type IN ('CP', 'CC')) AS settled FROM Bills b WHERE b.Outstanding <> "
            "b.CostsNet "
            "+ b.CostsVat + b.DisbNet + b.DisbVat - (SELECT COALESCE(SUM(t.Net), 0) FROM MatterTrans m JOIN "
            "Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink WHERE m.MatterRef = "
            "b.MatterRef AND m.BillNumber = b.BillNumber AND t.Type IN ('CP', 'CC'))"));
    expectNoRows(
        "bill item whose outstanding is not billed - paid",
        QStringLiteral("SELECT m.TransLink, m.SubLink, m.OutNet, m.OutVat, t.Net, t.Vat, p.paid FROM "
                       "MatterTrans m JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = "
                       "m.SubLink JOIN (SELECT TransLink, SubLink, SUM(Net + Vat) AS paid FROM "
                       "BillPayments GROUP BY TransLink, SubLink) p ON p.TransLink = m.TransLink AND "
                       "p.SubLink = m.SubLink WHERE m.OutNet + m.OutVat <> t.Net + t.Vat - p.paid"));
    expectNoRows("payment whose items do not add up to it",
                 QStringLiteral("SELECT t.Number, t.Net, p.paid FROM Transactions t JOIN (SELECT "
                                "PaidTransNumber, SUM(Net + Vat) AS paid FROM BillPayments GROUP BY "
                                "PaidTransNumber) p ON p.PaidTransNumber = t.Number WHERE t.Type = 'CP' AND "
                                "t.SubNumber = 1 AND t.Net <> p.paid"));
}

TEST_P(OfficeLoad, EightWorkstationsPostingAndTwoReadingKeepTheBooksExact)
{
    run(GetParam());
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OfficeLoad);
INSTANTIATE_TEST_SUITE_P(OnTheServer, OfficeLoad, ::testing::ValuesIn(runsOnThisLeg(false)),
                         [](const ::testing::TestParamInfo<Faults> &p) { return std::string(p.param.name); });

// The same on a server of its own, which the test stops and starts: the other test programs share theirs.
class OfficeLoadOwnServer : public OfficeLoad
{
};

TEST_P(OfficeLoadOwnServer, WorkstationsKilledAndTheServerStoppedLoseNothingReportedAndHalfWriteNothing)
{
    run(GetParam());
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OfficeLoadOwnServer);
INSTANTIATE_TEST_SUITE_P(OnItsOwnServer, OfficeLoadOwnServer, ::testing::ValuesIn(runsOnThisLeg(true)),
                         [](const ::testing::TestParamInfo<Faults> &p) { return std::string(p.param.name); });

} // namespace
