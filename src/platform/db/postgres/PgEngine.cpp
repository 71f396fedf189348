#include "platform/db/postgres/PgEngine.h"

#include "platform/db/Engine.h"
#include "platform/db/KillSeam.h"
#include "platform/db/OwnNames.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/StatementSeam.h"
#include "platform/db/WriteLockSeam.h"
#include "platform/db/postgres/PgAttached.h"
#include "platform/db/postgres/PgCatalog.h"
#include "platform/db/postgres/PgConnect.h"
#include "platform/db/postgres/PgDialect.h"
#include "platform/db/postgres/PgErrors.h"
#include "platform/db/postgres/PgLocks.h"
#include "platform/db/postgres/PgOffice.h"
#include "platform/db/postgres/PgPlanted.h"
#include "platform/db/postgres/PgRecovery.h"
#include "platform/db/postgres/PgSeams.h"
#include "platform/db/postgres/PgTls.h"
#include "platform/db/postgres/PgValues.h"
#include "platform/os/Machine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMultiHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <exception>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace platform::db {

namespace {

class PgEngine;

// The server's life: its start and its shared statistics' last reset, which a recovery from a crash makes
// (a backend's crash too, where the postmaster lives on). A server that recovered may give a transaction
// number again whose unit it lost; one that stopped cleanly never does.
constexpr const char *kServerLife = "pg_postmaster_start_time()::text || ' ' || COALESCE((SELECT "
                                    "stats_reset::text FROM pg_stat_bgwriter), '')";
// The server's clock in whole seconds, which dates a unit's mark: one clock for every workstation.
constexpr const char *kServerSeconds = "CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) AS bigint)";
// A connection's first unit, and one in this many after, prunes the marks past their time: by their index,
// a few rows each time.
constexpr int kMarksPrunedEvery = 32;

// This process's steady clock, for the age of a unit left in doubt.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A writing unit's own mark: 128 random bits, as hexadecimal text.
QString newUnitMark()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// This process's sessions on each practice, for a task of its own that holds the practice alone: they let
// go of their share of its lock meanwhile, those opened meanwhile take none, and all take it again after.
struct PracticeShares
{
    std::mutex lock;
    QSet<QString> heldHere;
    QMultiHash<QString, PgEngine *> sessions;
};

// Never destroyed: a connection may be closed by another static's end.
PracticeShares &practiceShares()
{
    static auto *shares = new PracticeShares;
    return *shares;
}

// The program's own definitions of each schema's columns, indexes and keys, as the server writes them: made
// once per process for each database and DDL, in temporary tables that are never committed.
struct OwnDefinitions
{
    struct Made
    {
        QVector<QStringList> ddl;
        std::shared_ptr<const QHash<QString, QStringList>> definitions;
    };
    std::mutex lock;
    QHash<QString, QVector<Made>> made; // by database: the schemas of one kind share theirs
};

// Never destroyed, as the shares.
OwnDefinitions &ownDefinitions()
{
    static auto *definitions = new OwnDefinitions;
    return *definitions;
}

// This process's open sessions by database (a location's server part), for a question about the
// database itself (a schema there, its sessions) asked on one of them rather than on a connection made
// for it.
struct OpenSessions
{
    std::mutex lock;
    QMultiHash<QString, PgEngine *> byServer;
};

OpenSessions &openSessions()
{
    static auto *sessions = new OpenSessions;
    return *sessions;
}

QString nextServerConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tolvane-server-%1").arg(++counter);
}

class PgEngine final : public Engine
{
    // One trip's attempt, and what its sender knew of a fault it met.
    struct Trip
    {
        bool again = false;           // sent again on a new session
        bool plain = false;           // sent again without its plan
        std::optional<PgStage> stage; // where the fault came, where the sender knows better than the loop
        bool rowsHanded = false;      // its reader had rows before the fault
        bool prepared = false;        // sent by the name of a plan the server no longer takes
        bool lockHad = false;         // the unit's first trip had the office's lock when it failed
        bool officeHeld = false;      // the unit's lock was due: due again when its first trip goes again
    };

public:
    ~PgEngine() override { close(); }

    void open(const QString &location, bool create) override
    {
        close();
        const OpenSettings settings = openSettings();
        lockDelay_ = QRandomGenerator::global()->bounded(90, 140);
        lockRetries_ = std::max(1, settings.lockRetries);
        const ServerPlace place = serverPlaceOf(location);
        const QByteArray uri = withClientBounds(place.server, settings.stalledHolderMs).toUtf8();
        // An index read costs the server little more than a table's (its pages are mostly in memory):
        // at the default cost the planner took whole-table scans for a matter's or a client's rows.
        // No read of a session takes the server's other cores: an office's server has other users, and
        // one matter's lines, planned for two workers and sorted, waited seconds for them on a busy
        // server where the index in the matter's order gives them in 45 ms at a million transactions.
        QByteArray options =
            sessionOptions(place.schema) + " -c random_page_cost=1.1 -c max_parallel_workers_per_gather=0";
        options += stallBoundOptions(settings.stalledHolderMs);
        stalledHolderMs_ = std::max(1, settings.stalledHolderMs);
        serverBackMs_ = std::max(0, settings.serverBackMs);
        busyWaitMs_ = settings.busyWaitMs;
        // The URI first; what follows it overrides what it says of these.
        const char *keywords[] = {"dbname", "client_encoding", "options", "application_name", nullptr};
        const char *values[] = {uri.constData(), "UTF8", options.constData(), "Tolvane", nullptr};
        ++statementCount().connections;
        const PgTlsParams tls(uri, keywords, values);
        const QString shown = shownServerAddress(place.server);
        tls.refuseUnsent(shown);
        PGconn *c = connectShowingState(tls.keywords(), tls.values());
        if (!c)
            throw DbError(ErrorCategory::ConnectionLost, -1,
                          QStringLiteral("The database server %1 could not be reached.").arg(shown));
        if (PQstatus(c) != CONNECTION_OK) {
            const QByteArray said = PQerrorMessage(c);
            const bool needsPassword = PQconnectionNeedsPassword(c) != 0;
            PQfinish(c);
            const DbError refused =
                connectRefused(place.server, tls.keywords(), tls.values(), said, needsPassword);
            // A certificate other than the one kept is said with both fingerprints; nothing was sent.
            if (serverRefusalOf(refused) == ServerRefusal::TlsNotGiven)
                tls.refuseChangedCertificate(shown);
            throw refused;
        }
        if (const QString unlike = tls.unlikeReached(c); !unlike.isEmpty()) {
            PQfinish(c);
            throw tlsRefused(shown, unlike);
        }
        // The server's notices (a cascade, a name cut short) are no error and have no reader here.
        PQsetNoticeProcessor(
            c, [](void *, const char *) {}, nullptr);
        conn_ = c;
        location_ = location;
        schema_ = place.schema;
        thread_ = QThread::currentThread();
        try {
            if (create && !schema_.isEmpty()) {
                command("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public");
                command("CREATE SCHEMA IF NOT EXISTS " + schema_.toUtf8());
            }
            if (!schema_.isEmpty()) {
                // The case-blind type's place, whether the schema is there and the practice's share,
                // in one trip.
                const bool share = !pgPracticeHeldHere(place.server);
                const PgResult r =
                    run(QStringLiteral("SELECT to_regtype('public.citext')::oid, n.there, CASE "
                                       "WHEN n.there AND ? = 1 THEN pg_try_advisory_lock_shared(%1) "
                                       "END, (SELECT extnamespace::regnamespace::text FROM pg_extension "
                                       "WHERE extname = 'citext') FROM (SELECT EXISTS (SELECT 1 FROM "
                                       "pg_namespace WHERE nspname = ?) AS there) n")
                            .arg(QLatin1String(kPracticeLockKey)),
                        {share, schema_});
                if (!PQgetisnull(r.get(), 0, 3))
                    refuseCaseBlindTextElsewhere(PQgetvalue(r.get(), 0, 3), shown);
                textType_ = PQgetisnull(r.get(), 0, 0) ? kPgText
                                                       : Oid(QByteArray(PQgetvalue(r.get(), 0, 0)).toUInt());
                if (PQgetvalue(r.get(), 0, 1)[0] != 't')
                    throw DbError(ErrorCategory::FileMissing, -1,
                                  QStringLiteral("The database %1 holds no %2 data.").arg(shown, schema_));
                refusePlantedObjects(shown);
                practiceShared_ = share && PQgetvalue(r.get(), 0, 2)[0] == 't';
                if (share && !practiceShared_)
                    holdPracticeShared(place.server, settings.busyWaitMs);
                practiceServer_ = place.server;
                const std::lock_guard guard(practiceShares().lock);
                practiceShares().sessions.insert(practiceServer_, this);
            } else {
                textType_ = caseBlindTextType(shown);
            }
            server_ = place.server;
            const std::lock_guard guard(openSessions().lock);
            openSessions().byServer.insert(server_, this);
        } catch (...) {
            close();
            throw;
        }
    }

