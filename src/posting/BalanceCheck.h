// The program's own check that every stored balance equals the sum of its ledger lines: matters (office,
// client, time), nominal accounts (by the account's TransType) and suppliers. Read only; one statement
// per ledger over the whole file; and that a bill item paid in full owes 0 and 0. A stored balance that holds
// no value is a finding too.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <QVector>
#include <optional>

namespace posting {

struct BalanceDifference
{
    std::optional<platform::runtime::Currency> stored; // none: the stored balance is null
    platform::runtime::Currency lines;
    bool differs() const { return !stored || *stored != lines; }
};

struct MatterFinding
{
    QString matter;
    BalanceDifference office, client, time;
};
struct AccountFinding
{
    QString account;
    BalanceDifference balance;
};
// A bill item that owes nothing gross owes 0 and 0: one that keeps a net remainder against the opposite VAT.
struct BillItemFinding
{
    QString matter;
    qint32 transLink = 0;
    qint16 subLink = 0;
    platform::runtime::Currency outNet, outVat;
};

// Every matter, account or supplier whose stored balance differs from its lines, in key order.
QVector<MatterFinding> Matter_Balance_Faults(platform::db::Connection &conn = common::DataConnection);
QVector<AccountFinding> Nominal_Balance_Faults(platform::db::Connection &conn = common::DataConnection);
QVector<AccountFinding> Supplier_Balance_Faults(platform::db::Connection &conn = common::DataConnection);
// Every billed item that owes nothing gross and is not 0 and 0, by matter and line.
QVector<BillItemFinding> Bill_Item_Faults(platform::db::Connection &conn = common::DataConnection);

// The warnings' texts (CR LF between lines).
QString Matter_Fault_Text(const MatterFinding &finding);
QString Nominal_Fault_Text(const AccountFinding &finding);
QString Supplier_Fault_Text(const AccountFinding &finding);
QString Bill_Item_Fault_Text(const BillItemFinding &finding);

} // namespace posting
