#include "posting/CreditNote.h"

#include "common/DataErrors.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "posting/BillLock.h"
#include "posting/BillPayments.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"
#include "posting/Writers.h"

#include <map>

using namespace platform::db::units;

namespace posting {

namespace {

// Thrown inside the unit, after the transaction number has been taken, so that the number is
// rolled back with the rest; Post_Credit_Note catches it and reports its text.
class BillNotCancellable : public platform::runtime::Error
{
public:
    static constexpr int Number = 3198;
    BillNotCancellable()
        : Error(Number, QStringLiteral("The bill can no longer be cancelled: it has been paid, credited or "
                                       "cancelled meanwhile, or its period has ended."))
    {
    }
};

// What the unit has credited so far. Two sums must hold for the lines to balance: costsCredit and
// outlaysCredit together make creditNet, and the amounts in vatByCode together make creditVat.
// Whoever adds to one side has to add to the other.
struct CreditTotals
{
    // In a cancellation this is the costs alone, because the outlays go back to the matter
    // unbilled and are not credited.
    Currency creditNet;
    Currency creditVat;
    Currency costsCredit;
    Currency outlaysCredit;
    std::map<QString, Currency> vatByCode;
};

// On the cash basis the VAT of an unpaid bill still waits in suspense, since only a payment moves
// it to control, so a credit has to take it out of suspense. On any other basis it is taken from
// control.
QString creditVatAccount()
{
    return common::SystemVatType == CashVatType ? FixedNominal::VatSuspense : FixedNominal::VatControl;
}

// Compares the bill's original amounts with what is outstanding: any payment or credit has lowered
// the latter. Run with the unit's own connection, it sees the bill as the unit will change it.
bool cancellable(Connection &conn, const QString &matter, qint16 billNumber)
{
    // A cancelled bill carries its number negated, so this also stops a second cancellation.
    if (billNumber < 1)
        return false;
    // The inner join drops a bill whose transaction is not there; it then reads as not
    // cancellable.
    const Recordset rs = conn.query(
        QStringLiteral("SELECT b.CostsNet, b.CostsVat, b.DisbNet, b.DisbVat, b.Outstanding, t.Number "
                       "FROM Bills b INNER JOIN Transactions t ON t.Number = b.TransLink AND "
                       "t.SubNumber = b.SubLink WHERE b.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND "
                       "b.BillNumber = ?"),
        {matter, billNumber});
    if (rs.eof())
        return false;
    // A null amount gives no sum to compare, so the bill is refused rather than the null being
    // counted as zero.
    for (const char *column : {"CostsNet", "CostsVat", "DisbNet", "DisbVat", "Outstanding"})
        if (rs.isNull(QLatin1String(column)))
            return false;
    // For example, costs 100.00 + 20.00 and disbursements 50.00 + 10.00 make 180.00. With 180.00
    // outstanding the bill is untouched; after a payment of 30.00 only 150.00 is outstanding and
    // the test fails.
    const Currency whole = rs.currency(QStringLiteral("CostsNet")) + rs.currency(QStringLiteral("CostsVat")) +
                           rs.currency(QStringLiteral("DisbNet")) + rs.currency(QStringLiteral("DisbVat"));
    return whole == rs.currency(QStringLiteral("Outstanding")) &&
           Is_Current_Period_Trans(static_cast<qint32>(rs.integer(QStringLiteral("Number"))));
}

// Frees one line only, found by both links, so other lines of the same transaction keep their bill
// number.
void Unbill_Bill_Items(TransactionGuard &unit, qint32 transLink, qint16 subLink)
{
    unit.connection().execute(
        QStringLiteral("UPDATE MatterTrans SET BillNumber = 0, BillStatus = ? WHERE TransLink = ? AND "
                       "SubLink = ?"),
        {static_cast<int>(BillStatus::Unbilled), transLink, subLink});
}

// Goes by the transaction alone, without the sub-number, so that the bill's VAT line is marked
// together with its costs line. The test for a number above zero leaves unbilled lines at 0 and
// keeps a negated number from turning positive again.
void Negate_Bill_Item_Numbers(TransactionGuard &unit, qint32 transLink)
{
    unit.connection().execute(QStringLiteral("UPDATE MatterTrans SET BillNumber = -BillNumber WHERE "
                                             "TransLink = ? AND BillNumber > 0"),
                              {transLink});
}

// `amount` counts only for a credit note; a cancellation clears whatever is outstanding. After a
// cancellation the bill is no longer found under its positive number, so anything that looks it up
// that way has to run earlier in the unit.
void Update_Bill_Outstanding(TransactionGuard &unit, const QString &matter, qint16 billNumber,
                             Currency amount, bool cancelling)
{
    if (cancelling) {
        unit.connection().execute(
            QStringLiteral("UPDATE Bills SET Outstanding = 0, BillNumber = -BillNumber "
                           "WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND BillNumber = ?"),
            {matter, billNumber});
        platform::db::noteChange(unit.connection(), platform::db::ChangeKind::Matter, matter);
    } else
        Reduce_Bill_Outstanding(unit, matter, billNumber, amount);
}

// The cancellation's side of the items: the costs line cleared and, with the bill's VAT line, marked by the
// negative number; the outlays and credit items freed for a later bill. Read inside the unit.
void Cancel_Bill_Items(TransactionGuard &unit, const CreditNoteEntry &entry, CreditTotals &totals)
{
    const Recordset items = Bill_Items(entry.matter, entry.billNumber, unit.connection());
    for (int i = 0; i < items.recordCount(); ++i) {
        // The copy is what gets positioned, so `items` itself can stay const.
        Recordset r = items;
        r.setPosition(i);
        const qint32 transLink = static_cast<qint32>(r.integer(QStringLiteral("TransLink")));
        const qint16 subLink = static_cast<qint16>(r.integer(QStringLiteral("SubLink")));
        const Currency vat = r.currency(QStringLiteral("Vat"));
        const QString code = r.text(QStringLiteral("VatCode")).trimmed();
        if (transTypeOf(r.text(QStringLiteral("Type"))) == TransType::CostsIssued) {
            // Assigned, not added: the bill is taken to have one costs line, whose net is all the
            // net a cancellation credits.
            totals.costsCredit = totals.creditNet = r.currency(QStringLiteral("Net"));
            totals.creditVat += vat;
            totals.vatByCode[code] += vat;
            Set_Outstanding_Amounts(unit, {}, {}, transLink, subLink);
            Negate_Bill_Item_Numbers(unit, transLink);
        } else if (sideOf(r.text(QStringLiteral("DebitCredit"))) == Side::OfficeDebit) {
            // Only the VAT of an outlay is credited. Its net stays owed by the matter as an
            // unbilled outlay, so crediting it here would give it away.
            totals.creditVat += vat;
            totals.vatByCode[code] += vat;
            Unbill_Bill_Items(unit, transLink, subLink);
        } else {
            // A credit item had lowered the bill's VAT, so its VAT is taken off. With 20.00 on the
            // costs, 10.00 on an outlay and 4.00 on a credit item, creditVat ends at 26.00.
            totals.creditVat -= vat;
            totals.vatByCode[code] -= vat;
            Unbill_Bill_Items(unit, transLink, subLink);
        }
    }
}

// Frees the bill's time for a later bill and returns it to the time account. Summed once, inside the unit:
// a retried unit starts again from the rolled-back state.
Currency Cancel_Billed_Time(TransactionGuard &unit, const CreditNoteEntry &entry, qint32 number)
{
    Connection &conn = unit.connection();
    // Has to come before the update below, which sets to 0 the very bill number this query selects
    // by.
    const Recordset sums = conn.query(
        QStringLiteral("SELECT SUM(t.Net) AS TimeNet, SUM(tt.CostAmount) AS TimeCost, SUM(tt.Units) AS "
                       "TimeUnits FROM TimeTrans tt INNER JOIN Transactions t ON t.Number = tt.TransLink "
                       "AND t.SubNumber = tt.SubLink WHERE tt.MatterRef COLLATE NOCASE = ? COLLATE NOCASE "
                       "AND tt.BillNumber = ?"),
        {entry.matter, static_cast<qint32>(entry.billNumber)});
    const Currency net = sums.currency(QStringLiteral("TimeNet"));
    const Currency cost = sums.currency(QStringLiteral("TimeCost"));
    const qint64 units = sums.integer(QStringLiteral("TimeUnits"));
    // The units must fit a signed 16-bit number; a larger sum throws, which rolls back the whole
    // cancellation.
    if (units > 32767 || units < -32768)
        throw platform::runtime::OverflowError();
    conn.execute(
        QStringLiteral("UPDATE TimeTrans SET BillNumber = 0, Status = ? WHERE MatterRef COLLATE NOCASE = ? "
                       "COLLATE NOCASE AND "
                       "BillNumber = ?"),
        {static_cast<int>(TimeStatus::Unbilled), entry.matter, static_cast<qint32>(entry.billNumber)});
    // The rows have already been freed at this point, so time without a value becomes unbilled
    // too, just without a ledger line.
    if (net.isZero())
        return net;
    LedgerLines time(conn, {entry.date,
                            QStringLiteral("Costs Canceled"),
                            entry.reference,
                            QStringLiteral("0"),
                            {},
                            net,
                            number,
                            kCreditTimeLine,
                            TransType::TimeTransferIn});
    // The transfer itself is entered as Billed: the rows freed above already stand for the
    // unbilled time, and this entry must not count as more of it.
    time.time(entry.matter, Side::Debit,
              TimeWork{.units = static_cast<int>(units), .status = TimeStatus::Billed, .cost = cost});
    time.nominal(FixedNominal::TimeControl, Side::Debit);
    time.nominal(FixedNominal::TimeSuspense, Side::Credit);
    return net;
}

// Debits one nominal account with a net amount. The VAT amount is left empty because
// creditVatLines books all VAT on lines of its own.
void creditLine(Connection &conn, const CreditNoteEntry &entry, qint32 number, qint16 sub, Currency net,
                const QString &account)
{
    LedgerLines line(conn, {entry.date,
                            entry.details,
                            entry.reference,
                            QStringLiteral("0"),
                            {},
                            net,
                            number,
                            sub,
                            TransType::CreditNote});
    line.nominal(account, Side::Debit);
}

// One "Credit Note Vat" line per code; each moves the VAT account by its own VAT, so the lines and the
// balance carry the same codes, those outside 1 to 15 together on a line of their own.
void creditVatLines(Connection &conn, const CreditNoteEntry &entry, qint32 number, const CreditTotals &totals)
{
    if (totals.creditVat.isZero())
        return;
    Currency other;
    // The amount goes in as VAT with an empty net, the reverse of creditLine.
    const auto vatLine = [&](const QString &code, Currency amount, qint16 sub) {
        LedgerLines v(conn, {entry.date,
                             QStringLiteral("Credit Note Vat"),
                             entry.reference,
                             code,
                             amount,
                             {},
                             number,
                             sub,
                             TransType::CreditNote});
        v.nominal(creditVatAccount(), Side::Debit);
    };
    for (const auto &[code, amount] : totals.vatByCode) {
        if (amount.isZero())
            continue;
        bool numeric = false;
        const int c = code.toInt(&numeric);
        if (numeric && c >= 1 && c <= 15)
            vatLine(QString::number(c), amount, static_cast<qint16>(3 + c));
        else
            other += amount;
    }
    if (!other.isZero())
        vatLine(QStringLiteral("0"), other, kCreditOtherVatLine);
}

} // namespace

// The answer holds only for the moment it is given, so Post_Credit_Note asks again inside its
// unit.
bool Can_Cancel_Bill(const QString &matter, qint16 billNumber, Connection &conn)
{
    return cancellable(conn, matter, billNumber);
}

// The checks up to the unit use plain reads and return before a transaction number is taken.
// Everything that depends on the bill's current state is checked again inside the unit.
CreditNoteResult Post_Credit_Note(const CreditNoteEntry &entry, Connection &conn)
{
    if (!entry.date.isValid())
        return refusedUnit<CreditNoteResult>(QStringLiteral("The credit note has no valid date."));
    if (!entry.cancelling && entry.items.isEmpty())
        return refusedUnit<CreditNoteResult>(QStringLiteral("Nothing of the credit note is allocated."));
    if (conn.query(QStringLiteral("SELECT 1 FROM Bills WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND "
                                  "BillNumber = ?"),
                   {entry.matter, entry.billNumber})
            .eof())
        return refusedUnit<CreditNoteResult>(QStringLiteral("The bill is not on the matter."));

    CreditNoteResult result;
    qint32 number = 0;
    common::DataUpdate update(conn, common::accountsLockedQuestion(QStringLiteral("credit note")));
    UnitOutcome outcome = UnitOutcome::Cancelled;
    try {
        outcome = update.run([&](TransactionGuard &unit) {
            // Taken first because the settled items and the returned time are recorded against
            // this number while the totals are still being gathered.
            number = Take_Trans_Number(unit);
            // Declared inside the unit's body so that a retry starts from zero; outside it, a
            // second run would add the same items twice.
            CreditTotals totals;
            // The result outlives a rolled-back run, so a figure left by that run is cleared here.
            result.timeNet = {};
            if (entry.cancelling) {
                if (!cancellable(unit.connection(), entry.matter, entry.billNumber))
                    throw BillNotCancellable();
                Cancel_Bill_Items(unit, entry, totals);
                result.timeNet = Cancel_Billed_Time(unit, entry, number);
            } else {
                for (const ItemAllocation &a : entry.items) {
                    if (a.allocated.isZero())
                        continue;
                    // The totals use what was really booked, the fall in the item's net and VAT,
                    // and not the allocated amount split again, so the ledger lines agree with the
                    // items.
                    const SettledItem credited =
                        Settle_Bill_Item(unit, entry.matter, entry.billNumber, a, number);
                    totals.creditNet += credited.net;
                    totals.creditVat += credited.vat;
                    totals.vatByCode[credited.vatCode] += credited.vat;
                    (credited.costs ? totals.costsCredit : totals.outlaysCredit) += credited.net;
                }
            }

            Connection &c = unit.connection();
            // Cancelling a bill with costs 100.00 + 20.00 and an outlay of 50.00 + 10.00 gives net
            // 100.00, VAT 30.00 and gross 130.00; the outlay's 50.00 stays on the matter.
            result.gross = totals.creditNet + totals.creditVat;
            // In a cancellation the matter line carries the negative number, which keeps it with
            // the cancelled bill's costs and VAT lines.
            const qint16 lineBill =
                entry.cancelling ? static_cast<qint16>(-entry.billNumber) : entry.billNumber;
            if (!result.gross.isZero()) {
                LedgerLines note(c, {entry.date,
                                     entry.details,
                                     entry.reference,
                                     QStringLiteral("0"),
                                     {},
                                     result.gross,
                                     number,
                                     1,
                                     TransType::CreditNote});
                note.matter(entry.matter, Side::OfficeCredit,
                            MatterBill{.status = BillStatus::NotBillable, .number = lineBill});
                note.nominal(FixedNominal::OfficeControl, Side::Credit);
            }
            // Stands outside the test for a zero gross, so that a bill cancelled with nothing to
            // credit is still marked as cancelled.
            Update_Bill_Outstanding(unit, entry.matter, entry.billNumber, result.gross, entry.cancelling);
            // Arises from credited items only; a cancellation leaves outlaysCredit at zero.
            if (!totals.outlaysCredit.isZero())
                creditLine(c, entry, number, 2, totals.outlaysCredit, FixedNominal::BadDebtsControl);
            if (!totals.costsCredit.isZero())
                creditLine(c, entry, number, 3, totals.costsCredit, FixedNominal::CostsControl);
            creditVatLines(c, entry, number, totals);
        });
    } catch (const platform::runtime::Error &e) {
        result.rolledBackBy(e);
        return result;
    }
    result.outcome =
        Bill_Outcome_Of(outcome, QStringLiteral("credit note"), result.reason, update.cancelledBy());
    // Both numbers are handed out only after a commit, since a rolled-back unit's number belongs
    // to no transaction. The gross and timeNet are filled inside the unit, so they too mean
    // something only when the result is committed.
    if (result.committed()) {
        result.transNumber = number;
        result.billNumber = entry.cancelling ? static_cast<qint16>(-entry.billNumber) : entry.billNumber;
    }
    return result;
}

} // namespace posting
