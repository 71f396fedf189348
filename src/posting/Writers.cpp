#include "posting/Writers.h"

#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "posting/Codes.h"

#include <limits>

using namespace platform::db::units;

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

// What the open windows are told the unit changed, as it commits.
void noteAccount(Connection &conn, MissingAccount::Kind kind, const QString &account)
{
    using platform::db::ChangeKind;
    switch (kind) {
    case MissingAccount::Kind::Matter:
        platform::db::noteChange(conn, ChangeKind::Matter, account);
        break;
    case MissingAccount::Kind::Nominal:
        platform::db::noteChange(conn, ChangeKind::Account, account);
        break;
    case MissingAccount::Kind::Supplier:
        platform::db::noteChange(conn, ChangeKind::Supplier, account);
        break;
    }
}

// A balance move changes exactly the account's row, or the account is not there. A sum past the money range
// would be kept as a float that no later read takes, so it is refused and the unit rolls back.
// `match` the account's key compared with the one value, its columns' alias (with its dot) in place of %1.
void moveBalance(Connection &conn, const char *table, const char *column, const char *match, Currency amount,
                 const QString &account, MissingAccount::Kind kind)
{
    const qint64 a = amount.raw();
    const qint64 low = a < 0 ? std::numeric_limits<qint64>::min() - a : std::numeric_limits<qint64>::min();
    const qint64 high = a > 0 ? std::numeric_limits<qint64>::max() - a : std::numeric_limits<qint64>::max();
    const QString balance = QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(column));
    // Its count is read when the unit next waits for the server (at the latest its commit), so the
    // refusal below may come from a later statement of the unit: the unit rolls back whole all the same.
    const QString key = QString::fromLatin1(match).arg(QString());
    const QString lookUp = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(QLatin1String(table), key);
    conn.executeUnwaited(QStringLiteral("UPDATE %1 SET %2 = %3 + ? WHERE %4 AND %3 BETWEEN ? AND ?")
                             .arg(QLatin1String(table), QLatin1String(column), balance, key),
                         {amount, account, Currency::fromRaw(low), Currency::fromRaw(high)},
                         [&conn, lookUp, account, kind](int changed) {
                             if (changed == 1)
                                 return;
                             if (conn.scalar(lookUp, {account}).isValid())
                                 throw platform::runtime::OverflowError();
                             throw MissingAccount(kind, account);
                         });
    noteAccount(conn, kind, account);
    afterWrite(QString::fromLatin1(table));
}

qint16 smallCount(int value)
{
    if (value < -32768 || value > 32767)
        throw platform::runtime::OverflowError();
    return static_cast<qint16>(value);
}

// Nominal and supplier balances: a credit lowers, anything else raises.
Currency creditLowers(Side side, Currency amount)
{
    return side == Side::Credit ? -amount : amount;
}

// The ledger an account's lines and balance live in.
struct Ledger
{
    const char *lines;    // the lines' table
    const char *accounts; // the accounts' table
    const char *match;    // the accounts' key compared with one value, as moveBalance takes it
    MissingAccount::Kind kind;
};
// The matter number, the nominal code and the supplier's reference are folded (platform/db/OneCaseTexts.h).
constexpr char kMatterNumber[] = "%1Number COLLATE NOCASE = ? COLLATE NOCASE";
constexpr char kNominalCode[] = "%1Code COLLATE NOCASE = ? COLLATE NOCASE";
constexpr char kSupplierReference[] = "%1Reference COLLATE NOCASE = ? COLLATE NOCASE";
constexpr Ledger kNominal{"NominalTrans", "Nominal", kNominalCode, MissingAccount::Kind::Nominal};
constexpr Ledger kMatters{"MatterTrans", "Matter_Details", kMatterNumber, MissingAccount::Kind::Matter};
constexpr Ledger kSuppliers{"CreditorTrans", "Creditors", kSupplierReference, MissingAccount::Kind::Supplier};
constexpr Ledger kTime{"TimeTrans", "Matter_Details", kMatterNumber, MissingAccount::Kind::Matter};