    // Free for a question of another's on this thread: connected, no unit, no read being stepped.
    bool idleHere() const
    {
        return conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE &&
               !unitOpen_ && !officeHeld_ && !reconnecting_ && openReads_.empty() &&
               thread_ == QThread::currentThread();
    }

    void close() override
    {
        officeHeld_ = false; // the server lets go of a session's locks when it ends
        unitOpen_ = false;
        beginDue_ = false;
        unitFailed_.reset();
        unwaited_.clear();
        practiceShared_ = false;
        if (!practiceServer_.isEmpty()) {
            const std::lock_guard guard(practiceShares().lock);
            practiceShares().sessions.remove(practiceServer_, this);
            practiceServer_.clear();
        }
        if (!server_.isEmpty()) {
            const std::lock_guard guard(openSessions().lock);
            openSessions().byServer.remove(server_, this);
            server_.clear();
        }
        // The server lists a session a moment after it is ended: a registered one says it is gone first,
        // so that whoever asks next does not count it as attached.
        if (conn_ && registered_ && PQstatus(conn_) == CONNECTION_OK &&
            PQtransactionStatus(conn_) == PQTRANS_IDLE)
            PQclear(execCounted(conn_, "SELECT set_config('application_name', 'Tolvane', false)"));
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
        location_.clear();
        schema_.clear();
        textType_ = kPgText;
        registered_ = false;
        forgetPrepared();
    }

    // A connection the server dropped is still open: the next action outside a unit makes it again.
    bool isOpen() const override { return conn_ != nullptr; }
    QString location() const override { return location_; }
    int lockDelayMs() const override { return lockDelay_; }
    QString connectionName() const override { return name_; }

    int execute(const QString &sql, const Params &params) override
    {
        const PgResult r = run(sql, params);
        return QByteArray(PQcmdTuples(r.get())).toInt();
    }

    // Inside a writing unit it waits for the unit's next trip; elsewhere nothing goes with it.
    void executeUnwaited(const QString &sql, const Params &params,
                         const std::function<void(int changed)> &changed) override
    {
        if (!unitOpen_ || !writingUnit_) {
            Engine::executeUnwaited(sql, params, changed);
            return;
        }
        int count = 0;
        QByteArray text = statementText(sql, params, count);
        unwaited_.push_back({std::move(text), BoundValues(params, textType_), changed});
    }

    Recordset query(const QString &sql, const Params &params) override
    {
        const PgResult r = run(sql, params);
        QStringList columns;
        const int n = PQnfields(r.get());
        columns.reserve(n);
        for (int i = 0; i < n; ++i)
            columns << QString::fromUtf8(PQfname(r.get(), i));
        QVector<QVector<QVariant>> rows;
        const int count = PQntuples(r.get());
        rows.reserve(count);
        for (int at = 0; at < count; ++at) {
            const PgRow source(r.get(), at);
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = source.value(i);
            rows.append(std::move(row));
        }
        return Recordset(std::move(columns), std::move(rows));
    }

    // Row by row from the server, so a read of any length holds one row at a time. One the server dropped
    // before any row came is sent again on the connection made again, outside a unit.
    void step(const QString &sql, const Params &params,
              const std::function<void(const RowView &row)> &row) override
    {
        bool delivered = false;
        const auto counted = [&](const RowView &r) {
            delivered = true;
            row(r);
        };
        sending(stageNow(), [&](Trip &trip) {
            try {
                stepOnce(sql, params, counted, trip);
            } catch (const DbError &) {
                trip.rowsHanded = delivered;
                throw;
            }
            return 0;
        });
    }

    void stepOnce(const QString &sql, const Params &params,
                  const std::function<void(const RowView &row)> &row, Trip &trip)
    {
        int count = 0;
        const QByteArray text = statementText(sql, params, count);
        const BoundValues bound(params, textType_);
        // A read stepped row by row goes alone: what waits for the unit's trip goes before it.
        if (beginDue_ || !unwaited_.empty())
            sendWaiting(nullptr, nullptr, {}, trip);
        fetchOpenReads();
        const QByteArray name = preparedName(text, bound);
        aboutToSend();
        tellWatcher(text, bound);
        countTrip();
        if (!(name.isEmpty()
                  ? PQsendQueryParams(conn_, text.constData(), count, bound.types.data(), bound.values.data(),
                                      bound.lengths.data(), bound.formats.data(), 0)
                  : PQsendQueryPrepared(conn_, name.constData(), count, bound.values.data(),
                                        bound.lengths.data(), bound.formats.data(), 0)))
            throw lostOrNotOpen();
        PQsetSingleRowMode(conn_);
        OpenRead self;
        openReads_.push_back(&self);
        const auto forget = qScopeGuard([&] { std::erase(openReads_, &self); });
        const auto next = [&] {
            if (!self.fetched) {
                return adoptResult(PQgetResult(conn_));
            }
            if (self.rest.empty())
                return adoptResult(nullptr);
            PgResult r = std::move(self.rest.front());
            self.rest.pop_front();
            return r;
        };
        std::optional<DbError> failure;
        bool stopped = false;
        std::exception_ptr thrown;
        // Every result is read to the end, whatever the reader did: the connection takes nothing else
        // until then.
        while (const PgResult r = next()) {
            const ExecStatusType status = PQresultStatus(r.get());
            if (status == PGRES_SINGLE_TUPLE) {
                if (stopped)
                    continue;
                try {
                    const PgRow source(r.get(), 0);
                    row(RowView(source));
                } catch (...) {
                    stopped = true;
                    thrown = std::current_exception();
                }
            } else if (status == PGRES_TUPLES_OK) {
                // Rows only come here when single-row mode could not be had.
                for (int at = 0; at < PQntuples(r.get()) && !stopped; ++at) {
                    try {
                        const PgRow source(r.get(), at);
                        row(RowView(source));
                    } catch (...) {
                        stopped = true;
                        thrown = std::current_exception();
                    }
                }
            } else if (status != PGRES_COMMAND_OK && !failure) {
                failure = errorOf(r.get());
                if (!name.isEmpty())
                    planGone(r.get(), text, bound);
            }
        }
        if (thrown)
            std::rethrow_exception(thrown);
        if (failure)
            throw *failure;
    }

    // One writer at a time: what a unit read is still so when it writes, and writers seldom meet. Nothing
    // is sent yet: the unit's lock and BEGIN go with its first statements, in their trip (sendWaiting), so
    // a unit that never speaks to the server costs it nothing.
    void beginWrite() override
    {
        ensureConnected();
        // Asked once a connection (and again after a change of definitions): a file made before the marks
        // has its units settled by their transaction numbers alone.
        if (!marksTable_)
            marksTable_ = tableExists(QStringLiteral("UnitMarks"));
        mark_ = *marksTable_ ? newUnitMark() : QString();
        unitEntry_.clear();
        pruneMarks_ = *marksTable_ && markedUnits_++ % kMarksPrunedEvery == 0;
        xid_.clear();
        pid_ = 0;
        life_.clear();
        inDoubt_ = {};
        unwaited_.clear();
        unitFailed_.reset();
        writingUnit_ = true;
        officeHeld_ = writeLockOn(); // due, and held from the unit's first trip on
        beginDue_ = true;
        unitOpen_ = true;
    }

    void beginRead() override
    {
        xid_.clear();
        writingUnit_ = false;
        command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        unitOpen_ = true;
    }

    void commit() override
    {
        if (unitFailed_) {
            const DbError error = *unitFailed_;
            unitFailed_.reset();
            unitOpen_ = false;
            throw error;
        }
        if (beginDue_ && unwaited_.empty()) {
            // Nothing of the unit was sent: there is nothing to store, and no lock was taken.
            beginDue_ = false;
            officeHeld_ = false;
            unitOpen_ = false;
            return;
        }
        // What waited for the unit's trip is answered before its COMMIT is sent: an error it met, or a
        // count its writer refuses, ends the unit without storing anything.
        if (beginDue_ || !unwaited_.empty()) {
            try {
                sending(stageNow(), [&](Trip &trip) { return sendWaiting(nullptr, nullptr, {}, trip); });
            } catch (...) {
                rollbackQuietly();
                releaseOfficeLock();
                unitFailed_.reset();
                unitOpen_ = false;
                throw;
            }
        }
        // The server ends a failed unit's COMMIT as a rollback without a word: the unit did not store.
        if (conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            rollbackQuietly();
            releaseOfficeLock();
            unitOpen_ = false;
            DbError error(ErrorCategory::Other, -1,
                          QStringLiteral("A statement of the unit failed, so nothing of it was stored."));
            error.setNativeCode(QStringLiteral("25P02"));
            throw error;
        }
        // The lock let go of in the same trip, and the session's idle limit with it; a COMMIT that fails
        // skips them, and they are let go of after. One left in doubt is settled in the loop (PgRecovery).
        const bool held = officeHeld_;
        const std::vector<PgResult> results = sending(PgStage::AtCommit, [&](Trip &trip) {
            if (dropped()) {
                trip.stage = PgStage::InUnit; // not sent: nothing is in doubt
                throw lostOrNotOpen();
            }
            std::vector<PgResult> answers =
                tripOnce(held ? QByteArray("COMMIT; ") + kReleaseOfficeLock + "; " + idleLimitOff()
                              : QByteArray("COMMIT"));
            if (answers.empty() || PQresultStatus(answers.front().get()) != PGRES_COMMAND_OK)
                throw answers.empty() ? lostOrNotOpen() : errorOf(answers.front().get());
            return answers;
        });
        if (!unitOpen_)
            return; // settled: stored
        keepStored(mark_, unitEntry_, life_);
        unitOpen_ = false;
        if (results.size() == 3 && PQresultStatus(results.at(1).get()) == PGRES_TUPLES_OK)
            officeHeld_ = false;
        else
            releaseOfficeLock();
    }

