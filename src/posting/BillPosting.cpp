/*
 * Posts a bill as one transaction: the costs, VAT and time lines, the marking of the chosen items
 * and the Bills record are stored together or not at all. Post_Bill checks the entry, runs
 * Write_Bill in a unit, turns the unit's outcome into a result with a reason, and after the commit
 * may call the invoice maker. Write_Bill draws its numbers first, since the later rows carry them,
 * and reads the chosen items again so that the bill rests on what is stored and not on what was
 * listed. Invoice numbers are reserved and given back in separate units, apart from the posting.
 * The invoice maker is one shared slot that InvoiceMakerScope fills and later restores.
 */
#include "posting/BillPosting.h"

#include "common/DataErrors.h"
#include "platform/db/Database.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"
#include "posting/Writers.h"

using namespace platform::db::units;
using platform::runtime::Round;

namespace posting {

namespace {

// The items of the entry are no longer what the window listed: another user billed or changed them.
class ItemsChanged : public platform::runtime::Error
{
public:
    // Reaches the caller as the result's errorNumber, by which this case can be told from other
    // rolled back postings.
    static constexpr int Number = 3197;
    ItemsChanged()
        : Error(Number,
                QStringLiteral("The unbilled items of the matter have changed since they were listed. "
                               "Refresh the list and enter the bill again."))
    {
    }
};

InvoiceMaker &invoiceMaker()
{
    // A local static is built on first use, so it is ready even if a scope object is created
    // during start-up. It is handed out by reference because InvoiceMakerScope replaces its
    // content.
    static InvoiceMaker maker;
    return maker;
}

qint16 Next_Bill_Number(TransactionGuard &unit, const QString &matter)
{
    Connection &conn = unit.connection();
    // The counter is advanced before it is read, so the number read below is this unit's own and
    // no second bill can draw it. A null counter counts as 0, which makes the first bill number 1.
    conn.execute(QStringLiteral("UPDATE Matter_Details SET BillNumber = COALESCE(BillNumber, 0) + 1 "
                                "WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                 {matter});
    const qint64 number =
        conn.scalar(
                QStringLiteral(
                    "SELECT BillNumber FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                {matter})
            .toLongLong();
    // 32767 is the largest qint16; a higher number would change its value in the cast below. The
    // throw undoes the increment along with the rest of the unit.
    if (number < 1 || number > 32767)
        throw platform::runtime::OverflowError();
    return static_cast<qint16>(number);
}

// The shown (two-decimal) amount of a list row, as the window totals it.
Currency shown(Currency amount)
{
    // Rounding each line before adding matters: two lines of 10.004 give 20.00, while their sum of
    // 20.008 would round to 20.01 and fail the comparison with the window's total.
    return Round(amount, 2);
}

// Marks each ticked line billed with its amounts as stored now; a line that is no longer an unbilled line
// of the matter, or totals that differ from the window's, roll the bill back.
void Mark_Disbursements_Billed(TransactionGuard &unit, const BillEntry &entry, qint16 bill)
{
    Connection &conn = unit.connection();
    Currency net;
    Currency vat;
    for (const LineLink &link : entry.disbursements) {
        // Matter and status are tested again here because the list may be old: a line billed or
        // moved since then returns no row.
        const Recordset rs = conn.query(
            QStringLiteral(
                "SELECT t.Net, t.Vat, m.DebitCredit FROM MatterTrans m INNER JOIN Transactions t "
                "ON t.Number = m.TransLink AND t.SubNumber = m.SubLink WHERE m.TransLink = ? "
                "AND m.SubLink = ? AND m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND m.BillStatus = ?"),
            {link.transLink, link.subLink, entry.matter, static_cast<int>(BillStatus::Unbilled)});
        // A link that stands twice in the entry also ends here, as its first pass has already set
        // the line to Billed.
        if (rs.eof())
            throw ItemsChanged();
        const Currency lineNet = rs.currency(QStringLiteral("Net"));
        const Currency lineVat = rs.currency(QStringLiteral("Vat"));
        const std::optional<Side> side = sideOf(rs.text(QStringLiteral("DebitCredit")));
        // Credits reduce the total: a debit of 100.00 and a credit of 30.00 give 70.00. A line of
        // any other side adds nothing to the totals but is still marked below.
        if (side == Side::OfficeDebit) {
            net += shown(lineNet);
            vat += shown(lineVat);
        } else if (side == Side::OfficeCredit) {
            net -= shown(lineNet);
            vat -= shown(lineVat);
        }
        // The outstanding amounts are the stored ones, neither rounded nor given a sign for a
        // credit line.
        conn.execute(
            QStringLiteral("UPDATE MatterTrans SET BillNumber = ?, BillStatus = ?, OutNet = ?, "
                           "OutVat = ? WHERE TransLink = ? AND SubLink = ?"),
            {bill, static_cast<int>(BillStatus::Billed), lineNet, lineVat, link.transLink, link.subLink});
    }
    // Compared after the lines have been updated; that is harmless because the throw takes those
    // updates back with the unit.
    if (net != entry.disbNet || vat != entry.disbVat)
        throw ItemsChanged();
}

// Marks each picked time row billed and sums the time as stored now.
void Mark_Time_Billed(TransactionGuard &unit, const BillEntry &entry, qint16 bill, BillResult &result)
{
    Connection &conn = unit.connection();
    // The sums start from zero here, so running the unit's work again on the same result would not
    // count the time twice.
    result.timeNet = {};
    result.timeUnits = 0;
    result.timeCost = {};
    for (const LineLink &link : entry.time) {
        const Recordset rs = conn.query(
            QStringLiteral(
                "SELECT t.Net, tt.Units, tt.CostAmount FROM TimeTrans tt INNER JOIN Transactions t "
                "ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink WHERE tt.TransLink = ? "
                "AND tt.SubLink = ? AND tt.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND tt.Status = ?"),
            {link.transLink, link.subLink, entry.matter, static_cast<int>(TimeStatus::Unbilled)});
        if (rs.eof())
            throw ItemsChanged();
        result.timeNet += rs.currency(QStringLiteral("Net"));
        result.timeUnits += static_cast<int>(rs.integer(QStringLiteral("Units")));
        result.timeCost += rs.currency(QStringLiteral("CostAmount"));
        // Time is checked by matter and status alone; its totals come from the stored rows and are
        // not compared with figures in the entry.
        conn.execute(QStringLiteral("UPDATE TimeTrans SET BillNumber = ?, Status = ? WHERE TransLink = ? AND "
                                    "SubLink = ?"),
                     {bill, static_cast<int>(TimeStatus::Billed), link.transLink, link.subLink});
    }
    // The sum is built in an int and held to the 16-bit range at the end; beyond it the whole bill
    // is rolled back.
    if (result.timeUnits > 32767 || result.timeUnits < -32768)
        throw platform::runtime::OverflowError();
}

void Add_Bill_Record(TransactionGuard &unit, const BillEntry &entry, qint16 bill, qint32 number)
{
    // Costs of 200.00 and 35.00 with disbursements of 100.00 and 17.50 give 352.50 outstanding.
    // The fixed SubLink 1 below is the costs line that Write_Bill posts, and the empty name with
    // process 0 leaves the new bill free to lock.
    const Currency outstanding = entry.costsNet + entry.costsVat + entry.disbNet + entry.disbVat;
    unit.connection().execute(
        QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, CostsNet, CostsVat, DisbNet, DisbVat, "
                       "Outstanding, TransLink, SubLink, Canceled, UserName, Process) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, '', 0)"),
        {entry.matter, bill, entry.costsNet, entry.costsVat, entry.disbNet, entry.disbVat, outstanding,
         number});
}

QString vatAccount()
{
    // Under cash accounting VAT falls due when the client pays, not when the bill is issued, so
    // until then it is kept out of the control account.
    return common::SystemVatType == CashVatType ? FixedNominal::VatSuspense : FixedNominal::VatControl;
}

} // namespace

qint32 Reserve_Invoice_Number(Connection &conn)
{
    qint32 reserved = 0;
    common::DataUpdate update(conn, common::recordLockedQuestion());
    const UnitOutcome outcome = update.run([&](TransactionGuard &unit) {
        // Cleared inside the unit so that a number from an earlier run of this body cannot be
        // returned if a later one stops early.
        reserved = 0;
        const qint64 next =
            unit.connection().scalar(QStringLiteral("SELECT InvoiceNumber FROM Counters")).toLongLong();
        // 2147483647 is the largest qint32. Refusing it keeps the advanced counter within that
        // range, so 2147483646 is the last number handed out. On return the unit has changed
        // nothing and the caller gets 0.
        if (next <= 0 || next >= 2147483647)
            return;
        // Inside the unit's write lock: read and advance are one step against other workstations.
        if (unit.connection().execute(
                QStringLiteral(
                    "UPDATE Counters SET InvoiceNumber = InvoiceNumber + 1 WHERE InvoiceNumber = ?"),
                {next}) > 0)
            reserved = static_cast<qint32>(next);
    });
    return outcome == UnitOutcome::Committed ? reserved : 0;
}

bool Give_Back_Invoice_Number(qint32 held, Connection &conn)
{
    if (held <= 0)
        return false;
    int written = 0;
    common::DataUpdate update(conn, common::recordLockedQuestion());
    const UnitOutcome outcome = update.run([&](TransactionGuard &unit) {
        // Works only while the counter still stands just above the held number. With 500 held and
        // the counter at 501 it goes back to 500; once another user has drawn 501 the counter is
        // 502, no row matches and 500 stays unused. Widening before adding 1 avoids overflow at
        // the top of the range.
        written = unit.connection().execute(
            QStringLiteral("UPDATE Counters SET InvoiceNumber = ? WHERE InvoiceNumber = ?"),
            {held, static_cast<qint64>(held) + 1});
    });
    return outcome == UnitOutcome::Committed && written > 0;
}

Recordset Unbilled_Disbursements(const QString &matter, Connection &conn)
{
    // Selects by the same status that Mark_Disbursements_Billed demands again at posting, so a
    // line listed here can still be refused later.
    return conn.query(
        QStringLiteral(
            "SELECT * FROM Transactions t INNER JOIN MatterTrans m ON t.Number = "
            "m.TransLink AND t.SubNumber = m.SubLink WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND "
            "m.BillStatus = ? ORDER BY t.Date, t.Number, t.SubNumber"),
        {matter, static_cast<int>(BillStatus::Unbilled)});
}

Recordset Unbilled_Time(const QString &matter, Connection &conn)
{
    // Time has its own status column and its own enum, TimeStatus; the BillStatus of matter lines
    // plays no part here.
    return conn.query(QStringLiteral("SELECT * FROM Transactions t INNER JOIN TimeTrans tt ON t.Number = "
                                     "tt.TransLink AND t.SubNumber = tt.SubLink WHERE tt.MatterRef COLLATE "
                                     "NOCASE = ? COLLATE NOCASE AND "
                                     "tt.Status = ? ORDER BY t.Date, t.Number, t.SubNumber"),
                      {matter, static_cast<int>(TimeStatus::Unbilled)});
}

void BillUnitResult::rolledBackBy(const platform::runtime::Error &e)
{
    outcome = BillOutcome::RolledBack;
    reason = e.description();
    errorNumber = e.number();
}

BillOutcome Bill_Outcome_Of(UnitOutcome outcome, const QString &what, QString &reason,
                            const std::optional<platform::db::DbError> &cancelledBy)
{
    // `reason` is left untouched on Committed and filled in all other cases. DuplicateKey, InDoubt
    // and both kinds of cancelling share the outcome RolledBack, so the text is what tells them
    // apart.
    switch (outcome) {
    case UnitOutcome::Committed:
        return BillOutcome::Committed;
    case UnitOutcome::Fatal:
        reason = QStringLiteral("The data files could not be reached.");
        return BillOutcome::Fatal;
    case UnitOutcome::DuplicateKey:
        reason = QStringLiteral("A line of the %1 is in the ledger already.").arg(what);
        return BillOutcome::RolledBack;
    // Differs from the other RolledBack cases in that the posting may have been stored, which is
    // why the text asks the user to look for it first.
    case UnitOutcome::InDoubt:
        reason = QStringLiteral("The connection to the server was lost as the %1 was being posted, and the "
                                "server could not be asked whether it was: look for it before entering it "
                                "again.")
                     .arg(what);
        return BillOutcome::RolledBack;
    case UnitOutcome::Cancelled:
        // The handler's Cancel, said as what the user was told of.
        if (cancelledBy && cancelledBy->category() == platform::db::ErrorCategory::ConnectionLost) {
            // Here, unlike in doubt, the loss came before anything was stored, so the text can
            // invite the user to post again.
            reason =
                QStringLiteral("The connection to the server was lost before the %1 was stored: nothing of "
                               "it was stored.  Post it again when the server is back.")
                    .arg(what);
            return BillOutcome::RolledBack;
        }
        if (cancelledBy && cancelledBy->category() == platform::db::ErrorCategory::DiskFull) {
            reason = common::Disk_Full_Text(*cancelledBy);
            return BillOutcome::RolledBack;
        }
        // Reached when the cancelling error is unknown or is neither a lost connection nor a full
        // disk.
        reason =
            QStringLiteral("The posting was cancelled: another user has locked the table to be updated.");
        return BillOutcome::RolledBack;
    case UnitOutcome::CancelledAtLock:
        break;
    }
    reason = QStringLiteral("The posting was cancelled: an account to be updated is locked by another user.");
    return BillOutcome::RolledBack;
}

void Write_Bill(TransactionGuard &unit, const BillEntry &entry, BillResult &result)
{
    Connection &conn = unit.connection();
    const Currency costsNet = entry.costsNet;
    const Currency totalVat = entry.costsVat + entry.disbVat;
    const qint32 number = Take_Trans_Number(unit);
    const qint16 bill = Next_Bill_Number(unit, entry.matter);
    // Both markings come before the ledger lines: a changed item stops the bill early, and the
    // time line below needs the sums that Mark_Time_Billed puts into `result`.
    Mark_Disbursements_Billed(unit, entry, bill);
    Mark_Time_Billed(unit, entry, bill, result);

    if (!result.timeNet.isZero()) {
        LedgerLines time(conn, {entry.date,
                                entry.details,
                                entry.reference,
                                QStringLiteral("0"),
                                {},
                                result.timeNet,
                                number,
                                3,
                                TransType::TimeBilled});
        // Takes the billed time off the matter at its stored value, which may differ from the
        // costs charged. The two nominal entries are equal and opposite, so the nominal ledger
        // stays in balance.
        time.time(entry.matter, Side::Credit,
                  TimeWork{.units = result.timeUnits, .status = TimeStatus::Billed, .cost = result.timeCost});
        time.nominal(FixedNominal::TimeControl, Side::Credit);
        time.nominal(FixedNominal::TimeSuspense, Side::Debit);
    }

    LedgerLines costs(conn, {entry.date, entry.details, entry.reference, entry.vatCode, entry.costsVat,
                             costsNet, number, 1, TransType::CostsIssued});
    // Written even when the costs are zero, because the Bills record points to this line. It
    // carries the costs VAT as outstanding, although that VAT is posted by the line below.
    costs.matter(
        entry.matter, Side::OfficeDebit,
        MatterBill{
            .status = BillStatus::BillCosts, .number = bill, .outNet = costsNet, .outVat = entry.costsVat});
    if (!costsNet.isZero()) {
        costs.nominal(FixedNominal::OfficeControl, Side::Debit);
        costs.nominal(FixedNominal::CostsControl, Side::Credit);
    }

    // VAT on costs and disbursements goes into one line: 35.00 and 17.50 post 52.50. The
    // disbursements' net is not posted again, as their own lines are already in the ledger.
    if (!totalVat.isZero()) {
        // Net and Vat both carry the VAT: the office side moves by Net, the VAT account by Vat.
        LedgerLines vat(conn, {entry.date, QStringLiteral("VAT on Bill"), entry.reference, entry.vatCode,
                               totalVat, totalVat, number, 2, TransType::CostsIssued});
        vat.matter(entry.matter, Side::OfficeDebit,
                   MatterBill{.status = BillStatus::BillVat, .number = bill});
        vat.nominal(FixedNominal::OfficeControl, Side::Debit);
        vat.nominal(vatAccount(), Side::Credit);
    }

    // Uses both numbers drawn above; being in the same unit, it cannot exist without its ledger
    // lines.
    Add_Bill_Record(unit, entry, bill, number);
    result.transNumber = number;
    result.billNumber = bill;
}

BillResult Post_Bill(const BillEntry &entry, Connection &conn)
{
    // The three refusals come before the unit opens, so a refused entry uses up neither a
    // transaction number nor a bill number.
    if (!entry.date.isValid())
        return refusedUnit<BillResult>(QStringLiteral("The bill has no valid date."));
    // Only the sum is tested: a negative part, such as disbursements in credit, is accepted if the
    // whole stays above zero.
    if (entry.costsNet + entry.costsVat + entry.disbNet + entry.disbVat <= Currency())
        return refusedUnit<BillResult>(QStringLiteral("The bill total must be greater than zero."));
    if (!MatterT(conn).MatterExist(entry.matter))
        return refusedUnit<BillResult>(
            MissingAccount(MissingAccount::Kind::Matter, entry.matter).description());

    BillResult result;
    common::DataUpdate update(conn, common::accountsLockedQuestion(QStringLiteral("costs issued")));
    UnitOutcome outcome = UnitOutcome::Cancelled;
    try {
        outcome = update.run([&](TransactionGuard &unit) { Write_Bill(unit, entry, result); });
    } catch (const platform::runtime::Error &e) {
        result.rolledBackBy(e);
        // Write_Bill may have filled these in before the unit failed; zeroing them keeps a caller
        // from using numbers that belong to no stored bill.
        result.transNumber = result.billNumber = 0;
        return result;
    }
    result.outcome = Bill_Outcome_Of(outcome, QStringLiteral("bill"), result.reason, update.cancelledBy());
    if (!result.committed()) {
        result.transNumber = result.billNumber = 0;
        return result;
    }

    if (entry.createInvoice) {
        // The bill is committed by now, so an error here is kept in invoiceProblem and the outcome
        // stays Committed.
        try {
            Create_Invoice(entry.matter, result.billNumber, entry.date, entry.reference);
        } catch (const platform::runtime::Error &e) {
            result.invoiceProblem = e.description();
        }
    }
    return result;
}

void Create_Invoice(const QString &matter, qint16 billNumber, const QDate &invoiceDate,
                    const QString &invoiceNumber)
{
    // With no maker installed the call does nothing and reports no error.
    if (invoiceMaker())
        invoiceMaker()(matter, billNumber, invoiceDate, invoiceNumber);
}

// The earlier maker is saved before the new one takes its place. Nested scopes must end in reverse
// order, or an outer maker would be put back too early.
InvoiceMakerScope::InvoiceMakerScope(InvoiceMaker maker) : previous_(std::move(invoiceMaker()))
{
    invoiceMaker() = std::move(maker);
}

InvoiceMakerScope::~InvoiceMakerScope()
{
    invoiceMaker() = std::move(previous_);
}

} // namespace posting
