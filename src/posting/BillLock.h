// What the payment and credit windows share over one bill: the advisory lock on it, the share of net in an
// item's gross by which an amount settled is split into net and VAT, whether a transaction lies in the
// current period, and a bill's items.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"

#include <QString>

namespace posting {

using platform::runtime::Currency;

// Bills.Process: who is working on the bill.
enum class BillProcess : int { Free = 0, Paying = 1, Crediting = 2 };

// The taking step of the bill lock: reads the mark, warns when the bill is being paid or credited (by
// anyone, the user himself included; No is the default), and on Yes writes this user's mark, but only over
// the mark that was read (one that changed meanwhile is read and warned of again). False when the user
// declines, the bill is not there, or the write did not go through.
bool Take_Bill_Lock(const QString &matter, qint16 billNumber, BillProcess process,
                    platform::db::Connection &conn = common::DataConnection);

// Frees the bill of this user's own mark of that process; a mark another user has taken over stays. True
// when freed.
bool Clear_Bill_Lock(const QString &matter, qint16 billNumber, BillProcess process,
                     platform::db::Connection &conn = common::DataConnection);

// The share of net in net + VAT, worked in single precision as the ledger has always split payments: the
// gross over 100 held as a float, net divided by it and by 100, held as a float (100.00 and 17.50 give
// 0.8510638). The gross must not be zero.
float Calc_Net_Ratio(Currency net, Currency vat);
// The net part of an amount settled on an item of that ratio, to four decimals.
Currency Net_Part(Currency settled, float ratio);

// True when the transaction is at or after the first one of the current period (DataConnection).
bool Is_Current_Period_Trans(qint32 transNumber);

// The items of bill `billNumber` on the matter: its costs line and the lines billed with it (not its VAT
// line, not lines never billed), each with its transaction line, in date, number and line order.
platform::db::Recordset Bill_Items(const QString &matter, qint16 billNumber,
                                   platform::db::Connection &conn = common::DataConnection);

} // namespace posting
