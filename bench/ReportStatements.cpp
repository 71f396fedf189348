#include "ReportStatements.h"

#include "BenchSupport.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/os/Folders.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <stdexcept>

namespace bench {

namespace {

sqlite3 *handleOf(platform::db::Connection &connection)
{
    const QVariant v = QSqlDatabase::database(connection.connectionName(), false).driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("the data connection has no SQLite handle");
    return *static_cast<sqlite3 *const *>(v.constData());
}

// What the reads took, so that no column is left unread.
qint64 g_taken = 0;

} // namespace

StatementCatcher::StatementCatcher(platform::db::Connection &connection)
{
    sqlite3 *h = handleOf(connection);
    handle_ = h;
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &StatementCatcher::caught, this);
}

StatementCatcher::~StatementCatcher()
{
    stop();
}

void StatementCatcher::stop()
{
    if (handle_)
        sqlite3_trace_v2(static_cast<sqlite3 *>(handle_), 0, nullptr, nullptr);
    handle_ = nullptr;
}

int StatementCatcher::caught(unsigned, void *self, void *statement, void *)
{
    auto *st = static_cast<sqlite3_stmt *>(statement);
    if (!sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0)
        return 0;
    auto *catcher = static_cast<StatementCatcher *>(self);
    if (catcher->statements_.size() >= kMostCaught) {
        catcher->overflowed_ = true;
        return 0;
    }
    char *sql = sqlite3_expanded_sql(st);
    if (sql) {
        catcher->statements_.append(QString::fromUtf8(sql));
        sqlite3_free(sql);
    }
    return 0;
}

StatementsRun runStatements(const QString &file, const QStringList &statements)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the practice");
    StatementsRun run;
    qint64 bytes = 0;
    const double cpu = processCpuSeconds();
    run.seconds = secondsOf([&] {
        for (const QString &sql : statements) {
            sqlite3_stmt *s = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
                const std::string why = sqlite3_errmsg(db);
                sqlite3_close(db);
                throw std::runtime_error("prepare: " + why);
            }
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                ++run.rows;
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    bytes += sqlite3_column_type(s, c) == SQLITE_INTEGER ? sqlite3_column_int64(s, c) & 1
                                                                         : sqlite3_column_bytes(s, c);
            }
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) {
                sqlite3_close(db);
                throw std::runtime_error("step failed");
            }
            ++run.runs;
        }
    });
    run.processor = processCpuSeconds() - cpu;
    sqlite3_close(db);
    g_taken += bytes;
    return run;
}

void reportBesideStatements(const QString &name, const std::function<double()> &run)
{
    reportBesideStatements(name, platform::os::asFolderWithSlash(common::DataPath) + datafiles::kMainFile,
                           [&run](std::optional<StatementCatcher> &catcher) {
                               catcher.emplace(common::DataConnection);
                               return run();
                           });
}

namespace {

void besideHandWritten(const QString &file, const QStringList &handWritten, double seconds, double processor)
{
    const StatementsRun hand = runStatements(file, handWritten);
    figure(QStringLiteral("  hand-written statements alone in SQLite (%1 rows)").arg(hand.rows), hand.seconds,
           QStringLiteral("s"));
    figure(QStringLiteral("  processor"), hand.processor, QStringLiteral("s"));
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
    reportBesideStatements(name, [&] {
        const double cpu = processCpuSeconds();
        seconds = run();
        processor = processCpuSeconds() - cpu;
        return seconds;
    });
    besideHandWritten(platform::os::asFolderWithSlash(common::DataPath) + datafiles::kMainFile, handWritten,
                      seconds, processor);
}

void reportBesideStatements(const QString &name, const QString &file,
                            const std::function<double(std::optional<StatementCatcher> &catcher)> &run)
{
    QStringList statements;
    bool overflowed = false;
    const double cpu = processCpuSeconds();
    double seconds = 0;
    {
        std::optional<StatementCatcher> catcher;
        seconds = run(catcher);
        if (catcher) {
            statements = catcher->statements();
            overflowed = catcher->overflowed();
        }
    }
    const double processor = processCpuSeconds() - cpu;
    figure(name, seconds, QStringLiteral("s"));
    figure(QStringLiteral("  processor"), processor, QStringLiteral("s"));
    if (overflowed) {
        figure(QStringLiteral("  its statements: more than %1, not run alone")
                   .arg(StatementCatcher::kMostCaught),
               0, QString());
        return;
    }
    const StatementsRun alone = runStatements(file, statements);
    figure(QStringLiteral("  its %1 statements alone in SQLite (%2 rows)").arg(alone.runs).arg(alone.rows),
           alone.seconds, QStringLiteral("s"));
    figure(QStringLiteral("  processor"), alone.processor, QStringLiteral("s"));
    if (alone.processor > 0)
        figure(QStringLiteral("  report / statements, processor"), processor / alone.processor,
               QStringLiteral("x"));
    if (alone.seconds > 0)
        figure(QStringLiteral("  report / statements, wall"), seconds / alone.seconds, QStringLiteral("x"));
}

} // namespace bench
