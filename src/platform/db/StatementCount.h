// For the tests and benchmarks that count what a user action asks of the data (on a server each statement
// is a trip over the network): the program itself never reads it.
#pragma once

#include <QtGlobal>

namespace platform::db {

// The statements handed to any connection of this process so far, on either engine: each execute, query,
// scalar and stepped read once; the units' BEGIN and COMMIT and the engines' own statements not among them.
qint64 statementsRun();

} // namespace platform::db
