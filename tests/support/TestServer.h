// The database server the tests run on besides the SQLite files. TOLVANE_TEST_SERVER names it (libpq's
// URI, scripts/with-test-server sets it); without it there is no server leg at all, and with it the
// server leg is a real test: a server that cannot be reached fails it.
#pragma once

#include <QString>

namespace testsupport {

// The server's address as the variable gives it; empty when it is not set. Read here and nowhere else.
QString testServerAddress();
bool haveTestServer();

// A database of this test process alone on that server, made at the first call (afresh, from the
// server's empty template) and dropped when the process ends; the address that opens it. Throws
// platform::db::DbError when the server cannot be reached.
QString testServerDatabase();

} // namespace testsupport
