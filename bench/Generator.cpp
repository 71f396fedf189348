#include "Generator.h"

#include "BenchSupport.h"
#include "GeneratorBills.h"
#include "GeneratorTime.h"

#include "common/DataConnection.h"
#include "common/DefaultCodes.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "periodend/PeriodRoutines.h"
#include "platform/crypto/Password.h"
#include "platform/db/TransactionGuard.h"
#include "posting/BillPosting.h"
#include "posting/Codes.h"
#include "posting/CostPayment.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>

using platform::db::TransactionGuard;
using platform::runtime::Currency;

namespace bench {

namespace {

using posting::Side;
using posting::TransType;
namespace Fixed = posting::FixedNominal;

const QString kOfficeBank = QStringLiteral("7650");
const QString kClientBank = QStringLiteral("7900");

Currency pence(qint64 p)
{
    return Currency::fromRaw(p * (Currency::Scale / 100));
}

qint64 penceOf(Currency c)
{
    return c.raw() / (Currency::Scale / 100);
}

// std's distributions differ between libraries; plain arithmetic on mt19937_64 does not.
class Dice
{
public:
    explicit Dice(quint64 seed) : engine_(seed) {}
    qint64 below(qint64 n) { return qint64(engine_() % quint64(n)); }
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }

private:
    std::mt19937_64 engine_;
};

// Each line moves its account by the amount the posting rule gives for the transaction line.
struct NominalLine
{
    QString code;
    Side side;
};

struct MatterLine
{
    QString matter;
    Side side;
};

struct TimeLine
{
    QString matter;
    QString feeEarner;
    int units;
    qint64 cost;
};

struct SupplierLine
{
    QString supplier;
    Side side;
};

// One transaction line and the ledger lines hanging off it.
struct Line
{
    TransType type;
    QString details;
    QString reference;
    QString vatCode = QStringLiteral("0");
    qint64 net = 0;
    qint64 vat = 0;
    std::optional<MatterLine> matter; // moves the matter by net
    std::optional<TimeLine> time;     // moves the time balance by net
    std::optional<SupplierLine> supplier;
    QVector<NominalLine> nominal;
};

void write(qint32 number, const QDate &date, const QVector<Line> &lines)
{
    for (int sub = 0; sub < lines.size(); ++sub) {
        const Line &l = lines.at(sub);
        posting::LedgerLines ledger(common::DataConnection,
                                    {date, l.details, l.reference, l.vatCode, pence(l.vat), pence(l.net),
                                     number, static_cast<qint16>(sub), l.type});
        if (l.matter)
            ledger.matter(l.matter->matter, l.matter->side);
        if (l.time)
            ledger.time(l.time->matter, Side::Debit,
                        {l.time->units, date.weekNumber(), l.time->feeEarner, posting::TimeStatus::Unbilled,
                         pence(l.time->cost), 1, l.time->units * 6});
        if (l.supplier)
            ledger.creditor(l.supplier->supplier, l.supplier->side);
        for (const NominalLine &n : l.nominal)
            ledger.nominal(n.code, n.side);
    }
}

Line clientReceipt(const QString &matter, const QString &ref, qint64 amount)
{
    return {TransType::BankReceipt,
            QStringLiteral("Received from client"),
            ref,
            QStringLiteral("0"),
            amount,
            0,
            MatterLine{matter, Side::ClientCredit},
            {},
            {},
            {{kClientBank, Side::Debit}, {Fixed::ClientControl, Side::Credit}}};
}

const char *const kSurnameStarts[] = {"Ab",   "Bar", "Cal", "Dun", "El",  "Far", "Gil", "Har",
                                      "Ire",  "Jon", "Kel", "Lam", "Mor", "Nor", "Ost", "Pat",
                                      "Quin", "Ros", "Sta", "Tho", "Ush", "Van", "Wal", "York"};
const char *const kSurnameEnds[] = {"ton", "son", "ley", "wood", "ford", "ham", "er", "man", "well", "by"};
const char *const kFirstNames[] = {"Anne", "Brian", "Clare", "David", "Eileen", "Frank", "Grace",  "Hugh",
                                   "Ita",  "James", "Kate",  "Liam",  "Mary",   "Niall", "Orla",   "Paul",
                                   "Rose", "Sean",  "Tara",  "Una",   "Vera",   "Will",  "Yvonne", "Zach"};
const char *const kFeeEarners[] = {"JMS", "ARK", "PDL", "CMW", "SOB", "TRH", "LNF", "GEM"};

// Client references: three letters and three digits, in order, 999 to a prefix.
QString clientReference(int index)
{
    int block = index / 999;
    QString letters(3, QLatin1Char('A'));
    for (int i = 2; i >= 0; --i) {
        letters[i] = QLatin1Char(char('A' + block % 26));
        block /= 26;
    }
    return letters + QStringLiteral("%1").arg(index % 999 + 1, 3, 10, QLatin1Char('0'));
}

class Units
{
public:
    explicit Units(int group) : group_(std::max(1, group)) { unit_.emplace(common::DataConnection); }
    void step()
    {
        if (++count_ % group_ == 0) {
            unit_->commit();
            unit_.reset();
            unit_.emplace(common::DataConnection);
        }
    }
    TransactionGuard &unit() { return *unit_; }
    void finish()
    {
        unit_->commit();
        unit_.reset();
    }
    // Commits what is written, runs `between` outside any unit and goes on in a new one.
    void commitAround(const std::function<void()> &between)
    {
        finish();
        between();
        unit_.emplace(common::DataConnection);
    }

private:
    int group_;
    qint64 count_ = 0;
    std::optional<TransactionGuard> unit_;
};

// The month end's questions: go on, and no compaction.
class MonthEndAnswers : public platform::ui::MessageAnswerer
{
public:
    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        if (request.text.contains(QStringLiteral("compact your data files")))
            return platform::ui::MsgResult::vbNo;
        if (request.text.contains(QStringLiteral("Continue?")))
            return platform::ui::MsgResult::vbYes;
        throw std::runtime_error("the month end asked: " + request.text.toStdString());
    }
    QString answerInput(const platform::ui::InputRequest &) override
    {
        throw std::runtime_error("the month end asked for a value");
    }
    void beep() override {}
};

