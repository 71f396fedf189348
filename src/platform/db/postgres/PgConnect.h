// A session made as the program makes it: its settings, the client's bounds on a server gone away, and a
// refusal at connecting named by its cause.
#pragma once

#include "platform/db/DbError.h"

#include <QByteArray>
#include <QString>
#include <libpq-fe.h>

namespace platform::db {

QByteArray sessionOptions(const QString &schema);
QByteArray stallBoundOptions(int ms);

PGconn *connectShowingState(const char *const *keywords, const char *const *values);

DbError tlsRefused(const QString &shown, const QString &text);
DbError connectRefused(const QString &server, const char *const *keywords, const char *const *values,
                       const QByteArray &verboseWords, bool needsPassword);

} // namespace platform::db
