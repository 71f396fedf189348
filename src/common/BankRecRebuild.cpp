#include "common/BankRecRebuild.h"

#include "common/Globals.h"
#include "platform/ask/Pointer.h"

#include <algorithm>
#include <stdexcept>

namespace common {

using platform::db::Connection;
using platform::db::Recordset;
using platform::db::TransactionGuard;
using platform::runtime::Currency;

namespace {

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

// The run's postings, one row each in number order (Seq), with what becomes of them: Existing names the
// open item a posting joins; otherwise Link is the detail link of the item it makes (Leader) or joins,
// the first posting of its date, reference and kind making it; a posting with a blank reference always
// makes its own. References compare as the items' Ref does. The tables live on disk while the unit runs,
// so a run of any length needs little memory.
const QString kRunTable = QStringLiteral("BankRecRun");
const QString kLeadersTable = QStringLiteral("BankRecLeaders");

const char *const kRunStatements[] = {
    R"(CREATE TEMPORARY TABLE BankRecRun (
    Seq INTEGER NOT NULL, TransLink INTEGER, SubLink INTEGER, PostDate TEXT, Ref TEXT COLLATE NOCASE,
    Kind TEXT COLLATE NOCASE, Amount INTEGER, Details TEXT, TransType TEXT, Grouped INTEGER, Existing INTEGER,
    ExistingLink INTEGER, Leader INTEGER, Link INTEGER, Account TEXT))",
    // Journals and memos make no item.
    R"(INSERT INTO BankRecRun (Seq, TransLink, SubLink, PostDate, Ref, Kind, Amount, Details, TransType, Grouped,
    Leader)
SELECT ROW_NUMBER() OVER (ORDER BY n.TransLink, n.SubLink), n.TransLink, n.SubLink, t."Date", t.Reference,
       CASE WHEN n.DebitCredit = 'D' THEN 'L' ELSE 'C' END, COALESCE(t.Net, 0) + COALESCE(t.Vat, 0), t.Details,
       t.Type, CASE WHEN TRIM(t.Reference) <> '' THEN 1 ELSE 0 END, 0
FROM NominalTrans n INNER JOIN Transactions t ON t."Number" = n.TransLink AND t.SubNumber = n.SubLink
WHERE n.NomCode = :bank AND n.TransLink > :start AND COALESCE(t.Type, '') NOT IN ('JD', 'JC', 'MM'))",
    "CREATE INDEX BankRecRun_Seq ON BankRecRun (Seq)",
    "CREATE INDEX BankRecRun_Key ON BankRecRun (Grouped, PostDate, Ref, Kind, Seq)",
    R"(UPDATE BankRecRun SET Existing = (SELECT MIN(b."Number") FROM BankRec b WHERE b.BankCode = :bank
    AND b.Reconciled = :false AND b."Date" = BankRecRun.PostDate AND b.Ref = BankRecRun.Ref
    AND b.Type = BankRecRun.Kind) WHERE Grouped = 1)",
    R"(UPDATE BankRecRun SET ExistingLink = (SELECT b.DetailLink FROM BankRec b WHERE b."Number" = BankRecRun.Existing)
WHERE Existing IS NOT NULL)",
    R"(UPDATE BankRecRun SET Leader = 1 WHERE Existing IS NULL AND (Grouped = 0 OR Seq =
    (SELECT MIN(o.Seq) FROM BankRecRun o WHERE o.Grouped = 1 AND o.PostDate = BankRecRun.PostDate
     AND o.Ref = BankRecRun.Ref AND o.Kind = BankRecRun.Kind)))",
    // New items take the links from the counter on, in number order.
    "CREATE TEMPORARY TABLE BankRecLeaders (Seq INTEGER PRIMARY KEY, Link INTEGER)",
    R"(INSERT INTO BankRecLeaders (Seq, Link)
SELECT Seq, :link + ROW_NUMBER() OVER (ORDER BY Seq) - 1 FROM BankRecRun WHERE Leader = 1)",
    R"(UPDATE BankRecRun SET Link = (SELECT l.Link FROM BankRecLeaders l WHERE l.Seq = BankRecRun.Seq)
WHERE Leader = 1)",
    R"(UPDATE BankRecRun SET Link = (SELECT o.Link FROM BankRecRun o WHERE o.Grouped = 1 AND o.Leader = 1
    AND o.PostDate = BankRecRun.PostDate AND o.Ref = BankRecRun.Ref AND o.Kind = BankRecRun.Kind)
WHERE Leader = 0 AND Existing IS NULL)",
    "CREATE INDEX BankRecRun_Link ON BankRecRun (Link)",
    "CREATE INDEX BankRecRun_Existing ON BankRecRun (Existing)",
    "CREATE INDEX BankRecRun_Account ON BankRecRun (Account, Seq)",
};

// A statement's named values, by name, in the order of their `?`.
QString positional(const char *sql, const QVector<std::pair<QString, QVariant>> &named,
                   platform::db::Params &params)
{
    QString text = QString::fromUtf8(sql);
    for (qsizetype at = text.indexOf(u':'); at >= 0; at = text.indexOf(u':', at)) {
        qsizetype end = at + 1;
        while (end < text.size() && text.at(end).isLetter())
            ++end;
        const QString name = text.mid(at + 1, end - at - 1);
        const auto found =
            std::find_if(named.begin(), named.end(), [&](const auto &n) { return n.first == name; });
        if (found == named.end())
            throw std::logic_error("unnamed value in a bank rebuild statement");
        params.append(platform::db::Param(found->second));
        text.replace(at, end - at, QStringLiteral("?"));
        ++at;
    }
    return text;
}

