// A memo line on a supplier account: one numbered "MM" transaction with a date, reference and details and
// no amount, and the supplier's ledger line; no balance moves.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace suppliers {

struct MemoEntry
{
    QString supplier;
    QDate date;
    QString reference;
    QString details;
};

enum class MemoOutcome {
    Posted,
    NoSupplier, // the supplier had gone by the time of posting: nothing written
    Stopped,    // Cancel at a lock question or a duplicate key: rolled back
    Fatal       // the data files are lost; the program is ending
};

struct MemoResult
{
    MemoOutcome outcome = MemoOutcome::Stopped;
    qint32 transNumber = 0;
};

// One unit: the supplier checked again, the number taken, the transaction line and the supplier line written.
// A write conflict is retried twice, then "Unable to update memo, the ledger to be updated is locked by
// another user." asks Retry or Cancel. An error nobody handles goes on to the caller, nothing written.
MemoResult Post_Memo(const MemoEntry &entry, platform::db::Connection &conn = common::DataConnection);

} // namespace suppliers
