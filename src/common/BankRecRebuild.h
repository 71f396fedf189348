// The bank items of BankRec, brought up to date from the nominal ledger postings on a bank account.
#pragma once

#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QString>

namespace common {

// What the progress window shows while a rebuild runs; the window supplies it.
class RebuildProgress
{
public:
    virtual ~RebuildProgress() = default;
    virtual void show(const QString &caption, int maximum) = 0;
    virtual void step() = 0;
    virtual void close() = 0;
};

// Takes in every posting on the bank account with a transaction number above `startNumber` (callers pass
// the account's LastBankRec): a new item, or added to the open item of the same date, reference and kind,
// with a detail line under the item's link; then moves Nominal.LastBankRec past the last one. All of it is
// one unit on DataConnection through the unit runner, so a failure stores nothing of the run.
platform::db::UnitOutcome Rebuild_Bank_Rec(const QString &bankCode, qint32 startNumber,
                                           platform::db::DataErrorHandler &handler,
                                           const platform::db::LockQuestion &askLocked = {},
                                           RebuildProgress *progress = nullptr);

// The next detail link number (Counters.BankRecLink, moved on by one), inside the caller's unit.
qint32 Next_BankRec_Link(platform::db::TransactionGuard &unit);
// One detail line under `linkNumber`, naming the posting's account (Get_Trans_Account, cut to 18).
void Add_BankRec_Details(platform::db::TransactionGuard &unit, const QString &details,
                         const QString &typeCode, platform::runtime::Currency amount, qint32 transNumber,
                         int lineNumber, qint32 linkNumber, const QString &bankCode);
// The line's matter, else a supplier of the transaction, else its other nominal codes joined by " / ",
// else "Unknown".
QString Get_Trans_Account(platform::db::Connection &conn, qint32 transNumber, int lineNumber,
                          const QString &bankCode);

} // namespace common