    void rollback() override
    {
        // What the unit changed of the definitions is undone with it.
        catalogAnswers().forget();
        unwaited_.clear();
        if (beginDue_ || unitFailed_) {
            // Nothing of it reached the server, or its first trip left nothing there.
            beginDue_ = false;
            unitFailed_.reset();
            officeHeld_ = false;
            unitOpen_ = false;
            return;
        }
        const auto over = qScopeGuard([this] { unitOpen_ = false; });
        try {
            if (inTransaction() && !dropped())
                command("ROLLBACK");
        } catch (...) {
            releaseOfficeLock();
            throw;
        }
        releaseOfficeLock();
    }

    bool inTransaction() const override
    {
        // A unit whose connection was lost is still open here until it is rolled back.
        if (unitOpen_)
            return true;
        if (!conn_)
            return false;
        switch (PQtransactionStatus(conn_)) {
        case PQTRANS_INTRANS:
        case PQTRANS_INERROR:
        case PQTRANS_ACTIVE:
            return true;
        default:
            return false;
        }
    }

    bool commitMayBeRepeated() const override { return false; }
    bool loneWriteNeedsUnit() const override { return true; }

    bool tableExists(const QString &table) override
    {
        if (const std::optional<bool> known =
                listed("tables",
                       QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE "
                                      "table_schema = current_schema()"),
                       table))
            return *known;
        return query(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = "
                                    "current_schema() AND lower(table_name) = lower(?)"),
                     {table})
                   .recordCount() > 0;
    }

    bool indexExists(const QString &index) override
    {
        if (const std::optional<bool> known = listed(
                "indexes",
                QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()"),
                index))
            return *known;
        return query(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND "
                                    "lower(indexname) = lower(?)"),
                     {index})
                   .recordCount() > 0;
    }

    bool columnExists(const QString &table, const QString &column) override
    {
        if (const std::optional<bool> known =
                listed("columns",
                       QStringLiteral("SELECT lower(table_name) || '|' || lower(column_name) FROM "
                                      "information_schema.columns WHERE table_schema = current_schema()"),
                       table + u'|' + column))
            return *known;
        return query(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = "
                                    "current_schema() AND lower(table_name) = lower(?) AND "
                                    "lower(column_name) = lower(?)"),
                     {table, column})
                   .recordCount() > 0;
    }

    // Whether `name` is among the file's names of that kind, while the catalog's answers are kept (the
    // list read once, by `read`); none otherwise.
    std::optional<bool> listed(const char *kind, const QString &read, const QString &name)
    {
        CatalogAnswers &answers = catalogAnswers();
        const QString key = QLatin1String(kind) + u'|' + server_ + u'#' + schema_;
        {
            const std::lock_guard guard(answers.lock);
            if (answers.kept == 0 || schema_.isEmpty())
                return std::nullopt;
            const auto found = answers.lists.constFind(key);
            if (found != answers.lists.constEnd())
                return found->contains(name.toLower());
        }
        QSet<QString> names;
        step(read, {}, [&names](const RowView &row) { names.insert(row.text(0)); });
        const bool there = names.contains(name.toLower());
        const std::lock_guard guard(answers.lock);
        if (answers.kept > 0)
            answers.lists.insert(key, std::move(names));
        return there;
    }

    // The server keeps no count of a schema's commits: the rows themselves say. Every row a unit writes
    // carries that unit's new transaction number (xmin), so an insert, update or delete moves the count or
    // the sum of the numbers.
    QString changeMark(const QString &table) override
    {
        const Recordset mark =
            query(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(xmin::text::bigint), 0) AS s FROM %1")
                      .arg(table),
                  {});
        return mark.text(QStringLiteral("n")) + u' ' + mark.text(QStringLiteral("s"));
    }

    // The server's own list of sessions says who is attached: application_name carries computer and user.
    void registerAttached(const QString &computer, const QString &user) override
    {
        computer_ = computer.isEmpty() ? platform::os::computerName() : computer;
        user_ = user;
        run(QStringLiteral("SELECT set_config('application_name', ?, false)"),
            {attachedSessionName(computer_, user_)});
        registered_ = true;
    }
    bool isRegisteredAttached() const override { return registered_; }

    // Who holds the office's write lock, from the server's locks and the holder's session name.
    QString writeLockHolder() override
    {
        if (!conn_ || unitOpen_ || dropped())
            return {};
        try {
            const PgResult r = runHere(QString::fromLatin1(kOfficeLockHolder), {});
            if (PQntuples(r.get()) != 1)
                return {};
            return holderOfSessionName(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)));
        } catch (const DbError &) {
            return {};
        }
    }
    QString attachedComputer() const override { return computer_; }
    QString attachedUser() const override { return user_; }

    void describeUnit(const QString &entry) override { unitEntry_ = entry; }
    UnitInDoubt unitInDoubt() const override { return inDoubt_; }
    UnitFate fateOf(const UnitInDoubt &unit) override
    {
        if (!conn_ || unitOpen_ || (dropped() && !reconnectable()))
            return UnitFate::Unknown;
        return fateOf(unit.transaction, unit.session, unit.serverLife, unit.mark,
                      steadyMs() - unit.leftAtMs < kUnitMarkAnswersMs);
    }

