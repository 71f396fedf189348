/*
 * Fills in code lists, grades, departments and budgets in a unit of their own, then turns open
 * time entries into bills, write-offs and transfers. One ordered read gathers the unbilled debit
 * entries by matter and draws a fate for each matter; the postings start only when that read is
 * done, so time moved to another matter is not picked up again in the same run. TimePoster carries
 * the open unit of work through these postings and commits it in groups, which is why finish() has
 * to come after the last of them. Totals on the closing lines are summed from the same entries
 * that are closed.
 */
#include "GeneratorTime.h"

#include "GeneratorBills.h"

#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"
#include "posting/BillPosting.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

using platform::db::TransactionGuard;
using platform::runtime::Currency;

namespace bench {

namespace {

using posting::Side;
using posting::TimeStatus;
using posting::TransType;
namespace Fixed = posting::FixedNominal;

// The program refuses a write-off or transfer whose units or minutes pass a small count: a posting takes at
// most this many entries.
constexpr int kMostEntries = 200;

// An unbilled time entry joined with its transaction line; number and sub together are its key.
// The read fills it by position, so the fields must stay in the order of the selected columns.
struct OpenEntry
{
    qint32 number = 0;
    qint16 sub = 0;
    QDate date;
    QString details;
    QString reference;
    Currency net;
    int units = 0;
    QString feeEarner;
    Currency cost;
    int multiplier = 0;
    int minutes = 0;
};

// The entries stand oldest first, as the read sorts them: bills and write-offs take from the
// front, transfers from the back.
struct MatterTime
{
    QString matter;
    QString feeEarner; // the matter's own, in whose name a write-off goes
    QVector<OpenEntry> entries;
};

enum class Fate { None, Bill, WriteOff, Transfer };

// mt19937_64 with plain arithmetic, as the generator's own dice: the same on every library.
class TimeDice
{
public:
    explicit TimeDice(quint64 seed) : engine_(seed) {}
    // n must be above zero, as it is the divisor; the result runs from 0 to n - 1.
    qint64 below(qint64 n) { return qint64(engine_() % quint64(n)); }

private:
    std::mt19937_64 engine_;
};

// Multipliers are not summed: a line that stands for several entries is posted with 0 there.
struct Sums
{
    Currency net;
    int units = 0;
    Currency cost;
    int minutes = 0;
};

Sums sumOf(const QVector<OpenEntry> &entries)
{
    Sums s;
    for (const OpenEntry &e : entries) {
        s.net += e.net;
        s.units += e.units;
        s.cost += e.cost;
        s.minutes += e.minutes;
    }
    return s;
}

// A unit is open from construction until finish(), so closing an entry and the posting that
// follows it land in the same unit.
class TimePoster
{
public:
    // A group of zero or less becomes 1, a commit after each posting, since step() divides by it.
    TimePoster(platform::db::Connection &conn, int group) : conn_(conn), group_(std::max(1, group))
    {
        unit_.emplace(conn_);
    }

    // One time line on its own transaction number, with its two nominal lines by the time line's side.
    void post(const QDate &date, const QString &details, const QString &reference, Currency net,
              TransType type, const QString &matter, Side side, const posting::TimeWork &work)
    {
        const qint32 number = posting::Take_Trans_Number(*unit_);
        posting::LedgerLines lines(
            conn_, {date, details, reference, QStringLiteral("0"), Currency(), net, number, 0, type});
        lines.time(matter, side, work);
        const bool debit = side == Side::Debit;
        // The two nominal lines mirror each other: time debited to a matter debits TimeControl and
        // credits TimeSuspense, and time credited does the reverse, so the pair balances.
        lines.nominal(Fixed::TimeControl, debit ? Side::Debit : Side::Credit);
        lines.nominal(Fixed::TimeSuspense, debit ? Side::Credit : Side::Debit);
        step();
    }

    // The billing's own bill of the entries, in the unit of the postings around it.
    void bill(const posting::BillEntry &entry)
    {
        posting::BillResult result;
        posting::Write_Bill(*unit_, entry, result);
        step();
    }

    // The entry closed as the program closes it when it writes it off or moves it.
    void close(const OpenEntry &e, TimeStatus status)
    {
        // The old status in the condition leaves an entry that is no longer unbilled untouched.
        // This does not count as a step, so it cannot itself trigger a commit before its posting.
        conn_.execute(
            QStringLiteral(
                "UPDATE TimeTrans SET Status = ? WHERE TransLink = ? AND SubLink = ? AND Status = ?"),
            {static_cast<int>(status), e.number, e.sub, static_cast<int>(TimeStatus::Unbilled)});
    }

    // Commits the last group, full or not. No posting may follow, because no unit is open
    // afterwards.
    void finish()
    {
        unit_->commit();
        unit_.reset();
    }

private:
    void step()
    {
        // With a group of 3, the third, sixth and ninth postings commit and open a new unit; a
        // bill counts as one posting whatever its number of entries.
        if (++count_ % group_ == 0) {
            unit_->commit();
            unit_.reset();
            unit_.emplace(conn_);
        }
    }

