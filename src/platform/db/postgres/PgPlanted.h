// What a practice's schema on a server may hold: only what the program makes. Anyone with the office's
// login could add a trigger, a rule, a policy, a function or an operator there (or on the program's search
// path, in the schema of the case-blind text), and it would run inside the program's own statements.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

struct pg_result;

namespace platform::db {

// One catalogue read: every trigger, rule, policy, statistics object, function, operator, view, foreign
// table and type of the schema given, and everything of `public` (the case-blind text's schema) that is not
// the citext extension's own (by pg_depend); each table or sequence of the schema with row security, not
// logged or owned by another role than the session's; each table that inherits one of the schema's or that
// one of them inherits, and each foreign key of another schema's table that refers to one; each object of
// the schema that depends on one outside it but in pg_catalog or of the case-blind text; and each member of
// the case-blind text owned by another role than its type's (one added to it since its script made it).
// Rows: the schema, what it is, its name (or null), the table it is on (or null), and what is wrong with it
// (or null).
extern const char *const kPgPlantedObjectsQuery;

// One catalogue read of the schema given: its tables, their columns, the indexes that back no key, and
// every constraint. Rows: what it is ("table", "column", "index", "unique index", or the constraint's
// pg_constraint.contype), its name, the table it is on (or null), a key's columns in its order joined by
// commas, the table a foreign key refers to, its definition (a column's type, collation, nullability,
// identity and its counter's range, default or generation; an index's method, uniqueness, columns,
// operator classes, collations, options, expressions and condition; a constraint's as the server writes
// it) alike whatever the session's search path and read without waiting for a lock, and for an identity
// column the expression that
// reads its table's highest key (an index read), its counter (a sequence's oid; its last value is read with
// the key, as reading it locks it) and its counter's largest value.
extern const char *const kPgSchemaNamesQuery;

// One statement: everything in `public` that is not citext's own and that the session's role may drop,
// dropped, so that what an old database held there is not reached by the practice made again (a restore).
// What another role owns stays, and refuses the next opening by the query above.
extern const char *const kPgClearPublicStatement;

// The rows of kPgSchemaNamesQuery that are not among the program's own names of the schema (OwnNames.h),
// and those that are but are defined otherwise than any of `definitions` (the same query's rows of schemas
// made by the program's own DDL, by key; none compared when null), each as "in the schema … the what name
// [on table]"; `ownTable` is set when one of its tables is the program's (a schema with none is another
// program's, not one something was planted in).
QStringList pgNamesNotOwn(const pg_result *rows, const QString &schema, const QSet<QString> &own,
                          const QHash<QString, QStringList> *definitions, bool &ownTable);

// Whether kPgSchemaNamesQuery's rows hold one of the program's own tables.
bool pgHoldsOwnTable(const pg_result *rows, const QSet<QString> &own);

// The definitions of kPgSchemaNamesQuery's rows added to those accepted for each key of the program's own
// names.
void pgAddDefinitions(const pg_result *rows, QHash<QString, QStringList> &definitions);

// For the tests: the program's own definitions made so far in this process forgotten.
void pgForgetOwnDefinitions();

// The sentence that names them, from the rows' "schema: what name [on table]" lines.
QString pgPlantedObjectsText(const QString &shownServer, const QStringList &found);

} // namespace platform::db
