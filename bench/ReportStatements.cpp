/*
 * Times a report as the program runs it, then replays the reads it sent on their own, so that the
 * database's share of the time can be told from the rest. A StatementCatcher records the reads
 * while the report runs, and runStatements sends them again over a separate connection, taking the
 * rows one by one. The reportBesideStatements and reportBesideFastestStatements overloads all end
 * in the one that takes a file and a catcher, which prints the report's figures. Those given
 * hand-written SQL then time that through runStatements too and print the report's ratio to it. A
 * list that outgrew the catcher's limit is not replayed.
 */
#include "ReportStatements.h"

#include "BenchSupport.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Connection.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/os/Folders.h"
#include "reportout/PrintFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace bench {

namespace {

// Reaches the raw SQLite handle through Qt's driver, since the trace hook needs it. The false
// stops Qt from opening the connection as a side effect of looking it up.
sqlite3 *handleOf(platform::db::Connection &connection)
{
    const QVariant v = QSqlDatabase::database(connection.connectionName(), false).driver()->handle();
    // The type name is compared before the cast because the variant's data is read as a sqlite3
    // pointer below; another driver's handle would be misread.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("the data connection has no SQLite handle");
    return *static_cast<sqlite3 *const *>(v.constData());
}

// What the reads took, so that no column is left unread.
qint64 g_taken = 0;

} // namespace

// The server's session statements (the practice's lock, the session's name) are no part of any read.
bool readOnServer(const QByteArray &text)
{
    // Six characters are enough for both tests: "  select x" gives "SELECT", while "with a as"
    // gives "WITH A", which is why WITH is matched by its start.
    const QByteArray head = text.trimmed().left(6).toUpper();
    if (head != "SELECT" && !head.startsWith("WITH"))
        return false;
    // The session statements are themselves written as SELECTs, so the first word alone would let
    // them through. These names are matched anywhere in the text and in lower case only.
    return !text.contains("pg_advisory") && !text.contains("pg_try_advisory") && !text.contains("set_config");
}

// Starts catching at once and goes on until stop() or destruction. The object's address is handed
// to the hook, so it must stay where it was built; callers build it in place with emplace.
StatementCatcher::StatementCatcher(platform::db::Connection &connection)
{
    if (platform::db::namesServer(connection.filePath())) {
        watching_ = true;
        platform::db::watchServerStatements([this](const CaughtStatement &sent) {
            if (readOnServer(sent.text))
                keep(sent);
        });
        return;
    }
    sqlite3 *h = handleOf(connection);
    // The raw handle is kept for stop(), so the SQLite connection has to stay open for as long as
    // the catcher is watching.
    handle_ = h;
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &StatementCatcher::caught, this);
}

// Once the limit is reached, further statements are dropped and only the flag is set. The kept
// list is then just the beginning of what the report read, so the flag must be looked at before
// the list is used.
void StatementCatcher::keep(CaughtStatement statement)
{
    if (statements_.size() >= std::size_t(kMostCaught)) {
        overflowed_ = true;
        return;
    }
    statements_.push_back(std::move(statement));
}

StatementCatcher::~StatementCatcher()
{
    stop();
}

// Can be called more than once: the flag and the handle are cleared after the first call, so the
// destructor does nothing after an explicit stop. A zero mask with no callback turns SQLite's
// tracing off.
void StatementCatcher::stop()
{
    if (watching_)
        platform::db::watchServerStatements({});
    watching_ = false;
    if (handle_)
        sqlite3_trace_v2(static_cast<sqlite3 *>(handle_), 0, nullptr, nullptr);
    handle_ = nullptr;
}

// SQLite calls this as a statement starts to run, when its values are already bound. The second
// argument is the pointer given to sqlite3_trace_v2, the third the statement.
int StatementCatcher::caught(unsigned, void *self, void *statement, void *)
{
    auto *st = static_cast<sqlite3_stmt *>(statement);
    // SQLite also counts BEGIN and COMMIT as read-only, so the column count is needed to leave
    // them out: they return no columns.
    if (!sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0)
        return 0;
    auto *catcher = static_cast<StatementCatcher *>(self);
    // The expanded text has the bound values written in, so runStatements can prepare it later
    // with nothing to bind. It is null when memory runs out or the text is too long, and otherwise
    // must be released with sqlite3_free.
    char *sql = sqlite3_expanded_sql(st);
    if (sql) {
        CaughtStatement caughtOne;
        caughtOne.text = QByteArray(sql);
        catcher->keep(std::move(caughtOne));
        sqlite3_free(sql);
    }
    return 0;
}