private:
    DbError lostOrNotOpen() const { return platform::db::lostOrNotOpen(conn_); }
    DbError errorOf(const PGresult *r) const { return platform::db::errorOf(conn_, r); }

    // ---- The one sending loop: every statement's trip, and what follows a fault (PgRecovery). ----

    // Where the session stands for a statement about to go.
    PgStage stageNow() const
    {
        if (unitOpen_ || officeHeld_)
            return PgStage::InUnit;
        if (reconnecting_ || !openReads_.empty())
            return PgStage::Busy;
        return PgStage::Outside;
    }

    // `send` makes one trip and throws what it met; the fault's fate is PgRecovery's, acted on here alone.
    // A statement goes again at most once.
    template <class Send> auto sending(PgStage stage, Send send) -> decltype(send(std::declval<Trip &>()))
    {
        using Answer = decltype(send(std::declval<Trip &>()));
        Trip trip;
        for (;;) {
            trip.stage.reset();
            trip.rowsHanded = trip.prepared = trip.lockHad = false;
            try {
                return send(trip);
            } catch (const DbError &error) {
                const PgStage at = trip.stage.value_or(stage);
                const PgNext next =
                    trip.again || trip.plain
                        ? PgNext::Told
                        : pgNextAfter(at, pgFaultOf(error, dropped(), trip.rowsHanded, trip.prepared));
                switch (next) {
                case PgNext::Told:
                    throw;
                case PgNext::SendUnprepared:
                    trip.plain = true;
                    break;
                case PgNext::SendAgain:
                    if (at == PgStage::UnitOpening) {
                        if (!reconnect())
                            loseUnit(error, at, false);
                        officeHeld_ = trip.officeHeld;
                        unitOpen_ = true;
                        beginDue_ = true;
                    } else {
                        reconnectOrThrow();
                    }
                    trip.again = true;
                    break;
                case PgNext::UnitLost:
                    loseUnit(error, at, trip.lockHad);
                case PgNext::InDoubt:
                    settleInDoubt(); // returns only where the server says the unit was stored
                    if constexpr (std::is_same_v<Answer, PgResult>)
                        return adoptResult(nullptr);
                    else
                        return Answer{};
                }
            }
        }
    }

    // The unit ends without storing: undone on the server, the office's lock let go where it was had. At
    // its COMMIT it is over; before, it stays open here, failed: whatever else it sends meets the same
    // error, so a caller that catches it cannot go on as if outside a unit, and only its rollback (or
    // COMMIT, refused) ends it.
    [[noreturn]] void loseUnit(const DbError &error, PgStage stage, bool lockHad)
    {
        rollbackQuietly();
        if (stage == PgStage::AtCommit) {
            releaseOfficeLock();
            unitOpen_ = false;
            throw error;
        }
        if (lockHad)
            releaseOfficeLock();
        officeHeld_ = false;
        unitOpen_ = true;
        unitFailed_ = error;
        throw error;
    }

    // The statement as the server numbers its placeholders, on an open connection, with a value for each.
    QByteArray statementText(const QString &sql, const Params &params, int &count)
    {
        if (unitFailed_)
            throw *unitFailed_;
        ensureConnected();
        QByteArray text = numberedPlaceholders(serverDdl(sql), count);
        if (count != params.size())
            throw DbError(ErrorCategory::Other, -1, QStringLiteral("Parameter count mismatch"));
        return text;
    }

    PgResult run(const QString &sql, const Params &params)
    {
        return sending(stageNow(), [&](Trip &trip) { return runOnce(sql, params, trip); });
    }

    // On this session alone, for a caller that makes a new one itself.
    PgResult runHere(const QString &sql, const Params &params)
    {
        return sending(PgStage::Busy, [&](Trip &trip) { return runOnce(sql, params, trip); });
    }

    PgResult runOnce(const QString &sql, const Params &params, Trip &trip)
    {
        int count = 0;
        const QByteArray text = statementText(sql, params, count);
        const BoundValues bound(params, textType_);
        fetchOpenReads();
        const Plan plan = trip.plain ? Plan{} : planFor(text, bound);
        if (beginDue_ || !unwaited_.empty() || plan.prepare)
            return sendWaiting(&text, &bound, plan, trip);
        const QByteArray &name = plan.name;
        aboutToSend();
        tellWatcher(text, bound);
        countTrip();
        PgResult r = adoptResult(
            name.isEmpty() ? PQexecParams(conn_, text.constData(), count, bound.types.data(),
                                          bound.values.data(), bound.lengths.data(), bound.formats.data(), 0)
                           : PQexecPrepared(conn_, name.constData(), count, bound.values.data(),
                                            bound.lengths.data(), bound.formats.data(), 0));
        if (!r)
            throw lostOrNotOpen();
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Outside a unit nothing was undone: sent again as it is (PgRecovery).
            trip.prepared = !name.isEmpty() && planGone(r.get(), text, bound);
            throw errorOf(r.get());
        }
        if (name.isEmpty() && pgStartsWithDdl(text)) {
            forgetPrepared();
            catalogAnswers().forget();
        }
        return r;
    }

    // The program's frequent statements are prepared once on the connection: from the second time one is
    // sent (with the same types of values) it is executed by name. The server plans it again itself when a
    // table it reads changes or the search path moves; none whose columns follow a table's (`*`) is
    // prepared, since the server would refuse it once the table's columns change.
    struct Plan
    {
        QByteArray name;      // empty: sent as it is
        bool prepare = false; // to be prepared before it is executed, in the same trip
    };

    static QByteArray planKey(const QByteArray &text, const BoundValues &bound)
    {
        QByteArray key = text;
        key.append(reinterpret_cast<const char *>(bound.types.data()),
                   qsizetype(bound.types.size() * sizeof(Oid)));
        return key;
    }

    Plan planFor(const QByteArray &text, const BoundValues &bound)
    {
        const QByteArray key = planKey(text, bound);
        const auto known = prepared_.constFind(key);
        if (known != prepared_.constEnd())
            return {*known, false};
        if (!pgPreparable(text) || PQtransactionStatus(conn_) == PQTRANS_INERROR)
            return {};
        if (seen_.size() >= kSeenKept)
            seen_.clear();
        if (++seen_[key] < 2 || prepared_.size() >= kPreparedKept)
            return {};
        const QByteArray name = "tolvane_" + QByteArray::number(++preparedCount_);
        seen_.remove(key);
        prepared_.insert(key, name);
        return {name, true};
    }

    // For a read stepped alone: prepared now where it is due (one trip more, once).
    QByteArray preparedName(const QByteArray &text, const BoundValues &bound)
    {
        const Plan plan = planFor(text, bound);
        if (!plan.prepare)
            return plan.name;
        aboutToSend();
        countTrip();
        const PgResult r = adoptResult(PQprepare(conn_, plan.name.constData(), text.constData(),
                                                 int(bound.types.size()), bound.types.data()));
        // One that cannot be prepared is sent as it is, to fail as it would have.
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            prepared_.remove(planKey(text, bound));
            return {};
        }
        return plan.name;
    }

    // Sends a statement into the open pipeline, prepared first where its plan says.
    bool sendInPipeline(const QByteArray &text, const BoundValues &bound, const Plan &plan)
    {
        const int n = int(bound.types.size());
        if (plan.prepare) {
            aboutToSend();
            if (!PQsendPrepare(conn_, plan.name.constData(), text.constData(), n, bound.types.data()))
                return false;
        }
        aboutToSend();
        tellWatcher(text, bound);
        return plan.name.isEmpty()
                   ? PQsendQueryParams(conn_, text.constData(), n, bound.types.data(), bound.values.data(),
                                       bound.lengths.data(), bound.formats.data(), 0) != 0
                   : PQsendQueryPrepared(conn_, plan.name.constData(), n, bound.values.data(),
                                         bound.lengths.data(), bound.formats.data(), 0) != 0;
    }

    // The writing unit's lock, taken before its BEGIN so that its snapshot is no older than the wait; a
    // wait cut short undoes the SET with it (the statements to the first sync are one implicit
    // transaction). A session that stops answering while it holds the lock, before its BEGIN, is ended by
    // the server (and the lock with it).
    std::vector<QByteArray> lockCommands() const
    {
        const QByteArray wait = QByteArray::number(lockDelay_ * lockRetries_);
        std::vector<QByteArray> commands{"SET lock_timeout = " + wait, kTakeOfficeLock, "RESET lock_timeout",
                                         holderIdleLimit()};
        if (lockTripToFail())
            commands.insert(commands.begin() + 2, "SELECT 1 / 0");
        return commands;
    }

    // Under the lock no two writers overlap, so a snapshot of its own is all a unit needs: SERIALIZABLE
    // would undo it for what a long transaction elsewhere read, though no writer of ours met it. The
    // unit's transaction number, its session and the server's life come back in the same trip: after a COMMIT
    // whose answer was lost, they are how the server is asked what became of it. Sent after the lock's sync,
    // they would run though the lock was not had: the last divides by the lock held, so that nothing of the
    // unit runs without it.
    std::vector<QByteArray> beginCommands() const
    {
        const QByteArray wait = QByteArray::number(lockDelay_ * lockRetries_);
        std::vector<QByteArray> commands{
            QByteArray("BEGIN ISOLATION LEVEL ") + (officeHeld_ ? "REPEATABLE READ" : "SERIALIZABLE"),
            "SET LOCAL lock_timeout = " + wait,
            QByteArray("SELECT pg_current_xact_id()::text, pg_backend_pid(), ") + kServerLife +
                (officeHeld_ ? QByteArray(", 1 / (SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                          "AND granted AND classid = 1416588406 AND objid = 1634624769 AND "
                                          "objsubid = 1 AND pid = pg_backend_pid())")
                             : QByteArray())};
        // The unit's mark, stored with it or not at all (hexadecimal: nothing in it needs quoting).
        if (!mark_.isEmpty())
            commands.push_back("INSERT INTO UnitMarks (Mark, Made) VALUES ('" + mark_.toLatin1() + "', " +
                               kServerSeconds + ")");
        if (pruneMarks_)
            commands.push_back(QByteArray("DELETE FROM UnitMarks WHERE Made < ") + kServerSeconds + " - " +
                               QByteArray::number(kUnitMarksKeptSeconds));
        return commands;
    }

    // One trip, in libpq's pipeline: what the writing unit left waiting (its lock and BEGIN, before its
    // first statement; the writes nobody waited for), then `text` where a statement waits for its answer,
    // each statement prepared in the same trip where it is due. The first failure among them is thrown
    // (the server skips the rest); then each unwaited write's count is handed to its writer, in order,
    // before `text`'s result (none without it) is returned.
    PgResult sendWaiting(const QByteArray *text, const BoundValues *bound, const Plan &plan, Trip &trip)
    {
        std::vector<Unwaited> writes = std::move(unwaited_);
        unwaited_.clear();
        const bool beginDue = beginDue_;
        const bool lockDue = beginDue && officeHeld_;
        beginDue_ = false;
        enum class Kind { Lock, Begin, Prepare, Write, Last, Sync };
        struct Item
        {
            Kind kind;
            int write = -1; // the write's place, or -1 for `text`
        };
        std::vector<Item> items;
        std::vector<Plan> plans(writes.size());
        ensureConnected();
        fetchOpenReads();
        if (!PQenterPipelineMode(conn_))
            throw lostOrNotOpen();
        countTrip();
        bool sent = true;
        const auto command = [&](const QByteArray &sql, Kind kind) {
            aboutToSend();
            tellWatcher(sql, BoundValues({}, kPgText));
            sent =
                sent && PQsendQueryParams(conn_, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            items.push_back({kind});
        };
        std::size_t lockAt = 0; // where the lock's own statement is, when it is sent
        if (lockDue) {
            for (const QByteArray &sql : lockCommands()) {
                if (sql == kTakeOfficeLock)
                    lockAt = items.size();
                command(sql, Kind::Lock);
            }
            sent = sent && PQpipelineSync(conn_);
            items.push_back({Kind::Sync});
        }
        if (beginDue)
            for (const QByteArray &sql : beginCommands())
                command(sql, Kind::Begin);
        for (std::size_t i = 0; i < writes.size(); ++i) {
            plans[i] = planFor(writes[i].text, writes[i].bound);
            if (plans[i].prepare)
                items.push_back({Kind::Prepare, int(i)});
            sent = sent && sendInPipeline(writes[i].text, writes[i].bound, plans[i]);
            items.push_back({Kind::Write, int(i)});
        }
        if (text) {
            if (plan.prepare)
                items.push_back({Kind::Prepare});
            sent = sent && sendInPipeline(*text, *bound, plan);
            items.push_back({Kind::Last});
        }
        sent = sent && PQpipelineSync(conn_);
        items.push_back({Kind::Sync});

        // Every result read, whatever failed: the connection takes nothing else until then.
        std::vector<PgResult> results;
        results.reserve(items.size());
        bool lost = !sent;
        for (const Item &item : items) {
            results.push_back(adoptResult(nullptr));
            if (lost)
                continue;
            if (item.kind == Kind::Sync) {
                const PgResult r = adoptResult(PQgetResult(conn_));
                lost = !r || PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC;
                continue;
            }
            while (PGresult *r = PQgetResult(conn_)) {
                if (!results.back())
                    results.back() = adoptResult(r);
                else
                    PQclear(r);
            }
            lost = !results.back();
        }
        PQexitPipelineMode(conn_);
        const auto failed = [](const PgResult &r) {
            if (!r)
                return true;
            const ExecStatusType status = PQresultStatus(r.get());
            return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
        };
        const auto keyOf = [&](const Item &item) {
            return item.write < 0 ? planKey(*text, *bound)
                                  : planKey(writes[item.write].text, writes[item.write].bound);
        };
        // A statement prepared in this trip and not taken is sent as it is next time.
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k].kind == Kind::Prepare && failed(results[k]))
                prepared_.remove(keyOf(items[k]));
        if (lost && beginDue && dropped()) {
            // The unit's first trip met a connection that had gone: nothing of the unit was done, so
            // it is sent again whole on the connection made again, its lock due again.
            trip.stage = reconnecting_ ? PgStage::Busy : PgStage::UnitOpening;
            trip.officeHeld = officeHeld_;
            unwaited_ = std::move(writes);
            throw lostOrNotOpen();
        }
        std::optional<DbError> error;
        std::size_t at = 0;
        for (; at < items.size() && !error; ++at) {
            const Item &item = items[at];
            if (item.kind == Kind::Sync) {
                if (lost)
                    error = lostOrNotOpen();
                continue;
            }
            if (failed(results[at]))
                error = results[at] ? errorOf(results[at].get()) : lostOrNotOpen();
        }
        const Kind failedKind = error ? items[at - 1].kind : Kind::Sync;
        if (error && (failedKind == Kind::Lock || failedKind == Kind::Begin)) {
            // No lock, or no unit: the BEGIN sent after the lock's sync is undone with whatever it met, and
            // the unit is lost (PgRecovery). A statement after the lock in the lock's own trip may fail with
            // the lock had: a session's lock outlives the trip's undoing, so it is let go of too.
            trip.stage = PgStage::UnitOpening;
            trip.lockHad =
                failedKind == Kind::Begin ||
                (lockDue && results[lockAt] && PQresultStatus(results[lockAt].get()) == PGRES_TUPLES_OK);
            throw *error;
        }
        if (beginDue) {
            for (std::size_t k = 0; k < items.size(); ++k)
                if (items[k].kind == Kind::Begin && results[k] &&
                    PQresultStatus(results[k].get()) == PGRES_TUPLES_OK && PQntuples(results[k].get()) == 1) {
                    xid_ = QString::fromLatin1(PQgetvalue(results[k].get(), 0, 0));
                    pid_ = QByteArray(PQgetvalue(results[k].get(), 0, 1)).toInt();
                    life_ = QString::fromLatin1(PQgetvalue(results[k].get(), 0, 2));
                }
        }
        if (error) {
            const Item &item = items[at - 1];
            if ((item.kind == Kind::Write || item.kind == Kind::Last) && results[at - 1]) {
                const Plan &p = item.write < 0 ? plan : plans[item.write];
                if (!p.name.isEmpty())
                    planGone(results[at - 1].get(), item.write < 0 ? *text : writes[item.write].text,
                             item.write < 0 ? *bound : writes[item.write].bound);
            }
            throw *error;
        }
        PgResult last = adoptResult(nullptr);
        for (std::size_t k = 0; k < items.size(); ++k) {
            const Item &item = items[k];
            if (item.kind != Kind::Write && item.kind != Kind::Last)
                continue;
            const QByteArray &sentText = item.write < 0 ? *text : writes[item.write].text;
            const Plan &p = item.write < 0 ? plan : plans[item.write];
            if (p.name.isEmpty() && pgStartsWithDdl(sentText)) {
                forgetPrepared();
                catalogAnswers().forget();
            }
            if (item.kind == Kind::Last)
                last = std::move(results[k]);
        }
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k].kind == Kind::Write && writes[items[k].write].changed)
                writes[items[k].write].changed(QByteArray(PQcmdTuples(results[k].get())).toInt());
        return last;
    }

    // A prepared statement the server no longer takes as it was (a table's columns changed under it, or it
    // is not there): forgotten, and whether it may be sent again as it is (no unit was undone).
    bool planGone(const PGresult *r, const QByteArray &text, const BoundValues &bound)
    {
        const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QByteArray code(state ? state : "");
        if (code != "0A000" && code != "26000")
            return false;
        prepared_.remove(planKey(text, bound));
        return PQtransactionStatus(conn_) == PQTRANS_IDLE;
    }
    // Their names stay on the server until the connection ends; none is used again.
    void forgetPrepared()
    {
        prepared_.clear();
        seen_.clear();
        marksTable_.reset();
    }

    void command(const QByteArray &sql) { run(QString::fromUtf8(sql), {}); }

    // Statements without values sent together, as one trip: the result of each, up to the first that
    // failed (the server skips the rest).
    std::vector<PgResult> trip(const QByteArray &sql)
    {
        return sending(stageNow(), [&](Trip &trip) {
            std::vector<PgResult> results = tripOnce(sql);
            const bool failed = results.empty() || !pgAnswered(results.front().get());
            // The session's loss is the loop's to decide on; the server's refusal is the caller's to read.
            if (failed && dropped() && !trip.again)
                throw lostOrNotOpen();
            return results;
        });
    }

    std::vector<PgResult> tripOnce(const QByteArray &sql)
    {
        ensureConnected();
        fetchOpenReads();
        aboutToSend();
        tellWatcher(sql, BoundValues({}, kPgText));
        std::vector<PgResult> results;
        countTrip();
        if (!PQsendQuery(conn_, sql.constData()))
            return results;
        while (PGresult *next = PQgetResult(conn_))
            results.push_back(adoptResult(next));
        return results;
    }

    // As `trip`, failing with the first statement that failed.
    std::vector<PgResult> commands(const QByteArray &sql)
    {
        std::vector<PgResult> results = trip(sql);
        if (results.empty())
            throw lostOrNotOpen();
        for (const PgResult &r : results) {
            const ExecStatusType status = PQresultStatus(r.get());
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                throw errorOf(r.get());
        }
        return results;
    }

    // A statement run while a read is being stepped (a look-up between its rows) needs the connection,
    // which goes on sending the read's rows until its end: they are fetched first and handed over from
    // memory, so the read loses none. Only the newest read can still be arriving.
    void fetchOpenReads()
    {
        if (openReads_.empty() || openReads_.back()->fetched || !conn_)
            return;
        OpenRead &read = *openReads_.back();
        while (PGresult *next = PQgetResult(conn_))
            read.rest.push_back(adoptResult(next));
        read.fetched = true;
    }

    // The practice's lock, shared with every other program for the connection's life: a wholesale task
    // that has it exclusively keeps a program from opening until it is done, waited for as long as a lock,
    // and is named by the mark it took it under.
    void holdPracticeShared(const QString &server, int waitMs)
    {
        const QByteArray key(kPracticeLockKey);
        const PgResult r =
            run(QStringLiteral("SELECT pg_try_advisory_lock_shared(%1)").arg(QLatin1String(key)), {});
        practiceShared_ = PQgetvalue(r.get(), 0, 0)[0] == 't';
        if (practiceShared_)
            return;
        command("SET lock_timeout = " + QByteArray::number(std::max(1, waitMs)));
        try {
            command("SELECT pg_advisory_lock_shared(" + key + ")");
        } catch (const DbError &e) {
            resetLockTimeoutQuietly();
            if (e.category() != ErrorCategory::RecordLocked)
                throw;
            const PgResult mark = run(QString::fromLatin1(kPracticeMarkQuery), {});
            throw PracticeHeldError(
                PQntuples(mark.get()) == 1 ? QByteArray(PQgetvalue(mark.get(), 0, 0)).toInt() : 0,
                QStringLiteral("The data on %1 is in use by a task that needs it alone.")
                    .arg(shownServerAddress(server)),
                e.nativeCode());
        }
        command("RESET lock_timeout");
        practiceShared_ = true;
    }

