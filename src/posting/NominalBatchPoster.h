// Posting the batch of the nominal payments and receipts windows: money paid out of or received into an
// office bank or petty cash straight against a nominal account ("BP", "BR", "PP", "PR"). Every used row
// becomes one transaction of one line (SubNumber 0) with its bank, account and VAT lines, in a unit of its
// own, by the protocol of RowPosting.h.
#pragma once

#include "posting/EntryBatch.h"
#include "posting/RowPosting.h"

namespace posting {

// The two sides of one batch type: the bank's, and that of the entry's account and of the VAT account.
struct NominalSides
{
    Side bank;
    Side account;
};
NominalSides nominalSides(TransType BatchType);

// True for the VAT accounts, on which an entry's whole amount is VAT.
bool isVatAccount(const QString &code);

// Posts the batch's used rows in order; each row's Matter is its nominal code. ControlCode is not read (the
// windows pass "7500"). On return Batch holds exactly the rows that were not posted, as Post_Client_Batch;
// the cheques are queued as there, the entry cheque's ledger reference being the nominal code.
BatchResult Post_Nominal_Batch(EntryBatch &Batch, TransType BatchType, const QString &ControlCode,
                               const QString &LedgerCode, ChequeOptions Cheques,
                               platform::db::Connection &conn = common::DataConnection);

} // namespace posting
