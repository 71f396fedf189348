#include "posting/Writers.h"

#include "posting/Codes.h"

using platform::db::Connection;
using platform::db::Params;

namespace posting {

namespace {

WriteHook &writersHook()
{
    static WriteHook hook;
    return hook;
}

void afterWrite(const QString &table)
{
    if (const WriteHook &hook = writersHook())
        hook(table);
}

QString missingAccountText(MissingAccount::Kind kind, const QString &account)
{
    switch (kind) {
    case MissingAccount::Kind::Matter:
        return QStringLiteral("Matter %1 does not exist").arg(account);
    case MissingAccount::Kind::Nominal:
        return QStringLiteral("Nominal account %1 does not exist").arg(account);
    case MissingAccount::Kind::Supplier:
        return QStringLiteral("Supplier %1 does not exist").arg(account);
    }
    return QString();
}

// A balance move changes exactly the account's row, or the account is not there.
void moveBalance(Connection &conn, const QString &sql, Currency amount, const QString &account,
                 MissingAccount::Kind kind, const QString &table)
{
    if (conn.execute(sql, {amount, account}) != 1)
        throw MissingAccount(kind, account);
    afterWrite(table);
}

qint16 smallCount(int value)
{
    if (value < -32768 || value > 32767)
        throw platform::runtime::OverflowError();
    return static_cast<qint16>(value);
}

} // namespace

MissingAccount::MissingAccount(Kind kind, const QString &account)
    : platform::runtime::Error(Number, missingAccountText(kind, account)), kind_(kind), account_(account)
{
}

WriteHookScope::WriteHookScope(WriteHook hook) : previous_(std::move(writersHook()))
{
    writersHook() = std::move(hook);
}

WriteHookScope::~WriteHookScope()
{
    writersHook() = std::move(previous_);
}

void Transaction::AddTrans(const QDate &TheDate, const QString &Details, const QString &Reference,
                           const QString &VatCode, Currency Vat, Currency Net, qint32 TransNumber,
                           qint16 SubNumber, const QString &TransType)
{
    Conn.execute(
        QStringLiteral("INSERT INTO Transactions (\"Date\", Details, Type, Reference, VatCode, Vat, Net, "
                       "\"Number\", SubNumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {TheDate, Details, TransType, Reference, VatCode, Vat, Net, TransNumber, SubNumber});
    afterWrite(QStringLiteral("Transactions"));
}

void NominalT::UpdateBalance(const QString &NomCode, Currency Amount, const QString &Column)
{
    moveBalance(Conn, QStringLiteral("UPDATE Nominal SET Balance = Balance + ? WHERE Code = ?"),
                Column == Side::Credit ? -Amount : Amount, NomCode, MissingAccount::Kind::Nominal,
                QStringLiteral("Nominal"));
}

void NominalT::AddTrans(const QString &NomCode, qint32 TransNumber, qint16 SubLink, const QString &Column,
                        bool Reverse)
{
    // Written only when the account is there.
    if (Conn.execute(
            QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, Reversing) "
                           "SELECT ?, ?, ?, ?, ? FROM Nominal WHERE Code = ?"),
            {NomCode, TransNumber, SubLink, Column, Reverse, NomCode}) != 1)
        throw MissingAccount(MissingAccount::Kind::Nominal, NomCode);
    afterWrite(QStringLiteral("NominalTrans"));
}

bool NominalT::NominalExist(const QString &Nominal)
{
    return Conn.scalar(QStringLiteral("SELECT Code FROM Nominal WHERE Code = ? LIMIT 1"), {Nominal})
        .isValid();
}

void MatterT::UpdateBalance(const QString &Matter, Currency Amount, const QString &Column)
{
    const QString office =
        QStringLiteral("UPDATE Matter_Details SET Office_Bal = Office_Bal + ? WHERE \"Number\" = ?");
    const QString client =
        QStringLiteral("UPDATE Matter_Details SET Client_Bal = Client_Bal + ? WHERE \"Number\" = ?");
    const auto move = [&](const QString &sql, Currency amount) {
        moveBalance(Conn, sql, amount, Matter, MissingAccount::Kind::Matter,
                    QStringLiteral("Matter_Details"));
    };
    const MatterMove m = matterMoveOf(Column);
    if (m.moves)
        move(m.office ? office : client, m.raises ? Amount : -Amount);
}

void MatterT::AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, const QString &Column,
                       qint16 BillStatus, qint16 BillNumber, Currency OutNet, Currency OutVat,
                       const QString &SuppCode)
{
    qint16 stored = BillStatus;
    if (BillStatus == static_cast<qint16>(posting::BillStatus::BySide)) {
        if (Column == Side::OfficeDebit || Column == Side::OfficeCredit)
            stored = static_cast<qint16>(posting::BillStatus::Unbilled);
        else if (Column == Side::ClientDebit || Column == Side::ClientCredit)
            stored = static_cast<qint16>(posting::BillStatus::NotBillable);
    }
    if (Conn.execute(
            QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                           "BillNumber, OutNet, OutVat, SuppCode) "
                           "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? FROM Matter_Details WHERE \"Number\" = ?"),
            {Matter, TransNumber, SubLink, Column, stored, BillNumber, OutNet, OutVat, SuppCode, Matter}) !=
        1)
        throw MissingAccount(MissingAccount::Kind::Matter, Matter);
    afterWrite(QStringLiteral("MatterTrans"));
}

