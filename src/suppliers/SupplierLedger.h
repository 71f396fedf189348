// A supplier's ledger lines as the enquiry and the record window list them, with the figures worked here:
// the amount (Net + Vat, empty values as 0), the part not yet allocated, the debit and credit totals and
// the totals of lines grouped by date, reference and side. Memo lines carry no amount.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace suppliers {

struct SupplierLine
{
    QDate date;
    qint32 number = 0;
    QString reference, details, type;
    bool debit = false;
    bool memo = false;
    platform::runtime::Currency amount; // Net + Vat
    platform::runtime::Currency
        outstanding; // amount less Allocated; the whole amount when Allocated is empty
    // Grouped: the group's total on its last line (empty when it is 0, or not the last line).
    std::optional<platform::runtime::Currency> groupAmount;
    QString matter; // a matter line of the transaction, when asked for
};

struct SupplierLedger
{
    QVector<SupplierLine> lines;
    platform::runtime::Currency debitTotal;
    platform::runtime::Currency creditTotal;
};

// Lines in date and number order; grouped, in date, reference and number order with group totals.
SupplierLedger supplierLedger(platform::db::Connection &conn, const QString &reference, bool grouped,
                              bool withMatter = false);

// The sum of every supplier's Balance; 0 without suppliers.
platform::runtime::Currency Show_Balance_Total(platform::db::Connection &conn);

// "#,##0.00 Dr;#,##0.00 Cr;0.00     ": a supplier's balance as the windows show it.
QString balanceText(platform::runtime::Currency balance);

} // namespace suppliers