namespace {

// On a server: the connection opened as the program opens its own (its settings and the file's schema),
// each statement sent with its values as they were bound, its rows fetched one at a time as the program
// fetches a read's, every column taken.
StatementsRun runOnServer(const QString &location, const CaughtStatements &statements, bool warm)
{
    // A location may end in # and a schema name. One ending in "#s" connects with the part before
    // the mark and gets search_path=s,main,public; without a mark the search path is left alone.
    const qsizetype mark = location.lastIndexOf(u'#');
    const QByteArray uri = (mark < 0 ? location : location.left(mark)).toUtf8();
    QByteArray options =
        "-c DateStyle=ISO,YMD -c TimeZone=UTC -c random_page_cost=1.1 -c max_parallel_workers_per_gather=0 "
        "-c jit=off";
    // A report on another file's schema also looks things up on the main connection meanwhile (the fee
    // earners' names), and the watch catches every connection's statements: those find their tables in
    // main.
    if (mark >= 0)
        options += " -c search_path=" + location.mid(mark + 1).toUtf8() + ",main,public";
    const char *keywords[] = {"dbname", "client_encoding", "options", nullptr};
    const char *values[] = {uri.constData(), "UTF8", options.constData(), nullptr};
    // The last argument makes libpq read dbname as a whole connection string or URI rather than a
    // plain database name.
    PGconn *c = PQconnectdbParams(keywords, values, 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        // PQfinish accepts null.
        const std::string why = c ? PQerrorMessage(c) : "no connection";
        PQfinish(c);
        throw std::runtime_error("cannot reach the server: " + why);
    }
    const auto command = [c](const char *sql) {
        PGresult *r = PQexec(c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(std::string(sql) + ": " + PQerrorMessage(c));
    };
    StatementsRun run;
    qint64 bytes = 0;
    double cpu = processCpuSeconds();
    try {
        const auto all = [&] {
            // Repeatable read gives the statements of one pass the same snapshot, so rows written
            // meanwhile by others do not change what they read. Read only makes the server refuse
            // writes to its tables.
            command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
            for (const CaughtStatement &st : statements) {
                QElapsedTimer clock;
                clock.start();
                // types, values and formats run in parallel and must be equally long, as only the
                // count of types is sent. A type of 0 leaves the server to infer it, and a value
                // that is absent goes as a null pointer, which libpq sends as SQL NULL.
                std::vector<Oid> types(st.types.begin(), st.types.end());
                std::vector<const char *> bound;
                std::vector<int> lengths;
                for (const auto &v : st.values) {
                    bound.push_back(v ? v->constData() : nullptr);
                    lengths.push_back(v ? int(v->size()) : 0);
                }
                if (!PQsendQueryParams(c, st.text.constData(), int(types.size()), types.data(), bound.data(),
                                       lengths.data(), st.formats.data(), 0))
                    throw std::runtime_error(std::string("send: ") + PQerrorMessage(c));
                // Has to come straight after the send and before the first PQgetResult, or libpq
                // gathers the whole result in memory first.
                PQsetSingleRowMode(c);
                std::string failure;
                // Results must be read until null before the connection takes another command, so
                // an error is remembered here and thrown only after the loop. In single-row mode a
                // read ends with an empty PGRES_TUPLES_OK result, which adds no rows.
                while (PGresult *r = PQgetResult(c)) {
                    const ExecStatusType status = PQresultStatus(r);
                    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                        const int columns = PQnfields(r);
                        for (int row = 0; row < PQntuples(r); ++row) {
                            ++run.rows;
                            // Reading a byte is valid even for NULL or empty values, since
                            // PQgetvalue then returns an empty, zero-terminated string.
                            for (int col = 0; col < columns; ++col)
                                bytes += PQgetlength(r, row, col) + (PQgetvalue(r, row, col)[0] & 1);
                        }
                    } else if (status != PGRES_COMMAND_OK && failure.empty()) {
                        failure = PQresultErrorMessage(r);
                    }
                    PQclear(r);
                }
                if (!failure.empty())
                    throw std::runtime_error("statement failed: " + failure + " in " + st.text.toStdString());
                run.each.push_back(double(clock.nsecsElapsed()) / 1e9);
                ++run.runs;
            }
            command("COMMIT");
        };
        if (warm) {
            // Once before the clock starts, as the program's session has met the tables, types and
            // functions before: a session's first run of a read costs it twice what the next one does.
            all();
            // Drops the warm-up's rows and timings. Left in, each would hold two entries per
            // statement and slowestOf would decline to print, as it wants exactly one.
            run = StatementsRun();
            bytes = 0;
            cpu = processCpuSeconds();
        }
        run.seconds = secondsOf(all);
    } catch (...) {
        PQfinish(c);
        throw;
    }
    run.processor = processCpuSeconds() - cpu;
    PQfinish(c);
    g_taken += bytes;
    return run;
}

} // namespace

