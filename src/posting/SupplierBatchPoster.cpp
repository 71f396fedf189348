#include "posting/SupplierBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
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
    Transaction transactions(conn);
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
        const Currency gross = row.Net + row.Vat;

        const RowResult posted = runner.post(
            row.EntryNumber, {row.Matter, row.Reference, row.Details, gross}, kind,
            [&] { return exists(row.Matter); },
            [&](TransactionGuard &, qint32 number) {
                transactions.AddTrans(row.Date, row.Details, row.Reference, row.VatCode, row.Vat, row.Net,
                                      number, 0, BatchType);
                nominals.AddTrans(FixedNominal::SuppliersControl, number, 0, sides.supplier, false);
                nominals.UpdateBalance(FixedNominal::SuppliersControl, gross, sides.supplier);
                if (!row.Vat.isZero()) {
                    nominals.AddTrans(FixedNominal::VatControl, number, 0, sides.other, false);
                    nominals.UpdateBalance(FixedNominal::VatControl, row.Vat, sides.other);
                }
                if (payment) {
                    creditors.AddTrans(row.Matter, number, 0, sides.supplier, Currency());
                    creditors.UpdateBalance(row.Matter, row.Net, sides.supplier);
                    nominals.AddTrans(LedgerCode, number, 0, sides.other, false);
                    nominals.UpdateBalance(LedgerCode, row.Net, sides.other);
                } else {
                    creditors.AddTrans(LedgerCode, number, 0, sides.supplier, Currency());
                    creditors.UpdateBalance(LedgerCode, gross, sides.supplier);
                    if (mode == kSupplierToMatters) {
                        matters.AddTrans(row.Matter, number, 0, sides.matter,
                                         static_cast<qint16>(BillStatus::BySide), 0, Currency(), Currency(),
                                         QString());
                        matters.UpdateBalance(row.Matter, row.Net, sides.matter);
                        nominals.AddTrans(FixedNominal::OfficeControl, number, 0, sides.other, false);
                        nominals.UpdateBalance(FixedNominal::OfficeControl, row.Net, sides.other);
                    } else {
                        nominals.AddTrans(row.Matter, number, 0, sides.other, false);
                        nominals.UpdateBalance(row.Matter, row.Net, sides.other);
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