public:
    // Registered under another computer's name: a workstation of its own, though of this process.
    bool standsForAnotherComputer() const
    {
        return registered_ &&
               computer_.trimmed().compare(platform::os::computerName().trimmed(), Qt::CaseInsensitive) != 0;
    }

    // While a task of this process holds the practice alone: its share let go of, then taken again (no
    // wait: a task of another workstation that came in between keeps it, as one that ran before it would).
    void letGoPracticeShare()
    {
        if (!practiceShared_ || !conn_ || PQstatus(conn_) != CONNECTION_OK)
            return;
        fetchOpenReads();
        PQclear(execCounted(conn_, "SELECT pg_advisory_unlock_shared(" + QByteArray(kPracticeLockKey) + ")"));
        practiceShared_ = false;
    }
    void takePracticeShareAgain()
    {
        if (practiceShared_ || !conn_ || PQstatus(conn_) != CONNECTION_OK)
            return;
        fetchOpenReads();
        const PgResult r = adoptResult(
            execCounted(conn_, "SELECT pg_try_advisory_lock_shared(" + QByteArray(kPracticeLockKey) + ")"));
        practiceShared_ = PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 &&
                          PQgetvalue(r.get(), 0, 0)[0] == 't';
    }

private:
    void releaseOfficeLock()
    {
        if (officeHeld_ && conn_ && PQstatus(conn_) == CONNECTION_OK) {
            fetchOpenReads();
            PQclear(execCounted(conn_, QByteArray(kReleaseOfficeLock) + "; " + idleLimitOff()));
        }
        officeHeld_ = false;
    }

    // ---- A lost connection: made again outside a unit, and a COMMIT in doubt asked of the server. ----

    // A connection may be made again only where nothing of a unit is under way on it, and no read is
    // being stepped (it would end early on the new session, as if it had no more rows).
    bool reconnectable() const
    {
        return conn_ && !unitOpen_ && !officeHeld_ && !reconnecting_ && openReads_.empty();
    }
    bool dropped() const { return conn_ && PQstatus(conn_) == CONNECTION_BAD; }

    // Before a statement: a dropped connection made again where that may be, else the loss said.
    void ensureConnected()
    {
        if (!conn_)
            throw serverNotOpen();
        if (!dropped())
            return;
        if (pgNextAfter(stageNow(), PgFault::Dropped) != PgNext::SendAgain)
            throw lostOrNotOpen();
        reconnectOrThrow();
    }

    void reconnectOrThrow()
    {
        if (!reconnect())
            throw serverAway();
    }

    DbError serverAway() const
    {
        DbError error(ErrorCategory::ConnectionLost, -1,
                      QStringLiteral("The connection to the server %1 is lost.")
                          .arg(shownServerAddress(serverPlaceOf(location_).server)));
        error.setNativeCode(QStringLiteral("08006"));
        return error;
    }

    // The same server, database and settings on a new session (the URI and options are libpq's to keep),
    // then what the old session held taken again: its attached-computers name and the practice's share.
    // False when the server does not take it yet.
    bool reconnect()
    {
        reconnecting_ = true;
        const auto done = qScopeGuard([this] { reconnecting_ = false; });
        forgetPrepared();
        officeHeld_ = false;
        unitOpen_ = false;
        practiceShared_ = false;
        ++statementCount().connections;
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK)
            return false;
        try {
            if (registered_)
                runHere(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                        {attachedSessionName(computer_, user_)});
            if (!practiceServer_.isEmpty() && !pgPracticeHeldHere(practiceServer_))
                holdPracticeShared(practiceServer_, busyWaitMs_);
            lookForKeptMarks();
        } catch (const DbError &e) {
            if (e.category() != ErrorCategory::ConnectionLost)
                throw;
            return false;
        }
        return true;
    }

    // A unit told stored, kept to be looked for should the server's life change: a server that recovered
    // from a crash keeps every unit it said it committed, but a standby promoted in its place may lack the
    // last ones (an asynchronous one), and nobody else would hear of it.
    void keepStored(const QString &mark, const QString &entry, const QString &life)
    {
        if (mark.isEmpty())
            return;
        kept_.push_back({mark,
                         entry.isEmpty() ? QStringLiteral("A change stored at ") +
                                               QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))
                                         : entry,
                         life, steadyMs()});
        while (kept_.size() > kStoredKept)
            kept_.pop_front();
    }

    // On a connection made again to a server in another life than the units kept were stored in: their marks
    // looked for there, and the entries of those it lacks told (tellLostUnits) and forgotten. Marks past the
    // time their absence tells are not asked.
    void lookForKeptMarks()
    {
        if (kept_.empty())
            return;
        try {
            lookForKeptMarksNow();
        } catch (const DbError &e) {
            // Asked again at the next connection made again; a lost one is the connection's own failure.
            if (e.category() == ErrorCategory::ConnectionLost)
                throw;
        }
    }
    void lookForKeptMarksNow()
    {
        const PgResult now = runHere(QStringLiteral("SELECT ") + QLatin1String(kServerLife), {});
        if (PQntuples(now.get()) != 1)
            return;
        const QString life = QString::fromLatin1(PQgetvalue(now.get(), 0, 0));
        const qint64 at = steadyMs();
        std::erase_if(kept_, [at](const KeptUnit &k) { return at - k.keptAtMs >= kUnitMarkAnswersMs; });
        QStringList asked;
        for (const KeptUnit &k : kept_)
            if (k.life != life)
                asked << k.mark;
        if (asked.isEmpty())
            return;
        QSet<QString> found;
        // Marks are hexadecimal: nothing in them needs quoting.
        for (qsizetype from = 0; from < asked.size(); from += 200) {
            const PgResult r =
                runHere(QStringLiteral("SELECT Mark FROM UnitMarks WHERE Mark IN ('") +
                            asked.mid(from, 200).join(QStringLiteral("', '")) + QStringLiteral("')"),
                        {});
            for (int row = 0; row < PQntuples(r.get()); ++row)
                found.insert(QString::fromLatin1(PQgetvalue(r.get(), row, 0)));
        }
        QStringList lost;
        for (KeptUnit &k : kept_)
            if (k.life != life) {
                if (found.contains(k.mark))
                    k.life = life;
                else
                    lost << k.entry;
            }
        std::erase_if(kept_, [&life](const KeptUnit &k) { return k.life != life; });
        tellLostUnits(shownServerAddress(serverPlaceOf(location_).server), lost);
    }

    // What the server says of the unit whose COMMIT went unanswered, once it answers: its session ended
    // first if it is still there (it may yet be on its way to committing), then the transaction's fate.
    // Committed: returns, the unit is stored. Otherwise throws a lost connection saying the unit was not
    // stored, or, when whoever waits for the server gives up, that nobody knows yet.
    void settleInDoubt()
    {
        const QString xid = xid_;
        const int pid = pid_;
        const QString life = life_;
        const QString mark = mark_;
        const QString entry = unitEntry_;
        const qint64 leftAt = steadyMs();
        unitOpen_ = false;
        officeHeld_ = false; // the old session's, gone with it
        xid_.clear();
        mark_.clear();
        const QString server = shownServerAddress(serverPlaceOf(location_).server);
        for (;;) {
            const UnitFate fate = xid.isEmpty() ? UnitFate::Unknown : fateOf(xid, pid, life, mark, true);
            if (fate == UnitFate::Committed) {
                keepStored(mark, entry, life);
                return;
            }
            if (fate == UnitFate::NotStored) {
                DbError error(ErrorCategory::ConnectionLost, -1,
                              QStringLiteral("The connection to the server %1 was lost while the unit was "
                                             "being stored; the server says nothing of it was stored.")
                                  .arg(server));
                error.setNativeCode(QString::fromLatin1(kUnitNotStoredCode));
                throw error;
            }
            if (fate == UnitFate::LifeEnded || !waitForServer(server)) {
                inDoubt_ = {xid, pid, life, fate == UnitFate::LifeEnded, mark, leftAt};
                DbError error(
                    ErrorCategory::ConnectionLost, -1,
                    QStringLiteral("The connection to the server %1 was lost while the unit was being "
                                   "stored, and the server could not be asked whether it was.")
                        .arg(server));
                error.setNativeCode(QString::fromLatin1(kUnitInDoubtCode));
                throw error;
            }
        }
    }

    // What the server says of a unit: stored, not, no answer (Unknown: the server not reached for a while),
    // or no answer to be had (LifeEnded: the server recovered from a crash since the unit began, so its
    // number may now be another unit's, and the unit has no mark to tell). Once no session of the unit's is
    // left, its mark settles it: there, stored; not there, not (while `absenceTells`: the mark not yet past
    // its time). Without a mark, its number does, in its own life.
    UnitFate fateOf(const QString &xid, int pid, const QString &life, const QString &mark, bool absenceTells)
    {
        const qint64 xid32 = qint64(xid.toULongLong() & 0xffffffffULL);
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (!dropped() || reconnect()) {
                try {
                    for (;;) {
                        const PgResult now =
                            runHere(QStringLiteral("SELECT ") + QLatin1String(kServerLife), {});
                        // A unit of no known life (begun before the life was taken) keeps the old answer.
                        const bool sameLife =
                            life.isEmpty() || (PQntuples(now.get()) == 1 &&
                                               QString::fromLatin1(PQgetvalue(now.get(), 0, 0)) == life);
                        // In the unit's life its session may still hold it, on its way to committing: ended
                        // first, and waited for. In a later one every session of the old is gone.
                        if (sameLife)
                            runHere(QStringLiteral(
                                        "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                        "WHERE pid = ? AND backend_xid::text = ?"),
                                    {pid, QString::number(xid32)});
                        const QByteArray status = xactStatus(xid);
                        if (status == "in progress" && sameLife) {
                            if (waited.elapsed() > 60000)
                                return UnitFate::Unknown;
                            QThread::msleep(20);
                            continue;
                        }
                        if (!mark.isEmpty()) {
                            const PgResult there =
                                runHere(QStringLiteral("SELECT 1 FROM UnitMarks WHERE Mark = ?"), {mark});
                            if (PQntuples(there.get()) > 0)
                                return UnitFate::Committed;
                            if (absenceTells)
                                return UnitFate::NotStored;
                        }
                        if (status == "committed")
                            return sameLife ? UnitFate::Committed : UnitFate::LifeEnded;
                        // Whichever unit the number is now, this one was not stored: had its commit been
                        // kept through the crash, its number would never have been given again. A number
                        // the server has not reached yet was given before a crash that kept nothing of it.
                        if (status == "aborted" || status == "future")
                            return UnitFate::NotStored;
                        if (status == "in progress")
                            return UnitFate::NotStored;
                        return UnitFate::Unknown;
                    }
                } catch (const DbError &) {
                    if (!dropped())
                        throw;
                }
            }
            if (waited.elapsed() >= serverBackMs_)
                return UnitFate::Unknown;
            QThread::msleep(200);
        }
    }

    // The server's word on a transaction number: committed, aborted, in progress, empty (too old to be
    // known), or "future": a number it has not given yet, as after a crash that lost the unit's whole trace.
    QByteArray xactStatus(const QString &xid)
    {
        try {
            const PgResult r = runHere(QStringLiteral("SELECT pg_xact_status(?::text::xid8)"), {xid});
            return PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0)
                       ? QByteArray(PQgetvalue(r.get(), 0, 0))
                       : QByteArray();
        } catch (const DbError &e) {
            if (dropped() || e.nativeCode() != QLatin1String("22023") ||
                !e.description().contains(QLatin1String("in the future")))
                throw;
            return QByteArrayLiteral("future");
        }
    }

    // ---- A holder of the write lock that stops answering loses it. ----

    // Set with the lock, before BEGIN; inside the unit the connection's idle-in-transaction limit holds.
    QByteArray holderIdleLimit() const
    {
        return "SET idle_session_timeout = " + QByteArray::number(stalledHolderMs_);
    }
    static QByteArray idleLimitOff() { return "SET idle_session_timeout = 0"; }

    void resetLockTimeoutQuietly()
    {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
            fetchOpenReads();
            PQclear(execCounted(conn_, "RESET lock_timeout"));
        }
    }

    void rollbackQuietly()
    {
        if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE && PQstatus(conn_) == CONNECTION_OK) {
            fetchOpenReads();
            PQclear(execCounted(conn_, "ROLLBACK"));
        }
    }

    // The case-blind text is taken from public alone, the one schema beside the practice's on the path.
    static void refuseCaseBlindTextElsewhere(const char *extensionSchema, const QString &shown)
    {
        if (qstrcmp(extensionSchema, "public") == 0)
            return;
        DbError error(ErrorCategory::Other, -1,
                      QStringLiteral("The database %1 has the case-blind text (the citext extension) in the "
                                     "schema %2, and nothing is opened: the program takes it only from "
                                     "public. Ask whoever looks after the server to move it there (ALTER "
                                     "EXTENSION citext SET SCHEMA public).")
                          .arg(shown, QString::fromUtf8(extensionSchema)));
        error.setNativeCode(QLatin1String(kPlantedObjectsCode));
        throw error;
    }

    // The case-blind text type of the database (citext), or plain text where it has none. It is kept in
    // public, the one schema beside the practice's on the search path, which the opening checks holds
    // nothing else; in any other schema it is refused, not looked for.
    Oid caseBlindTextType(const QString &shown)
    {
        const PgResult r = run(QStringLiteral("SELECT to_regtype('public.citext')::oid, (SELECT "
                                              "extnamespace::regnamespace::text FROM pg_extension WHERE "
                                              "extname = 'citext')"),
                               {});
        if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 1))
            refuseCaseBlindTextElsewhere(PQgetvalue(r.get(), 0, 1), shown);
        if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0))
            return Oid(QByteArray(PQgetvalue(r.get(), 0, 0)).toUInt());
        return kPgText;
    }

    // Nothing but what the program makes is ever called from the practice's schema or its search path.
