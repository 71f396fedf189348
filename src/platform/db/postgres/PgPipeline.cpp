// The writing unit's trips in libpq's pipeline: its lock and BEGIN with its first statements, its writes
// nobody waited for with the next one; a read unit's BEGIN with its first read.
#include "platform/db/postgres/PgEngineClass.h"

#include "platform/db/postgres/PgCatalog.h"
#include "platform/db/postgres/PgDialect.h"
#include "platform/db/postgres/PgLocks.h"
#include "platform/db/postgres/PgSeams.h"

namespace platform::db {

// Sends a statement into the open pipeline, prepared first where its plan says.
bool PgEngine::sendInPipeline(const QByteArray &text, const BoundValues &bound, const Plan &plan)
{
    const int n = int(bound.types.size());
    if (plan.prepare) {
        aboutToSend();
        if (!PQsendPrepare(session_.conn, plan.name.constData(), text.constData(), n, bound.types.data()))
            return false;
    }
    aboutToSend();
    tellWatcher(text, bound);
    return plan.name.isEmpty()
               ? PQsendQueryParams(session_.conn, text.constData(), n, bound.types.data(),
                                   bound.values.data(), bound.lengths.data(), bound.formats.data(), 0) != 0
               : PQsendQueryPrepared(session_.conn, plan.name.constData(), n, bound.values.data(),
                                     bound.lengths.data(), bound.formats.data(), 0) != 0;
}

// The writing unit's lock, taken before its BEGIN so that its snapshot is no older than the wait; a
// wait cut short undoes the SET with it (the statements to the first sync are one implicit
// transaction). A session that stops answering while it holds the lock, before its BEGIN, is ended by
// the server (and the lock with it).
std::vector<QByteArray> PgEngine::lockCommands() const
{
    const QByteArray wait = QByteArray::number(session_.lockDelay * session_.lockRetries);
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
std::vector<QByteArray> PgEngine::beginCommands() const
{
    // A read unit's snapshot, taken at its first read; it waits for no lock.
    if (!unit_.writing)
        return {"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"};
    const QByteArray wait = QByteArray::number(session_.lockDelay * session_.lockRetries);
    std::vector<QByteArray> commands{
        QByteArray("BEGIN ISOLATION LEVEL ") + (unit_.officeHeld ? "REPEATABLE READ" : "SERIALIZABLE"),
        "SET LOCAL lock_timeout = " + wait,
        QByteArray("SELECT pg_current_xact_id()::text, pg_backend_pid(), ") + kServerLife +
            (unit_.officeHeld ? QByteArray(", 1 / (SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                           "AND granted AND classid = 1416588406 AND objid = 1634624769 AND "
                                           "objsubid = 1 AND pid = pg_backend_pid())")
                              : QByteArray())};
    // The unit's mark, stored with it or not at all (hexadecimal: nothing in it needs quoting).
    if (!unit_.mark.isEmpty())
        commands.push_back("INSERT INTO UnitMarks (Mark, Made) VALUES ('" + unit_.mark.toLatin1() + "', " +
                           kServerSeconds + ")");
    if (unit_.pruneMarks)
        commands.push_back(QByteArray("DELETE FROM UnitMarks WHERE Made < ") + kServerSeconds + " - " +
                           QByteArray::number(kUnitMarksKeptSeconds));
    return commands;
}

// The statements of one trip as they went into the pipeline, in order: what the writing unit left waiting
// (its lock and BEGIN, before its first statement; the writes nobody waited for), then `text` where a
// statement waits for its answer, each prepared in the same trip where it is due.
void PgEngine::sendPipeline(Pipeline &p, const QByteArray *text, const BoundValues *bound, const Plan &plan)
{
    using Kind = Pipeline::Kind;
    if (!PQenterPipelineMode(session_.conn))
        throw lostOrNotOpen();
    countTrip();
    const auto command = [&](const QByteArray &sql, Kind kind) {
        aboutToSend();
        tellWatcher(sql, BoundValues({}, kPgText));
        p.sent = p.sent &&
                 PQsendQueryParams(session_.conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        p.items.push_back({kind});
    };
    if (p.lockDue) {
        for (const QByteArray &sql : lockCommands()) {
            if (sql == kTakeOfficeLock)
                p.lockAt = p.items.size();
            command(sql, Kind::Lock);
        }
        p.sent = p.sent && PQpipelineSync(session_.conn);
        p.items.push_back({Kind::Sync});
        countSync();
    }
    if (p.beginDue)
        for (const QByteArray &sql : beginCommands())
            command(sql, Kind::Begin);
    for (std::size_t i = 0; i < p.writes.size(); ++i) {
        p.plans[i] = planFor(p.writes[i].text, p.writes[i].bound);
        if (p.plans[i].prepare)
            p.items.push_back({Kind::Prepare, int(i)});
        p.sent = p.sent && sendInPipeline(p.writes[i].text, p.writes[i].bound, p.plans[i]);
        p.items.push_back({Kind::Write, int(i)});
    }
    if (text) {
        if (plan.prepare)
            p.items.push_back({Kind::Prepare});
        p.sent = p.sent && sendInPipeline(*text, *bound, plan);
        p.items.push_back({Kind::Last});
    }
    p.sent = p.sent && PQpipelineSync(session_.conn);
    p.items.push_back({Kind::Sync});
}

// Every result read, whatever failed: the connection takes nothing else until then.
void PgEngine::readPipeline(Pipeline &p)
{
    p.results.reserve(p.items.size());
    p.lost = !p.sent;
    for (const Pipeline::Item &item : p.items) {
        p.results.push_back(adoptResult(nullptr));
        if (p.lost)
            continue;
        if (item.kind == Pipeline::Kind::Sync) {
            const PgResult r = adoptResult(PQgetResult(session_.conn));
            p.lost = !r || PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC;
            continue;
        }
        while (PGresult *r = PQgetResult(session_.conn)) {
            if (!p.results.back())
                p.results.back() = adoptResult(r);
            else
                PQclear(r);
        }
        p.lost = !p.results.back();
    }
    PQexitPipelineMode(session_.conn);
}

// One trip (sendPipeline, readPipeline). The first failure among its statements is thrown (the server skips
// the rest), with where it came for the sending loop; then each unwaited write's count is handed to its
// writer, in order, before `text`'s result (none without it) is returned.
PgResult PgEngine::sendWaiting(const QByteArray *text, const BoundValues *bound, const Plan &plan, Trip &trip)
{
    using Kind = Pipeline::Kind;
    Pipeline p;
    p.writes = std::move(unit_.unwaited);
    unit_.unwaited.clear();
    p.plans.resize(p.writes.size());
    p.beginDue = unit_.beginDue;
    p.lockDue = p.beginDue && unit_.officeHeld;
    unit_.beginDue = false;
    ensureConnected();
    fetchOpenReads();
    sendPipeline(p, text, bound, plan);
    readPipeline(p);
    const std::vector<Pipeline::Item> &items = p.items;
    std::vector<PgResult> &results = p.results;
    const std::vector<PgUnitWrite> &writes = p.writes;
    const auto failed = [](const PgResult &r) { return !r || !pgAnswered(r.get()); };
    const auto keyOf = [&](const Pipeline::Item &item) {
        return item.write < 0 ? planKey(*text, *bound)
                              : planKey(writes[item.write].text, writes[item.write].bound);
    };
    // A statement prepared in this trip and not taken is sent as it is next time.
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].kind == Kind::Prepare && failed(results[k]))
            session_.plans.prepared.remove(keyOf(items[k]));
    // A read unit's BEGIN answered: what it lost after is the unit's, as if it had gone on its own.
    const auto begun = [&] {
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k].kind == Kind::Begin)
                return results[k] && PQresultStatus(results[k].get()) == PGRES_COMMAND_OK;
        return false;
    };
    if (p.lost && p.beginDue && dropped() && (unit_.writing || !begun())) {
        // The unit's first trip met a connection that had gone: nothing of the unit was done, so
        // it is sent again whole on the connection made again, its lock due again.
        trip.stage = session_.reconnecting ? PgStage::Busy : PgStage::UnitOpening;
        trip.officeHeld = unit_.officeHeld;
        unit_.unwaited = std::move(p.writes);
        throw lostOrNotOpen();
    }
    std::optional<DbError> error;
    std::size_t at = 0;
    for (; at < items.size() && !error; ++at) {
        if (items[at].kind == Kind::Sync) {
            if (p.lost)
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
            (p.lockDue && results[p.lockAt] && PQresultStatus(results[p.lockAt].get()) == PGRES_TUPLES_OK);
        throw *error;
    }
    if (p.beginDue) {
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k].kind == Kind::Begin && results[k] &&
                PQresultStatus(results[k].get()) == PGRES_TUPLES_OK && PQntuples(results[k].get()) == 1) {
                unit_.xid = QString::fromLatin1(PQgetvalue(results[k].get(), 0, 0));
                unit_.pid = QByteArray(PQgetvalue(results[k].get(), 0, 1)).toInt();
                unit_.life = QString::fromLatin1(PQgetvalue(results[k].get(), 0, 2));
            }
    }
    if (error) {
        const Pipeline::Item &item = items[at - 1];
        if ((item.kind == Kind::Write || item.kind == Kind::Last) && results[at - 1]) {
            const Plan &used = item.write < 0 ? plan : p.plans[item.write];
            if (!used.name.isEmpty())
                planGone(results[at - 1].get(), item.write < 0 ? *text : writes[item.write].text,
                         item.write < 0 ? *bound : writes[item.write].bound);
        }
        throw *error;
    }
    PgResult last = adoptResult(nullptr);
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Pipeline::Item &item = items[k];
        if (item.kind != Kind::Write && item.kind != Kind::Last)
            continue;
        const QByteArray &sentText = item.write < 0 ? *text : writes[item.write].text;
        const Plan &used = item.write < 0 ? plan : p.plans[item.write];
        if (used.name.isEmpty() && pgStartsWithDdl(sentText)) {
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

// Set with the lock, before BEGIN; inside the unit the connection's idle-in-transaction limit holds.
QByteArray PgEngine::holderIdleLimit() const
{
    return "SET idle_session_timeout = " + QByteArray::number(session_.stalledHolderMs);
}

} // namespace platform::db
