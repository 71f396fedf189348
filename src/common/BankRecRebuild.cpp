#include "common/BankRecRebuild.h"

#include "common/Globals.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <stdexcept>

namespace common {

using namespace platform::db::units;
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

// The run's postings, one row each in number order (Seq 1, 2, ...), with the account its detail line names.
// Most postings make an item of their own; BankRecJoined holds the others: journals and memos, which make
// none, those that join the open item of the same date, reference and kind (Existing), and those that join
// the item the first posting of their date, reference and kind makes in this run (Leader). A posting with a
// blank reference or no date always makes its own. References compare as the items' Ref does. New items take
// the links from the counter on in number order, so a maker's link is the counter plus the makers before it:
// its Seq less one less the joiners before it (their Rank). Every step is one pass over the run or over the
// few joiners; the tables live on disk while the unit runs, so a run of any length needs little memory.
const QString kRunTables[] = {QStringLiteral("BankRecRun"), QStringLiteral("BankRecJoined"),
                              QStringLiteral("BankRecGroups")};

// The link of the maker posting `w` (a table alias) from the counter's :link.
QString makerLink(const char *w)
{
    return QStringLiteral(":link + %1.Seq - 1 - COALESCE((SELECT p.Rank FROM BankRecJoined p WHERE p.Seq < "
                          "%1.Seq ORDER BY p.Seq DESC LIMIT 1), 0)")
        .arg(QLatin1String(w));
}

const char *const kRunStatements[] = {
    R"(CREATE TEMPORARY TABLE BankRecRun (
    Seq INTEGER PRIMARY KEY, TransLink INTEGER, SubLink INTEGER, PostDate TEXT, Ref TEXT COLLATE NOCASE,
    Kind TEXT COLLATE NOCASE, Amount INTEGER, Details TEXT, TransType TEXT, Grouped INTEGER, Account TEXT))",
    // Grouped: 1 a posting that joins or makes the item of its date, reference and kind, 0 one that makes
    // its own, 2 a journal or memo, which makes none. The account is the line's matter, else the
    // transaction's supplier; the few with neither are named afterwards.
    R"(INSERT INTO BankRecRun (TransLink, SubLink, PostDate, Ref, Kind, Amount, Details, TransType, Grouped,
    Account)
SELECT n.TransLink, n.SubLink, t.Date, t.Reference,
       CASE WHEN n.DebitCredit COLLATE NOCASE = 'D' COLLATE NOCASE THEN 'L' ELSE 'C' END,
       COALESCE(t.Net, 0) + COALESCE(t.Vat, 0), t.Details, t.Type,
       CASE WHEN COALESCE(t.Type, '') IN ('JD', 'JC', 'MM') THEN 2
            WHEN TRIM(t.Reference) <> '' AND t.Date IS NOT NULL THEN 1 ELSE 0 END,
       COALESCE((SELECT m.MatterRef FROM MatterTrans m WHERE m.TransLink = n.TransLink AND m.SubLink = n.SubLink
                 LIMIT 1),
                (SELECT c.CreditorRef FROM CreditorTrans c WHERE c.TransLink = n.TransLink LIMIT 1))
FROM NominalTrans n INNER JOIN Transactions t ON t.Number = n.TransLink AND t.SubNumber = n.SubLink
WHERE n.NomCode COLLATE NOCASE = :bank COLLATE NOCASE AND n.TransLink > :start
ORDER BY n.TransLink, n.SubLink)",
};

