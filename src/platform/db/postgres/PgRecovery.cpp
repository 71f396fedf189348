#include "platform/db/postgres/PgRecovery.h"

namespace platform::db {

PgNext pgNextAfter(PgStage stage, PgFault fault)
{
    switch (stage) {
    case PgStage::Outside:
        switch (fault) {
        case PgFault::Dropped:
            return PgNext::SendAgain;
        case PgFault::PlanGone:
            return PgNext::SendUnprepared;
        case PgFault::Refused:
        case PgFault::DroppedAfterRows: // its reader has rows already: sent again, it would see them twice
            return PgNext::Told;
        }
        break;
    case PgStage::Busy:
        // A read stepped on a new session would end early, as if it had no more rows.
        return fault == PgFault::PlanGone ? PgNext::SendUnprepared : PgNext::Told;
    case PgStage::UnitOpening:
        // The session's end took the unit's BEGIN (and the lock) with it: the trip is sent whole again.
        if (fault == PgFault::Dropped || fault == PgFault::DroppedAfterRows)
            return PgNext::SendAgain;
        return PgNext::UnitLost;
    case PgStage::InUnit:
        // What the unit did is gone with its session, or the server has failed it: its caller decides.
        return PgNext::Told;
    case PgStage::AtCommit:
        // Sent, and no answer: the server alone knows whether it committed.
        if (fault == PgFault::Dropped || fault == PgFault::DroppedAfterRows)
            return PgNext::InDoubt;
        return PgNext::UnitLost;
    case PgStage::CleanUp:
        // Its caller tells what came before (the unit stored, or the first fault), never this over it. A
        // dropped session's transaction and advisory locks the server ends itself, its settings with it;
        // each is sent where the server takes it (ROLLBACK in a failed transaction, the rest outside one).
        // One refused on a session still there would leave the office's lock held, or a transaction open,
        // for as long as the session lasts: the session is ended instead, and the next statement makes one.
        return fault == PgFault::Refused ? PgNext::EndSession : PgNext::LeftToServer;
    case PgStage::ReadEnd:
        // The read unit has all it read; its end is told to nobody. Gone with the session, its snapshot
        // went with it, and the next statement finds the session gone as after any idle time; refused, it
        // would hold its snapshot and the tables' read locks for as long as the session lasts.
        return fault == PgFault::Refused ? PgNext::EndSession : PgNext::LeftToServer;
    }
    return PgNext::Told;
}

PgFault pgFaultOf(const DbError &error, bool dropped, bool rowsHanded, bool prepared)
{
    if (dropped)
        return rowsHanded ? PgFault::DroppedAfterRows : PgFault::Dropped;
    const QString code = error.nativeCode();
    if (prepared && (code == QLatin1String("0A000") || code == QLatin1String("26000")))
        return PgFault::PlanGone;
    return PgFault::Refused;
}

} // namespace platform::db