// One ledger line, written only beside its account: selected from the account's row, so no row means no
// account (aliased a). `values` fill `columns` in order; the columns `copied` from a `join` (with its own
// values) follow them.
void insertLine(Connection &conn, const Ledger &ledger, const QString &columns, Params values,
                const QString &account, const QString &copied = QString(), const QString &join = QString(),
                const Params &joinValues = {})
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    if (!copied.isEmpty())
        marks << copied;
    for (int i = 0; i < joinValues.size(); ++i)
        values.append(joinValues.at(i));
    values.append(account);
    conn.executeUnwaited(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 a %5 WHERE %6")
                             .arg(QLatin1String(ledger.lines), columns, marks.join(QStringLiteral(", ")),
                                  QLatin1String(ledger.accounts), join,
                                  QString::fromLatin1(ledger.match).arg(QStringLiteral("a."))),
                         values, [kind = ledger.kind, account](int changed) {
                             if (changed != 1)
                                 throw MissingAccount(kind, account);
                         });
    noteAccount(conn, ledger.kind, account);
    afterWrite(QString::fromLatin1(ledger.lines));
}

bool accountExists(Connection &conn, const Ledger &ledger, const QString &account)
{
    return conn
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                    .arg(QLatin1String(ledger.accounts), QString::fromLatin1(ledger.match).arg(QString())),
                {account})
        .isValid();
}

void moveBalance(Connection &conn, const Ledger &ledger, const char *column, Currency amount,
                 const QString &account)
{
    moveBalance(conn, ledger.accounts, column, ledger.match, amount, account, ledger.kind);
}

} // namespace

MissingAccount::MissingAccount(Kind kind, const QString &account)
    : platform::runtime::Error(Number, missingAccountText(kind, account)), kind_(kind), account_(account)
{
}

MissingAccount::MissingAccount(Kind kind, const QString &account, const QString &text)
    : platform::runtime::Error(Number, text), kind_(kind), account_(account)
{
}

ClosedAccount::ClosedAccount(Kind kind, const QString &account)
    : MissingAccount(kind, account,
                     kind == Kind::Matter ? QStringLiteral("Matter %1 is not open").arg(account)
                                          : QStringLiteral("Nominal account %1 is closed").arg(account))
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
                           qint16 SubNumber, posting::TransType TransType)
{
    Conn.executeUnwaited(
        QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Vat, Net, "
                       "Number, SubNumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {TheDate, Details, codeText(TransType), Reference, VatCode, Vat, Net, TransNumber, SubNumber});
    afterWrite(QStringLiteral("Transactions"));
}

void NominalT::UpdateBalance(const QString &NomCode, Currency Amount, Side Column)
{
    moveBalance(Conn, kNominal, "Balance", creditLowers(Column, Amount), NomCode);
}

void NominalT::AddTrans(const QString &NomCode, qint32 TransNumber, qint16 SubLink, Side Column,
                        Reversing Reverse)
{
    // The line carries its transaction line's date and amounts (written before it), which the balances at a
    // date read.
    insertLine(
        Conn, kNominal,
        QStringLiteral("NomCode, TransLink, SubLink, DebitCredit, Reversing, TransDate, TransNet, TransVat"),
        {NomCode, TransNumber, SubLink, codeText(Column), Reverse == Reversing::Yes}, NomCode,
        QStringLiteral("t.Date, t.Net, t.Vat"),
        QStringLiteral("LEFT JOIN Transactions t ON t.Number = ? AND t.SubNumber = ?"),
        {TransNumber, SubLink});
}

bool NominalT::NominalExist(const QString &Nominal)
{
    return accountExists(Conn, kNominal, Nominal);
}

void MatterT::UpdateBalance(const QString &Matter, Currency Amount, Side Column)
{
    const MatterMove m = matterMoveOf(Column);
    if (m.moves)
        moveBalance(Conn, kMatters, m.office ? "Office_Bal" : "Client_Bal", m.raises ? Amount : -Amount,
                    Matter);
}

void MatterT::AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, Side Column,
                       const MatterBill &Bill)
{
    BillStatus stored = Bill.status;
    if (stored == BillStatus::BySide) {
        if (isOfficeSide(Column))
            stored = BillStatus::Unbilled;
        else if (isClientSide(Column))
            stored = BillStatus::NotBillable;
    }
    // The line carries its transaction line's date (written before it), which the dated reads use.
    insertLine(Conn, kMatters,
               QStringLiteral("MatterRef, TransLink, SubLink, DebitCredit, BillStatus, BillNumber, OutNet, "
                              "OutVat, SuppCode, TransDate"),
               {Matter, TransNumber, SubLink, codeText(Column), static_cast<qint16>(stored), Bill.number,
                Bill.outNet, Bill.outVat, Bill.suppCode},
               Matter, QStringLiteral("t.Date"),
               QStringLiteral("LEFT JOIN Transactions t ON t.Number = ? AND t.SubNumber = ?"),
               {TransNumber, SubLink});
}

