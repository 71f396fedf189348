// A credit note against one outstanding bill, spread over the bill's items as the Credit Note window
// allocated it, or the cancellation of a bill of the current period that is still wholly unpaid: its costs
// and VAT reversed, the bill and its costs and VAT lines marked by a negative bill number, the outlays and
// time it had taken unbilled again. Either is one "CC" transaction in one unit.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "posting/BillPosting.h"
#include "posting/CostPayment.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace posting {

// Lines of the credit note: VAT of code c (1 to 15) on line 3 + c, VAT of any other code on the line after
// them, and the time returned by a cancellation on a line no VAT line takes.
constexpr qint16 kCreditOtherVatLine = 19;
constexpr qint16 kCreditTimeLine = 20;

struct CreditNoteEntry
{
    QString matter;
    qint16 billNumber = 0;
    QDate date;
    QString reference;
    QString details;
    bool cancelling = false;       // cancel the whole bill; `items` is not used
    QVector<ItemAllocation> items; // in list order; rows reading "Paid" or 0.00 are left out
};

struct CreditNoteResult : BillUnitResult
{
    qint16 billNumber = 0; // the bill's number after the posting: its negative after a cancellation
    Currency gross;        // credited on the office account
    Currency timeNet;      // returned to the time account by a cancellation
};

// True when the bill may be cancelled whole: its transaction lies in the current period and nothing of it
// has been paid or credited (its four amounts, none of them null, add up to what is outstanding).
bool Can_Cancel_Bill(const QString &matter, qint16 billNumber,
                     platform::db::Connection &conn = common::DataConnection);

// Posts the credit note or the cancellation. Refused before anything is written when the entry has no date,
// a credit note allocates nothing, or the bill is not on the matter. Inside the unit each credited item is
// read again (a changed one rolls back), and a cancellation checks again that the bill may be cancelled and
// reads its items and time afresh. A retried unit is run again from its start, so nothing is summed twice.
CreditNoteResult Post_Credit_Note(const CreditNoteEntry &entry,
                                  platform::db::Connection &conn = common::DataConnection);

} // namespace posting
