// A report beside its own statements: every SELECT the report runs on the data connection, caught with its
// values as it runs, then each run again alone on a connection of SQLite's own, or on a server sent
// through libpq itself (every row fetched, every column taken), so a report's time can be set against the
// least its reads could cost.
#pragma once

#include "platform/db/StatementSeam.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

namespace platform::db {
class Connection;
}

namespace bench {

// A statement caught: on a file its text with the values written in, on a server its text and values as
// they were sent.
using CaughtStatement = platform::db::ServerStatement;
using CaughtStatements = std::vector<CaughtStatement>;

// Catches the statements run on `connection` (on a server: on any of this process's connections) from its
// making until it goes; past kMostCaught it keeps no more (their text would weigh on the run's peak memory)
// and says so.
class StatementCatcher
{
public:
    static constexpr int kMostCaught = 20000;

public:
    explicit StatementCatcher(platform::db::Connection &connection);
    ~StatementCatcher();
    StatementCatcher(const StatementCatcher &) = delete;
    StatementCatcher &operator=(const StatementCatcher &) = delete;

    const CaughtStatements &statements() const { return statements_; }
    // Catches no more (before its connection closes); what was caught stays.
    void stop();
    bool overflowed() const { return overflowed_; }

private:
    static int caught(unsigned kind, void *self, void *statement, void *);
    void keep(CaughtStatement statement);
    void *handle_ = nullptr;
    bool watching_ = false;
    CaughtStatements statements_;
    bool overflowed_ = false;
};

struct StatementsRun
{
    double seconds = 0;
    double processor = 0;
    qint64 rows = 0;
    int runs = 0;
    // Each statement's wall seconds, in the order run.
    std::vector<double> each;
};

// Runs every statement of `statements` once, in order, on `file` opened read-only, or on a server's
// `file` (a data file's location there) in one read-only unit; on a server with `warm` after one untimed
// run on the same session, as the program's session is (for a short read, whose first run in a session
// is half its time).
StatementsRun runStatements(const QString &file, const CaughtStatements &statements, bool warm = false);

// The practice's main file where its connection opens it: in the data folder or on the server.
QString mainFileLocation();

// Times `run` (which returns its wall seconds) with its processor time, then the statements it ran on the
// data connection alone on the data file, and prints both and their ratio.
void reportBesideStatements(const QString &name, const std::function<double()> &run);

// The same, and beside `handWritten` too: the statements one would write by hand for the report's
// answer, run alone the same way, as the least the report's reads could cost. Written for SQLite; on a
// server its group_concat is string_agg.
void reportBesideStatements(const QString &name, const std::function<double()> &run,
                            const QStringList &handWritten);

// The same beside each of `alternatives` (ways of writing the same answer by hand, each one or more
// statements), the fastest of them in this run the limit: a limit slower than another way of writing it
// proves nothing. With `warm` each way is timed after one untimed run on its session, as a short read of
// one matter is on the program's own, and the report after one untimed run of its own: its pages read
// cold beside a warm limit measured the server's disk, not the report.
void reportBesideFastestStatements(const QString &name, const std::function<double()> &run,
                                   const QVector<QStringList> &alternatives, bool warm = false);

// The same for a report that reads `file` through a connection of its own, opened only once its window is:
// `run` starts `catcher` on that connection and stops it before the connection closes.
void reportBesideStatements(const QString &name, const QString &file,
                            const std::function<double(std::optional<StatementCatcher> &catcher)> &run);

// The same beside the fastest of `alternatives` on `file`.
void reportBesideFastestStatements(const QString &name, const QString &file,
                                   const std::function<double(std::optional<StatementCatcher> &catcher)> &run,
                                   const QVector<QStringList> &alternatives);

} // namespace bench
