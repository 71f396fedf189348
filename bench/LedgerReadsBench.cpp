// Whole-ledger reads and the bank-item rebuild: the trial balance at the last day and at a date in the
// middle of the history, a 13-period report, one month of the client bank with its running balance, and
// the rebuild of the client bank's items from nothing; each beside the same figure read straight from
// SQLite in one statement. Run on a copy: the rebuild writes bank items.
#include "Benchmarks.h"

#include "BenchSupport.h"
#include "Generator.h"

#include "clients/windows/MatterViews.h"
#include "common/BankRecRebuild.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/UnitRunner.h"
#include "platform/db/Values.h"
#include "platform/runtime/Conversions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using platform::runtime::Currency;

namespace bench {

namespace {

// The same file on a connection of SQLite's own, for the one-statement figures.
class RawReader
{
public:
    explicit RawReader(const QString &file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the practice");
        sqlite3_busy_timeout(db_, 10000);
    }
    ~RawReader() { sqlite3_close(db_); }
    RawReader(const RawReader &) = delete;
    RawReader &operator=(const RawReader &) = delete;

    // Runs the statement with text parameters; returns the rows and the sum of the last column.
    qint64 rows(const QString &sql, const QStringList &params, qint64 *sum = nullptr)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db_));
        QList<QByteArray> texts;
        for (int i = 0; i < params.size(); ++i) {
            texts << params.at(i).toUtf8();
            sqlite3_bind_text(s, i + 1, texts.last().constData(), int(texts.last().size()), SQLITE_STATIC);
        }
        qint64 count = 0;
        qint64 total = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++count;
            total += sqlite3_column_int64(s, sqlite3_column_count(s) - 1);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(db_));
        if (sum)
            *sum = total;
        return count;
    }

private:
    sqlite3 *db_ = nullptr;
};

struct Timed
{
    double seconds = 0;
    double cpuSeconds = 0;
};

Timed timeBest(int runs, const std::function<void()> &work)
{
    Timed t;
    const double cpu = processCpuSeconds();
    t.seconds = bestSecondsOf(runs, work);
    t.cpuSeconds = (processCpuSeconds() - cpu) / std::max(1, runs);
    return t;
}

void both(const QString &what, const Timed &ours, const Timed &raw)
{
    figure(what, ours.seconds * 1000,
           QStringLiteral("ms (processor %1 ms)").arg(ours.cpuSeconds * 1000, 0, 'f', 1));
    figure(what + QStringLiteral(", one statement in SQLite"), raw.seconds * 1000,
           QStringLiteral("ms (processor %1 ms)").arg(raw.cpuSeconds * 1000, 0, 'f', 1));
}

class Quiet : public platform::db::DataErrorHandler
{
public:
    platform::db::Choice choose(const platform::db::DbError &) override
    {
        return platform::db::Choice::PassOn;
    }
};

// The chart at ascending dates in one statement of SQLite's own, as the engine's read puts it: each
// account's lines up to the first date, then between one date and the next; the sums by kind and the
// running totals are left to the caller.
QString rawChartSql(int dates)
{
    QStringList parts;
    for (int i = 0; i < dates; ++i)
        parts << QStringLiteral(
                     "SELECT a.Code, %1, SUM(CASE WHEN n.DebitCredit = 'D' THEN n.TransNet "
                     "ELSE -n.TransNet END), SUM(CASE WHEN n.DebitCredit = 'D' THEN "
                     "n.TransVat ELSE -n.TransVat END) FROM Nominal a LEFT JOIN "
                     "NominalTrans n ON n.NomCode = a.Code AND %2n.TransDate <= ?%3 GROUP BY a.Code")
                     .arg(i)
                     .arg(i == 0 ? QString() : QStringLiteral("n.TransDate > ?%1 AND ").arg(i))
                     .arg(i + 1);
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2");
}

QString dateText(const QDate &d)
{
    return platform::db::Param(d).value().toString();
}

} // namespace

int runLedgerReadsBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    openPractice(data);
    const int runs = int(args.number(QStringLiteral("runs"), 3));
    platform::db::Connection &conn = common::DataConnection;
    const qint64 size =
        conn.scalar(QStringLiteral("SELECT TransNumber - 1 FROM SystemSettings")).toLongLong();
    const PracticeFacts facts = practiceShape(size);
    std::printf("practice: %lld transactions, %lld nominal lines\n", static_cast<long long>(size),
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM NominalTrans")).toLongLong());

    RawReader raw(conn.filePath());

    const QDate last = conn.scalar(QStringLiteral("SELECT MAX(Date) FROM Transactions")).toDate();
    const QDate firstDay = conn.scalar(QStringLiteral("SELECT MIN(Date) FROM Transactions")).toDate();
    const QDate middle = firstDay.addDays(firstDay.daysTo(last) / 2);

    // The trial balance, at the last day and in the middle.
    for (const auto &[name, at] : {std::pair{QStringLiteral("trial balance at the last day"), last},
                                   std::pair{QStringLiteral("trial balance at the middle day"), middle}}) {
        QVector<common::NominalBalances> chart;
        const Timed ours = timeBest(runs, [&] { chart = common::Get_Nominal_Balances_At({at}); });
        const Timed one = timeBest(runs, [&] { raw.rows(rawChartSql(1), {dateText(at)}); });
        both(name + QStringLiteral(" (%1 accounts)").arg(chart.size()), ours, one);
    }
    // The balance at the last day as it was read before: one statement an account, through every
    // transaction line. Timed once; slow at a size.
    {
        QStringList codes;
        conn.forEachRow(QStringLiteral("SELECT Code FROM Nominal ORDER BY Code COLLATE NOCASE"), {},
                        [&](const QVector<QVariant> &row) { codes << row.at(0).toString(); });
        const Timed before = timeBest(1, [&] {
            for (const QString &code : codes)
                raw.rows(
                    QStringLiteral("SELECT SUM(CASE WHEN n.DebitCredit = 'D' THEN COALESCE(t.Net, 0) + "
                                   "COALESCE(t.Vat, 0) ELSE -(COALESCE(t.Net, 0) + COALESCE(t.Vat, 0)) END) "
                                   "FROM Transactions t INNER JOIN NominalTrans n ON t.Number = n.TransLink "
                                   "AND t.SubNumber = n.SubLink WHERE n.NomCode = ? AND t.Date <= ?"),
                    {code, dateText(last)});
        });
        figure(QStringLiteral("trial balance at the last day as read before (a statement an account, "
                              "through the transaction lines)"),
               before.seconds * 1000,
               QStringLiteral("ms (processor %1 ms)").arg(before.cpuSeconds * 1000, 0, 'f', 1));
    }

    // Thirteen period ends, a month apart, the last at the last day.
    QVector<QDate> ends;
    QStringList endTexts;
    for (int i = 12; i >= 0; --i) {
        ends << last.addMonths(-i);
        endTexts << dateText(ends.last());
    }
    const Timed periodsOurs = timeBest(runs, [&] { common::Get_Nominal_Balances_At(ends); });
    const Timed periodsRaw = timeBest(runs, [&] { raw.rows(rawChartSql(13), endTexts); });
    both(QStringLiteral("13-period report"), periodsOurs, periodsRaw);

    // One month of the client bank: its lines of the last whole month, in date order, with the running
    // balance from the balance the day before.
    const QDate monthStart = QDate(last.year(), last.month(), 1).addMonths(-1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    const QString monthSql = QStringLiteral(
        "SELECT n.TransDate, t.Number, t.SubNumber, t.Type, t.Reference, t.Details, n.DebitCredit, "
        "CASE WHEN n.DebitCredit = 'D' THEN COALESCE(n.TransNet, 0) + COALESCE(n.TransVat, 0) "
        "ELSE -(COALESCE(n.TransNet, 0) + COALESCE(n.TransVat, 0)) END "
        "FROM NominalTrans n INNER JOIN Transactions t ON t.Number = n.TransLink AND t.SubNumber = "
        "n.SubLink "
        "WHERE n.NomCode = ? AND n.TransDate >= ? AND n.TransDate <= ? ORDER BY n.TransDate, n.TransLink, "
        "n.SubLink");
    int monthLines = 0;
    Currency closing;
    const Timed monthOurs = timeBest(runs, [&] {
        monthLines = 0;
        Currency balance =
            common::Get_Nominal_Balance_At(monthStart.addDays(-1), facts.clientBank, QStringLiteral("G"));
        conn.forEachRow(monthSql, {facts.clientBank, monthStart, monthEnd},
                        [&](const QVector<QVariant> &row) {
                            balance += platform::db::currencyOf(row.at(7));
                            ++monthLines;
                        });
        closing = balance;
    });
    qint64 rawSum = 0;
    const Timed monthRaw = timeBest(runs, [&] {
        raw.rows(monthSql, {facts.clientBank, dateText(monthStart), dateText(monthEnd)}, &rawSum);
    });
    both(QStringLiteral("one month of %1 with its running balance (%2 lines)")
             .arg(facts.clientBank)
             .arg(monthLines),
         monthOurs, monthRaw);
    if (closing != common::Get_Nominal_Balance_At(monthEnd, facts.clientBank, QStringLiteral("G")))
        throw std::runtime_error("the month's running balance does not end on the balance at its end");

    // The busiest matter: its last whole month, and all of it, as the record window reads them; beside
    // each, the same statement straight from SQLite.
    int matterMonthLines = 0;
    const Timed matterMonthOurs = timeBest(runs, [&] {
        matterMonthLines = int(clients::Read_Matter_Ledger(facts.busiestMatter, monthStart, monthEnd).size());
    });
    const Timed matterMonthRaw = timeBest(runs, [&] {
        raw.rows(clients::MatterLedgerRangeSql,
                 {facts.busiestMatter, dateText(monthStart), dateText(monthEnd)});
    });
    both(QStringLiteral("one month of %1 (%2 lines)").arg(facts.busiestMatter).arg(matterMonthLines),
         matterMonthOurs, matterMonthRaw);
    int matterLines = 0;
    const Timed matterOurs =
        timeBest(runs, [&] { matterLines = int(clients::Read_Matter_Ledger(facts.busiestMatter).size()); });
    const Timed matterRaw =
        timeBest(runs, [&] { raw.rows(clients::MatterLedgerSql, {facts.busiestMatter}); });
    both(QStringLiteral("all of %1 (%2 lines)").arg(facts.busiestMatter).arg(matterLines), matterOurs,
         matterRaw);

    // The yardsticks of `ledger reg`: the matter's and the client bank's whole register to its last
    // balance, in one statement of SQLite's own by the account's index.
    qint64 matterSum = 0;
    const Timed matterOne = timeBest(runs, [&] {
        raw.rows(
            QStringLiteral(
                "SELECT t.Date, t.Number, CASE WHEN m.DebitCredit IN ('OD', 'CC') THEN "
                "t.Net WHEN m.DebitCredit IN ('OC', 'CD') THEN -t.Net ELSE 0 END FROM MatterTrans m "
                "INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink "
                "WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE ORDER BY t.Date, t.Number, t.SubNumber"),
            {facts.busiestMatter}, &matterSum);
    });
    figure(QStringLiteral("register of %1 to its last balance (%2), one statement in SQLite")
               .arg(facts.busiestMatter, platform::runtime::CStr(Currency::fromRaw(matterSum))),
           matterOne.seconds * 1000,
           QStringLiteral("ms (processor %1 ms)").arg(matterOne.cpuSeconds * 1000, 0, 'f', 1));
    qint64 bankSum = 0;
    const Timed bankOne = timeBest(runs, [&] {
        raw.rows(QStringLiteral(
                     "SELECT n.TransDate, n.TransLink, CASE WHEN n.DebitCredit = 'D' THEN "
                     "COALESCE(n.TransNet, 0) + COALESCE(n.TransVat, 0) ELSE -(COALESCE(n.TransNet, 0) + "
                     "COALESCE(n.TransVat, 0)) END FROM NominalTrans n WHERE n.NomCode = ? "
                     "ORDER BY n.TransDate, n.TransLink, n.SubLink"),
                 {facts.clientBank}, &bankSum);
    });
    figure(QStringLiteral("register of %1 to its last balance (%2), one statement in SQLite")
               .arg(facts.clientBank, platform::runtime::CStr(Currency::fromRaw(bankSum))),
           bankOne.seconds * 1000,
           QStringLiteral("ms (processor %1 ms)").arg(bankOne.cpuSeconds * 1000, 0, 'f', 1));

    // The client bank's items from nothing: every posting since the file began.
    conn.execute(QStringLiteral("DELETE FROM BankRec"));
    conn.execute(QStringLiteral("DELETE FROM BankRecDetails"));
    conn.execute(QStringLiteral("UPDATE Nominal SET LastBankRec = 0"));
    const qint64 postings =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE NomCode = ?"), {facts.clientBank})
            .toLongLong();
    const double memoryBefore = peakMemoryMiB();
    Quiet quiet;
    const Timed rebuild = timeBest(1, [&] {
        if (common::Rebuild_Bank_Rec(facts.clientBank, 0, quiet) != platform::db::UnitOutcome::Committed)
            throw std::runtime_error("the rebuild did not commit");
    });
    const qint64 items = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM BankRec")).toLongLong();
    const Timed rebuildRaw = timeBest(1, [&] {
        raw.rows(
            QStringLiteral("CREATE TEMPORARY TABLE RawRun AS SELECT n.TransLink, t.Date, t.Reference, "
                           "COALESCE(t.Net, 0) + COALESCE(t.Vat, 0) AS Amount FROM NominalTrans n "
                           "INNER JOIN Transactions t ON t.Number = n.TransLink AND t.SubNumber = n.SubLink "
                           "WHERE n.NomCode = ? AND n.TransLink > 0"),
            {facts.clientBank});
        raw.rows(QStringLiteral("DROP TABLE RawRun"), {});
    });
    both(QStringLiteral("bank items of %1 rebuilt from nothing (%2 postings, %3 items)")
             .arg(facts.clientBank)
             .arg(postings)
             .arg(items),
         rebuild, rebuildRaw);
    figure(QStringLiteral("peak memory before the rebuild / after"), memoryBefore,
           QStringLiteral("MiB / %1 MiB (target < 100 for the rebuild)").arg(peakMemoryMiB(), 0, 'f', 1));
    return 0;
}

} // namespace bench
