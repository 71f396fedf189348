// Posting the batches of the supplier windows: invoices and credit notes of one supplier ("SI", "SC")
// charged to matters or to nominal expense accounts, and payments to suppliers ("BP", "PP") from an office
// bank or petty cash. Every used row becomes one transaction of one line (SubNumber 0) with its supplier,
// suppliers-control, VAT and charge lines, in a unit of its own, by the protocol of RowPosting.h. Every
// supplier line is written with nothing allocated.
#pragma once

#include "posting/EntryBatch.h"
#include "posting/RowPosting.h"

namespace posting {

// LedgerMode of an invoice or credit-note batch; payments post in their own mode.
constexpr qint16 kSupplierToMatters = 1;
constexpr qint16 kSupplierToNominal = 2;
constexpr qint16 kSupplierPayments = 3;

// The sides of one batch type: the supplier's (also "9000"), the other lines' ("8200", the charge account,
// "7500" and the bank), and the matter line's (empty for payments).
struct SupplierSides
{
    Side supplier;
    Side other;
    std::optional<Side> matter;
};
SupplierSides supplierSides(TransType BatchType);

// Posts the batch's used rows in order. For "SI"/"SC" LedgerCode is the batch's supplier and each row's
// Matter its matter (LedgerMode 1) or expense account (2); for "BP"/"PP" LedgerCode is the bank and each
// row's Matter the supplier paid, LedgerMode not read. On return Batch holds exactly the rows that were not
// posted, as Post_Client_Batch. When the batch's supplier no longer exists nothing is posted: every used row
// stays and is reported as MissingAccount of the supplier. Cheques.perEntry queues a cheque with the row for
// every entry with a payee, its ledger reference the row's Matter; there is no one cheque for the batch.
BatchResult Post_Supplier_Batch(EntryBatch &Batch, TransType BatchType, const QString &LedgerCode,
                                qint16 LedgerMode, ChequeOptions Cheques,
                                platform::db::Connection &conn = common::DataConnection);

} // namespace posting
