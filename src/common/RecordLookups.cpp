#include "common/RecordLookups.h"

#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/runtime/Error.h"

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
        QStringLiteral("SELECT Description FROM %1 WHERE Code = ? LIMIT 1").arg(known), {code});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Description"));
}

QString Get_Client_Name(const QString &clientRef)
{
    const Recordset rs = DataConnection.query(
        QStringLiteral("SELECT First_Name, Last_Name FROM Client_Details WHERE Reference = ? LIMIT 1"),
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
        QStringLiteral(R"(SELECT Status FROM Matter_Details WHERE "Number" = ? LIMIT 1)"), {matterNumber});
    return !rs.eof() && rs.text(QStringLiteral("Status")) == QLatin1String("O");
}

bool Is_Bill_Canceled(const QString &matterNumber, qint16 billNumber)
{
    const Recordset rs = DataConnection.query(
        QStringLiteral("SELECT Canceled FROM Bills WHERE MatterRef = ? AND BillNumber = ? LIMIT 1"),
        {matterNumber, billNumber});
    return !rs.eof() && rs.yesNo(QStringLiteral("Canceled"));
}

QString Get_User_Fee_Earner(const QString &userName)
{
    const Recordset rs = DataConnection.query(
        QStringLiteral("SELECT FECode FROM Users WHERE UserName = ? LIMIT 1"), {userName});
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

Currency Get_Nominal_Balance_At(const QDate &at, const QString &nominalCode, const QString &kind)
{
    QString amount;
    if (kind == QLatin1String("G"))
        amount = QStringLiteral("COALESCE(Transactions.Net, 0) + COALESCE(Transactions.Vat, 0)");
    else if (kind == QLatin1String("N"))
        amount = QStringLiteral("COALESCE(Transactions.Net, 0)");
    else if (kind == QLatin1String("V"))
        amount = QStringLiteral("COALESCE(Transactions.Vat, 0)");
    else
        return Currency();
    // One sum for the whole account: the trial balance asks this of every account.
    const QVariant sum = DataConnection.scalar(
        QStringLiteral(
            "SELECT SUM(CASE WHEN NominalTrans.DebitCredit = ? THEN %1 ELSE -(%1) END) "
            "FROM Transactions INNER JOIN NominalTrans ON Transactions.\"Number\" = NominalTrans.TransLink "
            "AND Transactions.SubNumber = NominalTrans.SubLink "
            "WHERE NominalTrans.NomCode = ? AND Transactions.\"Date\" <= ?")
            .arg(amount),
        {QStringLiteral("D"), nominalCode, at});
    return platform::db::currencyOf(sum);
}

void Create_ClientsDB_Rows(platform::db::TransactionGuard &unit, const QString &clientRef)
{
    for (int slot = 0; slot <= 9; ++slot)
        unit.connection().execute(
            QStringLiteral(R"(INSERT INTO ClientsDB (CliReference, "Number", DBCode) VALUES (?, ?, ''))"),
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
