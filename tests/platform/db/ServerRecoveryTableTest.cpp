// What the server engine does after a fault, as one table of where the session stood and what went wrong:
// a statement is sent again only where nothing of it (and nothing else) was done, a unit whose COMMIT went
// unanswered is in doubt, never lost or sent again. No server needed.
#include "platform/db/postgres/PgRecovery.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

const char *nextName(PgNext next)
{
    switch (next) {
    case PgNext::Told:
        return "told";
    case PgNext::SendAgain:
        return "send again";
    case PgNext::SendUnprepared:
        return "send unprepared";
    case PgNext::UnitLost:
        return "unit lost";
    case PgNext::InDoubt:
        return "in doubt";
    case PgNext::LeftToServer:
        return "left to the server";
    case PgNext::EndSession:
        return "session ended";
    }
    return "?";
}

TEST(DbServerRecovery, WhatFollowsAFaultByStageAndFault)
{
    using enum PgStage;
    using enum PgFault;
    using enum PgNext;
    const struct
    {
        PgStage stage;
        PgFault fault;
        PgNext next;
    } cases[] = {
        {Outside, Refused, Told},
        {Outside, Dropped, SendAgain},
        {Outside, DroppedAfterRows, Told}, // its reader would see the rows twice
        {Outside, PlanGone, SendUnprepared},
        {Busy, Refused, Told},
        {Busy, Dropped, Told}, // the read being stepped would end early on a new session
        {Busy, DroppedAfterRows, Told},
        {Busy, PlanGone, SendUnprepared},
        {UnitOpening, Refused, UnitLost},  // the lock not had, or the BEGIN refused (a read unit's too)
        {UnitOpening, Dropped, SendAgain}, // a read unit's BEGIN and first read too, to the BEGIN's answer
        {UnitOpening, DroppedAfterRows, SendAgain},
        {UnitOpening, PlanGone, UnitLost},
        {InUnit, Refused, Told},
        {InUnit, Dropped, Told}, // the unit is gone with its session: its caller's rollback ends it here
        {InUnit, DroppedAfterRows, Told},
        {InUnit, PlanGone, Told}, // the server failed the unit: it cannot be sent again inside it
        {AtCommit, Refused, UnitLost},
        {AtCommit, Dropped, InDoubt},
        {AtCommit, DroppedAfterRows, InDoubt},
        {AtCommit, PlanGone, UnitLost},
        // A clean-up never raises a second fault over the first, nor goes on a new session.
        {CleanUp, Refused, EndSession}, // a session kept would keep the lock or the transaction
        {CleanUp, Dropped, LeftToServer},
        {CleanUp, DroppedAfterRows, LeftToServer},
        {CleanUp, PlanGone, LeftToServer},
        // A read unit's ROLLBACK, its answer read with the next statement: told to nobody.
        {ReadEnd, Refused, EndSession}, // the snapshot and read locks would stay with the session
        {ReadEnd, Dropped, LeftToServer},
        {ReadEnd, DroppedAfterRows, LeftToServer},
        {ReadEnd, PlanGone, LeftToServer},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(nextName(pgNextAfter(c.stage, c.fault)), nextName(c.next))
            << "stage " << int(c.stage) << ", fault " << int(c.fault);
}

TEST(DbServerRecovery, TheFaultIsTheSessionsLossBeforeTheServersWord)
{
    DbError gone(ErrorCategory::ConnectionLost, -1, QStringLiteral("server closed the connection"));
    gone.setNativeCode(QStringLiteral("08006"));
    DbError changed(ErrorCategory::Other, -1, QStringLiteral("cached plan must not change result type"));
    changed.setNativeCode(QStringLiteral("0A000"));
    DbError refused(ErrorCategory::Other, -1, QStringLiteral("duplicate key"));
    refused.setNativeCode(QStringLiteral("23505"));
    const struct
    {
        const DbError *error;
        bool dropped, rowsHanded, prepared;
        PgFault fault;
    } cases[] = {
        {&gone, true, false, false, PgFault::Dropped},
        {&gone, true, true, true, PgFault::DroppedAfterRows},
        {&changed, true, false, true, PgFault::Dropped},   // the session's end outweighs what it said
        {&changed, false, false, true, PgFault::PlanGone}, // a prepared statement's plan
        {&changed, false, false, false, PgFault::Refused}, // a plain statement the server does not take
        {&refused, false, false, true, PgFault::Refused},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pgFaultOf(*c.error, c.dropped, c.rowsHanded, c.prepared), c.fault)
            << c.error->nativeCode().toStdString() << (c.dropped ? " dropped" : "")
            << (c.prepared ? " prepared" : "");
}

} // namespace
