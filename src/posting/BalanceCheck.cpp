/*
 * Finds stored balances that disagree with the transaction lines behind them, and bill items whose
 * outstanding net and VAT cancel out, then words each finding as text. The comparing is done in
 * SQL, so only faulty rows come back, and the queries change nothing. The nominal and supplier
 * checks share accountFaults and supply just their own sums; matters need a query of their own
 * because three balances are compared at once. The text functions work from the findings alone,
 * without the database.
 */
#include "posting/BalanceCheck.h"

#include "platform/db/Values.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"

namespace posting {

using platform::runtime::Currency;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kOfficeFormat = QStringLiteral("0.00 Dr;0.00 Cr;0.00     ");
// Dr and Cr are swapped because client sums count credits as positive.
const QString kClientFormat = QStringLiteral("0.00 Cr;0.00 Dr;0.00     ");

// A null stored balance leaves d.stored empty, which keeps it apart from a real zero. The callers
// wrap lines in COALESCE, so it is not null.
BalanceDifference difference(const QVariant &stored, const QVariant &lines)
{
    BalanceDifference d;
    if (!stored.isNull())
        d.stored = platform::db::currencyOf(stored);
    d.lines = platform::db::currencyOf(lines);
    return d;
}

QString shown(const std::optional<Currency> &value, const QString &format)
{
    return value ? platform::runtime::Format(*value, format) : QStringLiteral("(no value)");
}

// Accounts whose stored balance is null or differs from `sums` (key, lines), in key order. A folded key
// (platform/db/OneCaseTexts.h) meets its lines' account case-blind.
QVector<AccountFinding> accountFaults(platform::db::Connection &conn, const QString &table,
                                      const QString &key, const QString &sums, bool folded = false)
{
    // The sums query must return the columns account and total. It is joined into the statement as
    // plain text, as table and key are, so all three must be fixed SQL from the code.
    const QString blind = folded ? QStringLiteral(" COLLATE NOCASE") : QString();
    QVector<AccountFinding> found;
    // The LEFT JOIN keeps accounts without lines and compares them with 0, so a stored 5 is
    // reported and a stored 0 is not. Null needs its own test, because in SQL NULL <> 0 is not
    // true.
    conn.forEachRow(
        QStringLiteral("SELECT a.") + key + QStringLiteral(", a.Balance, COALESCE(s.total, 0) FROM ") +
            table + QStringLiteral(" a LEFT JOIN (") + sums + QStringLiteral(") s ON s.account") + blind +
            QStringLiteral(" = a.") + key + blind +
            QStringLiteral(" WHERE a.Balance IS NULL OR a.Balance <> COALESCE(s.total, 0) ORDER BY a.") +
            key + QStringLiteral(" COLLATE NOCASE"),
        {}, [&](const QVector<QVariant> &row) {
            found.push_back({row[0].toString(), difference(row[1], row[2])});
        });
    return found;
}

} // namespace

// A matter is returned when any of its three balances is null or wrong, and the finding carries
// all three.
QVector<MatterFinding> Matter_Balance_Faults(platform::db::Connection &conn)
{
    QVector<MatterFinding> found;
    // Each side is summed per matter before joining; joined directly, 3 matter lines and 2 time
    // lines would make 6 rows and inflate both sums. OD adds to office and OC subtracts, so OD 100
    // and OC 30 give 70, while for client money CC adds and CD subtracts. Other codes count as 0,
    // and VAT is left out.
    conn.forEachRow(
        QStringLiteral(
            "SELECT d.Number, d.Office_Bal, COALESCE(m.office, 0), d.Client_Bal, COALESCE(m.client, 0), "
            "d.Time_Bal, COALESCE(t.total, 0) FROM Matter_Details d "
            "LEFT JOIN (SELECT l.MatterRef COLLATE NOCASE AS matter, "
            "SUM(CASE l.DebitCredit WHEN 'OD' THEN x.Net WHEN 'OC' THEN -x.Net ELSE 0 END) AS office, "
            "SUM(CASE l.DebitCredit WHEN 'CC' THEN x.Net WHEN 'CD' THEN -x.Net ELSE 0 END) AS client "
            "FROM MatterTrans l INNER JOIN Transactions x ON x.Number = l.TransLink AND x.SubNumber = "
            "l.SubLink GROUP BY l.MatterRef COLLATE NOCASE) m ON m.matter COLLATE NOCASE = d.Number COLLATE "
            "NOCASE "
            "LEFT JOIN (SELECT l.MatterRef COLLATE NOCASE AS matter, "
            "SUM(CASE l.DebitCredit WHEN 'D' THEN x.Net WHEN 'C' THEN -x.Net ELSE 0 END) AS total "
            "FROM TimeTrans l INNER JOIN Transactions x ON x.Number = l.TransLink AND x.SubNumber = "
            "l.SubLink GROUP BY l.MatterRef COLLATE NOCASE) t ON t.matter COLLATE NOCASE = d.Number COLLATE "
            "NOCASE "
            "WHERE d.Office_Bal IS NULL OR d.Client_Bal IS NULL OR d.Time_Bal IS NULL "
            "OR d.Office_Bal <> COALESCE(m.office, 0) OR d.Client_Bal <> COALESCE(m.client, 0) "
            "OR d.Time_Bal <> COALESCE(t.total, 0) ORDER BY d.Number COLLATE NOCASE"),
        {}, [&](const QVector<QVariant> &row) {
            found.push_back({row[0].toString(), difference(row[1], row[2]), difference(row[3], row[4]),
                             difference(row[5], row[6])});
        });
    return found;
}

