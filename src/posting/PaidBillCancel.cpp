/*
 * Cancels a paid bill in one unit, after reading its figures and deciding whether it may be
 * cancelled. Read_Paid_Bill gathers the figures, Paid_Bill_Refusal judges them, and
 * Post_Bill_Cancellation runs both again inside the unit before it writes. The amounts posted come
 * from that second reading, which must match what the entry carries. The refund, the memo and any
 * client money share one transaction number under sub-numbers 0, 1 and 2.
 */
#include "posting/PaidBillCancel.h"

#include "common/DataErrors.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"
#include "posting/Writers.h"

#include <QStringList>

using namespace platform::db::units;
using platform::runtime::Format;

namespace posting {

namespace {

// Thrown inside the unit to abandon it; its text reaches the caller through rolledBackBy.
class PaidBillChanged : public platform::runtime::Error
{
public:
    static constexpr int Number = 3199;
    explicit PaidBillChanged(const QString &why) : Error(Number, why) {}
};

} // namespace

PaidBillFigures Read_Paid_Bill(const QString &matter, qint16 billNumber, Connection &conn)
{
    PaidBillFigures f;
    const Recordset bill = conn.query(
        QStringLiteral("SELECT b.Outstanding, b.CostsNet, b.CostsVat, b.DisbNet, b.DisbVat, b.Canceled, "
                       "b.BillNumber, t.Date, t.Details, t.Reference, t.VatCode FROM Bills b INNER JOIN "
                       "Transactions t ON t.Number = b.TransLink AND t.SubNumber = b.SubLink WHERE "
                       "b.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND b.BillNumber = ?"),
        {matter, billNumber});
    // The inner join needs the bill's own transaction line as well, so a bill without one also
    // comes back with found false.
    if (bill.eof())
        return f;
    f.found = true;
    f.outstanding = bill.currency(QStringLiteral("Outstanding"));
    f.outlays = bill.currency(QStringLiteral("DisbNet")) + bill.currency(QStringLiteral("DisbVat"));
    // Costs of 100 with 20 VAT and outlays of 30 with 6 VAT give outlays 36 and a bill amount of
    // 156.
    f.billAmount =
        bill.currency(QStringLiteral("CostsNet")) + bill.currency(QStringLiteral("CostsVat")) + f.outlays;
    f.canceled = bill.integer(QStringLiteral("Canceled")) != 0;
    f.billNumber = static_cast<qint16>(bill.integer(QStringLiteral("BillNumber")));
    f.date = bill.date(QStringLiteral("Date"));
    f.details = bill.text(QStringLiteral("Details"));
    f.reference = bill.text(QStringLiteral("Reference"));
    f.vatCode = bill.text(QStringLiteral("VatCode")).trimmed();

    // Types and sides compared exactly, as stored.
    const QString lines = QStringLiteral(
        "FROM Transactions t INNER JOIN MatterTrans m ON t.Number = m.TransLink AND t.SubNumber = "
        "m.SubLink WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND m.BillNumber = ?");
    // One pass over the bill's lines, each CASE picking its own type. The client transfer also
    // tests the side, so a transfer line on another side is left out. LastPaid has no ELSE and is
    // therefore null when there is no cost payment, which is why it is tested before it is read.
    const Recordset sums = conn.query(
        QStringLiteral("SELECT SUM(CASE WHEN t.Type = ? THEN t.Net ELSE 0 END) AS Paid, SUM(CASE WHEN t.Type "
                       "= ? THEN t.Net ELSE 0 END) AS Credited, SUM(CASE WHEN t.Type = ? AND m.DebitCredit = "
                       "? THEN t.Net ELSE 0 END) AS FromClient, MAX(CASE WHEN t.Type = ? THEN t.Date END) "
                       "AS LastPaid ") +
            lines,
        {codeText(TransType::CostPayment), codeText(TransType::CreditNote),
         codeText(TransType::TransferDebit), codeText(Side::ClientDebit), codeText(TransType::CostPayment),
         matter, billNumber});
    f.amountPaid = sums.currency(QStringLiteral("Paid"));
    f.amountCredit = sums.currency(QStringLiteral("Credited"));
    f.clientAmount = sums.currency(QStringLiteral("FromClient"));
    if (!sums.isNull(QStringLiteral("LastPaid")))
        f.lastPaymentDate = sums.date(QStringLiteral("LastPaid"));
    // Summed in a query of its own because a payment can have more than one BillPayments row.
    // Joined into the query above, a payment of 120 with two such rows would be counted as 240.
    f.paymentVat = platform::db::currencyOf(conn.scalar(
        QStringLiteral("SELECT SUM(bp.Vat) FROM BillPayments bp INNER JOIN Transactions t ON t.Number = "
                       "bp.PaidTransNumber AND t.SubNumber = bp.PaidTransSub INNER JOIN MatterTrans m ON "
                       "t.Number = m.TransLink AND t.SubNumber = m.SubLink WHERE t.Type = ? AND "
                       "m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND m.BillNumber = ?"),
        {codeText(TransType::CostPayment), matter, billNumber}));
    return f;
}

// The first reason that applies is the one shown, so the order of the tests decides the text. A
// bill that was not found must be caught first, since its other figures are only defaults and its
// zero outstanding would pass as paid.
QString Paid_Bill_Refusal(const PaidBillFigures &bill)
{
    if (!bill.found)
        return QStringLiteral("The bill is not on the matter.");
    if (!bill.outstanding.isZero())
        return QStringLiteral("This bill has not been paid in full. ") +
               Format(bill.outstanding, QStringLiteral("0.00")) + QStringLiteral(" outstanding.");
    if (bill.canceled || bill.billNumber < 1)
        return QStringLiteral("This bill has already been canceled.");
    if (!bill.outlays.isZero())
        return QStringLiteral("This bill has outlays of ") + Format(bill.outlays, QStringLiteral("0.00")) +
               QStringLiteral(" and cannot be canceled with this option");
    // Nothing outstanding does not prove a payment: a bill can also be cleared by a credit note,
    // and then there is no money to refund.
    if (bill.amountPaid <= Currency())
        return QStringLiteral("There are no payments against this bill.");
    return {};
}

PaidBillCancelResult Post_Bill_Cancellation(const PaidBillCancelEntry &entry, Connection &conn)
{
    if (!entry.date.isValid())
        return refusedUnit<PaidBillCancelResult>(QStringLiteral("The cancellation has no valid date."));
    // Taken from the entry, yet it also decides inside the unit whether client lines are written.
    // That holds because the unit goes on only when the bill's client amount equals the entry's.
    const bool fromClient = !entry.clientAmount.isZero();
    if (fromClient && entry.clientBank.isEmpty())
        return refusedUnit<PaidBillCancelResult>(
            QStringLiteral("A client bank account is needed to receive the client money."));
    if (!MatterT(conn).MatterExist(entry.matter))
        return refusedUnit<PaidBillCancelResult>(
            MissingAccount(MissingAccount::Kind::Matter, entry.matter).description());
    NominalT nominals(conn);
    // The client bank is checked only when client money is involved, as its code may otherwise be
    // empty.
    const QStringList accounts = fromClient ? QStringList{entry.officeBank, entry.clientBank, entry.feeAdjust}
                                            : QStringList{entry.officeBank, entry.feeAdjust};
    for (const QString &code : accounts)
        if (!nominals.NominalExist(code))
            return refusedUnit<PaidBillCancelResult>(
                MissingAccount(MissingAccount::Kind::Nominal, code).description());

    PaidBillCancelResult result;
    // Kept outside the lambda so that the number can be reported once the unit has ended.
    qint32 number = 0;
    common::DataUpdate update(conn, common::ledgerLockedQuestion(QStringLiteral("memo")));
    UnitOutcome outcome = UnitOutcome::Cancelled;
    try {
        outcome = update.run([&](TransactionGuard &unit) {
            Connection &c = unit.connection();
            // Checked again here, so that two workstations cannot both cancel the bill.
            const PaidBillFigures bill = Read_Paid_Bill(entry.matter, entry.billNumber, c);
            const QString refusal = Paid_Bill_Refusal(bill);
            if (!refusal.isEmpty())
                throw PaidBillChanged(refusal);
            // Any difference stops the unit, even one that leaves the bill fully paid, such as the
            // same total with a different share of VAT.
            if (bill.amountPaid != entry.amountPaid || bill.paymentVat != entry.paymentVat ||
                bill.clientAmount != entry.clientAmount)
                throw PaidBillChanged(QStringLiteral("The payments against the bill have changed since it "
                                                     "was shown. Enter the bill again."));
            // Taken only after the checks have passed, and shared by all the lines below.
            number = Take_Trans_Number(unit);

            // The amount paid is gross, so Net is what remains after VAT: 120 paid with 20 VAT
            // gives Net 100. A Gross bank is credited 120, a Net fee account debited 100 and VAT
            // control 20, which balances.
            LedgerLines refund(c, {entry.date, entry.details, entry.reference, bill.vatCode, bill.paymentVat,
                                   bill.amountPaid - bill.paymentVat, number, 0, TransType::BankPayment});
            refund.nominal(entry.officeBank, Side::Credit);
            refund.nominal(entry.feeAdjust, Side::Debit);
            if (!bill.paymentVat.isZero())
                refund.nominal(FixedNominal::VatControl, Side::Debit);

            LedgerLines memo(c, {entry.date,
                                 entry.details,
                                 entry.reference,
                                 QStringLiteral("1"),
                                 {},
                                 {},
                                 number,
                                 1,
                                 TransType::Memo});
            // Both amounts of the memo are zero, so the line shows on the matter without moving
            // its balance.
            memo.matter(entry.matter, Side::OfficeDebit, MatterBill{.status = BillStatus::NotBillable});

            if (fromClient) {
                LedgerLines back(c, {entry.date,
                                     entry.details,
                                     entry.reference,
                                     QStringLiteral("1"),
                                     {},
                                     bill.clientAmount,
                                     number,
                                     2,
                                     TransType::BankReceipt});
                // With no VAT on this line, the matter, the client bank and client control are all
                // posted from the client amount alone.
                back.matter(entry.matter, Side::ClientCredit, MatterBill{.status = BillStatus::BySide});
                back.nominal(entry.clientBank, Side::Debit);
                back.nominal(FixedNominal::ClientControl, Side::Credit);
            }

            // Set in the same unit as the postings, so the flag and the refund stand or fall
            // together; a later attempt then meets the canceled test.
            c.execute(QStringLiteral("UPDATE Bills SET Canceled = ? WHERE MatterRef COLLATE NOCASE = ? "
                                     "COLLATE NOCASE AND BillNumber = ?"),
                      {true, entry.matter, entry.billNumber});
            platform::db::noteChange(c, platform::db::ChangeKind::Matter, entry.matter);
        });
    } catch (const platform::runtime::Error &e) {
        result.rolledBackBy(e);
        return result;
    }
    result.outcome =
        Bill_Outcome_Of(outcome, QStringLiteral("cancellation"), result.reason, update.cancelledBy());
    // The number is given out only after a commit; in a unit that was not stored it would point to
    // no transaction.
    if (result.committed())
        result.transNumber = number;
    return result;
}

} // namespace posting
