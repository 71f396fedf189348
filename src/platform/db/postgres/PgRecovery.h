// What happens after a fault on the server's session, decided in one place from where the session stood
// and what went wrong. Every statement's trip goes through the engine's one sending loop, which acts on
// this answer; nothing else decides whether a statement may be sent again.
#pragma once

#include "platform/db/DbError.h"

namespace platform::db {

// Where the session stood when the fault came.
enum class PgStage {
    Outside,     // no unit, no read being stepped: the session may be made again
    Busy,        // outside a unit, but a read is being stepped or the session is being made again
    UnitOpening, // a unit's first trip (a writer's lock and BEGIN; a reader's BEGIN and first read, to the
                 // BEGIN's answer): nothing of it is kept yet
    InUnit,      // inside a unit, after its first trip, before its COMMIT
    AtCommit,    // the unit's COMMIT sent
    CleanUp,     // a clean-up after a unit or a fault: a quiet ROLLBACK, a lock let go, a setting reset
    ReadEnd,     // a read unit's ROLLBACK, sent unwaited, its answer read before the session's next statement
};

// What went wrong.
enum class PgFault {
    Refused,          // the server answered with an error; the session is there
    Dropped,          // the session is gone, nothing of the statement answered
    DroppedAfterRows, // the session is gone after a read had handed over some of its rows
    PlanGone,         // a prepared statement the server no longer takes as it was (0A000, 26000)
};

// What happens next.
enum class PgNext {
    Told,           // the error is told as it is; a unit under way ends with its caller's rollback
    SendAgain,      // sent again on a new session: nothing of it was done, nothing else was under way
    SendUnprepared, // sent again at once as a plain statement on the same session
    UnitLost,       // the unit ends here without storing: undone on the server, the office's lock let go
    InDoubt,        // the COMMIT went unanswered: the server is asked what became of the unit, by its mark
    LeftToServer,   // nothing more, nothing told: what the clean-up was for ends with the session
    EndSession,     // nothing told, but the session is ended, so that what the clean-up was for ends with it
};

PgNext pgNextAfter(PgStage stage, PgFault fault);

// The fault a failed statement's error is: on a session `dropped` or not, after its reader was handed rows
// or not, sent by the name it was `prepared` under or as it is.
PgFault pgFaultOf(const DbError &error, bool dropped, bool rowsHanded, bool prepared);

} // namespace platform::db