QVector<AccountFinding> Nominal_Balance_Faults(platform::db::Connection &conn)
{
    // TransType picks the amount: with Net 100 and Vat 20, V takes 20, G takes 120 and anything
    // else 100. D adds it and any other mark subtracts it. Joining Nominal groups lines under the
    // account's own spelling of the code, so accountFaults can match without folding.
    return accountFaults(
        conn, QStringLiteral("Nominal"), QStringLiteral("Code"),
        QStringLiteral("SELECT a.Code AS account, SUM(CASE WHEN l.DebitCredit COLLATE NOCASE = 'D' COLLATE "
                       "NOCASE THEN 1 "
                       "ELSE -1 END * CASE a.TransType WHEN 'V' THEN x.Vat WHEN 'G' THEN x.Net + x.Vat ELSE "
                       "x.Net END) AS "
                       "total FROM NominalTrans l INNER JOIN Transactions x ON x.Number = l.TransLink AND "
                       "x.SubNumber = l.SubLink INNER JOIN Nominal a ON a.Code COLLATE NOCASE = l.NomCode "
                       "COLLATE NOCASE "
                       "GROUP BY a.Code"));
}

QVector<AccountFinding> Supplier_Balance_Faults(platform::db::Connection &conn)
{
    // Lines count gross: Net 100 and Vat 20 add 120 for D and subtract 120 otherwise. References
    // differing only in case form one group, and MIN picks one spelling, ABC out of ABC and abc.
    // That spelling may not be the account's, hence the folded match.
    return accountFaults(
        conn, QStringLiteral("Creditors"), QStringLiteral("Reference"),
        QStringLiteral(
            "SELECT MIN(l.CreditorRef COLLATE BINARY) AS account, SUM(CASE WHEN l.DebitCredit = 'D' THEN 1 "
            "ELSE -1 END * (x.Net + x.Vat)) AS total FROM CreditorTrans l INNER JOIN Transactions x ON "
            "x.Number = l.TransLink AND x.SubNumber = l.SubLink GROUP BY l.CreditorRef COLLATE NOCASE"),
        true);
}

QVector<BillItemFinding> Bill_Item_Faults(platform::db::Connection &conn)
{
    QVector<BillItemFinding> found;
    // Catches pairs such as OutNet 5 with OutVat -5, where the total is nil but the parts are not.
    // The two statuses fill the placeholders in order.
    conn.forEachRow(
        QStringLiteral(
            "SELECT MatterRef, TransLink, SubLink, OutNet, OutVat FROM MatterTrans WHERE BillStatus "
            "IN (?, ?) AND OutNet <> 0 AND OutNet + OutVat = 0 ORDER BY MatterRef COLLATE NOCASE, TransLink, "
            "SubLink"),
        {static_cast<int>(BillStatus::Billed), static_cast<int>(BillStatus::BillCosts)},
        [&](const QVector<QVariant> &row) {
            found.push_back({row[0].toString(), static_cast<qint32>(row[1].toLongLong()),
                             static_cast<qint16>(row[2].toInt()), platform::db::currencyOf(row[3]),
                             platform::db::currencyOf(row[4])});
        });
    return found;
}

QString Matter_Fault_Text(const MatterFinding &f)
{
    QString text = QStringLiteral("Matter: ") + f.matter + kCrLf;
    // Adds a line only for a balance that differs, so a matter with one fault does not show the
    // two that agree.
    const auto line = [&](const QString &label, const BalanceDifference &d, const QString &format) {
        if (d.differs())
            text += label + shown(d.stored, format) + QStringLiteral("     Transactions:") +
                    platform::runtime::Format(d.lines, format) + kCrLf;
    };
    line(QStringLiteral("     Office Balance: "), f.office, kOfficeFormat);
    line(QStringLiteral("     Client Balance: "), f.client, kClientFormat);
    line(QStringLiteral("   Time Balance: "), f.time, kOfficeFormat);
    return text;
}

// Unlike the matter text, this ends without a line break.
QString Nominal_Fault_Text(const AccountFinding &f)
{
    return QStringLiteral("Nominal Account: ") + f.account + kCrLf +
           QStringLiteral("     Account Balance: ") + shown(f.balance.stored, kOfficeFormat) +
           QStringLiteral("     Transactions: ") + platform::runtime::Format(f.balance.lines, kOfficeFormat);
}

QString Supplier_Fault_Text(const AccountFinding &f)
{
    return QStringLiteral("Supplier Account: ") + f.account + kCrLf +
           QStringLiteral("     Account Balance: ") + shown(f.balance.stored, kOfficeFormat) +
           QStringLiteral("     Transactions: ") + platform::runtime::Format(f.balance.lines, kOfficeFormat);
}

QString Bill_Item_Fault_Text(const BillItemFinding &f)
{
    // Four decimals, because a remainder of 0.0040 against -0.0040 would read as 0.00 with two.
    const QString exact = QStringLiteral("0.0000");
    return QStringLiteral("Matter: ") + f.matter + kCrLf + QStringLiteral("     Bill item ") +
           QString::number(f.transLink) + QLatin1Char('/') + QString::number(f.subLink) +
           QStringLiteral(" owes nothing but keeps Net ") + platform::runtime::Format(f.outNet, exact) +
           QStringLiteral(" and VAT ") + platform::runtime::Format(f.outVat, exact);
}

} // namespace posting
