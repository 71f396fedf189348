// A unit whose COMMIT went unanswered, settled by what the server says once it answers; and the units told
// stored, looked for again on a server in another life.
#include "platform/db/postgres/PgEngineClass.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgEngine.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QTime>

namespace platform::db {

// A unit told stored, kept to be looked for should the server's life change: a server that recovered
// from a crash keeps every unit it said it committed, but a standby promoted in its place may lack the
// last ones (an asynchronous one), and nobody else would hear of it.
void PgEngine::keepStored(const QString &mark, const QString &entry, const QString &life)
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
void PgEngine::lookForKeptMarks()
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

void PgEngine::lookForKeptMarksNow()
{
    const PgResult now = runHere(QStringLiteral("SELECT ") + QLatin1String(kServerLife), {});
    if (PQntuples(now.get()) != 1)
        return;
    const QString life = QString::fromLatin1(PQgetvalue(now.get(), 0, 0));
    const qint64 at = steadyMs();
    std::erase_if(kept_, [at](const PgKeptUnit &k) { return at - k.keptAtMs >= kUnitMarkAnswersMs; });
    QStringList asked;
    for (const PgKeptUnit &k : kept_)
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
    for (PgKeptUnit &k : kept_)
        if (k.life != life) {
            if (found.contains(k.mark))
                k.life = life;
            else
                lost << k.entry;
        }
    std::erase_if(kept_, [&life](const PgKeptUnit &k) { return k.life != life; });
    tellLostUnits(shownServerAddress(serverPlaceOf(session_.location).server), lost);
}

// What the server says of the unit whose COMMIT went unanswered, once it answers: its session ended
// first if it is still there (it may yet be on its way to committing), then the transaction's fate.
// Committed: returns, the unit is stored. Otherwise throws a lost connection saying the unit was not
// stored, or, when whoever waits for the server gives up, that nobody knows yet.
void PgEngine::settleInDoubt()
{
    const QString xid = unit_.xid;
    const int pid = unit_.pid;
    const QString life = unit_.life;
    const QString mark = unit_.mark;
    const QString entry = unit_.entry;
    const qint64 leftAt = steadyMs();
    unit_.open = false;
    unit_.officeHeld = false; // the old session's, gone with it
    unit_.xid.clear();
    unit_.mark.clear();
    const QString server = shownServerAddress(serverPlaceOf(session_.location).server);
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
            DbError error(ErrorCategory::ConnectionLost, -1,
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
UnitFate PgEngine::fateOf(const QString &xid, int pid, const QString &life, const QString &mark,
                          bool absenceTells)
{
    const qint64 xid32 = qint64(xid.toULongLong() & 0xffffffffULL);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (!dropped() || reconnect()) {
            try {
                for (;;) {
                    const PgResult now = runHere(QStringLiteral("SELECT ") + QLatin1String(kServerLife), {});
                    // A unit of no known life (begun before the life was taken) keeps the old answer.
                    const bool sameLife =
                        life.isEmpty() || (PQntuples(now.get()) == 1 &&
                                           QString::fromLatin1(PQgetvalue(now.get(), 0, 0)) == life);
                    // In the unit's life its session may still hold it, on its way to committing: ended
                    // first, and waited for. In a later one every session of the old is gone.
                    if (sameLife)
                        runHere(
                            QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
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
        if (waited.elapsed() >= session_.serverBackMs)
            return UnitFate::Unknown;
        QThread::msleep(200);
    }
}

// The server's word on a transaction number: committed, aborted, in progress, empty (too old to be
// known), or "future": a number it has not given yet, as after a crash that lost the unit's whole trace.
QByteArray PgEngine::xactStatus(const QString &xid)
{
    try {
        const PgResult r = runHere(QStringLiteral("SELECT pg_xact_status(?::text::xid8)"), {xid});
        return PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0) ? QByteArray(PQgetvalue(r.get(), 0, 0))
                                                                      : QByteArray();
    } catch (const DbError &e) {
        if (dropped() || e.nativeCode() != QLatin1String("22023") ||
            !e.description().contains(QLatin1String("in the future")))
            throw;
        return QByteArrayLiteral("future");
    }
}

} // namespace platform::db