// The account each detail line names (Get_Trans_Account): the line's matter, else the transaction's
// supplier, set-based; for the few postings with neither, the transaction's other nominal codes in line
// order, joined here, or "Unknown".
void nameAccounts(Connection &conn, const QString &bankCode)
{
    conn.execute(QStringLiteral(R"(UPDATE BankRecRun SET Account = COALESCE(
    (SELECT m.MatterRef FROM MatterTrans m WHERE m.TransLink = BankRecRun.TransLink
     AND m.SubLink = BankRecRun.SubLink LIMIT 1),
    (SELECT c.CreditorRef FROM CreditorTrans c WHERE c.TransLink = BankRecRun.TransLink LIMIT 1)))"));
    QVector<std::pair<qint64, QString>> named;
    qint64 seq = -1;
    QStringList others;
    const auto finish = [&] {
        if (seq >= 0)
            named.append(
                {seq, others.isEmpty() ? QStringLiteral("Unknown") : others.join(QStringLiteral(" / "))});
    };
    conn.forEachRow(QStringLiteral("SELECT w.Seq, o.NomCode FROM BankRecRun w LEFT JOIN NominalTrans o ON "
                                   "o.TransLink = w.TransLink AND o.NomCode <> ? WHERE w.Account IS NULL "
                                   "ORDER BY w.Seq, o.SubLink"),
                    {bankCode}, [&](const QVector<QVariant> &row) {
                        if (row.at(0).toLongLong() != seq) {
                            finish();
                            seq = row.at(0).toLongLong();
                            others.clear();
                        }
                        if (row.at(1).isValid())
                            others << row.at(1).toString();
                    });
    finish();
    for (const auto &[number, account] : named)
        conn.execute(QStringLiteral("UPDATE BankRecRun SET Account = ? WHERE Seq = ?"), {account, number});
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
        Connection &conn = unit.connection();
        const Recordset run = conn.query(
            QStringLiteral(
                "SELECT COUNT(*) AS Postings, MAX(n.TransLink) AS Last FROM NominalTrans n "
                "INNER JOIN Transactions t ON t.\"Number\" = n.TransLink AND t.SubNumber = n.SubLink "
                "WHERE n.NomCode = ? AND n.TransLink > ?"),
            {bankCode, startNumber});
        const auto postings = static_cast<int>(run.integer(QStringLiteral("Postings")));
        if (postings == 0)
            return;
        ProgressShown shown(progress, postings);
        const QVariant firstLink = conn.scalar(QStringLiteral("SELECT BankRecLink FROM Counters"));

        for (const QString &table : {kRunTable, kLeadersTable})
            conn.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        const QVector<std::pair<QString, QVariant>> named = {
            {QStringLiteral("bank"), bankCode},
            {QStringLiteral("start"), startNumber},
            {QStringLiteral("false"), platform::db::Param(false).value()},
            {QStringLiteral("link"), firstLink}};
        for (const char *statement : kRunStatements) {
            platform::db::Params params;
            const QString sql = positional(statement, named, params);
            conn.execute(sql, params);
        }

        const qint64 made =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM BankRecRun WHERE Leader = 1")).toLongLong();
        if (made > 0 && !firstLink.isValid())
            throw platform::db::DbError(platform::db::ErrorCategory::Other, -1,
                                        QStringLiteral("Counters holds no bank reconciliation link"));
        conn.execute(QStringLiteral(R"(UPDATE BankRec SET Amount = COALESCE(Amount, 0) +
    (SELECT SUM(w.Amount) FROM BankRecRun w WHERE w.Existing = BankRec."Number")
WHERE "Number" IN (SELECT w.Existing FROM BankRecRun w))"));
        conn.execute(QStringLiteral(R"(INSERT INTO BankRec (BankCode, Ref, Amount, Type, "Date", DetailLink)
SELECT ?, w.Ref, (SELECT SUM(o.Amount) FROM BankRecRun o WHERE o.Link = w.Link), w.Kind, w.PostDate, w.Link
FROM BankRecRun w WHERE w.Leader = 1 ORDER BY w.Seq)"),
                     {bankCode});
        nameAccounts(conn, bankCode);
        // A transaction without details or type gives empty text, as a posting's text reads.
        conn.execute(
            QStringLiteral(R"(INSERT INTO BankRecDetails (LinkNumber, Account, Description, Type, BRamount)
SELECT COALESCE(w.Link, w.ExistingLink), SUBSTRING(w.Account, 1, 18), COALESCE(w.Details, ''),
       COALESCE(w.TransType, ''), w.Amount
FROM BankRecRun w WHERE COALESCE(w.Link, w.ExistingLink) > 0 ORDER BY w.Seq)"));
        for (int i = 0; i < postings; ++i)
            shown.step();
        if (made > 0)
            conn.execute(QStringLiteral("UPDATE Counters SET BankRecLink = BankRecLink + ?"), {made});
        conn.execute(QStringLiteral("UPDATE Nominal SET LastBankRec = ? WHERE Code = ?"),
                     {run.integer(QStringLiteral("Last")), bankCode});
        for (const QString &table : {kRunTable, kLeadersTable})
            conn.execute(QStringLiteral("DROP TABLE ") + table);
    });
}

qint32 Next_BankRec_Link(TransactionGuard &unit)
{
    // The unit holds the write lock, so nothing moves the counter between the read and the update.
    const QVariant link = unit.connection().scalar(QStringLiteral("SELECT BankRecLink FROM Counters"));
    if (!link.isValid())
        throw platform::db::DbError(platform::db::ErrorCategory::Other, -1,
                                    QStringLiteral("Counters holds no bank reconciliation link"));
    unit.connection().execute(QStringLiteral("UPDATE Counters SET BankRecLink = BankRecLink + 1"));
    return static_cast<qint32>(link.toLongLong());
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
