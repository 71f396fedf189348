// Posting the batch of a client-ledger batch window: client and petty-cash payments ("BP", "PP"), client
// receipts ("BR") and miscellaneous charges ("MC"). Every used row becomes one transaction of one line
// (SubNumber 0) in a unit of its own, by the protocol of RowPosting.h.
#pragma once

#include "posting/EntryBatch.h"
#include "posting/RowPosting.h"

namespace posting {

// The sides of one batch type: the matter line, LedgerCode (bank or income account), and ControlCode with
// the VAT account.
struct ClientSides
{
    Side matter;
    Side ledger;
    Side control;
};
// "8000" as ControlCode makes a payment or receipt a client-account one; "PP" and "MC" are office ones.
ClientSides clientSides(TransType BatchType, const QString &ControlCode);

// Posts the batch's used rows in order. On return Batch holds exactly the rows that were not posted:
// rows whose account no longer exists (reported, not posted), a stopped row and every row after it; rows
// given up at the write-conflict question are reported and gone. Cheques.perEntry queues a cheque with the
// row for every entry with a payee; Cheques.oneForBatch queues one cheque, to entry 1's payee with its
// reference and date, for the rows that were committed, even when the run stopped part-way (not when the
// program is ending).
BatchResult Post_Client_Batch(EntryBatch &Batch, TransType BatchType, const QString &ControlCode,
                              const QString &LedgerCode, ChequeOptions Cheques,
                              platform::db::Connection &conn = common::DataConnection);

} // namespace posting
