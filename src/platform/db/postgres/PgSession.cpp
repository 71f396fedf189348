// The server's session: made as the program makes it, made again with what the old one held, ended.
#include "platform/db/postgres/PgSession.h"

#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgAttached.h"
#include "platform/db/postgres/PgCatalog.h"
#include "platform/db/postgres/PgConnect.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/postgres/PgEngineClass.h"
#include "platform/db/postgres/PgLocks.h"
#include "platform/db/postgres/PgOffice.h"
#include "platform/db/postgres/PgSeams.h"
#include "platform/db/postgres/PgTls.h"
#include "platform/os/Machine.h"

#include <QMultiHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sys/socket.h>

namespace platform::db {

namespace {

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

} // namespace

void PgEngine::open(const QString &location, bool create)
{
    close();
    const OpenSettings settings = openSettings();
    session_.lockDelay = QRandomGenerator::global()->bounded(90, 140);
    session_.lockRetries = std::max(1, settings.lockRetries);
    const ServerPlace place = serverPlaceOf(location);
    const QByteArray uri = withClientBounds(place.server, settings.server.stalledHolderMs).toUtf8();
    // An index read costs the server little more than a table's (its pages are mostly in memory):
    // at the default cost the planner took whole-table scans for a matter's or a client's rows.
    // No read of a session takes the server's other cores: an office's server has other users, and
    // one matter's lines, planned for two workers and sorted, waited seconds for them on a busy
    // server where the index in the matter's order gives them in 45 ms at a million transactions.
    // Nor is a read compiled: a report's read of a line a row is planned dear enough for the server
    // to compile it, and compiling took 0.7-1.2 s of a read of 0.5 s.
    QByteArray options = sessionOptions(place.schema) +
                         " -c random_page_cost=1.1 -c max_parallel_workers_per_gather=0 -c jit=off";
    options += stallBoundOptions(settings.server.stalledHolderMs);
    options += " -c temp_buffers=" + QByteArray::number(std::max(1, settings.server.tempBuffersMb)) + "MB";
    session_.stalledHolderMs = std::max(1, settings.server.stalledHolderMs);
    session_.serverBackMs = std::max(0, settings.server.serverBackMs);
    session_.busyWaitMs = settings.busyWaitMs;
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
    session_.conn = c;
    session_.location = location;
    session_.schema = place.schema;
    session_.thread = QThread::currentThread();
    try {
        if (create && !session_.schema.isEmpty()) {
            command("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public");
            command("CREATE SCHEMA IF NOT EXISTS " + session_.schema.toUtf8());
        }
        if (!session_.schema.isEmpty()) {
            // The case-blind type's place, whether the schema is there and the practice's share,
            // in one trip; whether its units have marks too, which the first writing unit would ask
            // in a trip of its own.
            const bool share = !pgPracticeHeldHere(place.server);
            const PgResult r =
                run(QStringLiteral("SELECT to_regtype('public.citext')::oid, n.there, CASE "
                                   "WHEN n.there AND ? = 1 THEN pg_try_advisory_lock_shared(%1) "
                                   "END, (SELECT extnamespace::regnamespace::text FROM pg_extension "
                                   "WHERE extname = 'citext'), EXISTS (SELECT 1 FROM pg_class c JOIN "
                                   "pg_namespace s ON s.oid = c.relnamespace WHERE s.nspname = ? AND "
                                   "c.relname = 'unitmarks' AND c.relkind IN ('r', 'p')) FROM (SELECT "
                                   "EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = ?) AS there) n")
                        .arg(QLatin1String(kPracticeLockKey)),
                    {share, session_.schema, session_.schema});
            marksTable_ = PQgetvalue(r.get(), 0, 4)[0] == 't';
            if (!PQgetisnull(r.get(), 0, 3))
                refuseCaseBlindTextElsewhere(PQgetvalue(r.get(), 0, 3), shown);
            session_.textType =
                PQgetisnull(r.get(), 0, 0) ? kPgText : Oid(QByteArray(PQgetvalue(r.get(), 0, 0)).toUInt());
            if (PQgetvalue(r.get(), 0, 1)[0] != 't')
                throw DbError(
                    ErrorCategory::FileMissing, -1,
                    QStringLiteral("The database %1 holds no %2 data.").arg(shown, session_.schema));
            refusePlantedObjects(shown);
            session_.practiceShared = share && PQgetvalue(r.get(), 0, 2)[0] == 't';
            if (share && !session_.practiceShared)
                holdPracticeShared(place.server, settings.busyWaitMs);
            session_.practiceServer = place.server;
            const std::lock_guard guard(practiceShares().lock);
            practiceShares().sessions.insert(session_.practiceServer, this);
        } else {
            session_.textType = caseBlindTextType(shown);
        }
        session_.server = place.server;
        const std::lock_guard guard(openSessions().lock);
        openSessions().byServer.insert(session_.server, this);
    } catch (...) {
        close();
        throw;
    }
}

// Free for a question of another's on this thread: connected, no unit, no read being stepped.
bool PgEngine::idleHere() const
{
    return session_.conn && PQstatus(session_.conn) == CONNECTION_OK &&
           (session_.readEndUnread || PQtransactionStatus(session_.conn) == PQTRANS_IDLE) && !unit_.open &&
           !unit_.officeHeld && !session_.reconnecting && session_.openReads.empty() &&
           session_.thread == QThread::currentThread();
}

void PgEngine::close()
{
    readEndAnswer();
    unit_.officeHeld = false; // the server lets go of a session's locks when it ends
    unit_.open = false;
    unit_.beginDue = false;
    unit_.failed.reset();
    unit_.unwaited.clear();
    session_.practiceShared = false;
    if (!session_.practiceServer.isEmpty()) {
        const std::lock_guard guard(practiceShares().lock);
        practiceShares().sessions.remove(session_.practiceServer, this);
        session_.practiceServer.clear();
    }
    if (!session_.server.isEmpty()) {
        const std::lock_guard guard(openSessions().lock);
        openSessions().byServer.remove(session_.server, this);
        session_.server.clear();
    }
    // The server lists a session a moment after it is ended: a registered one says it is gone first,
    // so that whoever asks next does not count it as attached.
    if (session_.conn && session_.registered && PQstatus(session_.conn) == CONNECTION_OK &&
        PQtransactionStatus(session_.conn) == PQTRANS_IDLE)
        cleanUp("SELECT set_config('application_name', 'Tolvane', false)");
    if (session_.conn)
        PQfinish(session_.conn);
    session_.conn = nullptr;
    session_.location.clear();
    session_.schema.clear();
    session_.textType = kPgText;
    session_.registered = false;
    session_.readEndUnread = false;
    forgetPrepared();
}

// The server's own list of sessions says who is attached: application_name carries computer and user.
void PgEngine::registerAttached(const QString &computer, const QString &user)
{
    session_.computer = computer.isEmpty() ? platform::os::computerName() : computer;
    session_.user = user;
    run(QStringLiteral("SELECT set_config('application_name', ?, false)"),
        {attachedSessionName(session_.computer, session_.user)});
    session_.registered = true;
}

// The practice's lock, shared with every other program for the connection's life: a wholesale task
// that has it exclusively keeps a program from opening until it is done, waited for as long as a lock,
// and is named by the mark it took it under.
void PgEngine::holdPracticeShared(const QString &server, int waitMs)
{
    const QByteArray key(kPracticeLockKey);
    const PgResult r =
        run(QStringLiteral("SELECT pg_try_advisory_lock_shared(%1)").arg(QLatin1String(key)), {});
    session_.practiceShared = PQgetvalue(r.get(), 0, 0)[0] == 't';
    if (session_.practiceShared)
        return;
    command("SET lock_timeout = " + QByteArray::number(std::max(1, waitMs)));
    try {
        command("SELECT pg_advisory_lock_shared(" + key + ")");
    } catch (const DbError &e) {
        resetLockTimeoutQuietly();
        if (e.category() != ErrorCategory::RecordLocked)
            throw;
        const PgResult mark = run(QString::fromLatin1(kPracticeMarkQuery), {});
        throw PracticeHeldError(PQntuples(mark.get()) == 1 ? QByteArray(PQgetvalue(mark.get(), 0, 0)).toInt()
                                                           : 0,
                                QStringLiteral("The data on %1 is in use by a task that needs it alone.")
                                    .arg(shownServerAddress(server)),
                                e.nativeCode());
    }
    command("RESET lock_timeout");
    session_.practiceShared = true;
}

// Registered under another computer's name: a workstation of its own, though of this process.
bool PgEngine::standsForAnotherComputer() const
{
    return session_.registered && session_.computer.trimmed().compare(platform::os::computerName().trimmed(),
                                                                      Qt::CaseInsensitive) != 0;
}

// While a task of this process holds the practice alone: its share let go of, then taken again (no
// wait: a task of another workstation that came in between keeps it, as one that ran before it would).
void PgEngine::letGoPracticeShare()
{
    if (!session_.practiceShared || !session_.conn)
        return;
    cleanUp("SELECT pg_advisory_unlock_shared(" + QByteArray(kPracticeLockKey) + ")");
    session_.practiceShared = false;
}

void PgEngine::takePracticeShareAgain()
{
    if (session_.practiceShared || !session_.conn || PQstatus(session_.conn) != CONNECTION_OK)
        return;
    fetchOpenReads();
    const PgResult r = adoptResult(execCounted(session_.conn, "SELECT pg_try_advisory_lock_shared(" +
                                                                  QByteArray(kPracticeLockKey) + ")"));
    session_.practiceShared = PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 &&
                              PQgetvalue(r.get(), 0, 0)[0] == 't';
}

void PgEngine::releaseOfficeLock()
{
    if (unit_.officeHeld && session_.conn)
        cleanUp((lockReleaseToRefuse() ? QByteArray("SELECT 1 / 0; ") : QByteArray()) + kReleaseOfficeLock +
                "; " + idleLimitOff());
    unit_.officeHeld = false;
}

// A connection may be made again only where nothing of a unit is under way on it, and no read is
// being stepped (it would end early on the new session, as if it had no more rows).
bool PgEngine::reconnectable() const
{
    return session_.conn && !unit_.open && !unit_.officeHeld && !session_.reconnecting &&
           session_.openReads.empty();
}

// Before a statement: a dropped connection made again where that may be, else the loss said.
void PgEngine::ensureConnected()
{
    if (!session_.conn)
        throw serverNotOpen();
    readEndAnswer();
    if (!dropped())
        return;
    if (pgNextAfter(stageNow(), PgFault::Dropped) != PgNext::SendAgain)
        throw lostOrNotOpen();
    reconnectOrThrow();
}

void PgEngine::reconnectOrThrow()
{
    if (!reconnect())
        throw serverAway();
}

DbError PgEngine::serverAway() const
{
    DbError error(ErrorCategory::ConnectionLost, -1,
                  QStringLiteral("The connection to the server %1 is lost.")
                      .arg(shownServerAddress(serverPlaceOf(session_.location).server)));
    error.setNativeCode(QStringLiteral("08006"));
    return error;
}

// The same server, database and settings on a new session (the URI and options are libpq's to keep),
// then what the old session held taken again: its attached-computers name and the practice's share.
// False when the server does not take it yet.
bool PgEngine::reconnect()
{
    session_.reconnecting = true;
    const auto done = qScopeGuard([this] { session_.reconnecting = false; });
    session_.readEndUnread = false; // the old session's answers go with it
    forgetPrepared();
    unit_.officeHeld = false;
    unit_.open = false;
    session_.practiceShared = false;
    ++statementCount().connections;
    PQreset(session_.conn);
    if (PQstatus(session_.conn) != CONNECTION_OK)
        return false;
    try {
        if (session_.registered)
            runHere(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                    {attachedSessionName(session_.computer, session_.user)});
        if (!session_.practiceServer.isEmpty() && !pgPracticeHeldHere(session_.practiceServer))
            holdPracticeShared(session_.practiceServer, session_.busyWaitMs);
        lookForKeptMarks();
    } catch (const DbError &e) {
        if (e.category() != ErrorCategory::ConnectionLost)
            throw;
        return false;
    }
    return true;
}

// Sent on this session alone, never on a new one (it has nothing to undo), its answers read to the end
// and its fault left to PgRecovery, which tells none of them over what its caller tells.
void PgEngine::cleanUp(const QByteArray &sql)
{
    if (!session_.conn)
        return;
    sending(PgStage::CleanUp, [&](Trip &) {
        if (dropped())
            throw lostOrNotOpen();
        fetchOpenReads();
        aboutToSend();
        tellWatcher(sql, BoundValues({}, kPgText));
        countTrip();
        if (!PQsendQuery(session_.conn, sql.constData()))
            throw lostOrNotOpen();
        readAnswers();
        return true;
    });
}

// Every answer of the trip sent, the first refusal among them thrown once all are read (the connection takes
// nothing else until then).
void PgEngine::readAnswers()
{
    std::optional<DbError> failed;
    while (PGresult *next = PQgetResult(session_.conn)) {
        const PgResult r = adoptResult(next);
        if (!failed && !pgAnswered(r.get()))
            failed = errorOf(r.get());
    }
    if (failed)
        throw *failed;
}

// Ends the session from this side: the server undoes its transaction and lets its locks go as it ends
// it, and the connection is seen as dropped, made again before the next statement where that may be.
void PgEngine::endSession()
{
    if (!session_.conn || PQsocket(session_.conn) < 0)
        return;
    ::shutdown(PQsocket(session_.conn), SHUT_RDWR);
    PQconsumeInput(session_.conn); // meets the end: libpq marks the connection bad
}

void PgEngine::rollbackQuietly()
{
    readEndAnswer();
    if (session_.conn && PQtransactionStatus(session_.conn) != PQTRANS_IDLE)
        cleanUp("ROLLBACK");
}

QString nextServerConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tolvane-server-%1").arg(++counter);
}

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

} // namespace platform::db
