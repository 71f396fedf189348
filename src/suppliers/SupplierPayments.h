// The single-entry postings of a supplier's payments: a payment with the allocation of the supplier's open
// items (Post_Allocation), and the cancellation or refund of a payment (Post_Cancellation); and the
// supplier mark that the pay-and-allocate window holds while it works on a supplier. Each posting is one
// unit through DataUpdate, its number taken inside it, so a posting rolled back leaves no trace.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "posting/Codes.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace suppliers {

using platform::runtime::Currency;

// "7650"-"7699" an office bank (a "BP" payment), "7800"-"7810" petty cash ("PP"); any other code neither.
enum class PaymentAccount { None, OfficeBank, PettyCash };
PaymentAccount paymentAccountOf(const QString &code);

// An open item of the supplier as the allocation window lists it: what is still open on the line, positive
// for "SI" and "BR" lines, negative for the others. An empty Allocated counts as 0.
struct OpenItem
{
    QDate date;
    qint32 number = 0;
    qint16 subNumber = 0;
    QString reference, details, type;
    Currency outstanding;
    Currency payment; // allocated in the window, with the sign of outstanding
};
// "SI" and "BR" raise what is owed; every other line is shown negative.
bool raisesWhatIsOwed(const QString &type);
// The supplier's lines not wholly allocated, by date and number.
QVector<OpenItem> Load_Unallocated(platform::db::Connection &conn, const QString &supplier);

struct AllocationEntry
{
    QString supplier;
    QString account; // the bank or petty-cash account paid from
    QDate date;
    QString reference, details, payee;
    Currency amount;    // the payment; 0 allocates the items against each other only
    Currency allocated; // the signed sum of the items' payments
    QVector<OpenItem> items;
    bool cheque = false; // cheque printing on: a payee gets a cheque queued
};

enum class SupplierPostingOutcome {
    Posted,
    Refused, // a check inside the unit failed, or an error rolled it back (reason): nothing written
    Stopped, // Cancel at a lock question or a duplicate key: rolled back
    Fatal    // the data files are lost; the program is ending
};

struct SupplierPostingResult
{
    SupplierPostingOutcome outcome = SupplierPostingOutcome::Stopped;
    qint32 transNumber = 0; // 0 when no payment line was written
    QString reason;
    bool posted() const { return outcome == SupplierPostingOutcome::Posted; }
};

// One unit: every item's allocation added to its Allocated (an empty one counting as 0), each item checked
// again against what is open on it by then; with an amount above 0 the payment ("BP" or "PP") with its
// supplier line born allocated by `allocated`, the "9000" and bank lines and the cheque. The supplier and
// the account (open, a bank or petty cash) are checked again inside the unit. A write conflict is retried
// twice, then "Unable to update payment, the ledger to be updated is locked by another user." asks. An
// error that rolls the unit back (a balance out of range, one nobody handles) is returned as Refused with
// its reason, nothing written.
SupplierPostingResult Post_Allocation(const AllocationEntry &entry,
                                      platform::db::Connection &conn = common::DataConnection);

struct CancellationEntry
{
    QString supplier;
    QString account; // the office bank or petty-cash account that receives the money
    QDate date;
    QString reference, details;
    Currency amount;
};
// One "BR" transaction (line 1, VAT code "0"): the supplier and "9000" credited, the account debited, the
// supplier line unallocated. Checks and errors as Post_Allocation; the lock question is "Unable to update,
// the ledger to be updated is locked by another user.".
SupplierPostingResult Post_Cancellation(const CancellationEntry &entry,
                                        platform::db::Connection &conn = common::DataConnection);

// The supplier mark (Creditors.CreditorLocked). Taken only over the holder read (empty for a free one), so
// two workstations never both find it free; released only by its holder, the current user.
QString supplierMark(platform::db::Connection &conn, const QString &supplier);
bool Take_Supplier_Mark(platform::db::Connection &conn, const QString &supplier, const QString &heldBy);
void Release_Supplier_Mark(platform::db::Connection &conn, const QString &supplier);

} // namespace suppliers