// The manager's month end, as the months pass: what is posted after it falls in the next period.
void closeMonth(const QDate &next)
{
    MonthEndAnswers answers;
    platform::ui::MessageAnswerer *before = platform::ui::setMessageAnswerer(&answers);
    periodend::MonthEndSeams seams;
    seams.askReverseDate = [next] { return std::optional<QDate>(next); };
    const periodend::MonthEndOutcome outcome = periodend::Run_Month_End(seams);
    platform::ui::setMessageAnswerer(before);
    if (outcome != periodend::MonthEndOutcome::Done)
        throw std::runtime_error("a month end did not complete");
}

// A bill of costs alone, as the Issue Costs window posts one with nothing ticked: its number on the matter.
qint16 billCosts(TransactionGuard &unit, const QString &matter, const QDate &date, const QString &ref,
                 qint64 fees, qint64 vat)
{
    posting::BillEntry e;
    e.matter = matter;
    e.date = date;
    e.reference = ref;
    e.details = QStringLiteral("Our fees");
    e.vatCode = vat ? kRatedVatCode : QStringLiteral("0");
    e.costsNet = pence(fees);
    e.costsVat = pence(vat);
    posting::BillResult r;
    posting::Write_Bill(unit, e, r);
    return r.billNumber;
}

// Pays the allocated items of the bill into the office bank, or out of the matter's client money when
// `fromClient`; the amount paid.
qint64 payBill(TransactionGuard &unit, const QString &matter, qint16 bill, const QDate &date,
               const QVector<posting::ItemAllocation> &items, bool fromClient)
{
    posting::CostPaymentEntry p;
    p.matter = matter;
    p.billNumber = bill;
    p.date = date;
    p.reference = QStringLiteral("PAY-%1/%2").arg(matter).arg(bill);
    p.details = fromClient ? QStringLiteral("Costs from client account") : QStringLiteral("Bill paid");
    p.officeBank = kOfficeBank;
    if (fromClient)
        p.transferAccount = kClientBank;
    p.items = items;
    posting::CostPaymentResult r;
    posting::Write_Cost_Payment(unit, p, r);
    return penceOf(r.net + r.vat);
}

