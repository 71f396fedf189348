// A client's payment against one bill: spread over the bill's items as the Cost Payment window allocated it,
// posted as one transaction in one unit. Each item's net and VAT settled to date are split by its net share
// (Calc_Net_Ratio), and what is booked is the fall in its outstanding amounts, so that the last payment
// clears an item exactly. The money comes into an office bank, or out of the matter's client money, less any
// retention tax; on the cash VAT basis the VAT paid moves from VAT suspense to VAT control.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Error.h"
#include "posting/BillPosting.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace posting {

// One item of the bill with the part of this payment allocated to it (negative for a credit item), and what
// it owed (its outstanding net and VAT) when the window listed it, where a window did.
struct ItemAllocation
{
    LineLink item;
    Currency allocated;
    std::optional<Currency> listedOwed = std::nullopt;
};

// The bill's items are no longer what the window listed: another workstation paid, credited or cancelled
// them meanwhile.
class BillItemsChanged : public platform::runtime::Error
{
public:
    static constexpr int Number = 3197;
    BillItemsChanged()
        : Error(Number, QStringLiteral("The bill's items have changed since they were listed. Enter the bill "
                                       "again and allocate the amount afresh."))
    {
    }
};

// More is allocated to an item than it owes: the allocation exceeds what is left to pay on it.
class OverAllocatedItem : public platform::runtime::Error
{
public:
    static constexpr int Number = platform::runtime::InvalidProcedureCall::Number;
    OverAllocatedItem(const QString &item, Currency allocated, Currency owed);
};

// What settling an item booked: the fall in its outstanding net and VAT.
struct SettledItem
{
    Currency net;
    Currency vat;
    QString vatCode;
    bool costs = false; // the bill's costs line, not an item billed with it
};

// Inside the caller's unit: reads the item again, splits what will have been settled on it (this amount
// included) by its net share, records the fall in its outstanding amounts against line 1 of `paidTrans`
// and sets what is left (nothing on a credit item). An item that is no longer the bill's, or no longer owes
// what was listed, throws BillItemsChanged; one allocated more than it owes throws OverAllocatedItem.
SettledItem Settle_Bill_Item(platform::db::TransactionGuard &unit, const QString &matter, qint16 billNumber,
                             const ItemAllocation &allocation, qint32 paidTrans);

struct CostPaymentEntry
{
    QString matter;
    qint16 billNumber = 0;
    QDate date;
    QString reference;
    QString details;
    QString officeBank;
    QString transferAccount;  // a client bank: the bill is paid out of the matter's client money
    QString retentionAccount; // with retention above zero, when there is no transfer
    Currency retention;
    QVector<ItemAllocation> items; // in list order; rows reading "Paid" or 0.00 are left out
};

struct CostPaymentResult : BillUnitResult
{
    Currency net; // paid now, over all items
    Currency vat;
};

// Posts the payment. Refused before anything is written when the bill is not on the matter, an account is
// not there, or nothing is allocated. Inside the unit every item is read again: one that is no longer an
// item of the bill, that no longer owes what was listed, or that owes less than is allocated to it, rolls
// the payment back with the reason.
CostPaymentResult Post_Cost_Payment(const CostPaymentEntry &entry,
                                    platform::db::Connection &conn = common::DataConnection);

// What Post_Cost_Payment writes, inside the caller's unit and without its checks before the unit; the
// number and the amounts paid go into `result`. An item no longer as listed throws BillItemsChanged.
void Write_Cost_Payment(platform::db::TransactionGuard &unit, const CostPaymentEntry &entry,
                        CostPaymentResult &result);

} // namespace posting