public:
    // Nothing but what the program makes is in `schema` or on the program's search path, each of its
    // columns, indexes and keys defined as the program defines it, and each of its counters with room.
    void refusePlantedObjectsIn(const QString &schema, const QString &shown)
    {
        const PgResult r = run(QString::fromLatin1(kPgPlantedObjectsQuery), {schema});
        QStringList found;
        for (int row = 0; row < PQntuples(r.get()); ++row) {
            const auto at = [&r, row](int column) {
                return QString::fromUtf8(PQgetvalue(r.get(), row, column));
            };
            QString item = QStringLiteral("in the schema %1 the %2").arg(at(0), at(1));
            if (!PQgetisnull(r.get(), row, 2))
                item += QLatin1Char(' ') + at(2);
            if (!PQgetisnull(r.get(), row, 3))
                item += QStringLiteral(" on ") + at(3);
            if (!PQgetisnull(r.get(), row, 4))
                item += QStringLiteral(", ") + at(4);
            found << item;
        }
        bool ownTable = true;
        std::optional<PgResult> names;
        if (const std::optional<QSet<QString>> own = ownSchemaNames(schema)) {
            names = run(QString::fromLatin1(kPgSchemaNamesQuery), {schema});
            // Another program's schema is not compared with the program's definitions, nor one already
            // refused where they cannot be made (a database without the case-blind text).
            const bool planted = !found.isEmpty();
            std::shared_ptr<const QHash<QString, QStringList>> definitions;
            if (pgHoldsOwnTable(names->get(), *own)) {
                try {
                    definitions = ownDefinitionsOf(schema, shown);
                } catch (const DbError &) {
                    if (!planted || !conn_ || PQstatus(conn_) != CONNECTION_OK)
                        throw;
                }
            }
            found << pgNamesNotOwn(names->get(), schema, *own, definitions.get(), ownTable);
            ownTable = ownTable || planted;
        }
        if (found.isEmpty()) {
            if (names)
                refuseCountersWithoutRoom(names->get(), schema, shown);
            return;
        }
        if (!ownTable) {
            DbError error(
                ErrorCategory::Other, -1,
                QStringLiteral("The database %1 holds in the schema %2 the data of another program.")
                    .arg(shown, schema));
            error.setNativeCode(QLatin1String(kOtherProgramSchemaCode));
            throw error;
        }
        DbError error(ErrorCategory::Other, -1, pgPlantedObjectsText(shown, found));
        error.setNativeCode(QLatin1String(kPlantedObjectsCode));
        throw error;
    }

