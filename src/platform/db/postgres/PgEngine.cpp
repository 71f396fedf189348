#include "platform/db/postgres/PgEngine.h"

#include "platform/db/postgres/PgCatalog.h"
#include "platform/db/postgres/PgEngineClass.h"
#include "platform/db/postgres/PgLocks.h"
#include "platform/db/postgres/PgSeams.h"

#include <QScopeGuard>

namespace platform::db {

int PgEngine::execute(const QString &sql, const Params &params)
{
    const PgResult r = run(sql, params);
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

// Inside a writing unit it waits for the unit's next trip; elsewhere nothing goes with it.
void PgEngine::executeUnwaited(const QString &sql, const Params &params,
                               const std::function<void(int changed)> &changed)
{
    if (!unit_.open || !unit_.writing) {
        Engine::executeUnwaited(sql, params, changed);
        return;
    }
    int count = 0;
    QByteArray text = statementText(sql, params, count);
    unit_.unwaited.push_back({std::move(text), BoundValues(params, session_.textType), changed});
}

Recordset PgEngine::query(const QString &sql, const Params &params)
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
void PgEngine::step(const QString &sql, const Params &params,
                    const std::function<void(const RowView &row)> &row)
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

// One writer at a time: what a unit read is still so when it writes, and writers seldom meet. Nothing
// is sent yet: the unit's lock and BEGIN go with its first statements, in their trip (sendWaiting), so
// a unit that never speaks to the server costs it nothing.
void PgEngine::beginWrite()
{
    ensureConnected();
    // Asked once a connection (and again after a change of definitions): a file made before the marks
    // has its units settled by their transaction numbers alone.
    if (!marksTable_)
        marksTable_ = tableExists(QStringLiteral("UnitMarks"));
    unit_.mark = *marksTable_ ? newUnitMark() : QString();
    unit_.entry.clear();
    unit_.pruneMarks = *marksTable_ && markedUnits_++ % kMarksPrunedEvery == 0;
    unit_.xid.clear();
    unit_.pid = 0;
    unit_.life.clear();
    inDoubt_ = {};
    unit_.unwaited.clear();
    unit_.failed.reset();
    unit_.writing = true;
    unit_.officeHeld = writeLockOn(); // due, and held from the unit's first trip on
    unit_.beginDue = true;
    unit_.open = true;
}

// Nothing is sent yet: the unit's BEGIN goes with its first read, in its trip (PgStatements, PgPipeline).
void PgEngine::beginRead()
{
    ensureConnected();
    unit_.xid.clear();
    unit_.mark.clear();
    unit_.unwaited.clear();
    unit_.failed.reset();
    unit_.writing = false;
    unit_.beginDue = true;
    unit_.open = true;
}

void PgEngine::commit()
{
    if (unit_.failed) {
        const DbError error = *unit_.failed;
        unit_.failed.reset();
        unit_.open = false;
        throw error;
    }
    if (unit_.beginDue && unit_.unwaited.empty()) {
        // Nothing of the unit was sent: there is nothing to store, and no lock was taken.
        unit_.beginDue = false;
        unit_.officeHeld = false;
        unit_.open = false;
        return;
    }
    // What waited for the unit's trip is answered before its COMMIT is sent: an error it met, or a
    // count its writer refuses, ends the unit without storing anything.
    if (unit_.beginDue || !unit_.unwaited.empty()) {
        try {
            sending(stageNow(), [&](Trip &trip) { return sendWaiting(nullptr, nullptr, {}, trip); });
        } catch (...) {
            rollbackQuietly();
            releaseOfficeLock();
            unit_.failed.reset();
            unit_.open = false;
            throw;
        }
    }
    // The server ends a failed unit's COMMIT as a rollback without a word: the unit did not store.
    if (session_.conn && PQtransactionStatus(session_.conn) == PQTRANS_INERROR) {
        rollbackQuietly();
        releaseOfficeLock();
        unit_.open = false;
        DbError error(ErrorCategory::Other, -1,
                      QStringLiteral("A statement of the unit failed, so nothing of it was stored."));
        error.setNativeCode(QStringLiteral("25P02"));
        throw error;
    }
    if (!unit_.writing) {
        endReadUnit();
        return;
    }
    // The lock let go of in the same trip, and the session's idle limit with it; a COMMIT that fails
    // skips them, and they are let go of after. One left in doubt is settled in the loop (PgRecovery).
    const bool held = unit_.officeHeld;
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
    if (!unit_.open)
        return; // settled: stored
    keepStored(unit_.mark, unit_.entry, unit_.life);
    unit_.open = false;
    if (results.size() == 3 && PQresultStatus(results.at(1).get()) == PGRES_TUPLES_OK)
        unit_.officeHeld = false;
    else
        releaseOfficeLock();
}

void PgEngine::rollback()
{
    // What the unit changed of the definitions is undone with it.
    catalogAnswers().forget();
    unit_.unwaited.clear();
    if (unit_.beginDue || unit_.failed) {
        // Nothing of it reached the server, or its first trip left nothing there.
        unit_.beginDue = false;
        unit_.failed.reset();
        unit_.officeHeld = false;
        unit_.open = false;
        return;
    }
    if (!unit_.writing) {
        endReadUnit();
        return;
    }
    const auto over = qScopeGuard([this] { unit_.open = false; });
    try {
        if (inTransaction() && !dropped())
            command("ROLLBACK");
    } catch (...) {
        releaseOfficeLock();
        throw;
    }
    releaseOfficeLock();
}

bool PgEngine::inTransaction() const
{
    // A unit whose connection was lost is still open here until it is rolled back.
    if (unit_.open)
        return true;
    if (!session_.conn || session_.readEndUnread)
        return false;
    switch (PQtransactionStatus(session_.conn)) {
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR:
    case PQTRANS_ACTIVE:
        return true;
    default:
        return false;
    }
}

// Who holds the office's write lock, from the server's locks and the holder's session name.
QString PgEngine::writeLockHolder()
{
    if (!session_.conn || unit_.open || dropped())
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

UnitFate PgEngine::fateOf(const UnitInDoubt &unit)
{
    if (!session_.conn || unit_.open || (dropped() && !reconnectable()))
        return UnitFate::Unknown;
    return fateOf(unit.transaction, unit.session, unit.serverLife, unit.mark,
                  steadyMs() - unit.leftAtMs < kUnitMarkAnswersMs);
}

// Where the session stands for a statement about to go.
PgStage PgEngine::stageNow() const
{
    if (unit_.open || unit_.officeHeld)
        return PgStage::InUnit;
    if (session_.reconnecting || !session_.openReads.empty())
        return PgStage::Busy;
    return PgStage::Outside;
}

PgResult PgEngine::run(const QString &sql, const Params &params)
{
    return sending(stageNow(), [&](Trip &trip) { return runOnce(sql, params, trip); });
}

// On this session alone, for a caller that makes a new one itself.
PgResult PgEngine::runHere(const QString &sql, const Params &params)
{
    return sending(PgStage::Busy, [&](Trip &trip) { return runOnce(sql, params, trip); });
}

// Statements without values sent together, as one trip: the result of each, up to the first that
// failed (the server skips the rest).
std::vector<PgResult> PgEngine::trip(const QByteArray &sql)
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

// The unit ends without storing: undone on the server, the office's lock let go where it was had. At
// its COMMIT it is over; before, it stays open here, failed: whatever else it sends meets the same
// error, so a caller that catches it cannot go on as if outside a unit, and only its rollback (or
// COMMIT, refused) ends it.
void PgEngine::loseUnit(const DbError &error, PgStage stage, bool lockHad)
{
    rollbackQuietly();
    if (stage == PgStage::AtCommit) {
        releaseOfficeLock();
        unit_.open = false;
        throw error;
    }
    if (lockHad)
        releaseOfficeLock();
    unit_.officeHeld = false;
    unit_.open = true;
    unit_.failed = error;
    throw error;
}

// A read unit stores nothing, so its end is not waited for: its ROLLBACK goes at once, ending its snapshot
// and read locks on the server as it arrives, and its answer is read before the session's next statement
// (readEndAnswer), in the time that statement's trip takes anyway.
void PgEngine::endReadUnit()
{
    unit_.open = false;
    unit_.beginDue = false;
    if (!session_.conn || dropped() || session_.readEndUnread)
        return; // ended with its session
    fetchOpenReads();
    if (PQtransactionStatus(session_.conn) == PQTRANS_IDLE)
        return;
    sending(PgStage::ReadEnd, [&](Trip &) {
        aboutToSend();
        tellWatcher("ROLLBACK", BoundValues({}, kPgText));
        if (!PQsendQuery(session_.conn, "ROLLBACK"))
            throw lostOrNotOpen();
        session_.readEndUnread = true;
        return 0;
    });
}

void PgEngine::readEndAnswer()
{
    if (!session_.readEndUnread)
        return;
    session_.readEndUnread = false;
    if (!session_.conn)
        return;
    sending(PgStage::ReadEnd, [&](Trip &) {
        readAnswers();
        if (dropped() || PQtransactionStatus(session_.conn) != PQTRANS_IDLE)
            throw lostOrNotOpen();
        return 0;
    });
}

std::unique_ptr<Engine> makePgEngine()
{
    return std::make_unique<PgEngine>();
}

} // namespace platform::db
