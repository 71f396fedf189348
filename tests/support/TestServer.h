// The database server the tests run on besides the SQLite files. TOLVANE_TEST_SERVER names it (libpq's
// URI, scripts/with-test-server sets it); without it there is no server leg at all, and with it the
// server leg is a real test: a server that cannot be reached fails it.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace testsupport {

// The server's address as the variable gives it; empty when it is not set. Read here and nowhere else.
QString testServerAddress();
bool haveTestServer();
// The test server's address with `database` in its path.
QString testServerAddressOf(const QString &database);

// A database of this test process alone on that server, made at the first call (afresh, from the
// server's empty template) and dropped when the process ends; the address that opens it. Throws
// platform::db::DbError when the server cannot be reached.
QString testServerDatabase();

// The server leg: a test program registered again with TOLVANE_TEST_LEG=server runs every test on the
// server, each test's practice the schemas of testServerDatabase(). Read here and nowhere else.
bool onServerLeg();
// The one choice of the legs for the cases of what only a server has: every case on the server leg, none
// on the SQLite files' (its instantiation is then empty, which GoogleTest allows where it is told to).
template <class Case> std::vector<Case> onServerLegOnly(std::vector<Case> cases)
{
    return onServerLeg() ? std::move(cases) : std::vector<Case>{};
}
// Exit code of a server-leg run with no server to run on: ctest counts it as skipped.
constexpr int kNoServerExitCode = 77;

// Where the running test's practice keeps its data files (the data setting): the data folder, or on the
// server leg the test database. In a second process, its parent's.
QString testDataPlace();
// For a second process: the parent's test database, taken over rather than made (and never dropped here).
void adoptTestServerDatabase(const QString &address);

// Every data file of the practice on the test database removed, so that a test starts with none.
void clearServerPractice();

} // namespace testsupport
