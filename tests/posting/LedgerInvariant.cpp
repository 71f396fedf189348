/*
 * Runs a fixed list of SQL queries over the ledger tables, each written so that a sound ledger
 * gives no rows. expectLedgerInvariant passes them one by one to expectNoRows, which turns each
 * row into one non-fatal test failure, so the first break does not hide the next. The balance
 * queries recompute their totals from the ledger lines joined to Transactions. The later ones
 * compare fields copied between tables, and the closing loop reports the lines that those joins
 * leave out.
 */
#include "LedgerInvariant.h"

#include <gtest/gtest.h>

namespace postingtest {

namespace {

// Account, stored balance, balance by the lines; one row per account that differs.
void expectNoRows(platform::db::Connection &conn, const char *what, const QString &sql)
{
    platform::db::Recordset rs = conn.query(sql);
    for (; !rs.eof(); rs.moveNext()) {
        // Each cell is written as column=value, so the failure shows the stored balance beside the
        // sum of the lines.
        QStringList cells;
        for (int i = 0; i < rs.columns().size(); ++i)
            cells << rs.columns().at(i) + QLatin1Char('=') + rs.value(i).toString();
        ADD_FAILURE() << what << ": " << cells.join(QStringLiteral(", ")).toStdString();
    }
}

// Needs the ledger table under the alias l, and the spaces at both ends, as it is pasted between
// "l" and "GROUP BY". The inner join drops memo lines and also lines that have no transaction
// line; the latter count in no sum and are reported by the loop at the end.
const QString kLine = QStringLiteral(
    " JOIN Transactions t ON t.Number = l.TransLink AND t.SubNumber = l.SubLink AND t.Type <> 'MM' ");

} // namespace

void expectLedgerInvariant(platform::db::Connection &conn)
{
    // The three sums are grouped per matter before they are joined, so office, client and time
    // lines cannot multiply one another. Office and time balances grow on the debit side, the
    // client balance on the credit side: 'CC' 50 and 'CD' 20 give 30. The left joins with COALESCE
    // keep a matter without lines in the check, and its balances must then be 0 or null.
    expectNoRows(
        conn, "matter balance differs from its lines",
        QStringLiteral("SELECT m.Number, m.Office_Bal, m.Client_Bal, m.Time_Bal, o.lines AS OfficeLines, "
                       "c.lines AS ClientLines, tm.lines AS TimeLines FROM Matter_Details m "
                       "LEFT JOIN (SELECT l.MatterRef AS ref, SUM(CASE l.DebitCredit WHEN 'OD' THEN t.Net "
                       "WHEN 'OC' THEN -t.Net ELSE 0 END) AS lines FROM MatterTrans l") +
            kLine +
            QStringLiteral(
                "GROUP BY l.MatterRef) o ON o.ref = m.Number "
                "LEFT JOIN (SELECT l.MatterRef AS ref, SUM(CASE l.DebitCredit WHEN 'CC' THEN t.Net "
                "WHEN 'CD' THEN -t.Net ELSE 0 END) AS lines FROM MatterTrans l") +
            kLine +
            QStringLiteral("GROUP BY l.MatterRef) c ON c.ref = m.Number "
                           "LEFT JOIN (SELECT l.MatterRef AS ref, SUM(CASE l.DebitCredit WHEN 'D' THEN t.Net "
                           "WHEN 'C' THEN -t.Net ELSE 0 END) AS lines FROM TimeTrans l") +
            kLine +
            QStringLiteral("GROUP BY l.MatterRef) tm ON tm.ref = m.Number "
                           "WHERE COALESCE(m.Office_Bal, 0) <> COALESCE(o.lines, 0) "
                           "OR COALESCE(m.Client_Bal, 0) <> COALESCE(c.lines, 0) "
                           "OR COALESCE(m.Time_Bal, 0) <> COALESCE(tm.lines, 0)"));
    // Sign times amount: a credit line of Net 100 and Vat 20 counts -120 on a 'G' account, -20 on
    // a 'V' account and -100 on another kind.
    expectNoRows(
        conn, "nominal balance differs from its lines",
        QStringLiteral("SELECT n.Code, n.TransType, n.Balance, x.lines FROM Nominal n LEFT JOIN "
                       "(SELECT l.NomCode AS code, SUM(CASE l.DebitCredit WHEN 'C' THEN -1 ELSE 1 END * "
                       "CASE a.TransType WHEN 'G' THEN t.Net + t.Vat WHEN 'V' THEN t.Vat ELSE t.Net END) "
                       "AS lines FROM NominalTrans l JOIN Nominal a ON a.Code = l.NomCode") +
            kLine +
            QStringLiteral("GROUP BY l.NomCode) x ON x.code = n.Code "
                           "WHERE COALESCE(n.Balance, 0) <> COALESCE(x.lines, 0)"));
    // References are grouped and matched without regard to case. Lines under "sup001" and "SUP001"
    // would otherwise form two sums, neither equal to the one stored balance. MIN picks one
    // spelling to stand for the group.
    expectNoRows(
        conn, "supplier balance differs from its lines",
        QStringLiteral("SELECT s.Reference, s.Balance, x.lines FROM Creditors s LEFT JOIN "
                       "(SELECT MIN(l.CreditorRef COLLATE BINARY) AS ref, SUM(CASE l.DebitCredit WHEN 'C' "
                       "THEN -1 ELSE 1 END * "
                       "(t.Net + t.Vat)) AS lines FROM CreditorTrans l") +
            kLine +
            QStringLiteral("GROUP BY l.CreditorRef COLLATE NOCASE) x ON x.ref COLLATE NOCASE = s.Reference "
                           "COLLATE NOCASE "
                           "WHERE COALESCE(s.Balance, 0) <> COALESCE(x.lines, 0)"));

    // IS DISTINCT FROM also reports a null against a value, which <> would let through. kLine is
    // not used here, so memo lines are compared too.
    expectNoRows(
        conn, "nominal line's date or amounts differ from its transaction line",
        QStringLiteral("SELECT l.NomCode, l.TransLink, l.SubLink, l.TransDate, l.TransNet, l.TransVat "
                       "FROM NominalTrans l JOIN Transactions t ON t.Number = l.TransLink AND "
                       "t.SubNumber = l.SubLink WHERE l.TransDate IS DISTINCT FROM t.Date OR "
                       "l.TransNet IS DISTINCT FROM t.Net OR l.TransVat IS DISTINCT FROM t.Vat"));
    expectNoRows(conn, "matter line's date differs from its transaction line",
                 QStringLiteral("SELECT l.MatterRef, l.TransLink, l.SubLink, l.TransDate FROM MatterTrans l "
                                "JOIN Transactions t ON t.Number = l.TransLink AND t.SubNumber = l.SubLink "
                                "WHERE l.TransDate IS DISTINCT FROM t.Date"));

    // Finds pairs such as OutNet 10 with OutVat -10. Testing OutNet alone is enough, because when
    // it is 0 and the gross is 0, OutVat is 0 as well.
    expectNoRows(conn, "bill item owes nothing gross but keeps a remainder",
                 QStringLiteral("SELECT MatterRef, TransLink, SubLink, OutNet, OutVat FROM MatterTrans WHERE "
                                "BillStatus IN (1, 5) AND OutNet <> 0 AND OutNet + OutVat = 0"));

    // The names are pasted into the SQL text, since a table or column name cannot be a bound
    // value.
    struct Ledger
    {
        const char *table;
        const char *account;
        const char *accounts;
        const char *key;
    };
    const Ledger ledgers[] = {{"MatterTrans", "MatterRef", "Matter_Details", "Number"},
                              {"NominalTrans", "NomCode", "Nominal", "Code"},
                              {"CreditorTrans", "CreditorRef", "Creditors", "Reference"},
                              {"TimeTrans", "MatterRef", "Matter_Details", "Number"}};
    for (const Ledger &l : ledgers) {
        const QString table = QString::fromLatin1(l.table);
        expectNoRows(
            conn, "ledger line without its transaction line",
            QStringLiteral("SELECT '%1' AS Ledger, l.TransLink, l.SubLink FROM %1 l WHERE NOT EXISTS "
                           "(SELECT 1 FROM Transactions t WHERE t.Number = l.TransLink AND "
                           "t.SubNumber = l.SubLink)")
                .arg(table));
        // A line with a null account matches nothing and is reported as well. Case is ignored in
        // the match.
        expectNoRows(
            conn, "ledger line of an account that does not exist",
            QStringLiteral("SELECT '%1' AS Ledger, l.%2 AS Account, l.TransLink FROM %1 l WHERE NOT EXISTS "
                           "(SELECT 1 FROM %3 a WHERE a.%4 COLLATE NOCASE = l.%2 COLLATE NOCASE)")
                .arg(table, QString::fromLatin1(l.account), QString::fromLatin1(l.accounts),
                     QString::fromLatin1(l.key)));
    }
}

} // namespace postingtest
