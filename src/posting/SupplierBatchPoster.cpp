/*
 * Turns a batch of supplier invoices, credit notes or payments into ledger postings.
 * Post_Supplier_Batch settles the mode and the sides once, fills an EntryPosting with callbacks
 * that check a row's account, work out its amounts and write its lines, and hands it to
 * postEntries. For invoices and credit notes the batch's one supplier is looked up first, and a
 * missing one ends the run before postEntries is reached. The callbacks hold the call's locals by
 * reference, so they are good only while it runs.
 */
#include "posting/SupplierBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

namespace posting {

// A credit note is the exact mirror of an invoice. The last return takes payments and every other
// type, and gives no matter side.
SupplierSides supplierSides(TransType BatchType)
{
    if (BatchType == TransType::SupplierInvoice)
        return {Side::Credit, Side::Debit, Side::OfficeDebit};
    if (BatchType == TransType::SupplierCredit)
        return {Side::Debit, Side::Credit, Side::OfficeCredit};
    return {Side::Debit, Side::Credit, std::nullopt};
}

namespace {

bool isPayment(TransType BatchType)
{
    return BatchType == TransType::BankPayment || BatchType == TransType::PettyCashPayment;
}

// The batch's supplier of an invoice batch is checked once: without it no row could post, and each row
// would take a number only to roll back.
std::optional<BatchResult> supplierGone(const EntryBatch &Batch, const QString &supplier,
                                        platform::db::Connection &conn)
{
    BatchResult result;
    // A failed lookup is not a missing supplier: it gives one StoppedByError row and sets
    // `stopped`, with entry number 0 when the batch is empty. A supplier that is really absent
    // gives one row per used entry and leaves `stopped` alone.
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
    // The used rows are taken to stand together at the front, so the first unused one ends the
    // list.
    for (const BatchRow &row : Batch.rows()) {
        if (!row.used())
            break;
        result.rows.append({row.EntryNumber, supplier, RowOutcome::MissingAccount, 0, reason, 0});
    }
    return result;
}

// A matter with no row, or with no status, reads as empty text and so counts as not open.
bool matterOpen(platform::db::Connection &conn, const QString &matter)
{
    return conn.scalar(
                   QStringLiteral(
                       "SELECT Status FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                   {matter})
               .toString()
               .compare(QLatin1String("O"), Qt::CaseInsensitive) == 0;
}

// The opposite default to matterOpen: a code with no row reads as empty text, which is not "C", so
// it is not reported as closed.
bool nominalClosed(platform::db::Connection &conn, const QString &code)
{
    return conn.scalar(
                   QStringLiteral("SELECT Status FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                   {code})
               .toString()
               .compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
}

} // namespace

BatchResult Post_Supplier_Batch(EntryBatch &Batch, TransType BatchType, const QString &LedgerCode,
                                qint16 LedgerMode, ChequeOptions Cheques, platform::db::Connection &conn)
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

    NominalT nominals(conn);
    MatterT matters(conn);
    CreditorT creditors(conn);

    EntryPosting posting{
        BatchType, LedgerCode, {.perEntry = Cheques.perEntry}, MissingAccount::Kind::Nominal};
    if (mode == kSupplierPayments) {
        posting.kind = MissingAccount::Kind::Supplier;
        posting.accountExists = [&](const QString &a) { return creditors.CreditorExist(a); };
    } else if (mode == kSupplierToMatters) {
        posting.kind = MissingAccount::Kind::Matter;
        posting.accountExists = [&](const QString &a) { return matters.MatterExist(a); };
    } else if (mode == kSupplierToNominal) {
        posting.accountExists = [&](const QString &a) { return nominals.NominalExist(a); };
    } else {
        posting.accountExists = [](const QString &) { return true; };
    }
    // A payment's VAT was its invoice's: the whole amount is paid out of the bank and off the supplier.
    if (payment)
        posting.amounts = [](const BatchRow &row) { return LineAmounts{row.Net + row.Vat, Currency()}; };
    // A payment's amounts are already merged here: a row of Net 100 and Vat 20 is posted as 120
    // with zero VAT.
    posting.lines = [&](LedgerLines &lines, const BatchRow &row) {
        // A matter or account closed since the row was entered is refused inside the row's unit.
        if (mode == kSupplierToMatters && !matterOpen(conn, row.Matter))
            throw ClosedAccount(MissingAccount::Kind::Matter, row.Matter);
        // LedgerCode and row.Matter swap roles: a payment's bank is in LedgerCode and its supplier
        // in the row, while an invoice's supplier is in LedgerCode and its charge account in the
        // row.
        const QString &charged = payment ? LedgerCode : row.Matter;
        if ((payment || mode == kSupplierToNominal) && nominalClosed(conn, charged))
            throw ClosedAccount(MissingAccount::Kind::Nominal, charged);
        lines.nominal(FixedNominal::SuppliersControl, sides.supplier);
        // A row without VAT gets no VAT control line.
        if (!payment && !row.Vat.isZero())
            lines.nominal(FixedNominal::VatControl, sides.other);
        if (payment) {
            lines.creditor(row.Matter, sides.supplier);
            lines.nominal(LedgerCode, sides.other);
        } else {
            lines.creditor(LedgerCode, sides.supplier);
            if (mode == kSupplierToMatters) {
                // The dereference needs a batch type that has a matter side. Invoices and credit
                // notes do; payments took the branch above.
                lines.matter(row.Matter, *sides.matter);
                lines.nominal(FixedNominal::OfficeControl, sides.other);
            } else {
                lines.nominal(row.Matter, sides.other);
            }
        }
    };
    return postEntries(Batch, posting, conn);
}

} // namespace posting
