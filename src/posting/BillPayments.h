// The small routines the posting windows call around a posting: the two writers of a bill's payment, the
// overdraw question, and the matter lock (advisory: read, ask, write, outside any posting unit).
#pragma once

#include "common/Globals.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Currency.h"
#include "posting/Codes.h"
#include "posting/EntryBatch.h"

#include <QString>

namespace posting {

using platform::runtime::Currency;

// Inside the caller's unit: the bill's outstanding amount less `amount`.
void Reduce_Bill_Outstanding(platform::db::TransactionGuard &unit, const QString &matter, qint16 billNumber,
                             Currency amount);
// Inside the caller's unit: what is still unpaid of a bill line.
void Set_Outstanding_Amounts(platform::db::TransactionGuard &unit, Currency outNet, Currency outVat,
                             qint32 transLink, qint16 subLink);
// Inside the caller's unit: one BillPayments row, bill line first, then the payment line, then the amounts.
void Add_Bill_Payment(platform::db::TransactionGuard &unit, Currency net, Currency vat, qint32 billTrans,
                      qint16 billSub, qint32 paidTrans, qint16 paidSub);

// Before an office credit ("OC") or client debit ("CD") of `amount` on the matter: counts the other used
// rows of the batch on the same matter (not the row `entryNumber`, 0 for a new entry) and asks when the
// office account would go into credit or the client account into debit. False when the user says No; true
// without a question for any other side or a matter with no record. With entryNumber above 0 the batch is
// left on that row; otherwise on the row it stood on.
bool Check_Overdraw_Warning(const QString &matter, Currency amount, Side side, EntryBatch *batch,
                            int entryNumber, platform::db::Connection &conn = common::DataConnection);

// Answers of Check_Matter_Lock.
enum class MatterLockAnswer { Continue, GiveUp };
// Continue at once unless the process is Billing or TimeTransfer (a stored value of another number is
// neither); otherwise the user's answer to the warning that names the holder (No is the default). The holder
// may be the user himself.
MatterLockAnswer Check_Matter_Lock(MatterProcess process, const QString &userName);

// The matter-lock protocol's taking step: reads the lock, asks Check_Matter_Lock, and on Yes writes the
// current user's lock, but only over the lock that was read (one that changed meanwhile is read and asked
// again), so two users accepting a matter at once are never both told it was free. False when the user
// gives the matter up, the matter has no record, or the write did not go through.
bool Take_Matter_Lock(const QString &matter, MatterProcess process,
                      platform::db::Connection &conn = common::DataConnection);

// Frees the matter, but only of the current user's own lock: another user's lock stays. True when freed.
bool Clear_Matter_Lock(const QString &matter, platform::db::Connection &conn = common::DataConnection);

} // namespace posting