QString mainFileLocation()
{
    // A server location is passed on as it stands; only a folder path needs its closing slash
    // before the file name is added.
    return datafiles::fileAt(platform::db::namesServer(common::DataPath)
                                 ? common::DataPath
                                 : platform::os::asFolderWithSlash(common::DataPath),
                             datafiles::kMainFile);
}

// Opening the connection is outside the measured seconds on both engines; on SQLite, preparing,
// stepping and finalizing are inside. warm has an effect on a server only. On SQLite just the text
// is used, so it must carry its values already.
StatementsRun runStatements(const QString &file, const CaughtStatements &statements, bool warm)
{
    if (platform::db::namesServer(file))
        return runOnServer(file, statements, warm);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the practice");
    StatementsRun run;
    qint64 bytes = 0;
    const double cpu = processCpuSeconds();
    run.seconds = secondsOf([&] {
        for (const CaughtStatement &sql : statements) {
            QElapsedTimer clock;
            clock.start();
            sqlite3_stmt *s = nullptr;
            if (sqlite3_prepare_v2(db, sql.text.constData(), -1, &s, nullptr) != SQLITE_OK) {
                // The message is owned by the connection, so it is copied before the close.
                const std::string why = sqlite3_errmsg(db);
                sqlite3_close(db);
                throw std::runtime_error("prepare: " + why);
            }
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                ++run.rows;
                // An integer is read as a number, and other types through their byte length, which
                // makes SQLite turn a real into text, so the cost of fetching is counted.
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    bytes += sqlite3_column_type(s, c) == SQLITE_INTEGER ? sqlite3_column_int64(s, c) & 1
                                                                         : sqlite3_column_bytes(s, c);
            }
            // Finalized before rc is judged, because sqlite3_close refuses to close a connection
            // that still has open statements.
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) {
                sqlite3_close(db);
                throw std::runtime_error("step failed");
            }
            run.each.push_back(double(clock.nsecsElapsed()) / 1e9);
            ++run.runs;
        }
    });
    run.processor = processCpuSeconds() - cpu;
    sqlite3_close(db);
    g_taken += bytes;
    return run;
}

// The short form for reports on the main file: the catcher is in place on the data connection
// before the run begins, so its reads are caught from the first.
void reportBesideStatements(const QString &name, const std::function<double()> &run)
{
    reportBesideStatements(name, mainFileLocation(), [&run](std::optional<StatementCatcher> &catcher) {
        catcher.emplace(common::DataConnection);
        return run();
    });
}

