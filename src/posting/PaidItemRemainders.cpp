/*
 * Clears paid items whose remaining net and VAT cancel each other out, and under cash VAT moves
 * the VAT part from suspense to control. The VAT is summed by code before the rows are set to
 * zero, because afterwards the figures are gone. Everything runs in the caller's unit, so the
 * clearing and its postings are stored together.
 */
#include "posting/PaidItemRemainders.h"

#include "datafiles/UpgradeSteps.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"

#include <map>

namespace posting {

void Clear_Paid_Item_Remainders(platform::db::TransactionGuard &unit)
{
    platform::db::Connection &conn = unit.connection();
    const platform::db::Params statuses = {static_cast<int>(BillStatus::Billed),
                                           static_cast<int>(BillStatus::BillCosts)};
    std::map<QString, Currency> vatByCode;
    platform::db::Recordset rs = conn.query(
        QStringLiteral(
            "SELECT t.VatCode, m.OutVat FROM MatterTrans m INNER JOIN Transactions t ON t.Number = "
            "m.TransLink AND t.SubNumber = m.SubLink WHERE m.BillStatus IN (?, ?) AND m.OutNet <> 0 "
            "AND m.OutNet + m.OutVat = 0"),
        statuses);
    for (; !rs.eof(); rs.moveNext())
        vatByCode[rs.text(QStringLiteral("VatCode")).trimmed()] += rs.currency(QStringLiteral("OutVat"));
    if (vatByCode.empty())
        return;
    // Same condition as the query above, so exactly the rows just summed are cleared, for example
    // OutNet -0.02 with OutVat 0.02. A second run finds none of them.
    conn.execute(
        QStringLiteral("UPDATE MatterTrans SET OutNet = 0, OutVat = 0 WHERE BillStatus IN (?, ?) AND "
                       "OutNet <> 0 AND OutNet + OutVat = 0"),
        statuses);
    if (conn.scalar(QStringLiteral("SELECT VatType FROM SystemSettings")).toString() != CashVatType)
        return;
    // As a cost payment's VAT lines: codes 1 to 15 on line code + 2, any other code on line 18.
    std::map<qint16, std::pair<QString, Currency>> lines;
    for (const auto &[code, vat] : vatByCode) {
        bool numeric = false;
        const int k = code.toInt(&numeric);
        const bool own = numeric && k >= 1 && k <= 15;
        auto &line = lines[static_cast<qint16>(own ? k + 2 : 18)];
        line.first = own ? QString::number(k) : QStringLiteral("0");
        line.second += vat;
    }
    qint32 number = 0;
    for (const auto &[sub, line] : lines) {
        if (line.second.isZero())
            continue;
        // Taken at the first line that has an amount, so no number is used up when all of them
        // come to zero.
        if (number == 0)
            number = Take_Trans_Number(unit);
        LedgerLines v(conn, {platform::os::today(),
                             QStringLiteral("Cost Payment Vat"),
                             QStringLiteral("Remainders"),
                             line.first,
                             line.second,
                             {},
                             number,
                             sub,
                             TransType::CostPayment});
        // Net is empty and only VAT moves; a negative remainder keeps these sides and moves both
        // balances the other way.
        v.nominal(FixedNominal::VatControl, Side::Credit);
        v.nominal(FixedNominal::VatSuspense, Side::Debit);
    }
}

void Give_Upgrade_Repairs()
{
    // Only hands the function over; nothing is cleared or posted by this call.
    datafiles::setPaidItemRepair(Clear_Paid_Item_Remainders);
}

} // namespace posting
