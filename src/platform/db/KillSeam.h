// For the tests of a task killed part-way on a server, to show that the server keeps its units whole: the
// program itself never sets it.
#pragma once

#include <QtGlobal>

namespace platform::db {

// The process killed (SIGKILL) just before it sends the server its `n`th statement from now on, counted
// over all its connections; 0 never.
void killBeforeServerStatement(qint64 n);
// The statements this process has sent the server so far.
qint64 serverStatementsSent();
// The server connections this process has made so far (each one made again after a loss among them).
qint64 serverConnectionsMade();
// The round trips this process has made to a server so far: each time it sent and then waited for the
// answers (statements sent together in one pipeline are one).
qint64 serverTripsMade();

} // namespace platform::db
