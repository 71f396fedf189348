/*
 * Lists a supplier's open items, posts payments with their allocations, posts cancellations, and
 * keeps the mark that shows who holds a supplier record. The items from Load_Unallocated have the
 * type that Post_Allocation takes back with a payment set on them. Both posting functions run one
 * unit through common::DataUpdate, in which the refusals are tested before the first write. An
 * empty refusal text means the posting may go on, and resultOf or rolledBackBy turns the ending
 * into the caller's result.
 */
#include "suppliers/SupplierPayments.h"

#include "common/DataErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"
#include "posting/Writers.h"
#include "suppliers/SupplierRecords.h"

namespace suppliers {

using namespace platform::db::units;
namespace FixedNominal = posting::FixedNominal;
namespace BankBand = posting::BankBand;

namespace {

// Item amounts carry a sign for their direction, while Allocated is raised by the plain size of a
// payment; this drops the sign for comparing and storing.
Currency absolute(Currency c)
{
    return c.isNegative() ? -c : c;
}

// The account's reason for refusal, read inside the unit: missing, closed or no bank of the two kinds.
QString accountRefusal(Connection &c, const QString &code)
{
    const platform::db::Recordset rs = c.query(
        QStringLiteral("SELECT Status FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), {code});
    // The tests run from missing to closed to wrong kind, and the first that applies gives the
    // reason.
    if (rs.eof())
        return QStringLiteral("Account %1 does not exist.").arg(code);
    if (rs.text(QStringLiteral("Status")).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Account %1 is closed.").arg(code);
    if (paymentAccountOf(code) == PaymentAccount::None)
        return QStringLiteral("Account %1 is not a valid Bank/Petty Cash account.").arg(code);
    // Empty text means no objection; the posting functions test it with isEmpty.
    return {};
}

QString supplierRefusal(Connection &c, const QString &supplier)
{
    return supplierExists(c, supplier) ? QString()
                                       : QStringLiteral("Supplier %1 does not exist.").arg(supplier);
}

// A refused posting leaves its unit without writing, and that unit still commits. So Committed
// alone does not mean posted: the refusal text decides, and a refused posting reports number 0.
SupplierPostingResult resultOf(UnitOutcome outcome, const QString &refusal, qint32 number)
{
    SupplierPostingResult result;
    if (outcome == UnitOutcome::Committed) {
        result.outcome = refusal.isEmpty() ? SupplierPostingOutcome::Posted : SupplierPostingOutcome::Refused;
        result.reason = refusal;
        result.transNumber = refusal.isEmpty() ? number : 0;
    } else {
        result.outcome =
            outcome == UnitOutcome::Fatal ? SupplierPostingOutcome::Fatal : SupplierPostingOutcome::Stopped;
    }
    return result;
}

// An error the unit was rolled back by (a balance out of range, ...): refused, its reason for the window.
SupplierPostingResult rolledBackBy(const platform::runtime::Error &e)
{
    SupplierPostingResult result;
    result.outcome = SupplierPostingOutcome::Refused;
    result.reason = e.description();
    return result;
}

} // namespace

PaymentAccount paymentAccountOf(const QString &code)
{
    // The bands are compared as text, where a longer code can slip in between: "12345" sorts after
    // "1200" and before "1299". Testing the length first keeps such codes out. Both ends of a band
    // belong to it.
    if (code.size() != 4)
        return PaymentAccount::None;
    if (code >= BankBand::OfficeFrom && code <= BankBand::OfficeTo)
        return PaymentAccount::OfficeBank;
    if (code >= BankBand::PettyCashFrom && code <= BankBand::PettyCashTo)
        return PaymentAccount::PettyCash;
    return PaymentAccount::None;
}

// Decides the sign of an open item in Load_Unallocated. Types other than these two count as
// lowering what is owed.
bool raisesWhatIsOwed(const QString &type)
{
    return type.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0 ||
           type.compare(QLatin1String("BR"), Qt::CaseInsensitive) == 0;
}

QVector<OpenItem> Load_Unallocated(Connection &conn, const QString &supplier)
{
    platform::db::Recordset rs = conn.query(
        QStringLiteral("SELECT t.Date, t.Number, c.SubLink, t.Reference, t.Details, t.Type, t.Net, "
                       "t.Vat, c.Allocated FROM Transactions t INNER JOIN CreditorTrans c ON t.Number = "
                       "c.TransLink AND t.SubNumber = c.SubLink WHERE c.CreditorRef COLLATE NOCASE = ? "
                       "COLLATE NOCASE ORDER BY t.Date, "
                       "t.Number"),
        {supplier});
    QVector<OpenItem> items;
    for (; !rs.eof(); rs.moveNext()) {
        const Currency total = rs.currency(QStringLiteral("Net")) + rs.currency(QStringLiteral("Vat"));
        // Read apart from the amount, because an empty Allocated also comes out as 0. A line with
        // a total of 0 is listed while Allocated is empty, and left out once it holds 0.
        const bool empty = rs.isNull(QStringLiteral("Allocated"));
        const Currency allocated = rs.currency(QStringLiteral("Allocated"));
        if (!empty && allocated == total)
            continue;
        OpenItem item;
        item.date = rs.date(QStringLiteral("Date"));
        item.number = static_cast<qint32>(rs.integer(QStringLiteral("Number")));
        item.subNumber = static_cast<qint16>(rs.integer(QStringLiteral("SubLink")));
        item.reference = rs.text(QStringLiteral("Reference"));
        item.details = rs.text(QStringLiteral("Details"));
        item.type = rs.text(QStringLiteral("Type"));
        const Currency open = total - allocated;
        // The sign shows the direction. With Net 100, Vat 20 and Allocated 50, an "SI" line has 70
        // outstanding and a line of a type that lowers the debt has -70.
        item.outstanding = raisesWhatIsOwed(item.type) ? open : -open;
        items.push_back(item);
    }
    return items;
}

// Allocates payments to open items and, when the amount is above zero, also posts the payment
// itself, all in one unit. The items are gone through twice, first to check each one against the
// database and then to write.
SupplierPostingResult Post_Allocation(const AllocationEntry &entry, Connection &conn)
{
    QString refusal;
    qint32 number = 0;
    UnitOutcome outcome = UnitOutcome::Cancelled;
    try {
        outcome =
            common::DataUpdate(conn, common::ledgerLockedQuestion(QStringLiteral("payment")))
                .run([&](TransactionGuard &unit) {
                    Connection &c = unit.connection();
                    // Assigned afresh at the start of the unit, so a run repeated after a conflict
                    // does not keep the reason found by the run before.
                    refusal = supplierRefusal(c, entry.supplier);
                    // The account matters only when money is posted; an allocation with an amount
                    // of zero or less needs none.
                    if (refusal.isEmpty() && entry.amount > Currency())
                        refusal = accountRefusal(c, entry.account);
                    // Each item read again: another workstation may have allocated it meanwhile.
                    for (const OpenItem &item : entry.items) {
                        // Stops on a refusal found before the loop or at the item before, so the
                        // first reason is the one reported.
                        if (!refusal.isEmpty())
                            return;
                        // Items without a payment are neither checked nor changed.
                        if (item.payment.isZero())
                            continue;
                        const platform::db::Recordset rs = c.query(
                            QStringLiteral("SELECT t.Net, t.Vat, c.Allocated FROM CreditorTrans c INNER JOIN "
                                           "Transactions t ON t.Number = c.TransLink AND t.SubNumber = "
                                           "c.SubLink WHERE c.TransLink = ? AND c.SubLink = ? AND "
                                           "c.CreditorRef COLLATE NOCASE = "
                                           "? COLLATE NOCASE"),
                            {item.number, item.subNumber, entry.supplier});
                        // The key includes the supplier, so a line that now belongs to another
                        // account counts as gone too.
                        if (rs.eof()) {
                            refusal = QStringLiteral("Transaction %1 is no longer on the supplier's account.")
                                          .arg(item.number);
                            return;
                        }
                        const Currency open = rs.currency(QStringLiteral("Net")) +
                                              rs.currency(QStringLiteral("Vat")) -
                                              rs.currency(QStringLiteral("Allocated"));
                        // Sizes are compared because open has the raw sign of the ledger line,
                        // while an item's payment may be negative. Of 120 with 50 allocated, 70 is
                        // open: a payment of 70 or -70 passes, and 80 is refused with "70.00" in
                        // the message.
                        if (absolute(item.payment) > absolute(open))
                            refusal =
                                QStringLiteral("Transaction %1 has only %2 outstanding.")
                                    .arg(item.number)
                                    .arg(platform::runtime::Format(absolute(open), QStringLiteral("0.00")));
                    }
                    // Catches a refusal at the last item, which the test inside the loop no longer
                    // sees. It has to stand before the first write: returning with a refusal
                    // commits the unit, so an update already made would remain.
                    if (!refusal.isEmpty())
                        return;
                    // Adds to the stored figure in the database. COALESCE is needed because NULL
                    // plus a number is NULL in SQL: an empty Allocated with a payment of 40
                    // becomes 40.
                    for (const OpenItem &item : entry.items)
                        if (!item.payment.isZero())
                            c.execute(
                                QStringLiteral("UPDATE CreditorTrans SET Allocated = COALESCE(Allocated, "
                                               "0) + ? WHERE TransLink = ? AND SubLink = ? AND "
                                               "CreditorRef COLLATE NOCASE = ? COLLATE NOCASE"),
                                {absolute(item.payment), item.number, item.subNumber, entry.supplier});
                    // With nothing paid, the allocations are the whole posting. The result is then
                    // Posted with transaction number 0.
                    if (entry.amount <= Currency())
                        return;
                    number = posting::Take_Trans_Number(unit);
                    // Post_Cancellation lets both kinds of account through as well, but here the
                    // kind also chooses the transaction type.
                    const bool petty = paymentAccountOf(entry.account) == PaymentAccount::PettyCash;
                    posting::LedgerLines lines(c,
                                               posting::TransLine{entry.date,
                                                                  entry.details,
                                                                  entry.reference,
                                                                  QStringLiteral("0"),
                                                                  {},
                                                                  entry.amount,
                                                                  number,
                                                                  0,
                                                                  petty ? posting::TransType::PettyCashPayment
                                                                        : posting::TransType::BankPayment});
                    // The control account and the paying account take opposite sides of the same
                    // amount, which keeps the nominal ledger in balance. The supplier's line
                    // follows the control account's side and carries the part of the payment
                    // already allocated.
                    lines.nominal(FixedNominal::SuppliersControl, posting::Side::Debit);
                    lines.creditor(entry.supplier, posting::Side::Debit, entry.allocated);
                    lines.nominal(entry.account, posting::Side::Credit);
                    // A payee of blanks counts as none, and no cheque is recorded. The test trims
                    // the name, but it is passed on as entered.
                    if (entry.cheque && !entry.payee.trimmed().isEmpty())
                        posting::Cheques(c).AddCheque(entry.account, entry.payee, entry.reference, entry.date,
                                                      entry.amount, entry.supplier, entry.details, QString());
                });
    } catch (const platform::runtime::Error &e) {
        return rolledBackBy(e);
    }
    return resultOf(outcome, refusal, number);
}

// Posts money coming back from a supplier into a bank or petty cash account, with its checks and
// writes in one unit. Unlike Post_Allocation it takes no items and updates no Allocated figure
// itself.
SupplierPostingResult Post_Cancellation(const CancellationEntry &entry, Connection &conn)
{
    QString refusal;
    qint32 number = 0;
    UnitOutcome outcome = UnitOutcome::Cancelled;
    try {
        outcome = common::DataUpdate(
                      conn, {QStringLiteral("Unable to update, the ledger to be updated is locked by "
                                            "another user."),
                             QStringLiteral("Data Access Warning.")})
                      .run([&](TransactionGuard &unit) {
                          Connection &c = unit.connection();
                          refusal = supplierRefusal(c, entry.supplier);
                          if (refusal.isEmpty())
                              refusal = accountRefusal(c, entry.account);
                          // Tested last, so a missing supplier or an unusable account is reported
                          // ahead of a wrong amount. Zero is refused as well as a negative figure.
                          if (refusal.isEmpty() && entry.amount <= Currency())
                              refusal = QStringLiteral("Invalid amount, must be greater than zero.");
                          if (!refusal.isEmpty())
                              return;
                          // Taken once the checks have passed, so a refusal uses up no number.
                          number = posting::Take_Trans_Number(unit);
                          posting::LedgerLines lines(c, posting::TransLine{entry.date,
                                                                           entry.details,
                                                                           entry.reference,
                                                                           QStringLiteral("0"),
                                                                           {},
                                                                           entry.amount,
                                                                           number,
                                                                           1,
                                                                           posting::TransType::BankReceipt});
                          // The sides are the reverse of a payment's: the supplier and the control
                          // account are credited and the bank or petty cash account is debited, by
                          // the same amount.
                          lines.creditor(entry.supplier, posting::Side::Credit);
                          lines.nominal(FixedNominal::SuppliersControl, posting::Side::Credit);
                          lines.nominal(entry.account, posting::Side::Debit);
                      });
    } catch (const platform::runtime::Error &e) {
        return rolledBackBy(e);
    }
    return resultOf(outcome, refusal, number);
}

// An empty mark and a NULL one both come back as empty text. The result suits heldBy in
// Take_Supplier_Mark, which treats the two alike.
QString supplierMark(Connection &conn, const QString &supplier)
{
    return conn
        .scalar(QStringLiteral(
                    "SELECT CreditorLocked FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                {supplier})
        .toString();
}

// Writes the current user's name as the mark, provided the mark is still the one the caller saw in
// heldBy. Test and write are one UPDATE, so two workstations cannot both succeed from the same
// reading: if both saw it empty, the first writes its user, the second matches no row and gets
// false.
bool Take_Supplier_Mark(Connection &conn, const QString &supplier, const QString &heldBy)
{
    if (supplier.isEmpty())
        return false;
    int written = 0;
    const UnitOutcome outcome =
        common::DataUpdate(conn, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
            written =
                unit.connection().execute(QStringLiteral("UPDATE Creditors SET CreditorLocked = ? WHERE "
                                                         "Reference COLLATE NOCASE = ? COLLATE NOCASE AND "
                                                         "COALESCE(CreditorLocked, '') = COALESCE(?, '')"),
                                          {common::CurrentUser, supplier, heldBy});
        });
    // A commit is not enough, since an UPDATE that matched no row commits too; one changed row
    // shows that the mark was taken.
    return outcome == UnitOutcome::Committed && written == 1;
}

// Clears the mark only while it holds the current user's name, so a mark taken over by another
// user stays. The caller is not told whether a row was changed.
void Release_Supplier_Mark(Connection &conn, const QString &supplier)
{
    if (supplier.isEmpty())
        return;
    common::DataUpdate(conn, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Creditors SET CreditorLocked = '' WHERE Reference "
                                                 "COLLATE NOCASE = ? COLLATE NOCASE AND CreditorLocked = ?"),
                                  {supplier, common::CurrentUser});
    });
}

} // namespace suppliers
