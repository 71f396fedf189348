// A report beside its own statements: every SELECT the report runs on the data connection, caught with its
// values as it runs, then each run again alone on a connection of SQLite's own (every row stepped, every
// column taken), so a report's time can be set against the least its reads could cost.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::db {
class Connection;
}

namespace bench {

// Catches the statements run on `connection` from its making until it goes; past kMostCaught it keeps no
// more (their text would weigh on the run's peak memory) and says so.
class StatementCatcher
{
public:
    static constexpr int kMostCaught = 20000;

public:
    explicit StatementCatcher(platform::db::Connection &connection);
    ~StatementCatcher();
    StatementCatcher(const StatementCatcher &) = delete;
    StatementCatcher &operator=(const StatementCatcher &) = delete;

    const QStringList &statements() const { return statements_; }
    // Catches no more (before its connection closes); what was caught stays.
    void stop();
    bool overflowed() const { return overflowed_; }

private:
    static int caught(unsigned kind, void *self, void *statement, void *);
    void *handle_ = nullptr;
    QStringList statements_;
    bool overflowed_ = false;
};

struct StatementsRun
{
    double seconds = 0;
    double processor = 0;
    qint64 rows = 0;
    int runs = 0;
};

// Runs every statement of `statements` once, in order, on `file` opened read-only.
StatementsRun runStatements(const QString &file, const QStringList &statements);

// Times `run` (which returns its wall seconds) with its processor time, then the statements it ran on the
// data connection alone on the data file, and prints both and their ratio.
void reportBesideStatements(const QString &name, const std::function<double()> &run);

// The same, and beside `handWritten` too: the statements one would write by hand for the report's
// answer, run alone the same way, as the least the report's reads could cost.
void reportBesideStatements(const QString &name, const std::function<double()> &run,
                            const QStringList &handWritten);

// The same for a report that reads `file` through a connection of its own, opened only once its window is:
// `run` starts `catcher` on that connection and stops it before the connection closes.
void reportBesideStatements(const QString &name, const QString &file,
                            const std::function<double(std::optional<StatementCatcher> &catcher)> &run);

} // namespace bench