qint64 allocated(const QVector<posting::ItemAllocation> &items)
{
    Currency sum;
    for (const posting::ItemAllocation &a : items)
        sum += a.allocated;
    return penceOf(sum);
}

} // namespace

PracticeFacts practiceShape(qint64 transactions)
{
    PracticeFacts facts;
    facts.clients = int(std::clamp<qint64>(transactions / 10, 50, 999 * 26 * 26 * 26));
    facts.suppliers = int(std::clamp<qint64>(transactions / 2000, 10, 200));
    facts.feeEarners = int(std::size(kFeeEarners));
    facts.busiestMatter = clientReference(0) + QStringLiteral("001");
    facts.clientBank = kClientBank;
    facts.officeBank = kOfficeBank;
    return facts;
}

PracticeFacts generatePractice(const GenerateOptions &options)
{
    PracticeFacts facts = practiceShape(options.transactions);
    Dice dice(options.seed);

    const bool onServer = platform::db::namesServer(options.dataFolder);
    if (!onServer)
        QDir().mkpath(options.dataFolder);
    const QString place =
        onServer ? options.dataFolder : QDir(options.dataFolder).absolutePath() + QLatin1Char('/');
    datafiles::createEmptyDataFile(datafiles::fileAt(place, datafiles::kMainFile), datafiles::FileKind::Main);
    datafiles::createEmptyDataFile(datafiles::fileAt(place, datafiles::kArchiveFile),
                                   datafiles::FileKind::Archive);
    openPractice(place);
    platform::db::Connection &conn = common::DataConnection;
    // Nothing here needs to survive a power cut: the file is made again from the seed.
    if (!onServer)
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));

    const QDate start(2016, 1, 4);
    {
        // The manager's first password needs no strength here.
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
        TransactionGuard unit(conn);
        datafiles::Init_New_Data(unit, QStringLiteral("bench"), start);
        conn.execute(QStringLiteral("UPDATE SystemSettings SET OBalDate = ?"), {start});
        // A generated practice has its details and codes: its first run is over.
        conn.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = 0"));
        unit.commit();
    }
    // The posters read the practice's settings (the VAT basis among them) as the program's start-up
    // leaves them.
    common::Load_System_Settings();
    common::Load_Default_Nominal_Codes(QStringLiteral(TOLVANE_DATA_DIR "/Nominal.Txt"));
    conn.execute(
        QStringLiteral("UPDATE Nominal SET BankAccount = 1 WHERE Code COLLATE NOCASE IN (? COLLATE NOCASE, ? "
                       "COLLATE NOCASE)"),
        {kOfficeBank, kClientBank});
    conn.execute(QStringLiteral("UPDATE Vat_Rates SET Details = 'Standard', Rate = 0.2 WHERE Code = ?"),
                 {kRatedVatCode.toInt()});
    // The month ends are the manager's, with nobody else in.
    conn.execute(QStringLiteral("UPDATE Users SET Active = 0, Process = 0"));
    common::CurrentUser = common::kManagerUser;
    common::LoginOk = true;
    // Client money earns 2% a year in the first band from the start.
    conn.execute(QStringLiteral("INSERT INTO InterestRates (Band, RateDate, Rate) VALUES ('01', ?, ?)"),
                 {start, 0.02f});

    QStringList matters;
    QStringList suppliers;
    {
        Units units(options.group);
        for (const char *code : kFeeEarners)
            conn.execute(QStringLiteral(
                             "INSERT INTO FeeEarners (Code, Description, Cost, Charge) VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(code),
                          QStringLiteral("Fee earner ") + QString::fromLatin1(code), pence(1000),
                          pence(2500)});
        for (int s = 0; s < facts.suppliers; ++s) {
            const QString ref = QStringLiteral("SUP%1").arg(s + 1, 3, 10, QLatin1Char('0'));
            suppliers << ref;
            conn.execute(QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance) VALUES (?, ?, 0)"),
                         {ref, QStringLiteral("Supplier %1 Ltd").arg(s + 1)});
        }
        for (int c = 0; c < facts.clients; ++c) {
            const QString ref = clientReference(c);
            const QString last = QString::fromLatin1(kSurnameStarts[dice.below(std::size(kSurnameStarts))]) +
                                 QString::fromLatin1(kSurnameEnds[dice.below(std::size(kSurnameEnds))]);
            const QString first = QString::fromLatin1(kFirstNames[dice.below(std::size(kFirstNames))]);
            const int count = 1 + (dice.below(3) == 0 ? 1 : 0) + (dice.below(7) == 0 ? 1 : 0);
            conn.execute(
                QStringLiteral("INSERT INTO Client_Details (Reference, Title, Last_Name, First_Name, "
                               "Address1, PostCode, TakeOnDate, LastMatter, Partner) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ref, QStringLiteral("Mx"), last, first,
                 QStringLiteral("%1 Main Street").arg(dice.between(1, 200)),
                 QStringLiteral("D%1").arg(dice.between(1, 24)), start, count,
                 QString::fromLatin1(kFeeEarners[c % std::size(kFeeEarners)])});
            for (int m = 1; m <= count; ++m) {
                const QString number = ref + QStringLiteral("%1").arg(m, 3, 10, QLatin1Char('0'));
                matters << number;
                conn.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, "
                                            "Description, Start_Date, Status, Office_Bal, Client_Bal, "
                                            "Time_Bal, UserName, Process) "
                                            "VALUES (?, ?, ?, ?, ?, 'O', 0, 0, 0, '', 0)"),
                             {number, ref,
                              QString::fromLatin1(kFeeEarners[dice.below(std::size(kFeeEarners))]),
                              QStringLiteral("Matter %1 of %2 %3").arg(m).arg(first, last), start});
            }
            units.step();
        }
        units.finish();
    }
    facts.matters = int(matters.size());

    const qint64 total = std::max<qint64>(1, options.transactions);
    // One financial year of twelve periods, a month each from January: these postings over the first
    // eleven, with each month end run as its month passes; the finished matters, the bills and the time
    // ledger's postings after them in the twelfth.
    const QDate lastMonth(start.year(), 12, 1);
    const qint64 days = start.daysTo(lastMonth);
    // Client money is paid out only while the matter holds it, as a firm must; a few payments, one in
    // every `breachEvery` paid out of client account, are made in error beyond what the matter holds, each
    // as the first line of its day on a matter that held money before it: the breaches the reports must
    // find. Bills are paid only up to what they still owe, so no office account goes into credit.
    const qint64 breachesWanted = std::max<qint64>(3, matters.size() / 200);
    const qint64 breachEvery = std::max<qint64>(1, total / 10 / breachesWanted);
    QHash<QString, qint64> clientMoney; // pence
    QHash<QString, QDate> lastLine;     // the day of the matter's latest line so far
    QSet<QString> overdrawn;
    struct OpenBill
    {
        QString matter;
        qint16 number;
    };
    QVector<OpenBill> openBills;
    qint64 clientPayments = 0;
    bool breachDue = false;
    Units units(options.group);
    for (qint64 i = 0; i < total; ++i) {
        const QDate date = start.addDays(i * days / total);
        if (i > 0 && date.month() != start.addDays((i - 1) * days / total).month())
            units.commitAround([&] { closeMonth(QDate(date.year(), date.month(), 1)); });
        QString matter =
            dice.below(100) == 0 ? facts.busiestMatter : matters.at(int(dice.below(matters.size())));
        const QString ref = QStringLiteral("R%1").arg(i + 1);
        const qint64 kind = dice.below(100);
        QVector<Line> lines;
        if (kind < 25) { // money in on client account
            const qint64 a = dice.between(5000, 500000);
            lines.append(clientReceipt(matter, ref, a));
            clientMoney[matter] += a;
        } else if (kind < 35) { // paid out of client account
            qint64 a = dice.between(1000, 200000);
            const qint64 held = clientMoney.value(matter);
            if (++clientPayments % breachEvery == breachEvery / 2)
                breachDue = true;
            const bool breach =
                breachDue && held > 0 && lastLine.value(matter) < date && !overdrawn.contains(matter);
            if (breach) {
                a = held + dice.between(1000, 50000);
                overdrawn.insert(matter);
                breachDue = false;
            } else if (held < 1000) {
                // Nothing to pay out of yet: the client's money comes in first.
                lines.append(clientReceipt(matter, ref, a));
                clientMoney[matter] += a;
            } else {
                a = std::min(a, held);
            }
            if (lines.isEmpty()) {
                lines.append(
                    {TransType::BankPayment,
                     breach ? QStringLiteral("Paid in error") : QStringLiteral("Paid on behalf of client"),
                     ref,
                     QStringLiteral("0"),
                     a,
                     0,
                     MatterLine{matter, Side::ClientDebit},
                     {},
                     {},
                     {{kClientBank, Side::Credit}, {Fixed::ClientControl, Side::Debit}}});
                clientMoney[matter] -= a;
            }
        } else if (kind < 45) { // an outlay from office account
            const qint64 a = dice.between(500, 50000);
            const qint64 v = dice.below(2) == 0 ? (a * 20 + 50) / 100 : 0;
            lines.append({TransType::BankPayment,
                          QStringLiteral("Outlay"),
                          ref,
                          v ? kRatedVatCode : QStringLiteral("0"),
                          a,
                          v,
                          MatterLine{matter, Side::OfficeDebit},
                          {},
                          {},
                          {{kOfficeBank, Side::Credit}, {Fixed::OfficeControl, Side::Debit}}});
            if (v)
                lines.last().nominal.append({Fixed::VatControl, Side::Debit});
        } else if (kind < 60) { // a bill of costs and its VAT
            const qint64 fees = dice.between(10000, 300000);
            openBills.append(
                {matter, billCosts(units.unit(), matter, date, ref, fees, (fees * 20 + 50) / 100)});
        } else if (kind < 65 && !openBills.isEmpty()) { // a bill paid, in full or in part
            const int at = int(dice.below(openBills.size()));
            const OpenBill bill = openBills.at(at);
            matter = bill.matter;
            const bool whole = dice.below(4) != 0;
            const int percent = whole ? 100 : int(dice.between(20, 80));
            const QVector<posting::ItemAllocation> items =
                billAllocations(conn, bill.matter, bill.number, percent, false);
            const qint64 owed = allocated(items);
            const bool fromClient = clientMoney.value(matter) >= owed && dice.below(3) == 0;
            if (owed > 0) {
                const qint64 paid = payBill(units.unit(), matter, bill.number, date, items, fromClient);
                if (fromClient)
                    clientMoney[matter] -= paid;
            }
            if (whole || owed == 0) {
                openBills[at] = openBills.constLast();
                openBills.removeLast();
            }
        } else if (kind < 65) { // no bill yet to pay: money in on client account
            const qint64 a = dice.between(5000, 500000);
            lines.append(clientReceipt(matter, ref, a));
            clientMoney[matter] += a;
        } else if (kind < 90) { // time recorded
            const int units6 = int(dice.between(1, 12));
            const qint64 charge = units6 * 2500;
            lines.append(
                {TransType::TimeCharged,
                 QStringLiteral("Attendance"),
                 ref,
                 QStringLiteral("0"),
                 charge,
                 0,
                 {},
                 TimeLine{matter, QString::fromLatin1(kFeeEarners[dice.below(std::size(kFeeEarners))]),
                          units6, qint64(units6) * 1000},
                 {},
                 {{Fixed::TimeControl, Side::Debit}, {Fixed::TimeSuspense, Side::Credit}}});
        } else { // a supplier's invoice charged to the matter
            const qint64 a = dice.between(2000, 80000);
            const qint64 v = (a * 20 + 50) / 100;
            lines.append({TransType::SupplierInvoice,
                          QStringLiteral("Supplier invoice"),
                          ref,
                          kRatedVatCode,
                          a,
                          v,
                          MatterLine{matter, Side::OfficeDebit},
                          {},
                          SupplierLine{suppliers.at(int(dice.below(suppliers.size()))), Side::Credit},
                          {{Fixed::SuppliersControl, Side::Credit},
                           {Fixed::VatControl, Side::Debit},
                           {Fixed::OfficeControl, Side::Debit}}});
        }
        if (!lines.isEmpty())
            write(posting::Take_Trans_Number(units.unit()), date, lines);
        lastLine[matter] = date;
        units.step();
        if (total >= 100000 && (i + 1) % (total / 10) == 0) {
            std::printf("generated %lld of %lld\n", static_cast<long long>(i + 1),
                        static_cast<long long>(total));
            std::fflush(stdout);
        }
    }
    facts.overdrawn = int(overdrawn.size());
    units.commitAround([&] { closeMonth(lastMonth); });
    // Finished matters for the year end to archive: one client in twenty gets one marked "A", billed and
    // paid to nothing, with an undertaking; every fiftieth ordinary matter is marked too (one that still
    // has a balance goes back to "O"). None of it draws on the dice, so the postings above stay as they were.
    for (int c = 0; c < facts.clients; c += 20) {
        const QString number = clientReference(c) + QStringLiteral("009");
        conn.execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                           "Start_Date, Status, Office_Bal, Client_Bal, Time_Bal, UserName, Process) "
                           "VALUES (?, ?, 'JMS', 'Finished matter', ?, 'A', 0, 0, 0, '', 0)"),
            {number, clientReference(c), start});
        conn.execute(QStringLiteral("INSERT INTO Undertakings (MatterRef, DateOfUT, DetailsOfUT, GivenRecUT, "
                                    "TypeOfUT) VALUES (?, ?, 'Title deeds', 'G', '')"),
                     {number, start});
        const qint64 fees = 10000 + (c % 97) * 100;
        const QDate date = lastMonth.addDays(c % 10);
        const QString ref = QStringLiteral("F%1").arg(c + 1);
        const qint16 bill = billCosts(units.unit(), number, date, ref, fees, 0);
        units.step();
        payBill(units.unit(), number, bill, date.addDays(20), billAllocations(conn, number, bill, 100, false),
                false);
        units.step();
        ++facts.archivable;
    }
    units.finish();
    const QDate lastDay = lastMonth.addMonths(1).addDays(-1);
    generateBills({options.seed, matters, start, lastDay, lastMonth});
    facts.time = generateTimeLedger(conn, matters, lastMonth, lastDay, options.seed, options.group);
    facts.bills = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Bills")).toInt();
    for (int m = 0; m < matters.size(); m += 50)
        conn.execute(QStringLiteral("UPDATE Matter_Details SET Status = 'A' WHERE Number = ?"),
                     {matters.at(m)});
    facts.matters = int(matters.size()) + facts.archivable;
    if (!options.journalPath.isEmpty()) {
        QFile file(options.journalPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            throw std::runtime_error("cannot write the journal");
        QTextStream journal(&file);
        writeJournal(conn, journal);
        journal.flush();
    }
    if (!onServer) {
        conn.execute(QStringLiteral("PRAGMA synchronous = FULL"));
        conn.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    return facts;
}

} // namespace bench
