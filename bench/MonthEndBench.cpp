// Twelve month ends in a row on a copy of a practice, each after a few journals marked for reversal, then
// the balance verification over the whole file, then the year end (archiving, deletions, clearing,
// renumbering, opening balances and its two compacted copies) and the verification again; beside them the
// layer's copy of the live file (what the month end's compaction and the year end's snapshot cost at
// least). On a server the copy is every table of the practice's main schema made again by
// `CREATE TABLE … AS` in a schema of its own, and the time the year end holds the practice alone is given.
// Run on a copy: it closes the year.
#include "Benchmarks.h"

#include "BenchSupport.h"

#include "common/Compacting.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "periodend/PeriodRoutines.h"
#include "periodend/YearEnd.h"
#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/files/FileOps.h"
#include "posting/BalanceCheck.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace bench {

namespace {

// The month end's questions: go on, and compact only when asked to.
class MonthEndAnswers : public NoBoxes
{
public:
    bool compact = false;
    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        if (request.text.contains(QStringLiteral("compact your data files")))
            return compact ? platform::ui::MsgResult::vbYes : platform::ui::MsgResult::vbNo;
        if (request.text.contains(QStringLiteral("Continue?")))
            return platform::ui::MsgResult::vbYes;
        if (request.text == QStringLiteral("Year End Completed Successfully."))
            return platform::ui::MsgResult::vbOK;
        return NoBoxes::answerMessage(request);
    }
};

// Ten journal lines a month on two accounts, five pairs of debit and credit, three pairs marked to be
// reversed.
void postAccruals(const PracticeYear &year, int month)
{
    auto &conn = common::DataConnection;
    platform::db::TransactionGuard unit(conn);
    const qint32 number = posting::Take_Trans_Number(unit);
    for (qint16 sub = 1; sub <= 10; ++sub) {
        const bool debit = sub % 2 == 1;
        posting::LedgerLines line(
            conn, {year.accrualDate(month),
                   QStringLiteral("Accrual"),
                   QStringLiteral("ACC%1").arg(month),
                   QString(),
                   {},
                   // A debit and its credit pair up, so the
                   // lines marked balance as the whole does.
                   platform::runtime::Currency::fromUnits(100 + (sub + 1) / 2),
                   number,
                   sub,
                   debit ? posting::TransType::JournalDebit : posting::TransType::JournalCredit});
        line.nominal(debit ? QStringLiteral("0010") : QStringLiteral("7655"),
                     debit ? posting::Side::Debit : posting::Side::Credit,
                     sub <= 6 ? posting::Reversing::Yes : posting::Reversing::No);
    }
    unit.commit();
}

// The server's copy of the main schema: each of its tables made again by `CREATE TABLE … AS` in a schema
// of the bench's own, dropped after; the wall time of the copies alone.
double serverCopySeconds(const QString &mainLocation)
{
    const platform::db::ServerPlace place = platform::db::serverPlaceOf(mainLocation);
    const QByteArray uri = place.server.toUtf8();
    PGconn *c = PQconnectdb(uri.constData());
    const auto done = qScopeGuard([c] { PQfinish(c); });
    const auto exec = [c](const QByteArray &sql) {
        PGresult *r = PQexec(c, sql.constData());
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string text = PQerrorMessage(c);
            PQclear(r);
            throw std::runtime_error("the schema's copy: " + text);
        }
        return r;
    };
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(std::string("the schema's copy: ") + PQerrorMessage(c));
    PQsetNoticeProcessor(
        c, [](void *, const char *) {}, nullptr);
    const QByteArray schema = place.schema.toUtf8();
    PGresult *names = exec("SELECT quote_ident(table_name) FROM information_schema.tables WHERE "
                           "table_schema = '" +
                           schema + "' AND table_type = 'BASE TABLE' ORDER BY 1");
    QList<QByteArray> tables;
    for (int i = 0; i < PQntuples(names); ++i)
        tables << QByteArray(PQgetvalue(names, i, 0));
    PQclear(names);
    PQclear(exec("DROP SCHEMA IF EXISTS bench_copy CASCADE"));
    PQclear(exec("CREATE SCHEMA bench_copy"));
    const double seconds = secondsOf([&] {
        for (const QByteArray &t : std::as_const(tables))
            PQclear(exec("CREATE TABLE bench_copy." + t + " AS SELECT * FROM " + schema + "." + t));
    });
    PQclear(exec("DROP SCHEMA bench_copy CASCADE"));
    std::printf("the %s schema's %lld tables copied\n", schema.constData(),
                static_cast<long long>(tables.size()));
    return seconds;
}

} // namespace

int runMonthEndBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    openPractice(data);
    auto &conn = common::DataConnection;
    for (const char *code : {"0010", "7655"})
        if (!conn.scalar(QStringLiteral("SELECT 1 FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                         {QLatin1String(code)})
                 .isValid())
            conn.execute(
                QStringLiteral("INSERT INTO Nominal (Code, Description, TransType) VALUES (?, 'Bench', 'G')"),
                {QLatin1String(code)});
    conn.execute(QStringLiteral("UPDATE Users SET Active = 0, Process = 0"));
    conn.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 1"));
    common::CurrentUser = common::kManagerUser;
    common::LoginOk = true;
    const qint64 lines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toLongLong();
    std::printf(
        "month ends over %lld transaction lines, %s\n", static_cast<long long>(lines),
        qPrintable(QString::number(QFileInfo(common::DataPath + datafiles::kMainFile).size() / 1048576) +
                   QStringLiteral(" MiB")));

    const bool onServer = platform::db::namesServer(data);
    const QString copy = common::DataPath + datafiles::kMonthEndCopyFile;
    // A file of the folder copied as the month end's compaction copies it: wall and processor seconds.
    const auto copyOf = [&](const QString &name) {
        const double cpuBefore = processCpuSeconds();
        const double wall = secondsOf([&] {
            platform::db::Connection source;
            source.open(common::DataPath + name);
            source.execute(QStringLiteral("VACUUM INTO ?"), {copy});
        });
        const double cpu = processCpuSeconds() - cpuBefore;
        platform::files::removeFile(copy);
        return std::pair{wall, cpu};
    };
    double copySeconds = 0;
    double copyCpu = 0;
    if (onServer) {
        const double copyCpuBefore = processCpuSeconds();
        copySeconds = serverCopySeconds(datafiles::fileAt(common::DataPath, datafiles::kMainFile));
        copyCpu = processCpuSeconds() - copyCpuBefore;
    } else {
        std::tie(copySeconds, copyCpu) = copyOf(datafiles::kMainFile);
    }
    figure(onServer ? QStringLiteral("copy of the main schema (CREATE TABLE AS of every table)")
                    : QStringLiteral("copy of the live file (VACUUM INTO)"),
           copySeconds * 1000, QStringLiteral("ms (processor %1 ms)").arg(copyCpu * 1000, 0, 'f', 0));

    MonthEndAnswers answers;
    platform::ui::MessageAnswerer *before = platform::ui::setMessageAnswerer(&answers);
    periodend::MonthEndSeams seams;
    // The practice's own year, as its month ends and year end would be run.
    const PracticeYear year{common::OpeningBalanceDate};
    int month = 1;
    seams.askReverseDate = [&year, &month] { return std::optional<QDate>(year.reversalDate(month)); };
    double total = 0;
    double slowest = 0;
    for (; month <= 12; ++month) {
        postAccruals(year, month);
        answers.compact = month == 6;
        const double s = secondsOf([&] {
            if (periodend::Run_Month_End(seams) != periodend::MonthEndOutcome::Done)
                throw std::runtime_error("a month end did not complete");
        });
        if (answers.compact) {
            figure(QStringLiteral("month end with its compaction (period 6)"), s * 1000,
                   QStringLiteral("ms"));
            continue;
        }
        total += s;
        slowest = std::max(slowest, s);
    }
    platform::ui::setMessageAnswerer(before);
    figure(QStringLiteral("month end, mean of 11 without compaction"), total / 11 * 1000,
           QStringLiteral("ms"));
    figure(QStringLiteral("month end, slowest of them"), slowest * 1000, QStringLiteral("ms"));
    if (common::Get_Current_Period() != 13)
        throw std::runtime_error("the year end is not due after twelve month ends");

    qsizetype faults = 0;
    const double verify = secondsOf([&] {
        faults = posting::Matter_Balance_Faults().size() + posting::Nominal_Balance_Faults().size() +
                 posting::Supplier_Balance_Faults().size();
    });
    figure(QStringLiteral("balance verification, all three ledgers"), verify * 1000, QStringLiteral("ms"));
    if (faults != 0)
        throw std::runtime_error("the balance verification found differences");

    // The bank items are brought up to date first, as the bank reconciliation window would: timed apart.
    const double banks = secondsOf([] { periodend::Save_Last_Bank_Recs(); });
    figure(QStringLiteral("bank items brought up to date (before the year end)"), banks * 1000,
           QStringLiteral("ms"));
    const qint64 archivable =
        conn.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM Matter_Details WHERE Status = 'A' AND Office_Bal = 0 AND "
                        "Client_Bal = 0 AND Time_Bal = 0"))
            .toLongLong();
    periodend::YearEndOptions options;
    options.YearEndDeleteClosed = true;
    options.YearEndOBalDate = year.nextOpening();
    options.YearEndRecDate = year.reconciledBefore();
    options.YearEndRequestDate = year.requestsBefore();
    options.YearEndSupplierDate = year.suppliersBefore();
    periodend::YearEndSeams yearEnd;
    yearEnd.onNetwork = [](const QString &) { return true; };
    // Where the time goes: the moments the seams are reached, from the start.
    QElapsedTimer clock;
    double unitStarts = 0, stepsDone = 0, rotated = 0, compacted = 0;
    double rotatedCpu = 0, compactedCpu = 0;
    // Wall and processor time at each data step's end, for the clearing and the renumbering.
    double stepWall[20] = {}, stepCpu[20] = {};
    // Asked for once the practice is held alone, which it stays until the year end returns.
    double heldFrom = -1;
    yearEnd.askOptions = [options, &heldFrom, &clock] {
        heldFrom = clock.nsecsElapsed() / 1e9;
        return std::optional<periodend::YearEndOptions>(options);
    };
    yearEnd.afterStep = [&](int step) {
        if (step == 5)
            unitStarts = clock.nsecsElapsed() / 1e9;
        if (step == 19)
            stepsDone = clock.nsecsElapsed() / 1e9;
        if (step >= 0 && step < 20) {
            stepWall[step] = clock.nsecsElapsed() / 1e9;
            stepCpu[step] = processCpuSeconds();
        }
    };
    yearEnd.afterFileStep = [&](int step) {
        (step == 20 ? rotated : compacted) = clock.nsecsElapsed() / 1e9;
        (step == 20 ? rotatedCpu : compactedCpu) = processCpuSeconds();
    };
    platform::ui::setMessageAnswerer(&answers);
    const double yearEndCpu = processCpuSeconds();
    clock.start();
    const double yearEndSeconds = secondsOf([&] {
        if (periodend::Run_Year_End(yearEnd) != periodend::YearEndOutcome::Done)
            throw std::runtime_error("the year end did not complete");
    });
    platform::ui::setMessageAnswerer(before);
    std::printf(
        "year end archived %lld matters; %lld transaction lines left\n", static_cast<long long>(archivable),
        static_cast<long long>(
            common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toLongLong()));
    figure(QStringLiteral("year end (checks, snapshot, one unit, the new year compacted)"),
           yearEndSeconds * 1000, QStringLiteral("ms"));
    const double yearEndCpuSeconds = processCpuSeconds() - yearEndCpu;
    figure(QStringLiteral("year end processor time"), yearEndCpuSeconds * 1000, QStringLiteral("ms"));
    if (onServer) {
        ratio(QStringLiteral("year end / copy of the main schema"), yearEndSeconds / copySeconds,
              QStringLiteral("<= 3"));
        figure(QStringLiteral("the practice held alone (from the options to the end)"),
               (yearEndSeconds - heldFrom) * 1000, QStringLiteral("ms"));
        // A shared server's speed drifts over minutes as the copy's does: the closed year (the rows the
        // copy made at the start, with the month ends' lines and the bank items besides) copied again
        // after it, and the year end set beside both.
        const double lastCopy =
            serverCopySeconds(datafiles::fileAt(common::DataPath, datafiles::kLastYearFile));
        figure(QStringLiteral("copy of the closed year's schema after it (CREATE TABLE AS of every table)"),
               lastCopy * 1000, QStringLiteral("ms"));
        ratio(QStringLiteral("year end / the mean of the two copies"),
              yearEndSeconds / ((copySeconds + lastCopy) / 2), QStringLiteral("<= 3"));
    } else {
        figure(QStringLiteral("year end / copy of the live file, processor time"),
               yearEndCpuSeconds / copyCpu, QStringLiteral("x"));
        figure(QStringLiteral("year end / copy of the live file"), yearEndSeconds / copySeconds,
               QStringLiteral("x"));
    }
    figure(onServer
               ? QStringLiteral(
                     "  checks, the look for other programs, bank items, the new year's copy (in the unit)")
               : QStringLiteral("  checks, the look for other programs, bank items, snapshot TempTL.bak"),
           unitStarts * 1000,
           QStringLiteral("ms (processor %1 ms)").arg((stepCpu[5] - yearEndCpu) * 1000, 0, 'f', 0));
    figure(QStringLiteral("  the data steps (one unit, before its commit)"), (stepsDone - unitStarts) * 1000,
           QStringLiteral("ms"));
    const auto between = [&](const char *what, int from, int to) {
        figure(QLatin1String(what), (stepWall[to] - stepWall[from]) * 1000,
               QStringLiteral("ms (processor %1 ms)").arg((stepCpu[to] - stepCpu[from]) * 1000, 0, 'f', 0));
    };
    between("    archiving, deletions, balances brought forward", 5, 12);
    between("    clearing the transactions, the supplier lines", 12, 14);
    between("    renumbering", 14, 15);
    between(onServer ? "    the new year's settings, opening balances and its indexes"
                     : "    the new year's settings and opening balances",
            15, 19);
    if (onServer)
        figure(QStringLiteral("  commit, the counters and the new year opened"),
               (yearEndSeconds - stepsDone) * 1000, QStringLiteral("ms"));
    else
        figure(QStringLiteral("  commit and the earlier years moved"), (rotated - stepsDone) * 1000,
               QStringLiteral("ms (processor %1 ms)").arg((rotatedCpu - stepCpu[19]) * 1000, 0, 'f', 0));
    if (!onServer) {
        figure(QStringLiteral("  the new year compacted back"), (compacted - rotated) * 1000,
               QStringLiteral("ms (processor %1 ms)").arg((compactedCpu - rotatedCpu) * 1000, 0, 'f', 0));
        // The machine's speed drifts over a run of minutes: the closed year, the same rows as the copy
        // made at the start, copied again at the end, and the year end set beside both.
        const auto [lastWall, lastCpu] = copyOf(datafiles::kLastYearFile);
        figure(QStringLiteral("copy of the closed year (LYData.db) after it"), lastWall * 1000,
               QStringLiteral("ms (processor %1 ms)").arg(lastCpu * 1000, 0, 'f', 0));
        figure(QStringLiteral("year end / the mean of the two copies, processor time"),
               yearEndCpuSeconds / ((copyCpu + lastCpu) / 2), QStringLiteral("x"));
    }
    const auto mib = [](const QString &name) {
        return QString::number(QFileInfo(common::DataPath + name).size() / 1048576) + QStringLiteral(" MiB");
    };
    std::printf("after the year end: %s %s, %s %s\n", qPrintable(datafiles::kMainFile),
                qPrintable(mib(datafiles::kMainFile)), qPrintable(datafiles::kLastYearFile),
                qPrintable(mib(datafiles::kLastYearFile)));
    qsizetype after = 0;
    const double verifyAfter = secondsOf([&] {
        after = posting::Matter_Balance_Faults().size() + posting::Nominal_Balance_Faults().size() +
                posting::Supplier_Balance_Faults().size();
    });
    figure(QStringLiteral("balance verification after the year end"), verifyAfter * 1000,
           QStringLiteral("ms"));
    if (after != 0 || common::Get_Current_Period() != 1)
        throw std::runtime_error("the year end left differences or did not open period 1");
    return 0;
}

} // namespace bench
