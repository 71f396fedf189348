/*
 * Bills about one matter in four, then pays, credits or cancels some of those bills, and can write
 * the ledger out as a text journal. generateBills sets codes and values first, then finishes each
 * drawn matter before the next: it builds an entry from unbilled items, posts it, and lets the
 * dice choose what follows. Payments and credit notes read the bill's outstanding items afresh, so
 * each sees what the posting before it left. That work goes through common::DataConnection, which
 * must already be open on the practice, and a refused posting throws. The journal only reads, over
 * the connection it is given.
 */
#include "GeneratorBills.h"

#include "common/Globals.h"
#include "datafiles/InitialData.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"
#include "platform/runtime/Conversions.h"
#include "posting/BillLock.h"
#include "posting/BillPosting.h"
#include "posting/Codes.h"
#include "posting/CostPayment.h"
#include "posting/CreditNote.h"
#include "posting/LedgerLines.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

using platform::db::Connection;
using platform::db::Recordset;
using platform::runtime::Currency;

namespace bench {

namespace {

using posting::LineLink;
using posting::Side;

// Its own stream, so the postings before stay as they were for a seed.
class BillDice
{
public:
    // Generator.cpp seeds its Dice with the plain number, so the xor lets both take the same seed
    // without drawing the same sequence. Another constant would change every generated bill.
    explicit BillDice(quint64 seed) : engine_(seed ^ 0x9e3779b97f4a7c15ULL) {}
    // Gives 0 to n - 1; n must be above zero, since the remainder by zero is undefined.
    qint64 below(qint64 n) { return qint64(engine_() % quint64(n)); }
    // Both ends can come up: between(1, 30) is 1 plus a draw from 0 to 29.
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }

private:
    std::mt19937_64 engine_;
};

Currency billPence(qint64 p)
{
    return Currency::fromRaw(p * (Currency::Scale / 100));
}

// Down to whole pence, as a user types an amount.
Currency wholePence(Currency amount)
{
    // Integer division drops the part below a penny, towards zero for either sign. With 100 raw
    // units to the penny, 12345 becomes 12300 and -12345 becomes -12300.
    const qint64 unit = Currency::Scale / 100;
    return Currency::fromRaw(amount.raw() / unit * unit);
}

// To the penny, halves away from nothing.
qint64 journalPence(Currency amount)
{
    const qint64 unit = Currency::Scale / 100;
    const qint64 r = amount.raw();
    // Half a penny is added away from zero before the division cuts towards it: with 100 raw units
    // to the penny, 12350 gives 124 and -12350 gives -124.
    return (r < 0 ? r - unit / 2 : r + unit / 2) / unit;
}

QString journalAmount(qint64 p)
{
    // The sign comes off first because -5 / 100 is 0 and would lose it; -5 pence has to print as
    // -0.05.
    const qint64 a = p < 0 ? -p : p;
    return QStringLiteral("%1%2.%3")
        .arg(p < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Does not return. Nothing here catches the exception, so the first refused posting ends the run
// with its reason.
void fail(const char *what, const QString &matter, const QString &reason)
{
    throw std::runtime_error(
        QStringLiteral("%1 on %2 not posted: %3").arg(QLatin1String(what), matter, reason).toStdString());
}

// Matter and client types, values and budgets: one unit of statements over every row.
} // namespace

// SQL text for a FROM clause: a subquery named o that pairs each matter number (made) with its
// position n. Finished matters sort last, or AAA009 would fall before AAB001 and shift the
// positions of all ordinary matters after it. The description compared here must stay the same as
// the one generatePractice writes.
QString mattersInOrderMade()
{
    return QStringLiteral(
               "(SELECT Number AS made, ROW_NUMBER() OVER (ORDER BY CASE WHEN Reference = '%1' THEN 0 "
               "WHEN Description = 'Finished matter' THEN 2 ELSE 1 END, Number) AS n FROM "
               "Matter_Details) o")
        .arg(datafiles::kSystemClient);
}

// The same numbering for clients, with the system client first and the others by reference.
QString clientsInOrderMade()
{
    return QStringLiteral("(SELECT Reference AS made, ROW_NUMBER() OVER (ORDER BY CASE WHEN Reference = '%1' "
                          "THEN 0 ELSE 1 END, Reference) AS n FROM Client_Details) o")
        .arg(datafiles::kSystemClient);
}

namespace {

void addCodesAndValues(Connection &conn)
{
    platform::db::TransactionGuard unit(conn);
    conn.execute(QStringLiteral(
        "INSERT INTO MatterTypes (Code, Description) VALUES ('CONV', 'Conveyancing'), ('PROB', 'Probate'), "
        "('LIT', 'Litigation'), ('EMP', 'Employment'), ('FAM', 'Family'), ('WILL', 'Wills'), "
        "('COM', 'Commercial')"));
    // Everything follows from the position n, so no dice are used. For n = 5: 5 % 3 is 2, giving
    // LIT; 5 % 4 is 1, giving no value; 5 % 5 is 0, giving a budget of (5 + 1) * 2500000. Only
    // three of the inserted types are handed out.
    conn.execute(
        QStringLiteral(
            "UPDATE Matter_Details SET Description_Code = CASE o.n % 3 WHEN 0 THEN 'CONV' WHEN 1 THEN "
            "'PROB' ELSE 'LIT' END, TransValue = CASE o.n % 4 WHEN 0 THEN o.n * 1000000 ELSE 0 END, "
            "Budget = CASE o.n % 5 WHEN 0 THEN (o.n % 20 + 1) * 2500000 ELSE 0 END FROM %1 WHERE "
            "o.made = Matter_Details.Number")
            .arg(mattersInOrderMade()));
    conn.execute(QStringLiteral("INSERT INTO ClientTypes (Code, Description) VALUES ('IND', 'Individual'), "
                                "('COM', 'Company'), ('CHA', 'Charity')"));
    // One client in four has no type.
    conn.execute(QStringLiteral("UPDATE Client_Details SET ClientType = CASE o.n % 4 WHEN 0 THEN 'IND' "
                                "WHEN 1 THEN 'COM' WHEN 2 THEN 'CHA' END FROM %1 WHERE o.made = "
                                "Client_Details.Reference")
                     .arg(clientsInOrderMade()));
    unit.commit();
}

// What the Issue Costs window would hand the posting after a user ticked up to a dozen of the matter's
// unbilled outlays and picked up to a dozen of its time rows.
posting::BillEntry billEntry(Connection &conn, BillDice &dice, const QString &matter, const BillsOptions &o)
{
    posting::BillEntry e;
    e.matter = matter;
    // Starts as a null date, which sorts before any valid one, so the first item's date replaces
    // it. It stays null when nothing is unbilled.
    QDate latest;
    for (Recordset rs = posting::Unbilled_Disbursements(matter, conn);
         !rs.eof() && e.disbursements.size() < 12; rs.moveNext()) {
        // Lines on another side are passed over and do not count towards the twelve.
        if (posting::sideOf(rs.text(QStringLiteral("DebitCredit"))) != Side::OfficeDebit)
            continue;
        e.disbursements.append({static_cast<qint32>(rs.integer(QStringLiteral("TransLink"))),
                                static_cast<qint16>(rs.integer(QStringLiteral("SubLink")))});
        // Rounded line by line, so the total is the sum of rounded amounts: two lines of 1.334
        // give 2.66, not 2.67.
        e.disbNet += platform::runtime::Round(rs.currency(QStringLiteral("Net")), 2);
        e.disbVat += platform::runtime::Round(rs.currency(QStringLiteral("Vat")), 2);
        latest = std::max(latest, rs.date(QStringLiteral("Date")));
    }
    for (Recordset rs = posting::Unbilled_Time(matter, conn); !rs.eof() && e.time.size() < 12;
         rs.moveNext()) {
        // Time rows go in as links alone; their value does not set the fee, which is drawn below.
        e.time.append({static_cast<qint32>(rs.integer(QStringLiteral("TransLink"))),
                       static_cast<qint16>(rs.integer(QStringLiteral("SubLink")))});
        latest = std::max(latest, rs.date(QStringLiteral("Date")));
    }
    // At least 1, because below(0) would divide by zero when the period is a single day.
    const qint64 span = std::max<qint64>(1, o.first.daysTo(o.last));
    // One to thirty days after the newest item, so the bill does not come before what it charges;
    // with no items, any day from the first up to the one before the last.
    e.date = latest.isValid() ? latest.addDays(dice.between(1, 30)) : o.first.addDays(dice.below(span));
    // Keeps the date inside the period open for posting. If postFrom is 1 December 2016, an item
    // of 10 March with a draw of 30 gives 9 April, which moves up to 1 December. The lower bound
    // must not be after o.last, as std::clamp requires.
    e.date = std::clamp(e.date, o.postFrom.isValid() ? o.postFrom : o.first, o.last);
    // Whole pounds from 100 to 2500. The VAT below is a fifth, matching the 0.2 rate
    // generatePractice sets for this code: 1234.00 carries 246.80.
    e.costsNet = billPence(dice.between(100, 2500) * 100);
    e.costsVat = wholePence(Currency::fromRaw(e.costsNet.raw() / 5));
    e.vatCode = kRatedVatCode;
    e.reference = QStringLiteral("INV-%1").arg(matter);
    e.details = QStringLiteral("Our fees");
    return e;
}

// Shares a payment or credit over the bill's items by taking the same percentage of what each
// still owes. The result is empty when nothing is owed.
QVector<posting::ItemAllocation> allocations(Connection &conn, const QString &matter, qint16 bill,
                                             int percent, bool costsOnly)
{
    QVector<posting::ItemAllocation> items;
    for (Recordset rs = posting::Bill_Items(matter, bill, conn); !rs.eof(); rs.moveNext()) {
        if (costsOnly &&
            posting::transTypeOf(rs.text(QStringLiteral("Type"))) != posting::TransType::CostsIssued)
            continue;
        const Currency owed = rs.currency(QStringLiteral("OutNet")) + rs.currency(QStringLiteral("OutVat"));
        // A full payment takes the exact amount, fractions of a penny included, so nothing is left
        // over. A part is cut to whole pence for each item: 33% of 10.01 is 3.3033, so 3.30.
        const Currency part =
            percent >= 100 ? owed : wholePence(Currency::fromRaw(owed.raw() * percent / 100));
        // Also drops parts that fell below a penny, such as 20% of 0.04.
        if (!part.isZero())
            items.append({{static_cast<qint32>(rs.integer(QStringLiteral("TransLink"))),
                           static_cast<qint16>(rs.integer(QStringLiteral("SubLink")))},
                          part});
    }
    return items;
}

void pay(const QString &matter, qint16 bill, const QDate &date, int percent)
{
    posting::CostPaymentEntry p;
    p.matter = matter;
    p.billNumber = bill;
    p.date = date;
    p.reference = QStringLiteral("PAY-%1/%2").arg(matter).arg(bill);
    p.details = QStringLiteral("Bill paid");
    // The same account as kOfficeBank in Generator.cpp, which marks it as a bank account; the two
    // must change together.
    p.officeBank = QStringLiteral("7650");
    p.items = allocations(common::DataConnection, matter, bill, percent, false);
    const posting::CostPaymentResult r = posting::Post_Cost_Payment(p);
    if (!r.committed())
        fail("payment", matter, r.reason);
}

void credit(const QString &matter, qint16 bill, const QDate &date, int percent, bool cancelling)
{
    posting::CreditNoteEntry c;
    c.matter = matter;
    c.billNumber = bill;
    c.date = date;
    c.reference = QStringLiteral("CN-%1/%2").arg(matter).arg(bill);
    c.details = cancelling ? QStringLiteral("Bill cancelled") : QStringLiteral("Credit note");
    c.cancelling = cancelling;
    // A cancellation names no items, and percent is then ignored.
    if (!cancelling)
        c.items = allocations(common::DataConnection, matter, bill, percent, true);
    const posting::CreditNoteResult r = posting::Post_Credit_Note(c);
    if (!r.committed())
        fail(cancelling ? "cancellation" : "credit note", matter, r.reason);
}

// The postings numbered above `after` up to `upTo` as journal entries. The engine splits to four places
// and the journal writes pence, so each entry's last nominal line takes what balances it.
void appendJournal(Connection &conn, QTextStream &out, qint64 after, qint64 upTo)
{
    // Below any number in the range, so the first row always opens an entry.
    qint64 current = -1;
    QString pending; // the last nominal line so far, written once the next line shows whether it is last
    qint64 pendingPence = 0;
    qint64 written = 0; // pence of the entry's lines written so far
    // Writes the held nominal line, if there is one. The last of an entry takes minus the sum
    // already written: 3.333, 3.333 and -6.666 round to 333, 333 and -667 pence, and the last is
    // written as -666 so that the entry comes to zero.
    const auto flush = [&](bool last) {
        if (!pending.isEmpty()) {
            const qint64 p = last ? -written : pendingPence;
            out << "    Nominal:" << pending << "  " << journalAmount(p) << '\n';
            written += p;
        }
        pending.clear();
        if (last)
            written = 0;
    };
    // The callback relies on this order: by transaction, then nominal lines (0) before matter
    // lines (1), then by sub-number. Otherwise an entry's heading could repeat and its balancing
    // line come too early.
    conn.forEachRow(
        QStringLiteral(
            "SELECT n.TransLink, n.SubLink, 0 AS Matter, n.NomCode, n.DebitCredit, t.Net, t.Vat, "
            "k.TransType, "
            "t.Date, t.Details FROM NominalTrans n INNER JOIN Transactions t ON t.Number = "
            "n.TransLink "
            "AND t.SubNumber = n.SubLink INNER JOIN Nominal k ON k.Code COLLATE NOCASE = n.NomCode COLLATE "
            "NOCASE "
            "WHERE n.TransLink > ? "
            "AND n.TransLink <= ? "
            "UNION ALL SELECT m.TransLink, m.SubLink, 1, m.MatterRef, m.DebitCredit, t.Net, t.Vat, '', "
            "t.Date, t.Details FROM MatterTrans m INNER JOIN Transactions t ON t.Number = "
            "m.TransLink "
            "AND t.SubNumber = m.SubLink WHERE m.TransLink > ? AND m.TransLink <= ? ORDER BY 1, 3, 2"),
        {after, upTo, after, upTo}, [&](const QVector<QVariant> &row) {
            const qint64 number = row.at(0).toLongLong();
            if (number != current) {
                // The previous entry's last line must go out before the new heading.
                flush(true);
                current = number;
                out << QDate::fromString(row.at(8).toString().left(10), Qt::ISODate)
                           .toString(QStringLiteral("yyyy/MM/dd"))
                    << " (" << number << ") " << row.at(9).toString() << '\n';
            }
            const Currency net = platform::db::currencyOf(row.at(5));
            const Currency vat = platform::db::currencyOf(row.at(6));
            const std::optional<Side> side = posting::sideOf(row.at(4).toString());
            if (row.at(2).toInt() == 0) {
                // Another nominal line has come, so the one held was not the last and keeps its
                // own amount.
                flush(false);
                const Currency amount = posting::nominalAmountOf(row.at(7).toString(), net, vat);
                pending = row.at(3).toString();
                pendingPence = journalPence(side == Side::Credit ? -amount : amount);
                return;
            }
            // The first matter line ends the nominal part; for later ones nothing is held. Ledger
            // does not balance postings in round brackets, so these amounts stay out of the
            // running sum.
            flush(true);
            if (const posting::MatterMove m = posting::matterMoveOf(side); m.moves)
                out << "    (Matter:" << row.at(3).toString() << (m.office ? ":Office)  " : ":Client)  ")
                    << journalAmount(journalPence(m.raises ? net : -net)) << '\n';
        });
    // No further row follows to push out the final entry's held line.
    flush(true);
}

} // namespace

BillsFacts generateBills(const BillsOptions &options)
{
    Connection &conn = common::DataConnection;
    BillsFacts facts;
    // One stream serves every choice below, so adding, removing or reordering a draw changes all
    // later bills for the same seed.
    BillDice dice(options.seed);
    QElapsedTimer clock;
    clock.start();
    addCodesAndValues(conn);
    for (int i = 0; i < options.matters.size(); ++i) {
        // A matter in four is billed.
        if (dice.below(4) != 0)
            continue;
        const QString &matter = options.matters.at(i);
        const posting::BillResult bill = posting::Post_Bill(billEntry(conn, dice, matter, options));
        if (!bill.committed())
            fail("bill", matter, bill.reason);
        ++facts.bills;
        // The entry was a temporary, so its date is read back from the posted transaction.
        const QDate billDate =
            conn.scalar(QStringLiteral("SELECT Date FROM Transactions WHERE Number = ? AND SubNumber = 1"),
                        {bill.transNumber})
                .toDate();
        // Capped at the period's end: a bill of 20 December with 30 days drawn is settled on 31
        // December if that is the last day.
        const QDate later = std::min(options.last, billDate.addDays(dice.between(7, 90)));
        // Of 100 outcomes, 40 pay in full, 15 pay in part, 10 credit and 5 cancel; the other 30
        // leave the bill open, as does a cancellation that is not allowed.
        const qint64 fate = dice.below(100);
        if (fate < 40) {
            pay(matter, bill.billNumber, later, 100);
            ++facts.paid;
        } else if (fate < 55) {
            pay(matter, bill.billNumber, later, int(dice.between(20, 80)));
            ++facts.partPaid;
        } else if (fate < 65) {
            credit(matter, bill.billNumber, later, int(dice.between(10, 50)), false);
            ++facts.credited;
            if (dice.below(2) == 0) { // and the rest paid
                // 100 percent here means what the credit note left owing. Such a bill counts as
                // both credited and paid, so the counts can add up to more than the bills.
                pay(matter, bill.billNumber, std::min(options.last, later.addDays(10)), 100);
                ++facts.paid;
            }
        } else if (fate < 70 && posting::Can_Cancel_Bill(matter, bill.billNumber)) {
            credit(matter, bill.billNumber, later, 0, true);
            ++facts.cancelled;
        }
    }
    if (options.matters.size() >= 10000)
        std::printf("bills %d: %d paid, %d paid in part, %d credited, %d cancelled, in %.1f s\n", facts.bills,
                    facts.paid, facts.partPaid, facts.credited, facts.cancelled,
                    double(clock.elapsed()) / 1000.0);
    return facts;
}

// Opens the file's own helper to generatePractice, which settles its bills with the same shares.
QVector<posting::ItemAllocation> billAllocations(Connection &conn, const QString &matter, qint16 bill,
                                                 int percent, bool costsOnly)
{
    return allocations(conn, matter, bill, percent, costsOnly);
}

void writeJournal(Connection &conn, QTextStream &out)
{
    // A slice of numbers at a time, so no sort ever holds the whole ledger.
    constexpr qint64 kSlice = 50000;
    // An empty ledger gives 0, and the loop below then writes nothing.
    const qint64 last =
        conn.scalar(QStringLiteral("SELECT COALESCE(MAX(Number), 0) FROM Transactions")).toLongLong();
    // Each slice excludes its lower bound and includes its upper one: 120000 numbers go as 1 to
    // 50000, 50001 to 100000 and 100001 to 120000. Cutting by transaction number keeps each entry
    // whole.
    for (qint64 from = 0; from < last; from += kSlice)
        appendJournal(conn, out, from, std::min(last, from + kSlice));
}

} // namespace bench
