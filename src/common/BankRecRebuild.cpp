#include "common/BankRecRebuild.h"

#include "common/Globals.h"
#include "platform/ask/Pointer.h"

namespace common {

using platform::db::Connection;
using platform::db::Recordset;
using platform::db::TransactionGuard;
using platform::runtime::Currency;

namespace {

// Journals and memos never become bank items.
bool isJournalOrMemo(const QString &type)
{
    return type == QLatin1String("JD") || type == QLatin1String("JC") || type == QLatin1String("MM");
}

const QString kLodgement = QStringLiteral("L");
const QString kCheque = QStringLiteral("C");

// Shown once there is something to take in; closed however the unit ends.
class ProgressShown
{
public:
    ProgressShown(RebuildProgress *progress, int rows) : progress_(progress)
    {
        if (progress_)
            progress_->show(QStringLiteral("Checking Bank Rec."), rows);
    }
    ~ProgressShown()
    {
        if (progress_)
            progress_->close();
    }
    ProgressShown(const ProgressShown &) = delete;
    ProgressShown &operator=(const ProgressShown &) = delete;
    void step()
    {
        if (progress_)
            progress_->step();
    }

private:
    RebuildProgress *progress_;
};

void takeIn(TransactionGuard &unit, const QString &bankCode, const Recordset &posting)
{
    Connection &conn = unit.connection();
    const QString type = posting.text(QStringLiteral("TransType"));
    const QString kind =
        posting.text(QStringLiteral("DebitCredit")) == QLatin1String("D") ? kLodgement : kCheque;
    const Currency amount = posting.currency(QStringLiteral("Net")) + posting.currency(QStringLiteral("Vat"));
    const QDate date = posting.date(QStringLiteral("PostDate"));
    const QVariant reference = posting.value(QStringLiteral("Reference"));
    const QString details = posting.text(QStringLiteral("Details"));
    const auto transLink = static_cast<qint32>(posting.integer(QStringLiteral("TransLink")));
    const auto subLink = static_cast<int>(posting.integer(QStringLiteral("SubLink")));

    if (!reference.toString().trimmed().isEmpty()) {
        const Recordset open = conn.query(
            QStringLiteral(R"(SELECT "Number", DetailLink FROM BankRec WHERE BankCode = ? AND "Date" = ? )"
                           R"(AND Ref = ? AND Type = ? AND Reconciled = ? ORDER BY "Number" LIMIT 1)"),
            {bankCode, date, reference, kind, false});
        if (!open.eof()) {
            conn.execute(
                QStringLiteral(R"(UPDATE BankRec SET Amount = COALESCE(Amount, 0) + ? WHERE "Number" = ?)"),
                {amount, open.integer(QStringLiteral("Number"))});
            // Items made before detail lines were kept get none.
            const auto link = static_cast<qint32>(open.integer(QStringLiteral("DetailLink")));
            if (link > 0)
                Add_BankRec_Details(unit, details, type, amount, transLink, subLink, link, bankCode);
            return;
        }
    }
    const qint32 link = Next_BankRec_Link(unit);
    conn.execute(QStringLiteral(R"(INSERT INTO BankRec (BankCode, Ref, Amount, Type, "Date", DetailLink) )"
                                R"(VALUES (?, ?, ?, ?, ?, ?))"),
                 {bankCode, reference, amount, kind, date, link});
    Add_BankRec_Details(unit, details, type, amount, transLink, subLink, link, bankCode);
}

} // namespace

platform::db::UnitOutcome Rebuild_Bank_Rec(const QString &bankCode, qint32 startNumber,
                                           platform::db::DataErrorHandler &handler,
                                           const platform::db::LockQuestion &askLocked,
                                           RebuildProgress *progress)
{
    platform::ask::Hourglass busy;
    platform::db::UnitRunner runner(DataConnection, handler, askLocked);
    return runner.run([&](TransactionGuard &unit) {
        const Recordset postings = unit.connection().query(
            QStringLiteral(
                R"(SELECT Transactions."Date" AS PostDate, Transactions.Reference AS Reference, )"
                R"(Transactions.Details AS Details, Transactions.Net AS Net, Transactions.Vat AS Vat, )"
                R"(Transactions.Type AS TransType, NominalTrans.DebitCredit AS DebitCredit, )"
                R"(NominalTrans.TransLink AS TransLink, NominalTrans.SubLink AS SubLink )"
                R"(FROM NominalTrans INNER JOIN Transactions ON NominalTrans.TransLink = Transactions."Number" )"
                R"(AND NominalTrans.SubLink = Transactions.SubNumber )"
                R"(WHERE NominalTrans.NomCode = ? AND NominalTrans.TransLink > ? )"
                R"(ORDER BY NominalTrans.TransLink, NominalTrans.SubLink)"),
            {bankCode, startNumber});
        if (postings.recordCount() == 0)
            return;
        ProgressShown shown(progress, postings.recordCount());
        qint64 last = startNumber;
        for (Recordset row = postings; !row.eof(); row.moveNext()) {
            shown.step();
            last = row.integer(QStringLiteral("TransLink"));
            if (!isJournalOrMemo(row.text(QStringLiteral("TransType"))))
                takeIn(unit, bankCode, row);
        }
        unit.connection().execute(QStringLiteral("UPDATE Nominal SET LastBankRec = ? WHERE Code = ?"),
                                  {last, bankCode});
    });
}

qint32 Next_BankRec_Link(TransactionGuard &unit)
{
    const Recordset rs = unit.connection().query(QStringLiteral(
        "UPDATE Counters SET BankRecLink = BankRecLink + 1 RETURNING BankRecLink - 1 AS Link"));
    if (rs.eof() || rs.isNull(QStringLiteral("Link")))
        throw platform::db::DbError(platform::db::ErrorCategory::Other, -1,
                                    QStringLiteral("Counters holds no bank reconciliation link"));
    return static_cast<qint32>(rs.integer(QStringLiteral("Link")));
}

void Add_BankRec_Details(TransactionGuard &unit, const QString &details, const QString &typeCode,
                         Currency amount, qint32 transNumber, int lineNumber, qint32 linkNumber,
                         const QString &bankCode)
{
    Connection &conn = unit.connection();
    const QString account = Get_Trans_Account(conn, transNumber, lineNumber, bankCode).left(18);
    conn.execute(
        QStringLiteral("INSERT INTO BankRecDetails (LinkNumber, Account, Description, Type, BRamount) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {linkNumber, account, details, typeCode, amount});
}

QString Get_Trans_Account(Connection &conn, qint32 transNumber, int lineNumber, const QString &bankCode)
{
    Recordset rs = conn.query(
        QStringLiteral("SELECT MatterRef FROM MatterTrans WHERE TransLink = ? AND SubLink = ? LIMIT 1"),
        {transNumber, lineNumber});
    if (!rs.eof())
        return rs.text(QStringLiteral("MatterRef"));
    rs = conn.query(QStringLiteral("SELECT CreditorRef FROM CreditorTrans WHERE TransLink = ? LIMIT 1"),
                    {transNumber});
    if (!rs.eof())
        return rs.text(QStringLiteral("CreditorRef"));
    rs = conn.query(
        QStringLiteral(
            "SELECT NomCode FROM NominalTrans WHERE TransLink = ? AND NomCode <> ? ORDER BY SubLink"),
        {transNumber, bankCode});
    QStringList codes;
    for (; !rs.eof(); rs.moveNext())
        codes << rs.text(QStringLiteral("NomCode"));
    return codes.isEmpty() ? QStringLiteral("Unknown") : codes.join(QStringLiteral(" / "));
}

} // namespace common
