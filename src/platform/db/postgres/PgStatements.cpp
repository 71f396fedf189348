// Statements as they go to the server, each in one trip, and the plans of the frequent ones.
#include "platform/db/postgres/PgEngineClass.h"

#include "platform/db/postgres/PgCatalog.h"
#include "platform/db/postgres/PgDialect.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/postgres/PgSeams.h"

#include <QScopeGuard>
#include <exception>

namespace platform::db {

void PgEngine::stepOnce(const QString &sql, const Params &params,
                        const std::function<void(const RowView &row)> &row, Trip &trip)
{
    int count = 0;
    const QByteArray text = statementText(sql, params, count);
    const BoundValues bound(params, session_.textType);
    // A read unit's BEGIN goes in the read's own trip; a writing unit's lock and BEGIN, and what waits
    // for its trip, go before it.
    const bool withBegin = unit_.beginDue && !unit_.writing && unit_.unwaited.empty();
    if (!withBegin && (unit_.beginDue || !unit_.unwaited.empty()))
        sendWaiting(nullptr, nullptr, {}, trip);
    fetchOpenReads();
    const QByteArray name = preparedName(text, bound);
    countTrip();
    const bool begun = !withBegin || sendReadBegin();
    aboutToSend();
    tellWatcher(text, bound);
    const bool sent =
        begun && (name.isEmpty()
                      ? PQsendQueryParams(session_.conn, text.constData(), count, bound.types.data(),
                                          bound.values.data(), bound.lengths.data(), bound.formats.data(), 0)
                      : PQsendQueryPrepared(session_.conn, name.constData(), count, bound.values.data(),
                                            bound.lengths.data(), bound.formats.data(), 0));
    if (withBegin)
        readBeginAnswer(sent, trip);
    else if (!sent)
        throw lostOrNotOpen();
    PQsetSingleRowMode(session_.conn);
    PgOpenRead self;
    session_.openReads.push_back(&self);
    const auto forget = qScopeGuard([&] {
        std::erase(session_.openReads, &self);
        endPipelinedRead();
    });
    const auto next = [&] {
        if (!self.fetched) {
            return adoptResult(PQgetResult(session_.conn));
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

// The statement as the server numbers its placeholders, on an open connection, with a value for each.
QByteArray PgEngine::statementText(const QString &sql, const Params &params, int &count)
{
    if (unit_.failed)
        throw *unit_.failed;
    ensureConnected();
    QByteArray text = numberedPlaceholders(serverDdl(sql), count);
    if (count != params.size())
        throw DbError(ErrorCategory::Other, -1, QStringLiteral("Parameter count mismatch"));
    return text;
}

PgResult PgEngine::runOnce(const QString &sql, const Params &params, Trip &trip)
{
    int count = 0;
    const QByteArray text = statementText(sql, params, count);
    const BoundValues bound(params, session_.textType);
    fetchOpenReads();
    const Plan plan = trip.plain ? Plan{} : planFor(text, bound);
    if (unit_.beginDue || !unit_.unwaited.empty() || plan.prepare)
        return sendWaiting(&text, &bound, plan, trip);
    const QByteArray &name = plan.name;
    aboutToSend();
    countTrip();
    tellWatcher(text, bound);
    PgResult r = adoptResult(
        name.isEmpty() ? PQexecParams(session_.conn, text.constData(), count, bound.types.data(),
                                      bound.values.data(), bound.lengths.data(), bound.formats.data(), 0)
                       : PQexecPrepared(session_.conn, name.constData(), count, bound.values.data(),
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

QByteArray PgEngine::planKey(const QByteArray &text, const BoundValues &bound)
{
    QByteArray key = text;
    key.append(reinterpret_cast<const char *>(bound.types.data()),
               qsizetype(bound.types.size() * sizeof(Oid)));
    return key;
}

PgEngine::Plan PgEngine::planFor(const QByteArray &text, const BoundValues &bound)
{
    const QByteArray key = planKey(text, bound);
    const auto known = session_.plans.prepared.constFind(key);
    if (known != session_.plans.prepared.constEnd())
        return {*known, false};
    if (!pgPreparable(text) || PQtransactionStatus(session_.conn) == PQTRANS_INERROR)
        return {};
    if (session_.plans.seen.size() >= PgPlans::kSeenKept)
        session_.plans.seen.clear();
    if (++session_.plans.seen[key] < 2 || session_.plans.prepared.size() >= PgPlans::kPreparedKept)
        return {};
    const QByteArray name = "tolvane_" + QByteArray::number(++session_.plans.count);
    session_.plans.seen.remove(key);
    session_.plans.prepared.insert(key, name);
    return {name, true};
}

// For a read stepped alone: prepared now where it is due (one trip more, once).
QByteArray PgEngine::preparedName(const QByteArray &text, const BoundValues &bound)
{
    const Plan plan = planFor(text, bound);
    if (!plan.prepare)
        return plan.name;
    aboutToSend();
    countTrip();
    const PgResult r = adoptResult(PQprepare(session_.conn, plan.name.constData(), text.constData(),
                                             int(bound.types.size()), bound.types.data()));
    // One that cannot be prepared is sent as it is, to fail as it would have.
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        session_.plans.prepared.remove(planKey(text, bound));
        return {};
    }
    return plan.name;
}

// A prepared statement the server no longer takes as it was (a table's columns changed under it, or it
// is not there): forgotten, and whether it may be sent again as it is (no unit was undone).
bool PgEngine::planGone(const PGresult *r, const QByteArray &text, const BoundValues &bound)
{
    const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const QByteArray code(state ? state : "");
    if (code != "0A000" && code != "26000")
        return false;
    session_.plans.prepared.remove(planKey(text, bound));
    return PQtransactionStatus(session_.conn) == PQTRANS_IDLE;
}

// Their names stay on the server until the connection ends; none is used again.
void PgEngine::forgetPrepared()
{
    session_.plans.prepared.clear();
    session_.plans.seen.clear();
    marksTable_.reset();
}

std::vector<PgResult> PgEngine::tripOnce(const QByteArray &sql)
{
    ensureConnected();
    fetchOpenReads();
    aboutToSend();
    countTrip();
    tellWatcher(sql, BoundValues({}, kPgText));
    std::vector<PgResult> results;
    if (!PQsendQuery(session_.conn, sql.constData()))
        return results;
    while (PGresult *next = PQgetResult(session_.conn))
        results.push_back(adoptResult(next));
    return results;
}

// As `trip`, failing with the first statement that failed.
std::vector<PgResult> PgEngine::commands(const QByteArray &sql)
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
void PgEngine::fetchOpenReads()
{
    readEndAnswer();
    if (session_.openReads.empty() || session_.openReads.back()->fetched || !session_.conn)
        return;
    PgOpenRead &read = *session_.openReads.back();
    while (PGresult *next = PQgetResult(session_.conn))
        read.rest.push_back(adoptResult(next));
    read.fetched = true;
    endPipelinedRead();
}

// A read unit's first read stepped row by row: its BEGIN before it in libpq's pipeline, one sync after
// both (sent by readBeginAnswer).
bool PgEngine::sendReadBegin()
{
    unit_.beginDue = false;
    const QByteArray begin = beginCommands().front();
    aboutToSend();
    tellWatcher(begin, BoundValues({}, kPgText));
    return PQenterPipelineMode(session_.conn) &&
           PQsendQueryParams(session_.conn, begin.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
}

// The BEGIN's answer, before the read's rows. Until it has come nothing of the unit is on the server: a
// session lost then takes the trip whole to a new one (PgRecovery), and a BEGIN refused loses the unit; once
// it has come the read is the unit's, as if it had gone in a trip of its own.
void PgEngine::readBeginAnswer(bool sent, Trip &trip)
{
    sent = sent && PQpipelineStatus(session_.conn) == PQ_PIPELINE_ON && PQpipelineSync(session_.conn);
    // Not all of it went: what did go is never answered without its sync, so the session is ended.
    if (!sent)
        endSession();
    PgResult begun = sent ? adoptResult(PQgetResult(session_.conn)) : adoptResult(nullptr);
    if (begun)
        while (PGresult *more = PQgetResult(session_.conn))
            PQclear(more);
    if (begun && PQresultStatus(begun.get()) == PGRES_COMMAND_OK)
        return;
    const DbError error = begun && !dropped() ? errorOf(begun.get()) : lostOrNotOpen();
    // The read, skipped, and the sync: the connection takes nothing else until they are read.
    while (!dropped() && PQpipelineStatus(session_.conn) != PQ_PIPELINE_OFF) {
        PGresult *r = PQgetResult(session_.conn);
        if (!r)
            continue;
        const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (synced)
            PQexitPipelineMode(session_.conn);
    }
    trip.stage = session_.reconnecting ? PgStage::Busy : PgStage::UnitOpening;
    throw error;
}

// The sync after a read that went in a pipeline, read once the read's own results are, and the pipeline
// left: the session's next statement goes on its own.
void PgEngine::endPipelinedRead()
{
    if (!session_.conn || PQpipelineStatus(session_.conn) == PQ_PIPELINE_OFF)
        return;
    if (!dropped())
        if (PGresult *r = PQgetResult(session_.conn))
            PQclear(r);
    PQexitPipelineMode(session_.conn);
}

} // namespace platform::db