    platform::db::Connection &conn_;
    int group_;
    qint64 count_ = 0;
    std::optional<TransactionGuard> unit_;
};

// Entries must not be empty, and firstDay must not be after lastDay. With a newest entry of 10
// March and 14 days the result is 24 March, or 20 March if that is the last day.
QDate postingDate(const QVector<OpenEntry> &entries, int days, const QDate &firstDay, const QDate &lastDay)
{
    QDate latest = entries.front().date;
    for (const OpenEntry &e : entries)
        latest = std::max(latest, e.date);
    return std::clamp(latest.addDays(days), firstDay, lastDay);
}

// Grades repeat every four fee earners and departments every three, so the fifth in code order
// gets P and LIT. The matter at place 19 gets 20 steps of 500.00, which is 10,000.00; the one at
// place 21, a multiple of three, gets no budget.
void codesAndBudgets(platform::db::Connection &conn)
{
    TransactionGuard unit(conn);
    conn.execute(QStringLiteral("INSERT INTO GradeCodes (Code, Description) VALUES ('P', 'Partner'), "
                                "('A', 'Associate'), ('S', 'Solicitor'), ('T', 'Trainee')"));
    conn.execute(QStringLiteral("INSERT INTO DeptCodes (Code, Description) VALUES ('CON', 'Conveyancing'), "
                                "('LIT', 'Litigation'), ('PRI', 'Private client')"));
    // Grades and departments by the fee earner's place in code order.
    const char *const grades[] = {"P", "A", "S", "T"};
    const char *const departments[] = {"CON", "LIT", "PRI"};
    QStringList codes;
    conn.forEachRow(QStringLiteral("SELECT Code FROM FeeEarners ORDER BY Code"), {},
                    [&](const QVector<QVariant> &row) { codes << row.at(0).toString(); });
    for (int i = 0; i < codes.size(); ++i)
        conn.execute(QStringLiteral("UPDATE FeeEarners SET Grade = ?, Dept = ? WHERE Code = ?"),
                     {QString::fromLatin1(grades[i % std::size(grades)]),
                      QString::fromLatin1(departments[i % std::size(departments)]), codes.at(i)});
    // Two matters in three have a budget of 500.00 to 10,000.00.
    conn.execute(QStringLiteral("UPDATE Matter_Details SET Budget = (o.n % 20 + 1) * 5000000 FROM %1 WHERE "
                                "o.made = Matter_Details.Number AND o.n % 3 <> 0")
                     .arg(mattersInOrderMade()));
    unit.commit();
}

} // namespace

TimeFacts generateTimeLedger(platform::db::Connection &conn, const QStringList &matters,
                             const QDate &firstDay, const QDate &lastDay, quint64 seed, int group)
{
    QElapsedTimer clock;
    clock.start();
    codesAndBudgets(conn);
    TimeFacts facts;
    // One draw is made for each matter read, so the same seed gives the same fates only while the
    // same matters come back in the same order.
    TimeDice dice(seed * 0x9E3779B97F4A7C15ULL + 39);

    // The open time of each matter that something happens to, in date order; the fate is drawn matter by
    // matter in the read's order.
    QVector<std::pair<Fate, MatterTime>> chosen;
    std::optional<std::pair<Fate, MatterTime>> current;
    // Ends the matter being gathered, and drops it if nothing is to happen to it.
    const auto keep = [&] {
        if (current && current->first != Fate::None && !current->second.entries.isEmpty())
            chosen.append(std::move(*current));
        current.reset();
    };
    // Sorting by matter first is what lets a change of matter mark the end of a group; a matter
    // split over two runs of rows would draw twice.
    conn.forEachRow(
        QStringLiteral(
            "SELECT tt.MatterRef, m.Fee_Earner, tt.TransLink, tt.SubLink, t.Date, t.Details, "
            "t.Reference, t.Net, tt.Units, tt.FeeEarner, tt.CostAmount, tt.Multiplier, tt.ActualTime "
            "FROM TimeTrans tt JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = "
            "tt.SubLink JOIN Matter_Details m ON m.Number = tt.MatterRef "
            "WHERE tt.Status = ? AND tt.DebitCredit = 'D' ORDER BY tt.MatterRef, t.Date, "
            "tt.TransLink"),
        {static_cast<int>(TimeStatus::Unbilled)}, [&](const QVector<QVariant> &row) {
            const QString matter = row.at(0).toString();
            if (!current || current->second.matter != matter) {
                keep();
                // Out of 100, rolls 0 to 19 bill, 20 to 29 write off, 30 to 34 transfer, and the
                // other 65 leave the matter alone.
                const qint64 roll = dice.below(100);
                const Fate fate = roll < 20   ? Fate::Bill
                                  : roll < 30 ? Fate::WriteOff
                                  : roll < 35 ? Fate::Transfer
                                              : Fate::None;
                current.emplace(fate, MatterTime{matter, row.at(1).toString(), {}});
            }
            // The matter stays current though its rows are skipped, so its next row does not draw
            // again.
            if (current->first == Fate::None)
                return;
            current->second.entries.append(
                {row.at(2).toInt(), static_cast<qint16>(row.at(3).toInt()),
                 QDate::fromString(row.at(4).toString().left(10), platform::db::StoredDateFormat),
                 row.at(5).toString(), row.at(6).toString(), platform::db::currencyOf(row.at(7)),
                 row.at(8).toInt(), row.at(9).toString(), platform::db::currencyOf(row.at(10)),
                 row.at(11).toInt(), row.at(12).toInt()});
        });
    // No further row follows the last matter to end it, so it is kept here.
    keep();

    QHash<QString, int> places;
    for (int i = 0; i < matters.size(); ++i)
        places.insert(matters.at(i), i);
    TimePoster poster(conn, group);
    for (auto &[fate, m] : chosen) {
        const int count = int(m.entries.size());
        // Of 9 entries 6 are billed, a single entry is billed whole, and 600 entries stop at 200.
        if (fate == Fate::Bill) {
            // The older two thirds billed, the rest left open: a bill of their value in costs, with VAT.
            const QVector<OpenEntry> billed = m.entries.mid(0, std::clamp(count * 2 / 3, 1, kMostEntries));
            posting::BillEntry bill;
            bill.matter = m.matter;
            bill.date = postingDate(billed, 14, firstDay, lastDay);
            bill.reference = QStringLiteral("B%1").arg(m.matter);
            bill.details = QStringLiteral("Our fees");
            bill.vatCode = kRatedVatCode;
            for (const OpenEntry &e : billed)
                bill.time.append({e.number, e.sub});
            bill.costsNet = sumOf(billed).net;
            const qint64 unit = Currency::Scale / 100;
            // Whole-number division cuts a fifth of the net down to whole pence: 123.47 gives
            // 24.694, posted as 24.69.
            bill.costsVat = Currency::fromRaw(bill.costsNet.raw() / 5 / unit * unit);
            poster.bill(bill);
            ++facts.billed;
        } else if (fate == Fate::WriteOff) {
            // The older half written off.
            const QVector<OpenEntry> off = m.entries.mid(0, std::clamp(count / 2, 1, kMostEntries));
            // Of 5 entries 2 are written off, and a lone entry goes whole. Each is closed on its
            // own, but one credit carries their total.
            const Sums s = sumOf(off);
            for (const OpenEntry &e : off)
                poster.close(e, TimeStatus::WrittenOff);
            poster.post(postingDate(off, 30, firstDay, lastDay), QStringLiteral("Time written off"),
                        QStringLiteral("WO"), s.net, TransType::TimeWrittenOff, m.matter, Side::Credit,
                        {s.units, 0, m.feeEarner, TimeStatus::WrittenOff, s.cost, 0, s.minutes});
            ++facts.writtenOff;
        } else {
            // The newest few moved to the next matter of the practice.
            const QVector<OpenEntry> moved = m.entries.mid(std::max(0, count - 3));
            // The last matter wraps round to the first. A matter not in the list counts as place
            // 0, so its time goes to the second one.
            const QString to = matters.at((places.value(m.matter) + 1) % int(matters.size()));
            // With a single matter the target is itself, so nothing is closed, posted or counted.
            if (to == m.matter)
                continue;
            const Sums s = sumOf(moved);
            // Each entry arrives on the target as its own unbilled debit, keeping its fee earner,
            // cost and multiplier; the single credit after the loop takes the same total off the
            // first matter.
            for (const OpenEntry &e : moved) {
                poster.close(e, TimeStatus::TransferredOut);
                // Dated in the period it is posted in, as the transfer is.
                poster.post(std::max(e.date, firstDay), e.details, e.reference, e.net,
                            TransType::TimeTransferIn, to, Side::Debit,
                            {e.units, 0, e.feeEarner, TimeStatus::Unbilled, e.cost, e.multiplier, e.minutes});
            }
            poster.post(postingDate(moved, 7, firstDay, lastDay),
                        QStringLiteral("Time transferred to %1").arg(to), QStringLiteral("TR"), s.net,
                        TransType::TimeTransferOut, m.matter, Side::Credit,
                        {s.units, 0, QString(), TimeStatus::TransferredOut, s.cost, 0, s.minutes});
            ++facts.transferred;
        }
    }
    poster.finish();
    if (matters.size() >= 10000)
        std::printf("time ledger: %d matters billed, %d written off, %d moved, in %.1f s\n", facts.billed,
                    facts.writtenOff, facts.transferred, double(clock.elapsed()) / 1000.0);
    return facts;
}

} // namespace bench
