// Whether the open unit is one the unit runner runs. The program's writes all go through the runner, so the
// checks a layer above makes before a commit (the posting engine's nominal moves) ask this first: a bare
// guard (the schema's set-up, a test's own fixture) writes what it is told.
#pragma once

#include "platform/db/Connection.h"

namespace platform::db {

struct RunnerUnit : UnitCheck
{
    bool byRunner = false;
    void beforeCommit() override {}
};

inline bool isRunnerUnit(Connection &conn)
{
    return conn.unitCheck<RunnerUnit>().byRunner;
}

} // namespace platform::db
