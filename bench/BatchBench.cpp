// A 30-row client receipt batch posted by the posting engine, row by row as the program commits it,
// against hand-written SQLite doing the same statements with the same commits: per row, the account check,
// then the row's number, lines and balances in one unit. On a server, the hand-written side is the
// engine's own statements of each batch replayed through libpq on a twin of the database (a copy at the
// same state), each statement prepared once.
#include "Benchmarks.h"

#include "BenchSupport.h"

#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementSeam.h"
#include "platform/db/Values.h"
#include "platform/db/postgres/PgEngine.h"
#include "posting/ClientBatchPoster.h"
#include "posting/Codes.h"
#include "posting/EntryBatch.h"

#include <QHash>
#include <QScopeGuard>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>

#include <cstdio>
#include <stdexcept>

using platform::runtime::Currency;

namespace bench {

namespace {

// The bank's nominal code for both sides: the engine is handed it as the batch's bank and the raw
// side debits it, so both move the same kind of balance.
const QString kBank = QStringLiteral("7900");

struct Entry
{
    QString matter;
    QDate date;
    QString reference;
    qint64 amount; // ten-thousandths
};

// The batch of a given round, the same on each call, taking the matters in turn and wrapping at
// the list's end. With 30 rows and 300 matters, round 1 takes matters 30 to 59 and round 10 starts
// again at 0. The amounts run from 1,000,000 (100.0000) to 1,290,000 (129.0000). The list must not
// be empty, as its size is the divisor.
QVector<Entry> entriesOf(const QStringList &matters, int round)
{
    QVector<Entry> out;
    for (int i = 0; i < posting::kBatchSize; ++i)
        out.append({matters.at((round * posting::kBatchSize + i) % matters.size()),
                    QDate(2026, 6, 1).addDays(i), QStringLiteral("BENCH%1-%2").arg(round).arg(i + 1),
                    qint64(10000) * (100 + i)});
    return out;
}

// Posts one batch as the program would, and throws unless every row was posted, since a batch cut
// short would make the engine look faster than it is.
void postThroughEngine(const QVector<Entry> &entries)
{
    posting::EntryBatch batch;
    posting::Open_Batch(batch, posting::kBatchSize);
    for (int i = 0; i < entries.size(); ++i) {
        posting::BatchRow &row = batch.row(i);
        row.UserName = common::CurrentUser;
        row.Matter = entries.at(i).matter;
        row.Date = entries.at(i).date;
        row.Details = QStringLiteral("Received from client");
        row.Reference = entries.at(i).reference;
        // The raw amount is already in ten-thousandths, so it is taken without scaling. Net and
        // gross are equal because the receipt carries no VAT, which the raw side matches by
        // binding a Vat of 0.
        row.Net = Currency::fromRaw(entries.at(i).amount);
        row.Gross = row.Net;
        row.VatCode = QStringLiteral("0");
    }
    const posting::BatchResult result =
        posting::Post_Client_Batch(batch, posting::TransType::BankReceipt,
                                   posting::FixedNominal::ClientControl, kBank, posting::ChequeOptions{});
    if (result.postedCount() != entries.size())
        throw std::runtime_error("the engine did not post every row");
}

// The hand-written side: each statement prepared once, as a careful programmer would.
class RawPoster
{
public:
    // Opens the file that the engine's own connection also has open, so the two sides take turns
    // at one database. The settings come before the statements are prepared and before any
    // transaction begins.
    explicit RawPoster(const QString &file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail("open");
        // Waits up to ten seconds for a lock held by the engine's connection instead of failing at
        // once.
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode = WAL");
        // With FULL, each commit waits for the log to reach the disk. As every row has its own
        // commit, this wait is a large part of what is measured, and a lower setting would make
        // the comparison uneven.
        exec("PRAGMA synchronous = FULL");
        // SQLite keeps this setting per connection, so it has to be asked for here whatever the
        // engine's connection does.
        exec("PRAGMA foreign_keys = ON");
        // IMMEDIATE takes the write lock at the start, so no other writer can come between the
        // increment and the reading of the number.
        begin_ = prepare("BEGIN IMMEDIATE");
        commit_ = prepare("COMMIT");
        increment_ = prepare("UPDATE SystemSettings SET TransNumber = TransNumber + 1, Dummy = 0");
        // Read after the increment, hence the minus one: a counter at 500 becomes 501 and the row
        // is numbered 500.
        number_ = prepare("SELECT TransNumber - 1 FROM SystemSettings LIMIT 1");
        exists_ = prepare(
            "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1");
        trans_ = prepare("INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Vat, Net, "
                         "Number, SubNumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Selecting from Matter_Details means that an unknown matter inserts nothing, which
        // change() then reports. The date is copied from the transaction through parameters 10 and
        // 11, so the Transactions row has to be inserted first.
        matterLine_ =
            prepare("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                    "BillNumber, OutNet, OutVat, SuppCode, TransDate) "
                    "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, t.Date FROM Matter_Details a LEFT JOIN "
                    "Transactions t ON t.Number = ? AND t.SubNumber = ? WHERE a.Number = ?");
        matterBalance_ = prepare("UPDATE Matter_Details SET Client_Bal = Client_Bal + ? WHERE Number = ?");
        // Built like the matter's line, with the nominal account as the row that must exist. It
        // copies the net and the VAT as well as the date from the transaction.
        nominalLine_ =
            prepare("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, Reversing, "
                    "TransDate, TransNet, TransVat) SELECT ?, ?, ?, ?, ?, t.Date, t.Net, t.Vat "
                    "FROM Nominal a LEFT JOIN Transactions t ON t.Number = ? AND t.SubNumber = ? "
                    "WHERE a.Code = ?");
        nominalBalance_ = prepare("UPDATE Nominal SET Balance = Balance + ? WHERE Code = ?");
    }
    // The statements go before the connection, because sqlite3_close refuses to close while any of
    // them is left.
    ~RawPoster()
    {
        for (sqlite3_stmt *s : {begin_, commit_, increment_, number_, exists_, trans_, matterLine_,
                                matterBalance_, nominalLine_, nominalBalance_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    RawPoster(const RawPoster &) = delete;
    RawPoster &operator=(const RawPoster &) = delete;

    // Posts each entry in a transaction of its own, with the check of the matter ahead of it. Any
    // step that fails throws, which ends the run.
    void post(const QVector<Entry> &entries)
    {
        for (const Entry &e : entries) {
            const QByteArray matter = e.matter.toUtf8();
            text(exists_, 1, matter);
            if (step(exists_) != SQLITE_ROW)
                fail("a matter of the batch is missing");
            // The reset ends the read that the found row keeps open, so the write that follows
            // starts from the current state of the file and not from the check's snapshot.
            done(exists_);

            run(begin_);
            change(increment_);
            if (step(number_) != SQLITE_ROW)
                fail("number");
            const qint64 number = sqlite3_column_int64(number_, 0);
            // Reset once the number has been copied out, as the column can no longer be read
            // afterwards.
            done(number_);

            text(trans_, 1, e.date.toString(platform::db::StoredDateFormat).toUtf8());
            text(trans_, 2, "Received from client");
            text(trans_, 3, "BR");
            text(trans_, 4, e.reference.toUtf8());
            text(trans_, 5, "0");
            sqlite3_bind_int64(trans_, 6, 0);
            sqlite3_bind_int64(trans_, 7, e.amount);
            sqlite3_bind_int64(trans_, 8, number);
            // SubNumber 0: the matter's line and both nominal lines below join on this number and
            // sub-number to find the transaction.
            sqlite3_bind_int64(trans_, 9, 0);
            change(trans_);

            text(matterLine_, 1, matter);
            sqlite3_bind_int64(matterLine_, 2, number);
            sqlite3_bind_int64(matterLine_, 3, 0);
            text(matterLine_, 4, "CC");
            sqlite3_bind_int64(matterLine_, 5, 2);
            sqlite3_bind_int64(matterLine_, 6, 0);
            sqlite3_bind_int64(matterLine_, 7, 0);
            sqlite3_bind_int64(matterLine_, 8, 0);
            text(matterLine_, 9, "");
            sqlite3_bind_int64(matterLine_, 10, number);
            sqlite3_bind_int64(matterLine_, 11, 0);
            text(matterLine_, 12, matter);
            change(matterLine_);

            // The receipt raises the client balance by the same ten-thousandths as were stored in
            // Net; no conversion takes place anywhere on this side.
            sqlite3_bind_int64(matterBalance_, 1, e.amount);
            text(matterBalance_, 2, matter);
            change(matterBalance_);

            // The two nominal entries cancel out: for the first entry of a batch the bank gains
            // 1,000,000 and account 8000 loses 1,000,000.
            nominal(kBank.toUtf8(), number, "D", e.amount);
            nominal("8000", number, "C", -e.amount);
            run(commit_);
        }
    }

private:
    // Adds SQLite's latest message for the connection, so it has to be called before another
    // SQLite call replaces that message. The null test covers an open that gave no handle.
    [[noreturn]] void fail(const char *what) const
    {
        throw std::runtime_error(std::string("raw SQLite: ") + what + ": " +
                                 (db_ ? sqlite3_errmsg(db_) : ""));
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and used many times, as
        // these are for the whole run.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            fail(sql);
        return s;
    }
    void exec(const char *sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which the callers rely on:
    // several pass a temporary that is gone before the statement is stepped. Positions count from
    // 1.
    static void text(sqlite3_stmt *s, int at, const QByteArray &value)
    {
        sqlite3_bind_text(s, at, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    int step(sqlite3_stmt *s) { return sqlite3_step(s); }
    // Makes a statement ready for its next use. SQLite refuses new values on a statement that was
    // stepped and not reset, and clearing the old ones keeps a row's values from reaching the next
    // row.
    static void done(sqlite3_stmt *s)
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    void run(sqlite3_stmt *s)
    {
        // For statements that return no rows: a returned row counts as a failure just as an error
        // does.
        if (step(s) != SQLITE_DONE)
            fail(sqlite3_sql(s));
        done(s);
    }
    // A statement that must change exactly one row.
    void change(sqlite3_stmt *s)
    {
        run(s);
        // The count belongs to the latest completed insert, update or delete on this connection,
        // so it is read straight after the run. Zero means that the matter, account or settings
        // row was not found.
        if (sqlite3_changes(db_) != 1)
            fail("no row changed");
    }
    // Adds one nominal line and moves that account's balance. The side is just stored on the line,
    // whose net is copied unsigned from the transaction; the balance moves by the signed amount.
    // The caller must therefore keep the two in step, "D" with 1,000,000 and "C" with -1,000,000.
    void nominal(const QByteArray &code, qint64 number, const char *side, qint64 amount)
    {
        text(nominalLine_, 1, code);
        sqlite3_bind_int64(nominalLine_, 2, number);
        sqlite3_bind_int64(nominalLine_, 3, 0);
        text(nominalLine_, 4, side);
        sqlite3_bind_int64(nominalLine_, 5, 0);
        sqlite3_bind_int64(nominalLine_, 6, number);
        sqlite3_bind_int64(nominalLine_, 7, 0);
        text(nominalLine_, 8, code);
        change(nominalLine_);
        sqlite3_bind_int64(nominalBalance_, 1, amount);
        text(nominalBalance_, 2, code);
        change(nominalBalance_);
    }

    sqlite3 *db_ = nullptr;
    sqlite3_stmt *begin_ = nullptr, *commit_ = nullptr, *increment_ = nullptr, *number_ = nullptr,
                 *exists_ = nullptr, *trans_ = nullptr, *matterLine_ = nullptr, *matterBalance_ = nullptr,
                 *nominalLine_ = nullptr, *nominalBalance_ = nullptr;
};

// The engine's statements of a batch sent again by hand on the twin, in the same round trips as the engine
// sent them: those of one trip in one pipeline, synced where the engine synced, each prepared once (before
// its first trip, which only the untimed first batch pays for) and executed.
class RawReplay
{
public:
    explicit RawReplay(const QString &location)
    {
        const platform::db::ServerPlace place = platform::db::serverPlaceOf(location);
        const QByteArray uri = place.server.toUtf8();
        // As the program's connection is set.
        const QByteArray options = "-c DateStyle=ISO,YMD -c TimeZone=UTC -c random_page_cost=1.1 "
                                   "-c search_path=" +
                                   place.schema.toUtf8() + ",public";
        // The whole connection address is passed as dbname, and the last argument of the call, 1,
        // has libpq take it apart; otherwise it would be read as a plain database name. Both
        // arrays end in a null and must stay the same length.
        const char *keywords[] = {"dbname", "client_encoding", "options", nullptr};
        const char *values[] = {uri.constData(), "UTF8", options.constData(), nullptr};
        conn_ = PQconnectdbParams(keywords, values, 1);
        if (PQstatus(conn_) != CONNECTION_OK)
            fail("connect");
    }
    ~RawReplay() { PQfinish(conn_); }
    RawReplay(const RawReplay &) = delete;
    RawReplay &operator=(const RawReplay &) = delete;

    // The round trips it made.
    std::size_t replay(const std::vector<platform::db::ServerStatement> &sent)
    {
        // Walks over runs of neighbouring statements with the same trip number: trips 7, 7, 8 make
        // one group of two and one of one, and the answer is 2. A group that cannot be pipelined
        // counts once, although its statements are then sent singly.
        std::size_t trips = 0;
        for (std::size_t from = 0; from < sent.size(); ++trips) {
            std::size_t to = from + 1;
            while (to < sent.size() && sent[to].trip == sent[from].trip)
                ++to;
            // A lone statement gains nothing from a pipeline, and one that needs the simple
            // protocol takes its whole group out of it.
            if (to - from == 1 || !pipelinable(sent, from, to))
                for (std::size_t i = from; i < to; ++i)
                    alone(sent[i]);
            else
                pipelined(sent, from, to);
            from = to;
        }
        return trips;
    }

private:
    // A text of several statements without values goes by the simple protocol, which a pipeline refuses.
    static bool simple(const platform::db::ServerStatement &t)
    {
        // The test is a plain search for a semicolon, so a single statement that ends in one, or
        // holds one inside a literal, is also sent by PQexec, which runs it just as well.
        return t.values.empty() && t.text.contains(';');
    }
    static bool pipelinable(const std::vector<platform::db::ServerStatement> &sent, std::size_t from,
                            std::size_t to)
    {
        return std::none_of(sent.begin() + std::ptrdiff_t(from), sent.begin() + std::ptrdiff_t(to), simple);
    }

    // The values in the form libpq wants, with a null pointer for an SQL NULL. The pointers lead
    // into the statement's own byte arrays, so a Bound must not outlive the statement it was made
    // from.
    struct Bound
    {
        std::vector<const char *> values;
        std::vector<int> lengths;
        explicit Bound(const platform::db::ServerStatement &t)
        {
            for (const std::optional<QByteArray> &v : t.values) {
                values.push_back(v ? v->constData() : nullptr);
                lengths.push_back(v ? int(v->size()) : 0);
            }
        }
    };

    // Sends one statement and waits for its result before returning, which makes it a round trip
    // of its own.
    void alone(const platform::db::ServerStatement &t)
    {
        PGresult *r = nullptr;
        if (simple(t)) {
            r = PQexec(conn_, t.text.constData());
        } else {
            const Bound b(t);
            r = PQexecPrepared(conn_, prepared(t).constData(), int(t.values.size()), b.values.data(),
                               b.lengths.data(), t.formats.data(), 0);
        }
        check(r, t.text);
    }

    // Sends the statements from "from" up to but not including "to" without waiting between them,
    // then reads all the results in the order of sending.
    void pipelined(const std::vector<platform::db::ServerStatement> &sent, std::size_t from, std::size_t to)
    {
        // Every statement is prepared before the pipeline is entered, because PQprepare waits for
        // its answer and is refused in pipeline mode.
        std::vector<QByteArray> names;
        for (std::size_t i = from; i < to; ++i)
            names.push_back(prepared(sent[i]));
        if (!PQenterPipelineMode(conn_))
            fail("pipeline");
        int syncs = 0;
        for (std::size_t i = from; i < to; ++i) {
            const platform::db::ServerStatement &t = sent[i];
            // A sync goes wherever the engine's sync number changes: numbers 3, 3, 4 send two
            // statements, a sync, the third statement and then the closing sync. It matters to
            // more than timing, since after an error the server skips everything up to the next
            // sync.
            if (i > from && t.sync != sent[i - 1].sync) {
                PQpipelineSync(conn_);
                ++syncs;
            }
            const Bound b(t);
            if (!PQsendQueryPrepared(conn_, names[i - from].constData(), int(t.values.size()),
                                     b.values.data(), b.lengths.data(), t.formats.data(), 0))
                fail(t.text.constData());
        }
        // The closing sync also flushes what libpq still holds and makes the server send its
        // answers; without it the reads below could wait for ever.
        PQpipelineSync(conn_);
        ++syncs;
        // The reading must mirror the sending, with a sync's result expected at the same places,
        // or every later result would be matched to the wrong statement.
        for (std::size_t i = from; i < to; ++i) {
            if (i > from && sent[i].sync != sent[i - 1].sync)
                readSync();
            check(PQgetResult(conn_), sent[i].text);
            // Each statement's results end with a null, which has to be read before the next
            // statement's can be reached.
            while (PGresult *more = PQgetResult(conn_))
                PQclear(more);
        }
        readSync();
        if (!PQexitPipelineMode(conn_))
            fail("pipeline's end");
    }

    // Reads exactly one result, as a sync's result has no null after it.
    void readSync()
    {
        PGresult *r = PQgetResult(conn_);
        const bool ok = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (!ok)
            fail("sync");
    }

    // Takes over the result and frees it before it may throw. A missing result counts as a fatal
    // error, and a statement skipped after an earlier failure has a status of its own, so both end
    // up in fail().
    void check(PGresult *r, const QByteArray &text)
    {
        const ExecStatusType status = PQresultStatus(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(text.constData());
    }

private:
    [[noreturn]] void fail(const char *what) const
    {
        throw std::runtime_error(std::string("raw libpq: ") + what + ": " + PQerrorMessage(conn_));
    }

    QByteArray prepared(const platform::db::ServerStatement &t)
    {
        // The key is the text followed by the parameter types, as the same text with other types
        // needs a statement of its own. Types 20 and 25 add " 20 25" to it.
        QByteArray key = t.text;
        for (unsigned type : t.types)
            key += ' ' + QByteArray::number(type);
        auto at = names_.constFind(key);
        if (at != names_.constEnd())
            return *at;
        const QByteArray name = "s" + QByteArray::number(names_.size() + 1);
        std::vector<Oid> types(t.types.begin(), t.types.end());
        PGresult *r = PQprepare(conn_, name.constData(), t.text.constData(), int(types.size()), types.data());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            fail(t.text.constData());
        // Remembered after the server has accepted it, so a name found in the table can be
        // executed without asking.
        names_.insert(key, name);
        return name;
    }

    PGconn *conn_ = nullptr;
    QHash<QByteArray, QByteArray> names_;
};

// The ratio raw/engine of each quarter of the rounds: the spread within one run.
class Quarters
{
public:
    // Forty rounds give quarters of 10. Fewer than eight rounds give one ratio a round, and rounds
    // left over, such as the last two of 42, stay out of the spread.
    explicit Quarters(int rounds) : every_(std::max(1, rounds / 4)) {}
    void add(int round, double engine, double raw)
    {
        engine_ += engine;
        raw_ += raw;
        if ((round + 1) % every_ == 0) {
            // Total time over total time, so long rounds weigh more than short ones. Raw 3 s
            // against engine 4 s gives 0.75; above 1 the engine was the faster.
            ratios_ << raw_ / engine_;
            engine_ = raw_ = 0;
        }
    }
    void print(int rows) const
    {
        if (!ratios_.isEmpty())
            std::printf("batch engine/raw by quarter of the rounds: %.3f to %.3f (%d rows a side)\n",
                        *std::min_element(ratios_.begin(), ratios_.end()),
                        *std::max_element(ratios_.begin(), ratios_.end()), rows);
    }

private:
    int every_;
    double engine_ = 0;
    double raw_ = 0;
    QVector<double> ratios_;
};

// The engine posts each batch on the practice, recording its trips, and the twin has them replayed.
int runServerBatchBench(const Args &args, const QStringList &matters, int rounds)
{
    const QString twin = args.text(QStringLiteral("twin"));
    if (!platform::db::namesServer(twin))
        throw std::runtime_error("on a server the batch needs --twin, a copy of the practice's database");
    RawReplay raw(datafiles::fileAt(twin, datafiles::kMainFile));
    std::vector<platform::db::ServerStatement> trips; // the statements of the last batch
    // Posts a batch and leaves its statements in trips, replacing those of the batch before. The
    // recording runs inside the timed call, so its small cost falls on the engine's side.
    const auto engineBatch = [&](const QVector<Entry> &entries) {
        trips.clear();
        platform::db::watchServerStatements(
            [&](const platform::db::ServerStatement &sent) { trips.push_back(sent); });
        // Removes the watcher even if the posting throws, since it refers to a local of this
        // function.
        const auto stop = qScopeGuard([] { platform::db::watchServerStatements(nullptr); });
        postThroughEngine(entries);
    };
    // One untimed batch each first, which prepares the replay's statements.
    engineBatch(entriesOf(matters, 2 * rounds));
    // Each batch is replayed before the next is posted: the next one clears the recording, and the
    // twin stays at the practice's state only if it receives every batch in order.
    raw.replay(trips);
    double engineSeconds = 0;
    double rawSeconds = 0;
    double engineCpu = 0;
    Quarters quarters(rounds);
    std::size_t statementsPerBatch = 0;
    std::size_t tripsPerBatch = 0;
    for (int round = 0; round < rounds; ++round) {
        // Even rounds are enough here, as the twin is sent the very same entries. The untimed
        // batch used 2 * rounds, a number the loop does not reach.
        const QVector<Entry> entries = entriesOf(matters, 2 * round);
        // The processor time is read around the engine's batch alone, so the replay is left out.
        // It covers this process and not the server's.
        const double cpu = processCpuSeconds();
        const double e = secondsOf([&] { engineBatch(entries); });
        engineCpu += processCpuSeconds() - cpu;
        statementsPerBatch = std::max(statementsPerBatch, trips.size());
        std::size_t replayed = 0;
        const double r = secondsOf([&] { replayed = raw.replay(trips); });
        tripsPerBatch = std::max(tripsPerBatch, replayed);
        engineSeconds += e;
        rawSeconds += r;
        quarters.add(round, e, r);
    }
    const double rows = double(rounds) * posting::kBatchSize;
    std::printf("batch on the server: %zu statements in %zu round trips a batch of %d rows\n",
                statementsPerBatch, tripsPerBatch, posting::kBatchSize);
    figure(QStringLiteral("batch engine"), rows / engineSeconds,
           QStringLiteral("rows/s (processor %1 ms a row)").arg(engineCpu / rows * 1000, 0, 'f', 3));
    figure(QStringLiteral("batch raw libpq"), rows / rawSeconds, QStringLiteral("rows/s"));
    // Time over time turned round gives speed over speed: raw 10 s and engine 12.5 s make 0.8, the
    // least the target allows.
    ratio(QStringLiteral("batch engine/raw"), rawSeconds / engineSeconds, QStringLiteral(">= 0.8"));
    quarters.print(int(rows));
    return 0;
}

} // namespace

// Posts real receipts and does not take them back, so the practice grows with each run: by default
// 41 batches a side, counting the untimed ones. On a server the practice takes the engine's
// batches and the twin the same ones again.
int runBatchBench(const Args &args)
{
    openPractice(args.text(QStringLiteral("data")));
    common::CurrentUser = QStringLiteral("MANAGER");
    // Forty batches a side (1,200 rows): fewer spread the ratio by more than a tenth from run to run.
    const int rounds = int(args.number(QStringLiteral("rounds"), 40));
    QStringList matters;
    // Ordered, so that runs over the same practice choose the same matters.
    for (platform::db::Recordset rs = common::DataConnection.query(QStringLiteral(
             "SELECT Number FROM Matter_Details WHERE Reference COLLATE NOCASE <> 'ZZZ999' COLLATE NOCASE "
             "ORDER BY Number LIMIT 300"));
         !rs.eof(); rs.moveNext())
        matters << rs.text(QStringLiteral("Number"));
    if (matters.isEmpty())
        throw std::runtime_error("the practice has no matters");
    if (platform::db::namesServer(args.text(QStringLiteral("data"))))
        return runServerBatchBench(args, matters, rounds);

    // A second connection beside the engine's, which stays open throughout.
    RawPoster raw(common::DataConnection.filePath());
    double engineSeconds = 0;
    double rawSeconds = 0;
    // One untimed batch each first: whichever ran first would otherwise pay for reading the file's pages.
    postThroughEngine(entriesOf(matters, 2 * rounds));
    raw.post(entriesOf(matters, 2 * rounds + 1));
    // Alternating, so both meet the same disk and the same file sizes. The ratio of each quarter of the
    // rounds shows the spread within one run.
    Quarters quarters(rounds);
    for (int round = 0; round < rounds; ++round) {
        // The engine takes the even rounds and the raw side the odd ones, so no reference is used
        // twice. With 300 matters and 30 rows a batch, the two sides also keep to different
        // matters.
        const QVector<Entry> first = entriesOf(matters, 2 * round);
        const QVector<Entry> second = entriesOf(matters, 2 * round + 1);
        const double e = secondsOf([&] { postThroughEngine(first); });
        const double r = secondsOf([&] { raw.post(second); });
        engineSeconds += e;
        rawSeconds += r;
        quarters.add(round, e, r);
    }
    const double rows = double(rounds) * posting::kBatchSize;
    figure(QStringLiteral("batch engine"), rows / engineSeconds, QStringLiteral("rows/s"));
    figure(QStringLiteral("batch raw sqlite"), rows / rawSeconds, QStringLiteral("rows/s"));
    ratio(QStringLiteral("batch engine/raw"), rawSeconds / engineSeconds, QStringLiteral(">= 0.8"));
    quarters.print(int(rows));
    return 0;
}

} // namespace bench
