/*
 * Loads a matter's open time entries and posts transfers, write-offs and memos on them. Each
 * posting hands its steps to runTimeUnit, which runs them as one unit and turns the exceptions
 * raised inside into a TimeLedgerResult. Transfers and write-offs first sum the entries with
 * Time_Totals, then close each entry through closeEntry and post the signed total as a credit.
 * closeEntry demands that an entry is still unbilled, so a list loaded earlier cannot be posted
 * twice.
 */
#include "time/TimeLedger.h"

#include "common/DataErrors.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"
#include "posting/Writers.h"

#include <limits>

namespace timerec {

using namespace platform::db::units;
using posting::Side;
using posting::TimeStatus;
using posting::TransType;
using posting::FixedNominal::TimeControl;
using posting::FixedNominal::TimeSuspense;

namespace {

// A refusal raised inside the unit: rolls it back and names why.
struct TimeRefusal
{
    // Becomes TimeLedgerResult::refusal in runTimeUnit, so it must be a sentence a user can read.
    QString reason;
};

// Totals are summed in 64 bits but must fit the 16-bit range, -32768 to 32767, to be posted: 40000
// minutes is refused, not cut down. It throws TimeRefusal, so call it only inside a runTimeUnit
// body, where that is caught.
int smallCount(qint64 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw TimeRefusal{QStringLiteral("The units or minutes are too large to post.")};
    return static_cast<int>(value);
}

// An entry changes status only while it is still open: another user may have moved it meanwhile.
void closeEntry(Connection &conn, const OpenTimeEntry &e, TimeStatus status)
{
    // The old status sits in the WHERE clause, so test and change are a single statement. An entry
    // that has moved on matches no row and the count is 0. The throw then undoes the whole unit:
    // if the third of five entries is gone, the first two are reopened as well.
    const int changed = conn.execute(
        QStringLiteral("UPDATE TimeTrans SET Status = ? WHERE TransLink = ? AND "
                       "SubLink = ? AND Status = ?"),
        {static_cast<int>(status), e.number, e.subNumber, static_cast<int>(TimeStatus::Unbilled)});
    if (changed != 1)
        throw TimeRefusal{QStringLiteral("An entry has been changed by another user. Nothing was posted.")};
}

// The time line's own sides on the nominal accounts: a debit debits control and credits suspense.
void timeNominals(posting::LedgerLines &lines, Side timeSide)
{
    // The two accounts always take opposite sides, so each call leaves them offsetting each other.
    const bool debit = timeSide == Side::Debit;
    lines.nominal(TimeControl, debit ? Side::Debit : Side::Credit);
    lines.nominal(TimeSuspense, debit ? Side::Credit : Side::Debit);
}

// The common frame of the postings. The body does the writing and appends the transaction numbers
// it takes; ledgerQuestion selects which locked question the update is given. A refusal, a missing
// account or a runtime error comes back as Cancelled with a reason; other exceptions pass through
// to the caller.
TimeLedgerResult runTimeUnit(Connection &conn, const QString &what,
                             const std::function<void(TransactionGuard &, QVector<qint32> &)> &body,
                             bool ledgerQuestion = false)
{
    const platform::ask::Hourglass busy;
    TimeLedgerResult result;
    QVector<qint32> numbers;
    try {
        common::DataUpdate update(conn, ledgerQuestion ? common::ledgerLockedQuestion(what)
                                                       : common::accountsLockedQuestion(what));
        result.outcome = update.run([&](TransactionGuard &unit) {
            // Should the body be run again, numbers left from an earlier attempt must not be
            // reported with the new ones.
            numbers.clear();
            body(unit, numbers);
        });
    } catch (const TimeRefusal &refusal) {
        result.outcome = UnitOutcome::Cancelled;
        result.refusal = refusal.reason;
        return result;
    } catch (const posting::MissingAccount &missing) {
        result.outcome = UnitOutcome::Cancelled;
        result.refusal = QStringLiteral("There is no account ") + missing.account() + QStringLiteral(".");
        return result;
    } catch (const platform::runtime::Error &e) {
        // Rolled back by an error (a balance out of range, ...): the window says it with its own message.
        result.outcome = UnitOutcome::Cancelled;
        result.refusal = e.description();
        return result;
    }
    // Numbers are handed out only after a commit. In any other outcome the list stays empty, since
    // those numbers belong to nothing stored.
    if (result.outcome == UnitOutcome::Committed)
        result.numbers = numbers;
    return result;
}

} // namespace

QVector<OpenTimeEntry> Load_Open_Time_Entries(const QString &matter, Connection &conn)
{
    QVector<OpenTimeEntry> entries;
    // An entry is spread over two tables, joined on number and sub-number together. The status
    // filter leaves out transferred, written-off and memo lines.
    platform::db::Recordset rs = conn.query(
        QStringLiteral("SELECT t.Number, t.SubNumber, t.Date, t.Reference, t.Details, t.Type, t.Net, "
                       "m.DebitCredit, m.Units, m.FeeEarner, m.CostAmount, m.Multiplier, m.ActualTime "
                       "FROM Transactions t INNER JOIN TimeTrans m "
                       "ON (t.Number = m.TransLink) AND (t.SubNumber = m.SubLink) "
                       "WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND m.Status = ? ORDER BY "
                       "t.Date, t.Number, t.SubNumber"),
        {matter, static_cast<int>(TimeStatus::Unbilled)});
    for (; !rs.eof(); rs.moveNext()) {
        OpenTimeEntry e;
        e.number = static_cast<qint32>(rs.integer(QStringLiteral("Number")));
        e.subNumber = static_cast<qint16>(rs.integer(QStringLiteral("SubNumber")));
        e.date = rs.date(QStringLiteral("Date"));
        e.reference = rs.text(QStringLiteral("Reference"));
        e.details = rs.text(QStringLiteral("Details"));
        e.type = rs.text(QStringLiteral("Type"));
        // A side that cannot be read is taken as a debit, so the entry counts as plus in the
        // totals.
        e.side = posting::sideOf(rs.text(QStringLiteral("DebitCredit"))).value_or(Side::Debit);
        e.units = static_cast<int>(rs.integer(QStringLiteral("Units")));
        e.net = rs.currency(QStringLiteral("Net"));
        e.feeEarner = rs.text(QStringLiteral("FeeEarner"));
        e.cost = rs.currency(QStringLiteral("CostAmount"));
        e.multiplier = static_cast<int>(rs.integer(QStringLiteral("Multiplier")));
        e.actualTime = static_cast<int>(rs.integer(QStringLiteral("ActualTime")));
        entries.append(e);
    }
    return entries;
}

// Credits reduce all four sums: a debit of 100.00 with 10 units and a credit of 30.00 with 3 units
// give 70.00 and 7 units.
TimeTotals Time_Totals(const QVector<OpenTimeEntry> &entries)
{
    TimeTotals totals;
    for (const OpenTimeEntry &e : entries) {
        const bool credit = e.side == Side::Credit;
        totals.amount += e.signedNet();
        totals.units += e.signedUnits();
        // Cost and minutes have no signed helper on the entry, so the sign is applied here.
        totals.cost += credit ? -e.cost : e.cost;
        totals.minutes += credit ? -e.actualTime : e.actualTime;
    }
    return totals;
}

QString Get_Matter_Fee_Earner(const QString &matter, Connection &conn)
{
    const platform::db::Recordset rs = conn.query(
        QStringLiteral(
            "SELECT Fee_Earner FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {matter});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Fee_Earner"));
}

// Rebuilds the entries on the target matter and takes their net off the source. With a debit of
// 100.00 and a credit of 30.00, the target gains 70.00 and the source is credited 70.00. The
// control account moves by +100, -30 and -70, so a transfer leaves it unchanged. Three entries
// yield four numbers, the closing credit's last.
TimeLedgerResult Post_Time_Transfer(const QVector<OpenTimeEntry> &entries, const TimeLine &from,
                                    const QString &toMatter, Connection &conn)
{
    const TimeTotals totals = Time_Totals(entries);
    // Tested before a unit is opened. Entries that cancel out, or whose credits outweigh their
    // debits, are refused just like an empty list.
    if (entries.isEmpty() || totals.amount <= Currency())
        return {UnitOutcome::Cancelled,
                QStringLiteral("Invalid transfer amount, must be greater than zero."),
                {}};
    if (toMatter == from.matter)
        return {UnitOutcome::Cancelled, QStringLiteral("The two matters are the same."), {}};
    return runTimeUnit(
        conn, QStringLiteral("time transfer"), [&](TransactionGuard &unit, QVector<qint32> &numbers) {
            Connection &c = unit.connection();
            posting::MatterT matters(c);
            // Checked before any number is taken or entry closed; runTimeUnit turns the exception
            // into a refusal naming the matter.
            if (!matters.MatterExist(toMatter))
                throw posting::MissingAccount(posting::MissingAccount::Kind::Matter, toMatter);
            for (const OpenTimeEntry &e : entries) {
                const qint32 n = posting::Take_Trans_Number(unit);
                closeEntry(c, e, TimeStatus::TransferredOut);
                const bool credit = e.side == Side::Credit;
                posting::LedgerLines lines(
                    c, {e.date, e.details, e.reference, QStringLiteral("0"), Currency(), e.net, n, 0,
                        credit ? TransType::TimeTransferOut : TransType::TimeTransferIn});
                // The copy is unbilled, so it is open time on the target matter and can itself be
                // transferred or written off later.
                lines.time(
                    toMatter, e.side,
                    {e.units, 0, e.feeEarner, TimeStatus::Unbilled, e.cost, e.multiplier, e.actualTime});
                timeNominals(lines, e.side);
                numbers.append(n);
            }
            const qint32 n = posting::Take_Trans_Number(unit);
            posting::LedgerLines lines(c, {from.date, from.details, from.reference, QStringLiteral("0"),
                                           Currency(), totals.amount, n, 0, TransType::TimeTransferOut});
            // Stored as transferred, not unbilled, so this credit is not loaded as an open entry
            // and subtracted a second time. It names no fee earner, as the total can span several.
            lines.time(from.matter, Side::Credit,
                       {smallCount(totals.units), 0, QString(), TimeStatus::TransferredOut, totals.cost, 0,
                        smallCount(totals.minutes)});
            timeNominals(lines, Side::Credit);
            numbers.append(n);
        });
}

// Unlike a transfer, this writes a single line under a single number, however many entries it
// closes.
TimeLedgerResult Post_Time_Write_Off(const QVector<OpenTimeEntry> &entries, const TimeLine &line,
                                     Connection &conn)
{
    const TimeTotals totals = Time_Totals(entries);
    if (entries.isEmpty() || totals.amount <= Currency())
        return {UnitOutcome::Cancelled,
                QStringLiteral("Invalid write off amount, must be greater than zero."),
                {}};
    // Read before the unit starts; a matter that is not found gives an empty name and does not
    // stop the posting.
    const QString feeEarner = Get_Matter_Fee_Earner(line.matter, conn);
    return runTimeUnit(
        conn, QStringLiteral("time write off"), [&](TransactionGuard &unit, QVector<qint32> &numbers) {
            Connection &c = unit.connection();
            const qint32 n = posting::Take_Trans_Number(unit);
            for (const OpenTimeEntry &e : entries)
                closeEntry(c, e, TimeStatus::WrittenOff);
            posting::LedgerLines lines(c, {line.date, line.details, line.reference, QStringLiteral("0"),
                                           Currency(), totals.amount, n, 0, TransType::TimeWrittenOff});
            // The written-off status keeps this credit out of the open entries, as the closed ones
            // are.
            lines.time(line.matter, Side::Credit,
                       {smallCount(totals.units), 0, feeEarner, TimeStatus::WrittenOff, totals.cost, 0,
                        smallCount(totals.minutes)});
            timeNominals(lines, Side::Credit);
            numbers.append(n);
        });
}

TimeLedgerResult Post_Time_Memo(const TimeLine &line, Connection &conn)
{
    return runTimeUnit(
        conn, QStringLiteral("memo"),
        [&](TransactionGuard &unit, QVector<qint32> &numbers) {
            Connection &c = unit.connection();
            if (!posting::MatterT(c).MatterExist(line.matter))
                throw posting::MissingAccount(posting::MissingAccount::Kind::Matter, line.matter);
            const qint32 n = posting::Take_Trans_Number(unit);
            posting::LedgerLines lines(c, {line.date, line.details, line.reference, QStringLiteral("1"),
                                           Currency(), Currency(), n, 0, TransType::Memo});
            // Units, cost and minutes are all zero and timeNominals is not called, so the nominal
            // accounts stay untouched. The memo status keeps the line out of the open entries.
            lines.time(line.matter, Side::Debit, {0, 0, QString(), TimeStatus::Memo, Currency(), 0, 0});
            numbers.append(n);
        },
        true);
}

} // namespace timerec