const char *const kPlaceStatements[] = {
    "CREATE INDEX BankRecRun_Key ON BankRecRun (Grouped, PostDate, Ref, Kind, Seq)",
    "CREATE TEMPORARY TABLE BankRecJoined (Seq INTEGER PRIMARY KEY, Leader INTEGER, Existing INTEGER, "
    "Rank INTEGER)",
    // The open items are read once each; only keys shared within the run are grouped. The first NULL is
    // typed, so the union's column is an integer wherever the statement runs.
    R"(INSERT INTO BankRecJoined (Seq, Leader, Existing, Rank)
SELECT Seq, Leader, Existing, ROW_NUMBER() OVER (ORDER BY Seq) FROM (
    SELECT w.Seq AS Seq, CAST(NULL AS INTEGER) AS Leader, MIN(b.Number) AS Existing
    FROM BankRec b INNER JOIN BankRecRun w ON w.Grouped = 1 AND w.PostDate = b.Date AND b.Ref = w.Ref
         AND b.Type = w.Kind
    WHERE b.BankCode COLLATE NOCASE = :bank COLLATE NOCASE AND b.Reconciled = :false GROUP BY w.Seq
    UNION ALL
    SELECT Seq, NULL, NULL FROM BankRecRun WHERE Grouped = 2
    UNION ALL
    SELECT w.Seq, g.Leader, NULL
    FROM (SELECT MIN(Seq) AS Leader, PostDate, Ref, Kind FROM BankRecRun WHERE Grouped = 1
          GROUP BY PostDate, Ref, Kind HAVING COUNT(*) > 1) g
         INNER JOIN BankRecRun w ON w.Grouped = 1 AND w.PostDate = g.PostDate AND w.Ref = g.Ref
         AND w.Kind = g.Kind AND w.Seq > g.Leader
    WHERE NOT EXISTS (SELECT 1 FROM BankRec b WHERE b.BankCode COLLATE NOCASE = :bank COLLATE NOCASE AND b.Reconciled = :false
                      AND b.Date = g.PostDate AND b.Ref = g.Ref AND b.Type = g.Kind)) x)",
    "CREATE INDEX BankRecJoined_Existing ON BankRecJoined (Existing)",
    "CREATE TEMPORARY TABLE BankRecGroups (Leader INTEGER PRIMARY KEY, Amount INTEGER, Link INTEGER)",
};

