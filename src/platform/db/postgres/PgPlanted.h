// What a practice's schema on a server may hold: only what the program makes. Anyone with the office's
// login could add a trigger, a rule, a policy, a function or an operator there (or on the program's search
// path, in the schema of the case-blind text), and it would run inside the program's own statements.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// One catalogue read: every trigger, rule, policy, function, operator, view, foreign table and type of
// the schema given, and everything of `public` (the case-blind text's schema) that is not the citext
// extension's own (by pg_depend). Rows: the schema, what it is, its name, the table it is on (or null).
extern const char *const kPgPlantedObjectsQuery;

// One statement: everything in `public` that is not citext's own and that the session's role may drop,
// dropped, so that what an old database held there is not reached by the practice made again (a restore).
// What another role owns stays, and refuses the next opening by the query above.
extern const char *const kPgClearPublicStatement;

// The sentence that names them, from the rows' "schema: what name [on table]" lines.
QString pgPlantedObjectsText(const QString &shownServer, const QStringList &found);

} // namespace platform::db