namespace {

QString engineName(const QString &file)
{
    return platform::db::namesServer(file) ? QStringLiteral("on the server") : QStringLiteral("in SQLite");
}

// Hand-written SQL gets no bound values, so it must have its constants written in.
CaughtStatements handWrittenStatements(const QString &file, const QStringList &handWritten)
{
    CaughtStatements statements;
    for (QString sql : handWritten) {
        // On a server a hand statement is read as the program's are: its `x COLLATE NOCASE` as lower(x).
        if (platform::db::namesServer(file)) {
            // The replacement matches lower case only. PostgreSQL's string_agg has no default
            // separator, so the hand-written call has to name one.
            sql.replace(QStringLiteral("group_concat("), QStringLiteral("string_agg("));
            sql = platform::db::serverDdl(sql);
        }
        CaughtStatement statement;
        statement.text = sql.toUtf8();
        statements.push_back(std::move(statement));
    }
    return statements;
}

// Where a report's statements spend their time: the slowest few, each with the head of its text.
void slowestOf(const QString &whose, const CaughtStatements &statements, const StatementsRun &run)
{
    constexpr std::size_t kShown = 3;
    // With a single statement the line would only repeat the total. The sizes must agree because a
    // time is matched to its text by position.
    if (run.each.size() < 2 || run.each.size() != statements.size())
        return;
    std::vector<std::size_t> order(run.each.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const std::size_t shown = std::min(kShown, order.size());
    // Positions are sorted rather than times, so that the text can still be found. Times of 0.2,
    // 0.9, 0.1 and 0.5 put 1, 3, 0 first, printed as statements 2, 4 and 1.
    std::partial_sort(order.begin(), order.begin() + qsizetype(shown), order.end(),
                      [&run](std::size_t a, std::size_t b) { return run.each[a] > run.each[b]; });
    for (std::size_t i = 0; i < shown; ++i) {
        QString head = QString::fromUtf8(statements[order[i]].text).simplified();
        if (head.size() > 90)
            head = head.left(90) + QStringLiteral("...");
        figure(QStringLiteral("    %1 statement %2 of %3: %4")
                   .arg(whose)
                   .arg(order[i] + 1)
                   .arg(run.each.size())
                   .arg(head),
               run.each[order[i]], QStringLiteral("s"));
    }
}

// Times every alternative and holds the report against the one with the least wall time. The
// processor figure comes from that same run, even if another way used less processor time.
void besideHandWritten(const QString &file, const QVector<QStringList> &alternatives, double seconds,
                       double processor, bool warm)
{
    StatementsRun hand;
    qsizetype fastest = -1;
    for (qsizetype i = 0; i < alternatives.size(); ++i) {
        const CaughtStatements statements = handWrittenStatements(file, alternatives.at(i));
        const StatementsRun run = runStatements(file, statements, warm);
        if (alternatives.size() > 1)
            figure(QStringLiteral("  hand-written, way %1 of %2 (%3 rows)")
                       .arg(i + 1)
                       .arg(alternatives.size())
                       .arg(run.rows),
                   run.seconds, QStringLiteral("s"));
        slowestOf(QStringLiteral("hand-written"), statements, run);
        // The first way is taken whatever its time, and a tie keeps the earlier one: 0.40, 0.25
        // and 0.30 seconds choose way 2.
        if (fastest < 0 || run.seconds < hand.seconds) {
            hand = run;
            fastest = i;
        }
    }
    figure(QStringLiteral("  hand-written statements alone %1 (%2 rows%3)")
               .arg(engineName(file))
               .arg(hand.rows)
               .arg(alternatives.size() > 1 ? QStringLiteral(", the fastest way: %1").arg(fastest + 1)
                                            : QString()),
           hand.seconds, QStringLiteral("s"));
    figure(QStringLiteral("  processor"), hand.processor, QStringLiteral("s"));
    // A run too short for the clock can measure zero, so the ratio is printed only where it can be
    // divided. A report of 0.30 s against 0.10 s by hand prints 3 x.
    if (hand.processor > 0)
        figure(QStringLiteral("  report / hand-written, processor"), processor / hand.processor,
               QStringLiteral("x"));
    if (hand.seconds > 0)
        figure(QStringLiteral("  report / hand-written, wall"), seconds / hand.seconds, QStringLiteral("x"));
}

} // namespace

void reportBesideStatements(const QString &name, const std::function<double()> &run,
                            const QStringList &handWritten)
{
    double seconds = 0, processor = 0;
    // The run is measured inside the lambda so that its figures are still at hand for the
    // hand-written comparison after the report's own lines are printed.
    reportBesideStatements(name, [&] {
        const double cpu = processCpuSeconds();
        seconds = run();
        processor = processCpuSeconds() - cpu;
        return seconds;
    });
    besideHandWritten(mainFileLocation(), {handWritten}, seconds, processor, false);
}

void reportBesideFastestStatements(const QString &name, const std::function<double()> &run,
                                   const QVector<QStringList> &alternatives, bool warm)
{
    // This first run is neither caught nor printed; it only lets the report meet its tables once,
    // as warm does for the hand-written statements.
    if (warm)
        run();
    double seconds = 0, processor = 0;
    reportBesideStatements(name, [&] {
        const double cpu = processCpuSeconds();
        seconds = run();
        processor = processCpuSeconds() - cpu;
        return seconds;
    });
    besideHandWritten(mainFileLocation(), alternatives, seconds, processor, warm);
}

// For a report on a file of its own. The run receives an empty catcher and fills it when its
// connection is open, so whatever it reads before that is not replayed.
void reportBesideFastestStatements(const QString &name, const QString &file,
                                   const std::function<double(std::optional<StatementCatcher> &catcher)> &run,
                                   const QVector<QStringList> &alternatives)
{
    double seconds = 0, processor = 0;
    reportBesideStatements(name, file, [&](std::optional<StatementCatcher> &catcher) {
        const double cpu = processCpuSeconds();
        seconds = run(catcher);
        processor = processCpuSeconds() - cpu;
        return seconds;
    });
    besideHandWritten(file, alternatives, seconds, processor, false);
}

namespace {

// With TOLVANE_BENCH_PRINT_FILES naming a folder, each report's print-command file is copied there as it
// ends (1.fso, 2.fso ... in the order the reports ran, their names in names.txt), so that the pages two
// builds lay out can be compared byte for byte.
void keepPrintFile(const QString &name)
{
    static const QString folder = qEnvironmentVariable("TOLVANE_BENCH_PRINT_FILES");
    static int kept = 0;
    if (folder.isEmpty())
        return;
    const QString from = reportout::printFilePath();
    if (!QFile::exists(from))
        return;
    // Counts only reports that left a file, so one without a file takes no number and the names
    // file ties numbers to reports.
    ++kept;
    const QString to = folder + QStringLiteral("/%1.fso").arg(kept);
    // QFile::copy will not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot keep the print-command file");
    QFile names(folder + QStringLiteral("/names.txt"));
    if (names.open(QIODevice::Append | QIODevice::Text))
        names.write(QStringLiteral("%1 %2\n").arg(kept).arg(name.trimmed()).toUtf8());
}

} // namespace

// The wall time printed is the one the run returns, so the run decides what it covers, while the
// processor time is taken around the whole call.
void reportBesideStatements(const QString &name, const QString &file,
                            const std::function<double(std::optional<StatementCatcher> &catcher)> &run)
{
    CaughtStatements statements;
    bool overflowed = false;
    const double cpu = processCpuSeconds();
    double seconds = 0;
    {
        // The block ends the catcher before anything is replayed, so its list and flag are copied
        // out first.
        std::optional<StatementCatcher> catcher;
        seconds = run(catcher);
        if (catcher) {
            statements = catcher->statements();
            overflowed = catcher->overflowed();
        }
    }
    // Read before the print file is copied, so that the copying is not charged to the report.
    const double processor = processCpuSeconds() - cpu;
    keepPrintFile(name);
    figure(name, seconds, QStringLiteral("s"));
    figure(QStringLiteral("  processor"), processor, QStringLiteral("s"));
    // Replaying a cut-off list would set the full report against part of its reads, so the replay
    // and both ratios are skipped.
    if (overflowed) {
        figure(QStringLiteral("  its statements: more than %1, not run alone")
                   .arg(StatementCatcher::kMostCaught),
               0, QString());
        return;
    }
    const StatementsRun alone = runStatements(file, statements);
    figure(QStringLiteral("  its %1 statements alone %2 (%3 rows)")
               .arg(alone.runs)
               .arg(engineName(file))
               .arg(alone.rows),
           alone.seconds, QStringLiteral("s"));
    figure(QStringLiteral("  processor"), alone.processor, QStringLiteral("s"));
    slowestOf(QStringLiteral("its"), statements, alone);
    if (alone.processor > 0)
        figure(QStringLiteral("  report / statements, processor"), processor / alone.processor,
               QStringLiteral("x"));
    if (alone.seconds > 0)
        figure(QStringLiteral("  report / statements, wall"), seconds / alone.seconds, QStringLiteral("x"));
}

} // namespace bench