bool MatterT::MatterExist(const QString &Matter)
{
    return Conn
        .scalar(QStringLiteral("SELECT \"Number\" FROM Matter_Details WHERE \"Number\" = ? LIMIT 1"),
                {Matter})
        .isValid();
}

void CreditorT::UpdateBalance(const QString &CreditorRef, Currency Amount, const QString &Column)
{
    moveBalance(Conn, QStringLiteral("UPDATE Creditors SET Balance = Balance + ? WHERE Reference = ?"),
                Column == Side::Credit ? -Amount : Amount, CreditorRef, MissingAccount::Kind::Supplier,
                QStringLiteral("Creditors"));
}

void CreditorT::AddTrans(const QString &Reference, qint32 TransNumber, qint16 SubLink, const QString &Column,
                         Currency Allocated)
{
    if (Conn.execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit, "
                           "Allocated) SELECT ?, ?, ?, ?, ? FROM Creditors WHERE Reference = ?"),
            {Reference, TransNumber, SubLink, Column, Allocated, Reference}) != 1)
        throw MissingAccount(MissingAccount::Kind::Supplier, Reference);
    afterWrite(QStringLiteral("CreditorTrans"));
}

bool CreditorT::CreditorExist(const QString &Reference)
{
    return Conn
        .scalar(QStringLiteral("SELECT Reference FROM Creditors WHERE Reference = ? LIMIT 1"), {Reference})
        .isValid();
}

void TimeT::UpdateBalance(const QString &Matter, Currency Amount, const QString &Column)
{
    const QString sql =
        QStringLiteral("UPDATE Matter_Details SET Time_Bal = Time_Bal + ? WHERE \"Number\" = ?");
    if (Column == Side::Debit)
        moveBalance(Conn, sql, Amount, Matter, MissingAccount::Kind::Matter,
                    QStringLiteral("Matter_Details"));
    else if (Column == Side::Credit)
        moveBalance(Conn, sql, -Amount, Matter, MissingAccount::Kind::Matter,
                    QStringLiteral("Matter_Details"));
}

void TimeT::AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, const QString &Column,
                     int Units, int WeekNum, const QString &FeeEarner, qint16 Status, Currency CostValue,
                     int Multiplier, int ActualTime)
{
    const Params values{Matter,
                        TransNumber,
                        SubLink,
                        Column,
                        smallCount(Units),
                        smallCount(WeekNum),
                        FeeEarner,
                        Status,
                        CostValue,
                        smallCount(Multiplier),
                        smallCount(ActualTime),
                        Matter};
    if (Conn.execute(
            QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink, DebitCredit, Units, "
                           "WeekNumber, FeeEarner, Status, CostAmount, Multiplier, ActualTime) "
                           "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM Matter_Details WHERE \"Number\" = ?"),
            values) != 1)
        throw MissingAccount(MissingAccount::Kind::Matter, Matter);
    afterWrite(QStringLiteral("TimeTrans"));
}

qint64 Cheques::AddCheque(const QString &BankCode, const QString &PayeeName, const QString &TransRef,
                          const QDate &ChequeDate, Currency Amount, const QString &LedgerRef,
                          const QString &TransDetails, const QString &RequestedBy)
{
    const QVariant id = Conn.scalar(
        QStringLiteral(
            "INSERT INTO Cheques (Payee, \"Date\", Reference, Amount, Account, LedgerRef, TransDetails, "
            "RequestedBy, Printed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0) RETURNING IDNumber"),
        {PayeeName, ChequeDate, TransRef, Amount, BankCode, LedgerRef, TransDetails, RequestedBy});
    afterWrite(QStringLiteral("Cheques"));
    return id.toLongLong();
}

} // namespace posting
