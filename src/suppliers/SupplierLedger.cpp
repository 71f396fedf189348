/*
 * Builds a supplier's ledger from CreditorTrans joined to Transactions, and gives the sum of
 * supplier balances and the text of a balance. supplierLedger runs one query, fills the lines and
 * totals in a first pass and, when grouped, sets the group totals in a second. That second pass
 * compares neighbouring lines, so it depends on the order the query asks for.
 */
#include "suppliers/SupplierLedger.h"

#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"

namespace suppliers {

using platform::runtime::Currency;

SupplierLedger supplierLedger(platform::db::Connection &conn, const QString &reference, bool grouped,
                              bool withMatter)
{
    // MIN picks a single reference, so a transaction with several matter lines still gives one row
    // for the supplier line. A plain join would repeat the line and count its amount more than
    // once.
    const QString matter =
        withMatter
            ? QStringLiteral(", (SELECT MIN(m.MatterRef) FROM MatterTrans m WHERE m.TransLink = t.Number) "
                             "AS MatterRef")
            : QString();
    // Grouping puts the reference ahead of the number, which brings lines of the same date and
    // reference together.
    const QString order = grouped ? QStringLiteral(" ORDER BY t.Date, t.Reference, t.Number, t.SubNumber")
                                  : QStringLiteral(" ORDER BY t.Date, t.Number, t.SubNumber");
    auto rs = conn.query(
        QStringLiteral("SELECT t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, t.Vat, "
                       "c.DebitCredit, c.Allocated") +
            matter +
            QStringLiteral(" FROM CreditorTrans c INNER JOIN Transactions t ON t.Number = c.TransLink AND "
                           "t.SubNumber = c.SubLink WHERE c.CreditorRef COLLATE NOCASE = ? COLLATE NOCASE") +
            order,
        {reference});
    SupplierLedger ledger;
    for (; !rs.eof(); rs.moveNext()) {
        SupplierLine line;
        line.date = rs.date(QStringLiteral("Date"));
        line.number = static_cast<qint32>(rs.integer(QStringLiteral("Number")));
        line.reference = rs.text(QStringLiteral("Reference"));
        line.details = rs.text(QStringLiteral("Details"));
        line.type = rs.text(QStringLiteral("Type"));
        line.debit =
            rs.text(QStringLiteral("DebitCredit")).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        line.memo = line.type.compare(QLatin1String("MM"), Qt::CaseInsensitive) == 0;
        line.amount = rs.currency(QStringLiteral("Net")) + rs.currency(QStringLiteral("Vat"));
        // With Net 100, Vat 20 and Allocated 50, the amount is 120 and 70 is outstanding.
        line.outstanding = line.amount - rs.currency(QStringLiteral("Allocated"));
        if (withMatter)
            line.matter = rs.text(QStringLiteral("MatterRef"));
        // Memo lines are listed but stay out of both totals.
        if (!line.memo) {
            if (line.debit)
                ledger.debitTotal = ledger.debitTotal + line.amount;
            else
                ledger.creditTotal = ledger.creditTotal + line.amount;
        }
        ledger.lines.push_back(line);
    }
    if (grouped) {
        Currency group;
        for (qsizetype i = 0; i < ledger.lines.size(); ++i) {
            SupplierLine &line = ledger.lines[i];
            group = group + line.amount;
            // A group ends at the last line or where the next one differs in date, reference or
            // side. Two like lines of 10 and 20 leave the first without a group amount and give
            // the second 30. The test for the last line comes first, so the index never passes the
            // end.
            const bool last = i + 1 == ledger.lines.size() || ledger.lines[i + 1].date != line.date ||
                              ledger.lines[i + 1].reference != line.reference ||
                              ledger.lines[i + 1].debit != line.debit;
            if (last) {
                line.groupAmount = group;
                group = Currency();
            }
        }
    }
    return ledger;
}

Currency Show_Balance_Total(platform::db::Connection &conn)
{
    return platform::db::currencyOf(conn.scalar(QStringLiteral("SELECT SUM(Balance) FROM Creditors")));
}

// The sections serve positive, negative and zero balances in turn: 1234.5 gives "1,234.50 Dr" and
// -1234.5 gives "1,234.50 Cr", the side replacing the minus sign.
QString balanceText(Currency balance)
{
    return platform::runtime::Format(balance, QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     "));
}

} // namespace suppliers
