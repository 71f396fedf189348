#include "posting/Writers.h"

#include "posting/Codes.h"

#include <limits>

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

// A balance move changes exactly the account's row, or the account is not there. A sum past the money range
// would be kept as a float that no later read takes, so it is refused and the unit rolls back.
void moveBalance(Connection &conn, const char *table, const char *column, const char *key, Currency amount,
                 const QString &account, MissingAccount::Kind kind)
{
    const qint64 a = amount.raw();
    const qint64 low = a < 0 ? std::numeric_limits<qint64>::min() - a : std::numeric_limits<qint64>::min();
    const qint64 high = a > 0 ? std::numeric_limits<qint64>::max() - a : std::numeric_limits<qint64>::max();
    const QString balance = QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(column));
    if (conn.execute(QStringLiteral("UPDATE %1 SET %2 = %3 + ? WHERE %4 = ? AND %3 BETWEEN ? AND ?")
                         .arg(QLatin1String(table), QLatin1String(column), balance, QLatin1String(key)),
                     {amount, account, Currency::fromRaw(low), Currency::fromRaw(high)}) != 1) {
        if (conn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                            .arg(QLatin1String(table), QLatin1String(key)),
                        {account})
                .isValid())
            throw platform::runtime::OverflowError();
        throw MissingAccount(kind, account);
    }
    afterWrite(QString::fromLatin1(table));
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
    moveBalance(Conn, "Nominal", "Balance", "Code", Column == Side::Credit ? -Amount : Amount, NomCode,
                MissingAccount::Kind::Nominal);
}

void NominalT::AddTrans(const QString &NomCode, qint32 TransNumber, qint16 SubLink, const QString &Column,
                        bool Reverse)
{
    // Written only when the account is there. The line carries its transaction line's date and amounts
    // (written before it), which the balances at a date read.
    if (Conn.execute(
            QStringLiteral(
                "INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, Reversing, "
                "TransDate, TransNet, TransVat) "
                "SELECT ?, ?, ?, ?, ?, t.\"Date\", t.Net, t.Vat FROM Nominal a LEFT JOIN Transactions t "
                "ON t.\"Number\" = ? AND t.SubNumber = ? WHERE a.Code = ?"),
            {NomCode, TransNumber, SubLink, Column, Reverse, TransNumber, SubLink, NomCode}) != 1)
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
    const MatterMove m = matterMoveOf(Column);
    if (m.moves)
        moveBalance(Conn, "Matter_Details", m.office ? "Office_Bal" : "Client_Bal", "\"Number\"",
                    m.raises ? Amount : -Amount, Matter, MissingAccount::Kind::Matter);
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
    moveBalance(Conn, "Creditors", "Balance", "Reference", Column == Side::Credit ? -Amount : Amount,
                CreditorRef, MissingAccount::Kind::Supplier);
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
    if (Column == Side::Debit || Column == Side::Credit)
        moveBalance(Conn, "Matter_Details", "Time_Bal", "\"Number\"",
                    Column == Side::Debit ? Amount : -Amount, Matter, MissingAccount::Kind::Matter);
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
