// The reads a user waits on: one matter's ledger and one nominal account's lines in date order with their
// running balances, read by hand and, for the matter, as the record window shows it; the client picker
// opening at typed text; beside them `ledger bal` and `ledger reg` on the same practice written as a journal.
#include "Benchmarks.h"

#include "BenchSupport.h"
#include "Generator.h"
#include "ReportStatements.h"
#include "WindowsBench.h"

#include "clients/windows/MatterViews.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"

#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>

using platform::runtime::Currency;
using platform::runtime::Format;

namespace bench {

namespace {

struct LedgerRead
{
    int lines = 0;
    Currency office; // matter: office and client running balances at the last line
    Currency client;
    Currency balance; // nominal: the account's running balance at the last line
};

// The columns of a ledger line, by position.
enum Column { Date, Number, SubNumber, Type, Reference, Details, Net, Vat, DebitCredit };

// What the matter ledger window shows: every line of the matter in date order, each with the office and
// client balances after it. Rows are read one by one, so a long ledger needs no more memory than a short one.
LedgerRead readMatterLedger(const QString &matter)
{
    LedgerRead read;
    common::DataConnection.forEachRow(
        QStringLiteral("SELECT t.Date, t.Number, t.SubNumber, t.Type, t.Reference, t.Details, t.Net, "
                       "t.Vat, m.DebitCredit FROM MatterTrans m JOIN Transactions t "
                       "ON t.Number = m.TransLink AND t.SubNumber = m.SubLink WHERE m.MatterRef COLLATE "
                       "NOCASE = ? COLLATE NOCASE "
                       "ORDER BY t.Date, t.Number, t.SubNumber"),
        {matter}, [&](const QVector<QVariant> &row) {
            const Currency amount = platform::db::currencyOf(row.at(Net));
            const posting::MatterMove m =
                posting::matterMoveOf(posting::sideOf(row.at(DebitCredit).toString()));
            if (m.moves)
                (m.office ? read.office : read.client) += m.raises ? amount : -amount;
            ++read.lines;
        });
    return read;
}

// A nominal account's lines in date order with the running balance, the amount each moves following the
// account's kind (net, VAT or gross).
LedgerRead readNominalAccount(const QString &code)
{
    const QString kind =
        common::DataConnection
            .scalar(
                QStringLiteral("SELECT TransType FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                {code})
            .toString();
    LedgerRead read;
    common::DataConnection.forEachRow(
        QStringLiteral("SELECT t.Date, t.Number, t.SubNumber, t.Type, t.Reference, t.Details, t.Net, "
                       "t.Vat, n.DebitCredit FROM NominalTrans n JOIN Transactions t "
                       "ON t.Number = n.TransLink AND t.SubNumber = n.SubLink WHERE n.NomCode = ? "
                       "ORDER BY t.Date, t.Number, t.SubNumber"),
        {code}, [&](const QVector<QVariant> &row) {
            Currency amount = platform::db::currencyOf(row.at(Net));
            if (kind == posting::NominalKind::Vat)
                amount = platform::db::currencyOf(row.at(Vat));
            else if (kind == posting::NominalKind::Gross)
                amount += platform::db::currencyOf(row.at(Vat));
            if (row.at(DebitCredit).toString() == posting::codeText(posting::Side::Credit))
                read.balance -= amount;
            else
                read.balance += amount;
            ++read.lines;
        });
    return read;
}

// The matter window's lines with both running balances, in one statement, with "?" where the matter goes.
constexpr const char *kMatterStatement =
    "SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, "
    "m.DebitCredit, m.BillNumber, m.BillStatus, "
    "SUM(CASE m.DebitCredit WHEN 'OD' THEN t.Net WHEN 'OC' THEN -t.Net ELSE 0 END) OVER w, "
    "SUM(CASE m.DebitCredit WHEN 'CC' THEN t.Net WHEN 'CD' THEN -t.Net ELSE 0 END) OVER w "
    "FROM MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = "
    "m.SubLink "
    "WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE WINDOW w AS (ORDER BY m.TransDate, m.TransLink, "
    "m.SubLink ROWS UNBOUNDED "
    "PRECEDING) ORDER BY m.TransDate, m.TransLink, m.SubLink";

// The same statement sent through libpq itself, the matter bound as the server takes it from its column;
// beside it the lines alone in the window's order (the running balances summed as they come), the faster
// of the two the limit: the server's window aggregate can cost more than the sum it saves.
std::pair<double, double> matterStatementOnServer(const QString &location, const QString &matter, int runs,
                                                  int *rows)
{
    double best = 1e9, cpu = 1e9;
    for (const QByteArray &text :
         {QByteArray(kMatterStatement), QByteArray(clients::MatterLedgerSql.toUtf8())}) {
        CaughtStatement statement;
        // As the program sends it: its `x COLLATE NOCASE` read as lower(x).
        statement.text = platform::db::serverDdl(QString::fromUtf8(text)).toUtf8().replace('?', "$1");
        statement.types = {0};
        statement.values = {matter.toUtf8()};
        statement.formats = {0};
        for (int run = 0; run < std::max(1, runs); ++run) {
            const StatementsRun once = runStatements(location, {statement}, true);
            best = std::min(best, once.seconds);
            cpu = std::min(cpu, once.processor);
            *rows = int(once.rows);
        }
    }
    return {best, cpu};
}

// The statement on a connection of SQLite's own: the least the window can cost. Beside it, as on the server,
// the lines alone in the window's order with the running balances summed as they come; the faster is the
// limit. Returns the best seconds and the processor seconds a run of the faster.
std::pair<double, double> matterStatement(const QString &file, const QString &matter, int runs, int *rows)
{
    if (platform::db::namesServer(file))
        return matterStatementOnServer(file, matter, runs, rows);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the practice");
    const QByteArray key = matter.toUtf8();
    const QByteArray linesAlone = clients::MatterLedgerSql.toUtf8();
    double best = 1e9, bestCpu = 1e9;
    for (const char *sql : {kMatterStatement, linesAlone.constData()}) {
        const bool summed = sql != kMatterStatement;
        double fastest = 1e9;
        const double cpu = processCpuSeconds();
        for (int run = 0; run < std::max(1, runs); ++run) {
            fastest =
                std::min(fastest, secondsOf([&] {
                             sqlite3_stmt *s = nullptr;
                             if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
                                 throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
                             sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_STATIC);
                             *rows = 0;
                             qint64 office = 0, client = 0;
                             while (sqlite3_step(s) == SQLITE_ROW) {
                                 for (int c = 0; c < sqlite3_column_count(s); ++c)
                                     sqlite3_column_text(s, c);
                                 if (summed) {
                                     // Net is column 6 and the side column 8 in both statements.
                                     const qint64 net = sqlite3_column_int64(s, 6);
                                     const char *side =
                                         reinterpret_cast<const char *>(sqlite3_column_text(s, 8));
                                     if (side && side[0] && side[1]) {
                                         qint64 &balance = side[0] == 'O' ? office : client;
                                         const bool raises = (side[0] == 'O') == (side[1] == 'D');
                                         balance += raises ? net : -net;
                                     }
                                 }
                                 ++*rows;
                             }
                             sqlite3_finalize(s);
                             (void)office;
                             (void)client;
                         }));
        }
        const double cpuEach = (processCpuSeconds() - cpu) / std::max(1, runs);
        if (fastest < best) {
            best = fastest;
            bestCpu = cpuEach;
        }
    }
    sqlite3_close(db);
    return {best, bestCpu};
}

struct LedgerRun
{
    double seconds = 0;
    double cpuSeconds = 0;
    QString lastLine;
};

LedgerRun runLedger(const QString &ledger, const QStringList &args)
{
    LedgerRun run;
    QProcess p;
    const double cpuBefore = childrenCpuSeconds();
    run.seconds = secondsOf([&] {
        p.start(ledger, args);
        p.waitForFinished(-1);
    });
    run.cpuSeconds = childrenCpuSeconds() - cpuBefore;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("ledger failed: " + p.readAllStandardError()).toStdString());
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    run.lastLine = lines.isEmpty() ? QString() : QString::fromUtf8(lines.last()).trimmed();
    return run;
}

QString money(Currency c)
{
    return QString::number(c.toDouble(), 'f', 2);
}

} // namespace

int runReadsBench(const Args &args)
{
    openPractice(args.text(QStringLiteral("data")));
    const int runs = int(args.number(QStringLiteral("runs"), 3));
    const qint64 size =
        common::DataConnection.scalar(QStringLiteral("SELECT TransNumber - 1 FROM SystemSettings"))
            .toLongLong();
    const PracticeFacts facts = practiceShape(size);
    std::printf("practice: %lld transactions\n", static_cast<long long>(size));

    LedgerRead matter;
    double cpu = processCpuSeconds();
    const double matterSeconds = bestSecondsOf(runs, [&] { matter = readMatterLedger(facts.busiestMatter); });
    const double matterCpu = (processCpuSeconds() - cpu) / std::max(1, runs);
    figure(QStringLiteral("matter ledger ") + facts.busiestMatter +
               QStringLiteral(" (%1 lines)").arg(matter.lines),
           matterSeconds * 1000, QStringLiteral("ms"));
    LedgerRead bank;
    cpu = processCpuSeconds();
    const double bankSeconds = bestSecondsOf(runs, [&] { bank = readNominalAccount(facts.clientBank); });
    const double bankCpu = (processCpuSeconds() - cpu) / std::max(1, runs);
    figure(QStringLiteral("matter ledger processor time"), matterCpu * 1000, QStringLiteral("ms"));
    figure(QStringLiteral("nominal account processor time"), bankCpu * 1000, QStringLiteral("ms"));
    figure(QStringLiteral("nominal account ") + facts.clientBank +
               QStringLiteral(" (%1 lines)").arg(bank.lines),
           bankSeconds * 1000, QStringLiteral("ms"));
    figure(QStringLiteral("reads peak memory"), peakMemoryMiB(), QStringLiteral("MiB (target < 200)"));

    // The same ledger as the record window shows it, and the client picker, both as a user opens them.
    logInForWindows();
    // The window's own read on its own, to tell the database's share of the window's time from the list's.
    const double viewRead = bestSecondsOf(runs, [&] { clients::Read_Matter_Ledger(facts.busiestMatter); });
    const MatterViewTimes view = timeMatterView(facts.busiestMatter, runs);
    figure(QStringLiteral("matter ledger window, running balances (%1 lines)").arg(view.lines),
           view.seconds * 1000, QStringLiteral("ms"));
    figure(QStringLiteral("matter ledger window processor time"), view.cpuSeconds * 1000,
           QStringLiteral("ms"));
    figure(QStringLiteral("matter ledger window's read alone (Read_Matter_Ledger)"), viewRead * 1000,
           QStringLiteral("ms"));
    int statementRows = 0;
    const auto [statementSeconds, statementCpu] =
        matterStatement(mainFileLocation(), facts.busiestMatter, runs, &statementRows);
    figure(QStringLiteral("matter ledger window's lines and running balances, the fastest statement %1")
               .arg(platform::db::namesServer(common::DataPath) ? QStringLiteral("on the server")
                                                                : QStringLiteral("in SQLite")),
           statementSeconds * 1000,
           QStringLiteral("ms (processor %1 ms)").arg(statementCpu * 1000, 0, 'f', 1));
    figure(QStringLiteral("matter ledger window / its statement"), view.seconds / statementSeconds,
           QStringLiteral("x (goal <= 2; processor time %1)").arg(view.cpuSeconds / statementCpu, 0, 'f', 2));
    if (statementRows != view.lines)
        throw std::runtime_error("the matter ledger window and its statement differ");
    if (view.lines != matter.lines || view.officeBalance != Format(matter.office, clients::AmountFormat) ||
        view.clientBalance != Format(matter.client, clients::AmountFormat))
        throw std::runtime_error("the matter ledger window and the read differ");
    const PickerTimes picker = timeClientPicker(runs);
    figure(QStringLiteral("client picker by name over %1 clients, open to first paint").arg(picker.rows),
           picker.openByName * 1000, QStringLiteral("ms (target < 100)"));
    figure(QStringLiteral("client picker by reference over %1 clients, open to first paint").arg(picker.rows),
           picker.openByReference * 1000, QStringLiteral("ms (target < 100)"));
    figure(QStringLiteral("client picker opening processor time"), picker.openCpu * 1000,
           QStringLiteral("ms"));
    figure(QStringLiteral("client picker slowest opening"), picker.worstOpen * 1000, QStringLiteral("ms"));
    figure(QStringLiteral("client picker type-ahead key to paint"), picker.typeAhead * 1000,
           QStringLiteral("ms (slowest %1)").arg(picker.worstKey * 1000, 0, 'f', 2));
    figure(QStringLiteral("reads and windows peak memory"), peakMemoryMiB(),
           QStringLiteral("MiB (target < 200)"));

    const QString journal = args.text(QStringLiteral("journal"));
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (journal.isEmpty() || ledger.isEmpty()) {
        std::printf("ledger comparison skipped (%s)\n",
                    ledger.isEmpty() ? "ledger not installed" : "no journal");
        return 0;
    }
    // `ledger bal` grows with the square of an account's siblings (over 20 minutes at 100,000): run only
    // where it ends in minutes.
    constexpr qint64 kLedgerBalLimit = 20000;
    const bool balRuns = size <= kLedgerBalLimit;
    const LedgerRun bal =
        balRuns ? runLedger(ledger, {QStringLiteral("-f"), journal, QStringLiteral("bal")}) : LedgerRun{};
    const QString format = QStringLiteral("--format=%(display_total)\n");
    const LedgerRun regMatter = runLedger(ledger, {QStringLiteral("-f"), journal, QStringLiteral("reg"),
                                                   QStringLiteral("^Matter:") + facts.busiestMatter, format});
    const LedgerRun regBank = runLedger(ledger, {QStringLiteral("-f"), journal, QStringLiteral("reg"),
                                                 QStringLiteral("^Nominal:") + facts.clientBank, format});
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    if (balRuns)
        figure(QStringLiteral("ledger bal"), bal.seconds * 1000, QStringLiteral("ms"));
    else
        std::printf("ledger bal not run above %lld transactions\n", static_cast<long long>(kLedgerBalLimit));
    figure(QStringLiteral("ledger reg matter"), regMatter.seconds * 1000, QStringLiteral("ms"));
    figure(QStringLiteral("ledger reg nominal"), regBank.seconds * 1000, QStringLiteral("ms"));
    figure(QStringLiteral("ledger peak memory"), double(children.ru_maxrss) / 1024.0, QStringLiteral("MiB"));
    figure(QStringLiteral("ledger reg matter processor time"), regMatter.cpuSeconds * 1000,
           QStringLiteral("ms"));
    figure(QStringLiteral("ledger reg nominal processor time"), regBank.cpuSeconds * 1000,
           QStringLiteral("ms"));
    ratio(QStringLiteral("matter ledger / ledger reg"), matterSeconds / regMatter.seconds,
          QStringLiteral("<= 0.05"));
    ratio(QStringLiteral("matter ledger window / ledger reg"), view.seconds / regMatter.seconds,
          QStringLiteral("<= 0.05"));
    ratio(QStringLiteral("nominal account / ledger reg"), bankSeconds / regBank.seconds,
          QStringLiteral("<= 0.05"));
    ratio(QStringLiteral("matter ledger / ledger reg, processor time"),
          matterCpu / std::max(1e-6, regMatter.cpuSeconds), QStringLiteral("<= 0.05"));
    ratio(QStringLiteral("matter ledger window / ledger reg, processor time"),
          view.cpuSeconds / std::max(1e-6, regMatter.cpuSeconds), QStringLiteral("<= 0.05"));
    ratio(QStringLiteral("nominal account / ledger reg, processor time"),
          bankCpu / std::max(1e-6, regBank.cpuSeconds), QStringLiteral("<= 0.05"));

    // Both must end on the same balances, or one of the two reads is wrong.
    const QString ours = money(matter.office + matter.client);
    const QString oursBank = money(bank.balance);
    std::printf("matter balance: ours %s, ledger %s\n", qPrintable(ours), qPrintable(regMatter.lastLine));
    std::printf("nominal balance: ours %s, ledger %s\n", qPrintable(oursBank), qPrintable(regBank.lastLine));
    // `ledger` leaves off a whole amount's decimals ("22561" for 22561.00): compared to the penny.
    const auto same = [](const QString &a, const QString &b) {
        const auto pence = [](QString text, bool &ok) {
            return std::llround(text.remove(QLatin1Char(',')).trimmed().toDouble(&ok) * 100.0);
        };
        bool okA = false, okB = false;
        const long long pa = pence(a, okA), pb = pence(b, okB);
        return a == b || (okA && okB && pa == pb);
    };
    if (!same(ours, regMatter.lastLine) || !same(oursBank, regBank.lastLine)) {
        std::fprintf(stderr, "our balances and ledger's differ\n");
        return 2;
    }
    return 0;
}

} // namespace bench
