#include "posting/SupplierBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

using platform::db::TransactionGuard;

namespace posting {

SupplierSides supplierSides(const QString &BatchType)
{
    if (BatchType == TransType::SupplierInvoice)
        return {Side::Credit, Side::Debit, Side::OfficeDebit};
    if (BatchType == TransType::SupplierCredit)
        return {Side::Debit, Side::Credit, Side::OfficeCredit};
    return {Side::Debit, Side::Credit, QString()};
}

namespace {

bool isPayment(const QString &BatchType)
{
    return BatchType == TransType::BankPayment || BatchType == TransType::PettyCashPayment;
}

// The batch's supplier of an invoice batch is checked once: without it no row could post, and each row
// would take a number only to roll back.
std::optional<BatchResult> supplierGone(const EntryBatch &Batch, const QString &supplier,
                                        platform::db::Connection &conn)
{
    BatchResult result;
    try {
        if (CreditorT(conn).CreditorExist(supplier))
            return std::nullopt;
    } catch (const platform::runtime::Error &e) {
        result.rows.append({Batch.isEmpty() ? 0 : Batch.row(0).EntryNumber, supplier,
                            RowOutcome::StoppedByError, 0, e.description(), e.number()});
        result.stopped = true;
        return result;
    }
    const QString reason = MissingAccount(MissingAccount::Kind::Supplier, supplier).description();
    for (const BatchRow &row : Batch.rows()) {
        if (!row.used())
            break;
        result.rows.append({row.EntryNumber, supplier, RowOutcome::MissingAccount, 0, reason, 0});
    }
    return result;
}

} // namespace

BatchResult Post_Supplier_Batch(EntryBatch &Batch, const QString &BatchType, const QString &LedgerCode,
                                qint16 LedgerMode, bool ChequePerEntry, platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    const bool payment = isPayment(BatchType);
    const qint16 mode = payment ? kSupplierPayments : LedgerMode;
    const SupplierSides sides = supplierSides(BatchType);

    if (!payment)
        if (std::optional<BatchResult> gone = supplierGone(Batch, LedgerCode, conn)) {
            Batch.moveFirst();
            return *gone;
        }

    BatchRowRunner runner(conn);
    NominalT nominals(conn);
    MatterT matters(conn);
    CreditorT creditors(conn);
    Cheques cheques(conn);

    MissingAccount::Kind kind = MissingAccount::Kind::Nominal;
    std::function<bool(const QString &)> exists;
    if (mode == kSupplierPayments) {
        kind = MissingAccount::Kind::Supplier;
        exists = [&](const QString &a) { return creditors.CreditorExist(a); };
    } else if (mode == kSupplierToMatters) {
        kind = MissingAccount::Kind::Matter;
        exists = [&](const QString &a) { return matters.MatterExist(a); };
    } else if (mode == kSupplierToNominal) {
        exists = [&](const QString &a) { return nominals.NominalExist(a); };
    } else {
        exists = [](const QString &) { return true; };
    }

    return postRows(Batch, [&](const BatchRow &row) {
        // An amount out of range refuses the row before it takes a number.
        const Currency gross = row.Net + row.Vat;
        // A payment's VAT was its invoice's: the whole amount is paid out of the bank and off the supplier.
        const Currency lineNet = payment ? gross : row.Net;
        const Currency lineVat = payment ? Currency() : row.Vat;

        const RowResult posted = runner.post(
            row.EntryNumber, {row.Matter, row.Reference, row.Details, gross}, kind,
            [&] { return exists(row.Matter); },
            [&](TransactionGuard &, qint32 number) {
                LedgerLines lines(conn, {row.Date, row.Details, row.Reference, row.VatCode, lineVat, lineNet,
                                         number, 0, BatchType});
                lines.nominal(FixedNominal::SuppliersControl, sides.supplier);
                if (!lineVat.isZero())
                    lines.nominal(FixedNominal::VatControl, sides.other);
                if (payment) {
                    lines.creditor(row.Matter, sides.supplier);
                    lines.nominal(LedgerCode, sides.other);
                } else {
                    lines.creditor(LedgerCode, sides.supplier);
                    if (mode == kSupplierToMatters) {
                        lines.matter(row.Matter, sides.matter);
                        lines.nominal(FixedNominal::OfficeControl, sides.other);
                    } else {
                        lines.nominal(row.Matter, sides.other);
                    }
                }
                if (ChequePerEntry && !row.Payee.trimmed().isEmpty())
                    cheques.AddCheque(LedgerCode, row.Payee, row.Reference, row.Date, gross, row.Matter,
                                      row.Details, QString());
            });
        return posted;
    });
}

} // namespace posting
