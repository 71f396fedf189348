// The writers of one posting's rows: transaction lines, the ledger lines of the client, nominal, suppliers
// and time ledgers with their balances, and the cheque queue. Each operation is one statement, run on the
// caller's connection inside the caller's unit; which lines, sides and amounts a posting writes is the
// caller's business.
//
// A ledger line or a balance move for an account that does not exist throws MissingAccount, so the unit it
// was part of rolls back whole: no orphan line, and no control account moved without its account.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Error.h"

#include <QDate>
#include <QString>
#include <functional>

namespace posting {

using platform::runtime::Currency;

class MissingAccount : public platform::runtime::Error
{
public:
    static constexpr int Number = 3021;
    enum class Kind { Matter, Nominal, Supplier };
    MissingAccount(Kind kind, const QString &account);
    Kind kind() const { return kind_; }
    QString account() const { return account_; }

private:
    Kind kind_;
    QString account_;
};

// For tests of what a crash leaves: called after every statement a writer runs, with its table, while the
// scope lives; the hook it replaced comes back when it ends.
using WriteHook = std::function<void(const QString &table)>;
class WriteHookScope
{
public:
    explicit WriteHookScope(WriteHook hook);
    ~WriteHookScope();
    WriteHookScope(const WriteHookScope &) = delete;
    WriteHookScope &operator=(const WriteHookScope &) = delete;

private:
    WriteHook previous_;
};

class Transaction
{
public:
    explicit Transaction(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // One Transactions row. TransType goes to Type.
    void AddTrans(const QDate &TheDate, const QString &Details, const QString &Reference,
                  const QString &VatCode, Currency Vat, Currency Net, qint32 TransNumber, qint16 SubNumber,
                  const QString &TransType);
    platform::db::Connection &Conn;
};

class NominalT
{
public:
    explicit NominalT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // Balance + Amount; "C" subtracts, any other side adds.
    void UpdateBalance(const QString &NomCode, Currency Amount, const QString &Column);
    // Copies the date, Net and Vat of transaction line (TransNumber, SubLink), so that line goes first.
    void AddTrans(const QString &NomCode, qint32 TransNumber, qint16 SubLink, const QString &Column,
                  bool Reverse);
    bool NominalExist(const QString &Nominal);
    platform::db::Connection &Conn;
};

class MatterT
{
public:
    explicit MatterT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // "OD" Office_Bal + Amount, "OC" Office_Bal - Amount, "CC" Client_Bal + Amount, "CD" Client_Bal - Amount;
    // any other side changes nothing (and checks nothing).
    void UpdateBalance(const QString &Matter, Currency Amount, const QString &Column);
    // BillStatus 3 (BySide) is stored as 0 on "OD"/"OC" and 2 on "CD"/"CC".
    void AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, const QString &Column,
                  qint16 BillStatus, qint16 BillNumber, Currency OutNet, Currency OutVat,
                  const QString &SuppCode);
    bool MatterExist(const QString &Matter);
    platform::db::Connection &Conn;
};

class CreditorT
{
public:
    explicit CreditorT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // Balance + Amount; "C" subtracts, any other side adds.
    void UpdateBalance(const QString &CreditorRef, Currency Amount, const QString &Column);
    void AddTrans(const QString &Reference, qint32 TransNumber, qint16 SubLink, const QString &Column,
                  Currency Allocated);
    bool CreditorExist(const QString &Reference);
    platform::db::Connection &Conn;
};

class TimeT
{
public:
    explicit TimeT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // "D" Time_Bal + Amount, "C" Time_Bal - Amount; any other side changes nothing.
    void UpdateBalance(const QString &Matter, Currency Amount, const QString &Column);
    // The small counts are 16-bit in the data files: a value out of that range throws OverflowError
    // before anything is written. BillNumber stays empty until a bill takes the entry.
    void AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, const QString &Column, int Units,
                  int WeekNum, const QString &FeeEarner, qint16 Status, Currency CostValue, int Multiplier,
                  int ActualTime);
    platform::db::Connection &Conn;
};

class Cheques
{
public:
    explicit Cheques(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // One waiting cheque (Printed no); returns its IDNumber.
    qint64 AddCheque(const QString &BankCode, const QString &PayeeName, const QString &TransRef,
                     const QDate &ChequeDate, Currency Amount, const QString &LedgerRef,
                     const QString &TransDetails, const QString &RequestedBy);
    platform::db::Connection &Conn;
};

} // namespace posting
