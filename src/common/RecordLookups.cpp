#include "common/RecordLookups.h"

#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/runtime/Error.h"

#include <QHash>

#include <algorithm>

namespace common {

using platform::db::Recordset;
using platform::runtime::Currency;

QStringList codeDescriptionTables()
{
    return {
        QStringLiteral("FeeEarners"),    QStringLiteral("MatterTypes"),      QStringLiteral("ClientTypes"),
        QStringLiteral("CreditorTypes"), QStringLiteral("UndertakingTypes"), QStringLiteral("LocalityCodes"),
        QStringLiteral("GeneralCodes"),  QStringLiteral("DBCodes"),          QStringLiteral("DeptCodes"),
        QStringLiteral("GradeCodes"),    QStringLiteral("Nominal")};
}

QString Get_Code_Description(const QString &code, const QString &table)
{
    // Only a name of the list reaches the statement, spelled as the list spells it.
    QString known;
    for (const QString &name : codeDescriptionTables())
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            known = name;
    if (known.isEmpty())
        throw platform::runtime::InvalidProcedureCall();
    if (code.trimmed().isEmpty())
        return QStringLiteral("No code specified");
    const Recordset rs = DataConnection.query(
        QStringLiteral("SELECT Description FROM %1 WHERE Code COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1")
            .arg(known),
        {code});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Description"));
}

QString Get_Client_Name(const QString &clientRef)
{
    const Recordset rs =
        DataConnection.query(QStringLiteral("SELECT First_Name, Last_Name FROM Client_Details WHERE "
                                            "Reference COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
                             {clientRef});
    if (rs.eof())
        return QStringLiteral("Unknown Client");
    return (rs.text(QStringLiteral("First_Name")).trimmed() + u' ' +
            rs.text(QStringLiteral("Last_Name")).trimmed())
        .trimmed();
}

bool Is_Matter_Open(const QString &matterNumber)
{
    const Recordset rs = DataConnection.query(
        QStringLiteral(
            R"(SELECT Status FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1)"),
        {matterNumber});
    return !rs.eof() && rs.text(QStringLiteral("Status")) == QLatin1String("O");
}

bool Is_Bill_Canceled(const QString &matterNumber, qint16 billNumber)
{
    const Recordset rs =
        DataConnection.query(QStringLiteral("SELECT Canceled FROM Bills WHERE MatterRef COLLATE NOCASE = ? "
                                            "COLLATE NOCASE AND BillNumber = ? LIMIT 1"),
                             {matterNumber, billNumber});
    return !rs.eof() && rs.yesNo(QStringLiteral("Canceled"));
}

QString Get_User_Fee_Earner(const QString &userName)
{
    const Recordset rs = DataConnection.query(
        QStringLiteral("SELECT FECode FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
        {userName});
    return rs.eof() ? QString() : rs.text(QStringLiteral("FECode"));
}

QString Get_Default_Office_Bank()
{
    const Recordset rs = DataConnection.query(QStringLiteral("SELECT DefaultOffice FROM Settings1 LIMIT 1"));
    return rs.eof() ? QString() : rs.text(QStringLiteral("DefaultOffice"));
}

QString Get_Trans_Matter(qint32 transNumber)
{
    const Recordset rs = DataConnection.query(
        QStringLiteral("SELECT MatterRef FROM MatterTrans WHERE TransLink = ? LIMIT 1"), {transNumber});
    return rs.eof() ? QString() : rs.text(QStringLiteral("MatterRef"));
}

namespace {

// What the amount kind takes of a line's signed net and VAT.
Currency byKind(const QString &kind, Currency net, Currency vat)
{
    if (kind == QLatin1String("G"))
        return net + vat;
    if (kind == QLatin1String("N"))
        return net;
    if (kind == QLatin1String("V"))
        return vat;
    return Currency();
}

// A line's net or VAT, added for a debit line and subtracted for any other, counted when dated up to a
// bound: the bound's parameter comes first, then "D".
QString signedUpTo(const char *column)
{
    return QStringLiteral(
               "SUM(CASE WHEN n.TransDate <= ? THEN CASE WHEN n.DebitCredit COLLATE NOCASE = ? COLLATE "
               "NOCASE THEN "
               "COALESCE(n.%1, 0) ELSE -COALESCE(n.%1, 0) END ELSE 0 END)")
        .arg(QLatin1String(column));
}

} // namespace

Currency Get_Nominal_Balance_At(const QDate &at, const QString &nominalCode, const QString &kind)
{
    if (kind != QLatin1String("G") && kind != QLatin1String("N") && kind != QLatin1String("V"))
        return Currency();
    // The lines carry their transaction line's date and amounts: one range of one index.
    const Recordset rs =
        DataConnection.query(QStringLiteral("SELECT %1 AS Net, %2 AS Vat FROM NominalTrans n WHERE n.NomCode "
                                            "COLLATE NOCASE = ? COLLATE NOCASE "
                                            "AND n.TransDate <= ?")
                                 .arg(signedUpTo("TransNet"), signedUpTo("TransVat")),
                             {at, QStringLiteral("D"), at, QStringLiteral("D"), nominalCode, at});
    return byKind(kind, platform::db::currencyOf(rs.value(0)), platform::db::currencyOf(rs.value(1)));
}

QVector<NominalBalances> Get_Nominal_Balances_At(const QVector<QDate> &dates)
{
    QVector<NominalBalances> accounts;
    if (dates.isEmpty())
        return accounts;
    QVector<QDate> ends = dates;
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    const qsizetype last = ends.size() - 1;
    // Each account's balance moves with its lines in the same unit, so a balance at a date is also the
    // current balance less the lines after it. That way reads the lines after the first date, the other the
    // lines up to the last: the lines' first and last dates say which is fewer.
    bool fromBalance = false;
    DataConnection.forEachStep(
        QStringLiteral("SELECT (SELECT MIN(Date) FROM Transactions), (SELECT MAX(Date) "
                       "FROM Transactions)"),
        {}, [&](const platform::db::RowView &row) {
            const QDate first = row.date(0);
            const QDate latest = row.date(1);
            fromBalance =
                first.isValid() && latest.isValid() &&
                std::max(ends.first(), first).daysTo(latest) < first.daysTo(std::min(ends.last(), latest));
        });
    // One statement for the whole chart, each line read once by its account's range of the index: part i
    // holds the lines up to ends[0] (i = 0), or between ends[i - 1] and ends[i]; read from the balance, part
    // i < last holds the lines between ends[i] and ends[i + 1], part last those after the last date, and
    // part last + 1 the undated lines (which no balance at a date counts), with the balance itself.
    // A line without an amount adds nothing to a sum, and a sum of none reads as 0.
    const QString sums =
        QStringLiteral("SUM(CASE WHEN n.DebitCredit COLLATE NOCASE = ? COLLATE NOCASE THEN n.TransNet ELSE "
                       "-n.TransNet END), SUM(CASE WHEN n.DebitCredit COLLATE NOCASE = ? COLLATE NOCASE THEN "
                       "n.TransVat ELSE -n.TransVat END)");
    QStringList parts;
    platform::db::Params params;
    const auto part = [&](qsizetype slot, const QString &range, const QVector<QDate> &bounds) {
        const bool balance = slot == last + 1;
        parts << QStringLiteral(
                     "SELECT a.Code, %1, %2, %3 FROM Nominal a LEFT JOIN NominalTrans n "
                     "ON n.NomCode COLLATE NOCASE = a.Code COLLATE NOCASE AND %4 GROUP BY a.Code%5")
                     .arg(slot)
                     .arg(balance ? QStringLiteral("COALESCE(a.Balance, 0)") : QStringLiteral("0"), sums,
                          range, balance ? QStringLiteral(", a.Balance") : QString());
        params.append(QStringLiteral("D"));
        params.append(QStringLiteral("D"));
        for (const QDate &bound : bounds)
            params.append(bound);
    };
    for (qsizetype i = 0; i <= last; ++i) {
        if (!fromBalance)
            part(i,
                 i == 0 ? QStringLiteral("n.TransDate <= ?")
                        : QStringLiteral("n.TransDate > ? AND n.TransDate <= ?"),
                 i == 0 ? QVector<QDate>{ends.at(0)} : QVector<QDate>{ends.at(i - 1), ends.at(i)});
        else if (i < last)
            part(i, QStringLiteral("n.TransDate > ? AND n.TransDate <= ?"), {ends.at(i), ends.at(i + 1)});
        else
            part(i, QStringLiteral("n.TransDate > ?"), {ends.at(i)});
    }
    if (fromBalance)
        part(last + 1, QStringLiteral("n.TransDate IS NULL"), {});
    // The accounts' kinds apart: carried through the sum, a kind would be taken at every line.
    QHash<QString, QString> kinds;
    DataConnection.forEachRow(
        QStringLiteral("SELECT Code, TransType FROM Nominal"), {},
        [&](const QVector<QVariant> &row) { kinds.insert(row.at(0).toString(), row.at(1).toString()); });
    // The account being read: each part's net and VAT, and its balance.
    QVector<Currency> nets(ends.size() + 1);
    QVector<Currency> vats(ends.size() + 1);
    Currency balance;
    const auto finish = [&] {
        if (accounts.isEmpty())
            return;
        const QString kind = kinds.value(accounts.last().code);
        QVector<Currency> running(ends.size()); // each end's balance
        Currency net;
        Currency vat;
        if (!fromBalance) {
            for (qsizetype i = 0; i <= last; ++i) {
                net += nets.at(i);
                vat += vats.at(i);
                running[i] = byKind(kind, net, vat);
            }
        } else {
            // A kind no balance at a date counts reads 0 whatever its balance.
            const Currency now =
                byKind(kind, Currency::fromRaw(1), Currency::fromRaw(1)) == Currency() ? Currency() : balance;
            for (qsizetype i = last; i >= 0; --i) {
                net += nets.at(i) + (i == last ? nets.at(last + 1) : Currency());
                vat += vats.at(i) + (i == last ? vats.at(last + 1) : Currency());
                running[i] = now - byKind(kind, net, vat);
            }
        }
        for (const QDate &date : dates)
            accounts.last().balances << running.at(std::lower_bound(ends.begin(), ends.end(), date) -
                                                   ends.begin());
    };
    DataConnection.forEachRow(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2"),
                              params, [&](const QVector<QVariant> &row) {
                                  const QString code = row.at(0).toString();
                                  if (accounts.isEmpty() || accounts.last().code != code) {
                                      finish();
                                      accounts.append({code, {}});
                                      nets.fill(Currency());
                                      vats.fill(Currency());
                                      balance = Currency();
                                  }
                                  const qsizetype slot = row.at(1).toLongLong();
                                  nets[slot] = platform::db::currencyOf(row.at(3));
                                  vats[slot] = platform::db::currencyOf(row.at(4));
                                  if (slot == last + 1)
                                      balance = platform::db::currencyOf(row.at(2));
                              });
    finish();
    return accounts;
}

void Create_ClientsDB_Rows(platform::db::TransactionGuard &unit, const QString &clientRef)
{
    for (int slot = 0; slot <= 9; ++slot)
        unit.connection().execute(
            QStringLiteral(R"(INSERT INTO ClientsDB (CliReference, Number, DBCode) VALUES (?, ?, ''))"),
            {clientRef, slot});
}

void Find_Record_Starting(Recordset &rs, int fieldIndex, QString &typed)
{
    typed = typed.toUpper();
    const int count = rs.recordCount();
    for (int row = 0; row < count; ++row) {
        rs.setPosition(row);
        const QString key = rs.value(fieldIndex).toString().left(typed.size()).toUpper();
        if (key >= typed)
            return;
    }
    rs.moveFirst();
}

QString Strip_Apostrophes(QString &text)
{
    text.replace(u'\'', u' ');
    return text;
}

qint16 Get_Windows_Version()
{
    // No Windows version here: the published minimum is met by a fixed 10.
    return 10;
}

} // namespace common
