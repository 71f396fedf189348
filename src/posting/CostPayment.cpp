/*
 * Posts a payment against a bill: the allocated items are settled one by one, and what they add up
 * to becomes the ledger lines. Post_Cost_Payment checks the entry, then runs Write_Cost_Payment in
 * one unit. That takes the transaction number first, because each settlement refers to it, and
 * lets Settle_Bill_Item split every allocation into net and VAT. The payment lines and the
 * cash-basis VAT lines are built from those sums, not from a total in the entry. An item that no
 * longer fits its allocation throws out of the unit.
 */
#include "posting/CostPayment.h"

#include "common/DataErrors.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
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

// VAT of codes 1 to 15 goes on line code + 2; VAT of any other code on the line after them, so that the
// lines and the two balances always carry the same VAT.
constexpr qint16 kOtherVatLine = 18;

} // namespace

// The three-argument arg fills all places at once, so a percent sign in the item text is not taken
// for a place. With 50 allocated to item 412/3 that owes 40, the message names 50.00, 412/3 and
// 40.00.
OverAllocatedItem::OverAllocatedItem(const QString &item, Currency allocated, Currency owed)
    : Error(Number,
            QStringLiteral("%1 is allocated to the item %2, which owes only %3: the allocation is more "
                           "than there is to pay.")
                .arg(platform::runtime::Format(allocated, QStringLiteral("#,##0.00")), item,
                     platform::runtime::Format(owed, QStringLiteral("#,##0.00"))))
{
}

// Settles one item and returns the net and VAT this payment took off it. The two always add up to
// a.allocated, however the split rounds, because the VAT is what remains after the net.
SettledItem Settle_Bill_Item(TransactionGuard &unit, const QString &matter, qint16 billNumber,
                             const ItemAllocation &a, qint32 paidTrans)
{
    // The item as it stands now, not as it was listed.
    const Recordset rs = unit.connection().query(
        QStringLiteral("SELECT t.Net, t.Vat, t.VatCode, t.Type, m.OutNet, m.OutVat, m.DebitCredit FROM "
                       "MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = "
                       "m.SubLink WHERE m.TransLink = ? AND m.SubLink = ? AND m.MatterRef COLLATE NOCASE = ? "
                       "COLLATE NOCASE AND "
                       "m.BillNumber = ? AND m.BillStatus <> ? AND m.BillStatus <> ?"),
        {a.item.transLink, a.item.subLink, matter, billNumber, static_cast<int>(BillStatus::NotBillable),
         static_cast<int>(BillStatus::BillVat)});
    // No row means the item has left this bill or matter, or now has a status that cannot be paid.
    if (rs.eof())
        throw BillItemsChanged();
    const Currency net = rs.currency(QStringLiteral("Net"));
    const Currency vat = rs.currency(QStringLiteral("Vat"));
    const Currency outNet = rs.currency(QStringLiteral("OutNet"));
    const Currency outVat = rs.currency(QStringLiteral("OutVat"));
    const bool credit = sideOf(rs.text(QStringLiteral("DebitCredit"))) == Side::OfficeCredit;
    const Currency owed = outNet + outVat;
    // The comparison is made only when the caller passed the amount it listed; without one, the
    // checks below still apply.
    if (a.listedOwed && *a.listedOwed != owed)
        throw BillItemsChanged();
    // A credit can only be taken whole, as a negative allocation: one with 120 outstanding needs
    // exactly -120. Any other item may be paid in part, but never by a negative amount.
    if (credit ? a.allocated != -owed : a.allocated < Currency())
        throw BillItemsChanged();
    if (!credit && a.allocated > owed)
        throw OverAllocatedItem(QStringLiteral("%1/%2").arg(a.item.transLink).arg(a.item.subLink),
                                a.allocated, owed);

    // The split is worked on everything settled so far, not on this payment alone, so rounding
    // does not build up over part payments. Take an item of 100 + 20 with 60 + 12 outstanding and
    // 36 allocated: settled is 36 + 120 - 72 = 84, split 70 and 14. That leaves 30 + 6
    // outstanding, and this payment took 30 + 6.
    const Currency settled = a.allocated + (net + vat) - owed;
    // The ratio is single precision: what settles the whole item takes its net exactly, so the split's
    // rounding never stays on the item.
    const Currency netSettled = settled == net + vat ? net : Net_Part(settled, Calc_Net_Ratio(net, vat));
    Currency newOutNet = net - netSettled;
    Currency newOutVat = vat - (settled - netSettled);
    SettledItem paid;
    paid.net = outNet - newOutNet;
    paid.vat = outVat - newOutVat;
    paid.vatCode = rs.text(QStringLiteral("VatCode")).trimmed();
    paid.costs = transTypeOf(rs.text(QStringLiteral("Type"))) == TransType::CostsIssued;
    Add_Bill_Payment(unit, paid.net, paid.vat, a.item.transLink, a.item.subLink, paidTrans, 1);
    // For a credit the formula runs the wrong way: -120 on an untouched 100 + 20 gives 200 + 40
    // outstanding. That is right for working out the paid -100 and -20, but the credit is now used
    // up, so zero is stored.
    if (credit)
        newOutNet = newOutVat = {};
    Set_Outstanding_Amounts(unit, newOutNet, newOutVat, a.item.transLink, a.item.subLink);
    return paid;
}