private:
    // The definitions the program's own DDL for `schema` makes on this database, null where the schema has
    // none handed over. Made once per process and database: each pass of the DDL in temporary tables, read
    // by the same query as the schema's own and rolled back, all in one trip.
    std::shared_ptr<const QHash<QString, QStringList>> ownDefinitionsOf(const QString &schema,
                                                                        const QString &shown)
    {
        const std::optional<QVector<QStringList>> ddl = ownSchemaDdl(schema);
        if (!ddl)
            return nullptr;
        const QString key = QString::fromUtf8(PQhost(conn_)) + QLatin1Char(':') +
                            QString::fromUtf8(PQport(conn_)) + QLatin1Char('/') +
                            QString::fromUtf8(PQdb(conn_));
        {
            const std::lock_guard guard(ownDefinitions().lock);
            for (const OwnDefinitions::Made &made : ownDefinitions().made.value(key))
                if (made.ddl == *ddl)
                    return made.definitions;
        }
        const QByteArray read = QString::fromLatin1(kPgSchemaNamesQuery)
                                    .replace(QStringLiteral("WHERE nspname = ?)"),
                                             QStringLiteral("WHERE oid = pg_my_temp_schema())"))
                                    .toUtf8();
        QByteArray sql;
        for (const QStringList &pass : *ddl) {
            if (pass.isEmpty())
                continue;
            sql += "BEGIN; SET LOCAL search_path = pg_temp, public;\n";
            for (const QString &statement : pass)
                sql += serverDdl(statement).toUtf8() + ";\n";
            sql += read + ";\nROLLBACK;\n";
        }
        std::vector<PgResult> made;
        try {
            made = commands(sql);
        } catch (const DbError &failed) {
            rollbackQuietly();
            DbError error(failed.category(), -1,
                          QStringLiteral("The database %1 could not be compared with the program's own "
                                         "definitions of %2: %3")
                              .arg(shown, schema, failed.description()));
            error.setNativeCode(failed.nativeCode());
            throw error;
        }
        forgetPrepared();
        auto definitions = std::make_shared<QHash<QString, QStringList>>();
        for (const PgResult &r : made)
            if (PQresultStatus(r.get()) == PGRES_TUPLES_OK)
                pgAddDefinitions(r.get(), *definitions);
        const std::lock_guard guard(ownDefinitions().lock);
        ownDefinitions().made[key].append({*ddl, definitions});
        return definitions;
    }

    // Each identity counter of `schema` (in the rows of kPgSchemaNamesQuery) no further above its table's
    // highest key than the room a counter keeps, and at least that far below its largest value. The highest
    // keys are read from the tables' keys, after the checks that nothing planted runs in the read.
    void refuseCountersWithoutRoom(const PGresult *names, const QString &schema, const QString &shown)
    {
        QStringList reads;
        QVector<int> counted;
        for (int row = 0; row < PQntuples(names); ++row) {
            if (PQgetisnull(names, row, 6))
                continue;
            reads << QString::fromUtf8(PQgetvalue(names, row, 6))
                  << QStringLiteral("pg_sequence_last_value(CAST(%1 AS regclass))")
                         .arg(QByteArray(PQgetvalue(names, row, 7)).toUInt());
            counted << row;
        }
        if (reads.isEmpty())
            return;
        // Never waited for (reading a counter locks it): tables a task holds (a year end's, this process's
        // own among them) are left for the next opening, as the practice's lock refuses this one meanwhile.
        std::vector<PgResult> results = trip("BEGIN READ ONLY; SET LOCAL lock_timeout = 1; SELECT " +
                                             reads.join(QStringLiteral(", ")).toUtf8() + "; COMMIT");
        if (results.size() < 3 || PQresultStatus(results.at(2).get()) != PGRES_TUPLES_OK) {
            const char *state =
                results.empty() ? nullptr : PQresultErrorField(results.back().get(), PG_DIAG_SQLSTATE);
            std::optional<DbError> failed;
            if (qstrcmp(state, "55P03") != 0)
                failed = results.empty() ? lostOrNotOpen() : errorOf(results.back().get());
            rollbackQuietly();
            if (failed)
                throw *failed;
            return;
        }
        const PgResult &highest = results.at(2);
        QStringList found;
        for (int at = 0; at < counted.size(); ++at) {
            const int row = counted.at(at);
            const QString table = QString::fromUtf8(PQgetvalue(names, row, 2));
            const qint64 high = PQgetisnull(highest.get(), 0, 2 * at)
                                    ? 0
                                    : QByteArray(PQgetvalue(highest.get(), 0, 2 * at)).toLongLong();
            const qint64 largest = QByteArray(PQgetvalue(names, row, 8)).toLongLong();
            // A counter never used has given nothing yet.
            const bool used = !PQgetisnull(highest.get(), 0, 2 * at + 1);
            const qint64 last =
                used ? QByteArray(PQgetvalue(highest.get(), 0, 2 * at + 1)).toLongLong() : high;
            if (std::max(last, high) > largest - kCounterRoom)
                found << QStringLiteral(
                             "in the schema %1 the table %2, whose counter stands at %3, so near its "
                             "largest value (%4) that its next rows could not be numbered")
                             .arg(schema, table, QString::number(std::max(last, high)),
                                  QString::number(largest));
            else if (used && last > high && quint64(last) - quint64(high) > quint64(kCounterRoom))
                found << QStringLiteral(
                             "in the schema %1 the table %2, whose counter stands at %3, far above "
                             "its highest key (%4)")
                             .arg(schema, table, QString::number(last), QString::number(high));
        }
        if (found.isEmpty())
            return;
        DbError error(
            ErrorCategory::Other, -1,
            QStringLiteral("The database %1 holds a counter the program did not set, and nothing is "
                           "opened: %2. Ask whoever looks after the server to set it back past the "
                           "table's highest key.")
                .arg(shown, found.join(QStringLiteral("; "))));
        error.setNativeCode(QLatin1String(kPlantedObjectsCode));
        throw error;
    }

    void refusePlantedObjects(const QString &shown) { refusePlantedObjectsIn(schema_, shown); }

    struct OpenRead
    {
        bool fetched = false;
        std::deque<PgResult> rest;
    };

    // A write of the unit whose count nobody waited for, to go with its next trip.
    struct Unwaited
    {
        QByteArray text;
        BoundValues bound;
        std::function<void(int changed)> changed;
    };

    static constexpr qsizetype kPreparedKept = 400;
    static constexpr qsizetype kSeenKept = 4000;

    PGconn *conn_ = nullptr;
    // The statements prepared on this connection, by text and types of values, and those seen once.
    QHash<QByteArray, QByteArray> prepared_;
    QHash<QByteArray, int> seen_;
    int preparedCount_ = 0;
    // The reads being stepped, oldest first.
    std::vector<OpenRead *> openReads_;
    QString location_;
    QString schema_;
    Oid textType_ = kPgText;
    bool registered_ = false;
    QString computer_;
    QString user_;
    QString name_ = nextServerConnectionName();
    int lockDelay_ = 0;
    int lockRetries_ = 1;
    int stalledHolderMs_ = 1;
    int serverBackMs_ = 0;
    int busyWaitMs_ = 0;
    bool officeHeld_ = false;
    // The writing unit's lock and BEGIN, not sent yet, and its writes waiting for its next trip.
    bool beginDue_ = false;
    // The unit's first trip failed at its lock or BEGIN: nothing of it is on the server.
    std::optional<DbError> unitFailed_;
    bool writingUnit_ = false;
    std::vector<Unwaited> unwaited_;
    // A unit begun and not yet ended here, whatever its connection's state; its transaction number
    // (pg_current_xact_id) and session, where it is a writing one.
    bool unitOpen_ = false;
    QString xid_;
    int pid_ = 0;
    QString life_;      // the server's life the unit began in (kServerLife)
    QString mark_;      // the unit's own mark, written in its first trip; empty where the file has none
    QString unitEntry_; // what the open unit stores, as its user names it (describeUnit)
    // The units this connection was told were stored, oldest first, and the server's life each was stored in.
    struct KeptUnit
    {
        QString mark;
        QString entry;
        QString life;
        qint64 keptAtMs = 0;
    };
    static constexpr std::size_t kStoredKept = 5000;
    std::deque<KeptUnit> kept_;
    std::optional<bool> marksTable_; // whether the file has UnitMarks, once asked
    bool pruneMarks_ = false;
    int markedUnits_ = 0; // the first of a connection prunes, and every kMarksPrunedEvery-th after
    UnitInDoubt inDoubt_; // the last unit whose COMMIT was left in doubt
    bool reconnecting_ = false;
    QString practiceServer_;
    bool practiceShared_ = false;
    QString server_; // where it is registered among the open sessions
    QThread *thread_ = nullptr;
};

} // namespace

