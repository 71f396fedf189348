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
#include "posting/Codes.h"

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

protected:
    MissingAccount(Kind kind, const QString &account, const QString &text);

private:
    Kind kind_;
    QString account_;
};

// An account that is there but closed (a matter not open, a nominal account closed): a row that names one
// is refused as a missing one is, kept with this reason.
class ClosedAccount : public MissingAccount
{
public:
    ClosedAccount(Kind kind, const QString &account);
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

// NominalTrans.Reversing: a line that a later posting reverses.
enum class Reversing : bool { No = false, Yes = true };

// What a matter line carries beside its side: its bill, what is still unpaid of it, the supplier of an
// outlay. BySide is stored as Unbilled on an office side and NotBillable on a client side.
struct MatterBill
{
    BillStatus status = BillStatus::BySide;
    qint16 number = 0;
    Currency outNet{};
    Currency outVat{};
    QString suppCode{};
};

// What a time line carries beside its side. The counts are 16-bit in the data files.
struct TimeWork
{
    int units = 0;
    int weekNumber = 0;
    QString feeEarner{};
    TimeStatus status = TimeStatus::Unbilled;
    Currency cost{};
    int multiplier = 0;
    int actualTime = 0; // minutes
};

class Transaction
{
public:
    explicit Transaction(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // One Transactions row. TransType goes to Type.
    void AddTrans(const QDate &TheDate, const QString &Details, const QString &Reference,
                  const QString &VatCode, Currency Vat, Currency Net, qint32 TransNumber, qint16 SubNumber,
                  TransType TransType);
    platform::db::Connection &Conn;
};

class NominalT
{
public:
    explicit NominalT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // Balance + Amount; Credit subtracts, Debit adds (a matter side adds too).
    void UpdateBalance(const QString &NomCode, Currency Amount, Side Column);
    // Copies the date, Net and Vat of transaction line (TransNumber, SubLink), so that line goes first.
    void AddTrans(const QString &NomCode, qint32 TransNumber, qint16 SubLink, Side Column,
                  Reversing Reverse = Reversing::No);
    bool NominalExist(const QString &Nominal);
    platform::db::Connection &Conn;
};

class MatterT
{
public:
    explicit MatterT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // OfficeDebit Office_Bal + Amount, OfficeCredit Office_Bal - Amount, ClientCredit Client_Bal + Amount,
    // ClientDebit Client_Bal - Amount; a side of another ledger changes nothing (and checks nothing).
    void UpdateBalance(const QString &Matter, Currency Amount, Side Column);
    // Copies the date of transaction line (TransNumber, SubLink), so that line goes first.
    void AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, Side Column,
                  const MatterBill &Bill = {});
    bool MatterExist(const QString &Matter);
    platform::db::Connection &Conn;
};

class CreditorT
{
public:
    explicit CreditorT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // Balance + Amount; Credit subtracts, Debit adds (a matter side adds too).
    void UpdateBalance(const QString &CreditorRef, Currency Amount, Side Column);
    void AddTrans(const QString &Reference, qint32 TransNumber, qint16 SubLink, Side Column,
                  Currency Allocated = {});
    bool CreditorExist(const QString &Reference);
    platform::db::Connection &Conn;
};

class TimeT
{
public:
    explicit TimeT(platform::db::Connection &conn = common::DataConnection) : Conn(conn) {}
    // Debit Time_Bal + Amount, Credit Time_Bal - Amount; a matter side changes nothing.
    void UpdateBalance(const QString &Matter, Currency Amount, Side Column);
    // A count out of the 16-bit range throws OverflowError before anything is written. BillNumber stays
    // empty until a bill takes the entry.
    void AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, Side Column,
                  const TimeWork &Work);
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