// Runs inside the caller's unit and relies on it to undo everything on a throw, as items are
// settled before the later ones are checked.
void Write_Cost_Payment(TransactionGuard &unit, const CostPaymentEntry &entry, CostPaymentResult &result)
{
    Connection &conn = unit.connection();
    const bool transfer = !entry.transferAccount.isEmpty();
    const bool retention = !transfer && !entry.retentionAccount.isEmpty() && entry.retention > Currency();
    const qint32 number = Take_Trans_Number(unit);
    result.transNumber = number;
    result.net = result.vat = {};
    std::map<QString, Currency> vatByCode;
    for (const ItemAllocation &a : entry.items) {
        if (a.allocated.isZero())
            continue;
        const SettledItem paid = Settle_Bill_Item(unit, entry.matter, entry.billNumber, a, number);
        result.net += paid.net;
        result.vat += paid.vat;
        // Credits come in negative, so a code's VAT can shrink or cancel out here.
        vatByCode[paid.vatCode] += paid.vat;
    }

    const Currency total = result.net + result.vat;
    // Every line of the payment is under VAT code 0: its VAT is the bill's.
    const auto paymentLine = [&](const QString &details, Currency amount, qint16 sub, TransType type) {
        return LedgerLines(
            conn, {entry.date, details, entry.reference, QStringLiteral("0"), {}, amount, number, sub, type});
    };
    // Credits can balance the other items exactly, as 120 against -120. The items are then
    // settled, but no money moves and the bill's outstanding total stays as it is.
    if (!total.isZero()) {
        LedgerLines pay = paymentLine(entry.details, total, 1, TransType::CostPayment);
        pay.matter(entry.matter, Side::OfficeCredit,
                   MatterBill{.status = BillStatus::NotBillable, .number = entry.billNumber});
        pay.nominal(FixedNominal::OfficeControl, Side::Credit);
        pay.nominal(entry.officeBank, Side::Debit);
        Reduce_Bill_Outstanding(unit, entry.matter, entry.billNumber, total);
    }
    if (transfer && !total.isZero()) {
        LedgerLines from = paymentLine(entry.details, total, 2, TransType::TransferDebit);
        from.matter(entry.matter, Side::ClientDebit,
                    MatterBill{.status = BillStatus::NotBillable, .number = entry.billNumber});
        from.nominal(FixedNominal::ClientControl, Side::Debit);
        from.nominal(entry.transferAccount, Side::Credit);
    } else if (retention) {
        LedgerLines kept = paymentLine(entry.matter + QStringLiteral(" (") +
                                           QString::number(entry.billNumber) + QStringLiteral(") Ret. Tax"),
                                       entry.retention, 2, TransType::BankReceipt);
        kept.nominal(entry.officeBank, Side::Credit);
        kept.nominal(entry.retentionAccount, Side::Debit);
    }

    // On the cash basis the VAT now paid moves from suspense to control, one line per code; each
    // line moves both balances by its own VAT, so lines and balances carry the same codes.
    if (common::SystemVatType == CashVatType && !result.vat.isZero()) {
        const auto vatLine = [&](const QString &code, Currency vat, qint16 sub) {
            // The amount goes in as VAT with no net, the reverse of paymentLine.
            LedgerLines v(conn, {entry.date,
                                 QStringLiteral("Cost Payment Vat"),
                                 entry.reference,
                                 code,
                                 vat,
                                 {},
                                 number,
                                 sub,
                                 TransType::CostPayment});
            v.nominal(FixedNominal::VatControl, Side::Credit);
            v.nominal(FixedNominal::VatSuspense, Side::Debit);
        };
        Currency other;
        for (const auto &[code, amount] : vatByCode) {
            bool numeric = false;
            const int k = code.toInt(&numeric);
            if (amount.isZero())
                continue;
            if (!numeric || k < 1 || k > 15) {
                other += amount;
                continue;
            }
            vatLine(QString::number(k), amount, static_cast<qint16>(k + 2));
        }
        if (!other.isZero()) {
            vatLine(QStringLiteral("0"), other, kOtherVatLine);
        }
    }
}

// Refuses a bad entry before the unit starts, so a refusal takes no transaction number. The items
// themselves are checked only inside the unit, where they are read afresh.
CostPaymentResult Post_Cost_Payment(const CostPaymentEntry &entry, Connection &conn)
{
    if (!entry.date.isValid())
        return refusedUnit<CostPaymentResult>(QStringLiteral("The payment has no valid date."));
    if (entry.items.isEmpty())
        return refusedUnit<CostPaymentResult>(QStringLiteral("Nothing of the payment is allocated."));
    if (conn.query(QStringLiteral("SELECT 1 FROM Bills WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND "
                                  "BillNumber = ?"),
                   {entry.matter, entry.billNumber})
            .eof())
        return refusedUnit<CostPaymentResult>(QStringLiteral("The bill is not on the matter."));
    NominalT nominals(conn);
    // An empty code is passed over, since a payment need not have a transfer or retention account.
    for (const QString &code : {entry.officeBank, entry.transferAccount, entry.retentionAccount})
        if (!code.isEmpty() && !nominals.NominalExist(code))
            return refusedUnit<CostPaymentResult>(
                MissingAccount(MissingAccount::Kind::Nominal, code).description());

    CostPaymentResult result;
    common::DataUpdate update(conn, common::accountsLockedQuestion(QStringLiteral("cost payment")));
    UnitOutcome outcome = UnitOutcome::Cancelled;
    try {
        outcome = update.run([&](TransactionGuard &unit) { Write_Cost_Payment(unit, entry, result); });
    } catch (const platform::runtime::Error &e) {
        result.rolledBackBy(e);
        // The number was set while the unit ran and was rolled back with it, so it must not reach
        // the caller. The net and VAT sums are not cleared; they mean something only when
        // committed() is true.
        result.transNumber = 0;
        return result;
    }
    result.outcome = Bill_Outcome_Of(outcome, QStringLiteral("payment"), result.reason, update.cancelledBy());
    if (!result.committed())
        result.transNumber = 0;
    return result;
}

} // namespace posting
