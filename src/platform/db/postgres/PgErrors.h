// What the server's error codes (SQLSTATE) mean to the program.
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/ServerRefusal.h"

#include <QByteArray>
#include <QString>

struct pg_conn;
struct pg_result;

namespace platform::db {

ErrorCategory categoryOfState(const QString &sqlState);

// A failed connection's words as libpq gives them with the server's SQLSTATE shown (PQERRORS_VERBOSE):
// the first SQLSTATE a server sent (empty where libpq stopped before any did), and the words as libpq
// gives them by default.
QString refusalStateIn(const QByteArray &verboseWords);
QString refusalWordsIn(const QByteArray &verboseWords);

// Why the connection was refused: by the server's SQLSTATE where it sent one, else by what libpq stopped
// at (a password it does not have, the TLS the server could not give, no server).
ServerRefusal serverRefusalOf(const QString &sqlState, const QString &words, bool needsPassword);

// The native code an opening's error carries for each refusal, and back.
QString refusalCode(ServerRefusal refusal);

// An error the server sent with its code (none: libpq's own), counted where it undoes a unit to keep
// writers apart (WriteLockSeam.h).
DbError serverError(const QString &sqlState, const QString &text);
DbError serverNotOpen();
// The failure a result carries, or the connection's loss where the server sent no code.
DbError errorOf(pg_conn *conn, const pg_result *r);
// The connection's loss as it stands (or that none is open).
DbError lostOrNotOpen(const pg_conn *conn);

} // namespace platform::db