bool MatterT::MatterExist(const QString &Matter)
{
    return accountExists(Conn, kMatters, Matter);
}

void CreditorT::UpdateBalance(const QString &CreditorRef, Currency Amount, Side Column)
{
    moveBalance(Conn, kSuppliers, "Balance", creditLowers(Column, Amount), CreditorRef);
}

void CreditorT::AddTrans(const QString &Reference, qint32 TransNumber, qint16 SubLink, Side Column,
                         Currency Allocated)
{
    insertLine(Conn, kSuppliers, QStringLiteral("CreditorRef, TransLink, SubLink, DebitCredit, Allocated"),
               {Reference, TransNumber, SubLink, codeText(Column), Allocated}, Reference);
}

bool CreditorT::CreditorExist(const QString &Reference)
{
    return accountExists(Conn, kSuppliers, Reference);
}

void TimeT::UpdateBalance(const QString &Matter, Currency Amount, Side Column)
{
    if (Column == Side::Debit || Column == Side::Credit)
        moveBalance(Conn, kTime, "Time_Bal", Column == Side::Debit ? Amount : -Amount, Matter);
}

void TimeT::AddTrans(const QString &Matter, qint32 TransNumber, qint16 SubLink, Side Column,
                     const TimeWork &Work)
{
    insertLine(
        Conn, kTime,
        QStringLiteral("MatterRef, TransLink, SubLink, DebitCredit, Units, WeekNumber, FeeEarner, Status, "
                       "CostAmount, Multiplier, ActualTime"),
        {Matter, TransNumber, SubLink, codeText(Column), smallCount(Work.units), smallCount(Work.weekNumber),
         Work.feeEarner, static_cast<qint16>(Work.status), Work.cost, smallCount(Work.multiplier),
         smallCount(Work.actualTime)},
        Matter);
}

qint64 Cheques::AddCheque(const QString &BankCode, const QString &PayeeName, const QString &TransRef,
                          const QDate &ChequeDate, Currency Amount, const QString &LedgerRef,
                          const QString &TransDetails, const QString &RequestedBy)
{
    const QVariant id = Conn.scalar(
        QStringLiteral(
            "INSERT INTO Cheques (Payee, Date, Reference, Amount, Account, LedgerRef, TransDetails, "
            "RequestedBy, Printed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0) RETURNING IDNumber"),
        {PayeeName, ChequeDate, TransRef, Amount, BankCode, LedgerRef, TransDetails, RequestedBy});
    // The cheques waiting to be printed are the bank account's.
    platform::db::noteChange(Conn, platform::db::ChangeKind::Account, BankCode);
    afterWrite(QStringLiteral("Cheques"));
    return id.toLongLong();
}

} // namespace posting