bool pgAskOnOpenSession(const QString &server, const std::function<void(Engine &)> &ask)
{
    PgEngine *found = nullptr;
    {
        const std::lock_guard guard(openSessions().lock);
        const auto sessions = openSessions().byServer.values(server);
        for (PgEngine *e : sessions)
            if (e->idleHere()) {
                found = e;
                break;
            }
    }
    if (!found)
        return false;
    ask(*found);
    return true;
}

bool pgPracticeHeldHere(const QString &server)
{
    const std::lock_guard guard(practiceShares().lock);
    return practiceShares().heldHere.contains(server);
}

bool pgHoldPracticeHere(const QString &server, bool held)
{
    QList<PgEngine *> sessions;
    {
        const std::lock_guard guard(practiceShares().lock);
        sessions = practiceShares().sessions.values(server);
        if (held && std::any_of(sessions.begin(), sessions.end(),
                                [](const PgEngine *s) { return s->standsForAnotherComputer(); }))
            return false;
        if (held)
            practiceShares().heldHere.insert(server);
        else
            practiceShares().heldHere.remove(server);
    }
    for (PgEngine *session : std::as_const(sessions)) {
        if (held)
            session->letGoPracticeShare();
        else
            session->takePracticeShareAgain();
    }
    return true;
}

ServerPlace serverPlaceOf(const QString &location)
{
    const qsizetype mark = location.lastIndexOf(u'#');
    if (mark < 0)
        return {location, {}};
    const QString schema = location.mid(mark + 1);
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,30}$"));
    if (!plain.match(schema).hasMatch())
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("%1 names no data file.").arg(shownServerAddress(location)));
    return {location.left(mark), schema};
}

void pgRefusePlantedObjects(Engine &server, const QString &schema, const QString &shown)
{
    static_cast<PgEngine &>(server).refusePlantedObjectsIn(schema, shown);
}

std::unique_ptr<Engine> makePgEngine()
{
    return std::make_unique<PgEngine>();
}

} // namespace platform::db
