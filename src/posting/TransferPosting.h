// Transfers between the office and client accounts of matters, single or in a batch, and memos on a
// matter's ledger. A transfer is one transaction of two lines under one number: line 1 "TD" takes the amount
// out of the From matter through the From bank account, line 2 "TC" puts it into the To matter through the
// To bank account. Whether a side is an office or a client one follows from its bank account alone.
#pragma once

#include "posting/Codes.h"
#include "posting/EntryBatch.h"
#include "posting/RowPosting.h"

#include <QDate>
#include <QString>
#include <optional>

namespace posting {

enum class BankKind { Office, Client };

// "7650" to "7699" office, "7700" to "7999" client (text compared, bounds included); none outside.
std::optional<BankKind> bankKindOf(const QString &code);
QString bankKindName(BankKind kind);     // "Office", "Client"
QString controlAccountOf(BankKind kind); // "7500", "8000"
Side transferFromSide(BankKind kind);    // "OD", "CD"
Side transferToSide(BankKind kind);      // "OC", "CC"

// A usable bank account: its Nominal row is flagged as a bank, not closed, and in one of the two bands.
struct BankAccountInfo
{
    QString description;
    Currency balance;
    BankKind kind = BankKind::Office;
};
std::optional<BankAccountInfo> Find_Bank_Account(const QString &code,
                                                 platform::db::Connection &conn = common::DataConnection);

struct TransferEnd
{
    QString bank;
    QString matter;
};

struct TransferEntry
{
    QDate date;
    QString reference;
    QString details;
    Currency amount;
    TransferEnd from;
    TransferEnd to;
};

// Writes the transfer's two transaction lines with their matter and nominal lines under `number`, in the
// caller's unit. Throws MissingAccount for a matter or account that is not there (or a bank outside the
// bands), so the unit rolls back whole.
void Write_Transfer(platform::db::Connection &conn, const TransferEntry &entry, qint32 number);

// Posts one transfer in a unit of its own, with "Unable to update transfer, ..." as the lock question.
RowResult Post_Transfer(const TransferEntry &entry, platform::db::Connection &conn = common::DataConnection);

// Posts a memo ("MM", SubNumber 1, VAT code "1", no amount) with one "OD" line, not billable, on the matter.
// It moves no balance; "Unable to update memo, ..." is its lock question.
struct MemoEntry
{
    QString matter;
    QDate date;
    QString reference;
    QString details;
};
RowResult Post_Client_Memo(const MemoEntry &entry, platform::db::Connection &conn = common::DataConnection);

// What holds for every transfer of a batch.
struct TransferBatchHeader
{
    QString fromBank;
    QString toBank;
    QDate date;
    QString reference;
    QString details;
};

// Posts a batch of transfers (each row's Matter is its From matter, Reference its To matter, Gross its
// amount), one transaction and one unit per row, in batch order. On return the batch holds the rows not
// posted: a row whose From or To matter is gone (reported MissingAccount, kept; the run goes on), a row
// that stopped the run and every row after it. A row given up at the lock question is reported and gone.
BatchResult Post_Batch_Transfers(EntryBatch &Batch, const TransferBatchHeader &header,
                                 platform::db::Connection &conn = common::DataConnection);

// The balance warning of a batch transfer entry: the client account of the From matter going into (or
// further into) debit when the From side is a client one, and the office account of the To matter going
// into (or further into) credit when the To side is an office one, counting the batch's rows that move money
// the same way for the same matter (all but entryNumber). Leaves the batch on row entryNumber when it is
// above 0. True to go on (no warning, or Yes).
bool Check_Transfer_Balances(EntryBatch &Batch, const QString &FromMatter, const QString &ToMatter,
                             Currency Amount, int EntryNumber, BankKind fromKind, BankKind toKind,
                             platform::db::Connection &conn = common::DataConnection);

} // namespace posting
