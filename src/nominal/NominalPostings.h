// The single-entry postings of the nominal ledger: a transfer between two office bank accounts and a memo
// on an account. Each is one unit through the posting engine (its number taken inside the unit, its lines
// written with their balance moves by LedgerLines), so nothing of an entry that is not committed stays.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>

namespace nominal {

struct PostingResult
{
    platform::db::UnitOutcome unit = platform::db::UnitOutcome::Committed;
    qint32 transNumber = 0; // 0 when nothing was posted
    bool refused = false;   // an account no longer fit for the entry when the unit ran: nothing written
    QString reason;         // an error the unit was rolled back by (a balance out of range, ...), if any
    bool posted() const { return unit == platform::db::UnitOutcome::Committed && !refused; }
};

// Amount from the office bank `from` (credited, a "TD" line) to the office bank `to` (debited, "TC"), VAT
// code "1", no VAT. Both accounts are checked again inside the unit: open, office banks, not the same.
PostingResult Post_Bank_Transfer(platform::db::Connection &conn, const QString &from, const QString &to,
                                 const QDate &date, const QString &reference, const QString &details,
                                 platform::runtime::Currency amount);

// A note on the account: one "MM" line of no amount, debit side; no balance moves. The account is checked
// again inside the unit: it must still exist and be open.
PostingResult Post_Nominal_Memo(platform::db::Connection &conn, const QString &code, const QDate &date,
                                const QString &reference, const QString &details);

// Takes back a payment made into petty cash: one "BR" line of the amount (VAT code "1", no VAT) with the
// petty-cash account credited and the office bank debited. Both are checked again inside the unit: open,
// of their bands.
PostingResult Post_Petty_Cash_Cancel(platform::db::Connection &conn, const QString &pettyCash,
                                     const QString &bank, const QDate &date, const QString &reference,
                                     const QString &details, platform::runtime::Currency amount);

} // namespace nominal
