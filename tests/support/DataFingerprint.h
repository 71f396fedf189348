// What the file a connection is open on holds, taken before and after a step to tell that it wrote nothing.
#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace testsupport {

// Every row of every table of the connection's file, one line each ("Table|value|value…"), sorted, with the
// engine's own mark of a write, so that a row written again with the values it had counts as written too:
// SQLite's count of the rows this connection changed, a server's transaction number on every row.
QStringList dataFingerprint(platform::db::Connection &conn);

// The marks every writing unit on a server writes with itself (UnitMarks): random, and no data of the
// practice's, so a comparison of what a file holds leaves them out.
inline bool isUnitMarks(const QString &table)
{
    return table.compare(QLatin1String("UnitMarks"), Qt::CaseInsensitive) == 0;
}

// The lines only `before` has ("- …") and only `after` has ("+ …"): empty when nothing was written.
QStringList fingerprintChanges(const QStringList &before, const QStringList &after);

} // namespace testsupport