// A statement's named values, by name, in the order of their `?`.
QString positional(const QString &sql, const QVector<std::pair<QString, QVariant>> &named,
                   platform::db::Params &params)
{
    QString text = sql;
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

// The account of each detail line whose posting has neither a matter nor a supplier line
// (Get_Trans_Account): the transaction's other nominal codes in line order, joined here, or "Unknown".
void nameAccounts(Connection &conn, const QString &bankCode)
{
    QVector<std::pair<qint64, QString>> named;
    qint64 seq = -1;
    QStringList others;
    const auto finish = [&] {
        if (seq >= 0)
            named.append(
                {seq, others.isEmpty() ? QStringLiteral("Unknown") : others.join(QStringLiteral(" / "))});
    };
    conn.forEachRow(
        QStringLiteral("SELECT w.Seq, o.NomCode FROM BankRecRun w LEFT JOIN NominalTrans o ON "
                       "o.TransLink = w.TransLink AND o.NomCode COLLATE NOCASE <> ? COLLATE NOCASE "
                       "WHERE w.Account IS NULL "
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
        const QVariant firstLink = conn.scalar(QStringLiteral("SELECT BankRecLink FROM Counters"));
        const auto dropTables = [&] {
            for (const QString &table : kRunTables)
                conn.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        };
        dropTables();
        const QVector<std::pair<QString, QVariant>> named = {
            {QStringLiteral("bank"), bankCode},
            {QStringLiteral("start"), startNumber},
            {QStringLiteral("false"), platform::db::Param(false).value()},
            {QStringLiteral("link"), firstLink}};
        const auto execute = [&](const QString &statement) {
            platform::db::Params params;
            const QString sql = positional(statement, named, params);
            conn.execute(sql, params);
        };
        for (const char *statement : kRunStatements)
            execute(QString::fromUtf8(statement));
        // Every posting with its transaction line, journals too, is looked at and passed.
        const Recordset run =
            conn.query(QStringLiteral("SELECT COUNT(*) AS Postings, MAX(TransLink) AS Last FROM BankRecRun"));
        const qint64 postings = run.integer(QStringLiteral("Postings"));
        if (postings == 0) {
            dropTables();
            return;
        }
        ProgressShown shown(progress, static_cast<int>(postings));
        for (const char *statement : kPlaceStatements)
            execute(QString::fromUtf8(statement));
        const qint64 made =
            postings - conn.scalar(QStringLiteral("SELECT COUNT(*) FROM BankRecJoined")).toLongLong();
        if (made > 0 && !firstLink.isValid())
            throw platform::db::DbError(platform::db::ErrorCategory::Other, -1,
                                        QStringLiteral("Counters holds no bank reconciliation link"));

        // A group made in this run: its leader's link and the sum of its postings.
        execute(QStringLiteral("INSERT INTO BankRecGroups (Leader, Amount, Link) SELECT l.Seq, l.Amount + "
                               "SUM(o.Amount), %1 FROM BankRecJoined j INNER JOIN BankRecRun o ON o.Seq = "
                               "j.Seq INNER JOIN BankRecRun l ON l.Seq = j.Leader GROUP BY l.Seq, l.Amount")
                    .arg(makerLink("l")));
        conn.execute(QStringLiteral(R"(UPDATE BankRec SET Amount = COALESCE(Amount, 0) +
    (SELECT SUM(w.Amount) FROM BankRecJoined j INNER JOIN BankRecRun w ON w.Seq = j.Seq
     WHERE j.Existing = BankRec.Number)
WHERE Number IN (SELECT j.Existing FROM BankRecJoined j))"));
        execute(QStringLiteral(R"(INSERT INTO BankRec (BankCode, Ref, Amount, Type, Date, DetailLink)
SELECT :bank, w.Ref, COALESCE(g.Amount, w.Amount), w.Kind, w.PostDate, %1
FROM BankRecRun w LEFT JOIN BankRecGroups g ON g.Leader = w.Seq
WHERE w.Seq NOT IN (SELECT j.Seq FROM BankRecJoined j) ORDER BY w.Seq)")
                    .arg(makerLink("w")));
        nameAccounts(conn, bankCode);
        // A posting joining an item without a link gets no detail line. A transaction without details or
        // type gives empty text, as a posting's text reads.
        execute(
            QStringLiteral(R"(INSERT INTO BankRecDetails (LinkNumber, Account, Description, Type, BRamount)
SELECT x.Link, SUBSTRING(x.Account, 1, 18), COALESCE(x.Details, ''), COALESCE(x.TransType, ''), x.Amount
FROM (SELECT w.Seq, w.Account, w.Details, w.TransType, w.Amount,
             CASE WHEN j.Seq IS NULL THEN %1
                  WHEN j.Existing IS NOT NULL THEN (SELECT b.DetailLink FROM BankRec b WHERE b.Number = j.Existing)
                  ELSE (SELECT g.Link FROM BankRecGroups g WHERE g.Leader = j.Leader) END AS Link
      FROM BankRecRun w LEFT JOIN BankRecJoined j ON j.Seq = w.Seq) x
WHERE x.Link > 0 ORDER BY x.Seq)")
                .arg(makerLink("w")));
        for (qint64 i = 0; i < postings; ++i)
            shown.step();
        if (made > 0)
            conn.execute(QStringLiteral("UPDATE Counters SET BankRecLink = BankRecLink + ?"), {made});
        conn.execute(
            QStringLiteral("UPDATE Nominal SET LastBankRec = ? WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
            {run.integer(QStringLiteral("Last")), bankCode});
        dropTables();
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
            "SELECT NomCode FROM NominalTrans WHERE TransLink = ? AND NomCode COLLATE NOCASE <> ? COLLATE "
            "NOCASE ORDER BY SubLink"),
        {transNumber, bankCode});
    QStringList codes;
    for (; !rs.eof(); rs.moveNext())
        codes << rs.text(QStringLiteral("NomCode"));
    return codes.isEmpty() ? QStringLiteral("Unknown") : codes.join(QStringLiteral(" / "));
}

} // namespace common
