// What a practice's schema on a server may hold: only what the program makes. Anyone with the office's
// login could add a trigger, a rule, a policy, a function or an operator there (or on the program's search
// path, in the schema of the case-blind text), and it would run inside the program's own statements.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

struct pg_result;

namespace platform::db {

// One catalogue read: every trigger, rule, policy, function, operator, view, foreign table and type of
// the schema given, and everything of `public` (the case-blind text's schema) that is not the citext
// extension's own (by pg_depend). Rows: the schema, what it is, its name, the table it is on (or null).
extern const char *const kPgPlantedObjectsQuery;

// One catalogue read of the schema given: its tables, their columns, the indexes that back no key, and
// every constraint. Rows: what it is ("table", "column", "index", "unique index", or the constraint's
// pg_constraint.contype), its name, the table it is on (or null), a key's columns in its order joined by
// commas, and the table a foreign key refers to.
extern const char *const kPgSchemaNamesQuery;

// One statement: everything in `public` that is not citext's own and that the session's role may drop,
// dropped, so that what an old database held there is not reached by the practice made again (a restore).
// What another role owns stays, and refuses the next opening by the query above.
extern const char *const kPgClearPublicStatement;

// The rows of kPgSchemaNamesQuery that are not among the program's own names of the schema (OwnNames.h),
// each as "in the schema … the what name [on table]"; `ownTable` is set when one of its tables is the
// program's (a schema with none is another program's, not one something was planted in).
QStringList pgNamesNotOwn(const pg_result *rows, const QString &schema, const QSet<QString> &own,
                          bool &ownTable);

// The sentence that names them, from the rows' "schema: what name [on table]" lines.
QString pgPlantedObjectsText(const QString &shownServer, const QStringList &found);

} // namespace platform::db
