/*
 * Refuses a PostgreSQL schema holding objects, definitions or counters the program did not make.
 * Control enters at pgRefusePlantedObjects and runs through refusePlantedObjectsIn, which gathers
 * findings from two catalogue queries and throws one DbError naming them all. The rows of the
 * second query become keys, matched against the program's own names and then against the
 * definitions its DDL yields in temporary tables that are rolled back. Those definitions are kept
 * for the whole process behind a mutex. Counters are read last, once nothing else was found. The
 * C++ reads both queries' columns by number, so their order must change on both sides together.
 */
#include "platform/db/postgres/PgPlanted.h"

#include "platform/db/OwnNames.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/postgres/PgEngineClass.h"

#include <QHash>
#include <QStringList>
#include <libpq-fe.h>

namespace platform::db {

// Takes the schema's name as its one parameter and gives schema, kind, name, table and remark, of
// which the last three may be NULL; refusePlantedObjectsIn joins them into a sentence. Its
// branches cover extra objects in the schema or in public, the schema's tables with altered
// properties, inheritance across or within it, foreign keys reaching in from other schemas,
// dependencies leading out of it, and citext members whose owner is not that of the citext type.
// Where the schema does not exist, s is empty, so only the rows about public and citext can come
// back.
const char *const kPgPlantedObjectsQuery =
    R"(WITH s AS (SELECT oid, nspname FROM pg_namespace WHERE nspname = ?),
rel AS (SELECT c.* FROM pg_class c JOIN s ON s.oid = c.relnamespace),
case_blind AS (
  SELECT e.oid, (SELECT t.typowner FROM pg_type t WHERE t.oid = to_regtype('public.citext')) AS owner
    FROM pg_extension e WHERE e.extname = 'citext'),
objects AS (
  SELECT 'pg_trigger'::regclass AS cls, t.oid, c.relnamespace AS ns, 'trigger' AS what, t.tgname::text AS name,
         c.relname::text AS rel
    FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE NOT t.tgisinternal
  UNION ALL
  SELECT 'pg_rewrite'::regclass, r.oid, c.relnamespace, 'rule', r.rulename::text, c.relname::text
    FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class WHERE r.rulename <> '_RETURN'
  UNION ALL
  SELECT 'pg_policy'::regclass, p.oid, c.relnamespace, 'policy', p.polname::text, c.relname::text
    FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid
  UNION ALL
  SELECT 'pg_statistic_ext'::regclass, x.oid, c.relnamespace, 'statistics', x.stxname::text, c.relname::text
    FROM pg_statistic_ext x JOIN pg_class c ON c.oid = x.stxrelid
  UNION ALL
  SELECT 'pg_proc'::regclass, oid, pronamespace, 'function', proname::text, NULL FROM pg_proc
  UNION ALL
  SELECT 'pg_operator'::regclass, oid, oprnamespace, 'operator', oprname::text, NULL FROM pg_operator
  UNION ALL
  SELECT 'pg_class'::regclass, oid, relnamespace,
         CASE relkind WHEN 'v' THEN 'view' WHEN 'm' THEN 'view' WHEN 'f' THEN 'foreign table'
                      WHEN 'S' THEN 'sequence' ELSE 'table' END, relname::text, NULL
    FROM pg_class WHERE relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
  UNION ALL
  SELECT 'pg_type'::regclass, oid, typnamespace, 'type', typname::text, NULL
    FROM pg_type WHERE typtype IN ('b', 'd', 'e', 'r', 'm') AND typcategory <> 'A'
),
types AS (SELECT t.oid FROM pg_type t JOIN s ON s.oid = t.typnamespace),
keys AS (SELECT k.oid FROM pg_constraint k JOIN s ON s.oid = k.connamespace),
case_blind_own AS (
  SELECT m.classid, m.objid FROM pg_depend m JOIN case_blind b ON b.oid = m.refobjid
   WHERE m.refclassid = 'pg_extension'::regclass AND m.deptype = 'e'),
-- The schema's own objects that may depend on others, and what each depends on outside it, but for the
-- server's own and the case-blind text's.
ours AS (
  SELECT 'pg_class'::regclass::oid AS classid, oid FROM rel
  UNION ALL SELECT 'pg_type'::regclass::oid, oid FROM types
  UNION ALL SELECT 'pg_attrdef'::regclass::oid, a.oid FROM pg_attrdef a WHERE a.adrelid IN (SELECT oid FROM rel)
  UNION ALL SELECT 'pg_constraint'::regclass::oid, oid FROM keys
),
leaning AS MATERIALIZED (
  SELECT d.classid, d.objid, d.objsubid, d.refclassid, d.refobjid, d.refobjsubid
    FROM ours o JOIN pg_depend d ON d.classid = o.classid AND d.objid = o.oid
   WHERE d.refobjid >= 16384
     AND NOT (d.refclassid = 'pg_class'::regclass AND d.refobjid IN (SELECT oid FROM rel))
     AND NOT (d.refclassid = 'pg_type'::regclass AND d.refobjid IN (SELECT oid FROM types))
     AND NOT (d.refclassid = 'pg_constraint'::regclass AND d.refobjid IN (SELECT oid FROM keys))
     AND NOT (d.refclassid = 'pg_namespace'::regclass AND d.refobjid IN (SELECT oid FROM s))
     AND NOT EXISTS (SELECT 1 FROM case_blind_own m WHERE m.classid = d.refclassid AND m.objid = d.refobjid)
),
-- The case-blind text's members, with their owners: each the owner of its type, as its script made them.
members AS (
  SELECT d.classid, d.objid, b.owner AS expected,
         CASE d.classid
           WHEN 'pg_proc'::regclass THEN (SELECT proowner FROM pg_proc WHERE oid = d.objid)
           WHEN 'pg_type'::regclass THEN (SELECT typowner FROM pg_type WHERE oid = d.objid)
           WHEN 'pg_operator'::regclass THEN (SELECT oprowner FROM pg_operator WHERE oid = d.objid)
           WHEN 'pg_opclass'::regclass THEN (SELECT opcowner FROM pg_opclass WHERE oid = d.objid)
           WHEN 'pg_opfamily'::regclass THEN (SELECT opfowner FROM pg_opfamily WHERE oid = d.objid)
           WHEN 'pg_cast'::regclass THEN (SELECT COALESCE(p.proowner, b.owner) FROM pg_cast k
                                            LEFT JOIN pg_proc p ON p.oid = k.castfunc WHERE k.oid = d.objid)
         END AS owner
    FROM pg_depend d JOIN case_blind b ON b.oid = d.refobjid
   WHERE d.refclassid = 'pg_extension'::regclass AND d.deptype = 'e'
)
SELECT n.nspname::text, o.what, o.name, o.rel, NULL FROM objects o JOIN pg_namespace n ON n.oid = o.ns
 WHERE (n.oid = (SELECT oid FROM s) AND o.what NOT IN ('table', 'sequence'))
    OR (n.nspname = 'public' AND NOT EXISTS (
          SELECT 1 FROM pg_depend d JOIN pg_extension e ON e.oid = d.refobjid
           WHERE d.classid = o.cls AND d.objid = o.oid AND d.refclassid = 'pg_extension'::regclass
             AND d.deptype = 'e' AND e.extname = 'citext'))
UNION ALL
SELECT s.nspname::text, CASE r.relkind WHEN 'S' THEN 'sequence' ELSE 'table' END, r.relname::text, NULL,
       concat_ws(', ', CASE WHEN r.relrowsecurity OR r.relforcerowsecurity THEN 'with row security' END,
                 CASE WHEN r.relpersistence = 'u' THEN 'unlogged' END,
                 CASE WHEN pg_get_userbyid(r.relowner) <> current_user
                      THEN 'owned by the role ' || pg_get_userbyid(r.relowner) END)
  FROM rel r, s
 WHERE r.relkind IN ('r', 'p', 'S')
   AND (r.relrowsecurity OR r.relforcerowsecurity OR r.relpersistence = 'u'
        OR pg_get_userbyid(r.relowner) <> current_user)
UNION ALL
SELECT cn.nspname::text, 'table', c.relname::text, NULL, 'which inherits ' || pn.nspname || '.' || p.relname
  FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid JOIN pg_namespace cn ON cn.oid = c.relnamespace
  JOIN pg_class p ON p.oid = i.inhparent JOIN pg_namespace pn ON pn.oid = p.relnamespace
 WHERE c.relnamespace = (SELECT oid FROM s) OR p.relnamespace = (SELECT oid FROM s)
UNION ALL
SELECT cn.nspname::text, 'foreign key', k.conname::text, c.relname::text,
       'which refers to ' || s.nspname || '.' || f.relname
  FROM pg_constraint k JOIN pg_class f ON f.oid = k.confrelid JOIN s ON s.oid = f.relnamespace
  JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace cn ON cn.oid = c.relnamespace
 WHERE c.relnamespace <> s.oid
UNION ALL
SELECT s.nspname::text, pg_describe_object(l.classid, l.objid, l.objsubid), NULL, NULL,
       'which depends on ' || pg_describe_object(l.refclassid, l.refobjid, l.refobjsubid)
  FROM leaning l, s
 WHERE (pg_identify_object(l.refclassid, l.refobjid, 0)).schema IS DISTINCT FROM 'pg_catalog'
   AND (pg_identify_object(l.refclassid, l.refobjid, 0)).schema IS DISTINCT FROM s.nspname
UNION ALL
SELECT COALESCE((pg_identify_object(m.classid, m.objid, 0)).schema, 'public'),
       (pg_identify_object(m.classid, m.objid, 0)).type, (pg_identify_object(m.classid, m.objid, 0)).identity,
       NULL, 'added to the case-blind text (citext)'
  FROM members m WHERE m.owner IS DISTINCT FROM m.expected
 ORDER BY 1, 2, 3)";

// Each row's definition from the catalogue's own fields, alike whatever the session's search path and
// read without a lock (the server's deparsing of a default or an index waits for a table a task holds): a
// default's or an index expression's stored tree without its places in the statement's text, an index's
// columns by name and its operator classes, collations and options by the catalogue's numbers (compared
// within one database), a key as the server writes it (a name the path would show unqualified shown without
// its schema on every side: `public` holds nothing but citext).
const char *const kPgSchemaNamesQuery = R"(WITH s AS (SELECT oid, nspname FROM pg_namespace WHERE nspname = ?)
SELECT 'table', c.relname::text, NULL, NULL, NULL, NULL, NULL, NULL, NULL
  FROM pg_class c JOIN s ON s.oid = c.relnamespace
 WHERE c.relkind IN ('r', 'p')
UNION ALL
SELECT 'column', a.attname::text, c.relname::text, NULL, NULL,
       concat_ws(' ', tn.nspname || '.' || t.typname, CASE WHEN t.typtype <> 'b' THEN 'of kind ' || t.typtype::text END,
                 CASE WHEN a.atttypmod <> -1 THEN 'modified ' || a.atttypmod END,
                 CASE WHEN a.attcollation <> t.typcollation THEN
                   (SELECT 'collation ' || cn.nspname || '.' || co.collname FROM pg_collation co
                      JOIN pg_namespace cn ON cn.oid = co.collnamespace WHERE co.oid = a.attcollation) END,
                 CASE WHEN a.attnotnull THEN 'not null' END,
                 CASE a.attidentity WHEN 'a' THEN 'identity always' WHEN 'd' THEN 'identity' END,
                 CASE WHEN q.seqrelid IS NOT NULL THEN
                   concat_ws(' ', 'counter', q.seqtypid, q.seqincrement, q.seqmin, q.seqmax,
                             CASE WHEN q.seqcycle THEN 'cycle' END) END,
                 CASE WHEN a.attgenerated <> '' THEN 'generated ' WHEN d.adbin IS NOT NULL THEN 'default ' END
                   || regexp_replace(d.adbin::text, ' :location -?[0-9]+', '', 'g')),
       CASE WHEN q.seqrelid IS NOT NULL THEN format('(SELECT max(%I) FROM %I.%I)', a.attname, s.nspname, c.relname) END,
       q.seqrelid::text, q.seqmax
  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN s ON s.oid = c.relnamespace
  JOIN pg_type t ON t.oid = a.atttypid JOIN pg_namespace tn ON tn.oid = t.typnamespace
  LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
  LEFT JOIN LATERAL (
    SELECT q.* FROM pg_depend dq JOIN pg_sequence q ON q.seqrelid = dq.objid
     WHERE a.attidentity <> '' AND dq.classid = 'pg_class'::regclass AND dq.refclassid = 'pg_class'::regclass
       AND dq.refobjid = a.attrelid AND dq.refobjsubid = a.attnum AND dq.deptype = 'i') q ON true
 WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped
UNION ALL
SELECT CASE WHEN x.indisunique THEN 'unique index' ELSE 'index' END, i.relname::text, c.relname::text, NULL, NULL,
       concat_ws(' ', (SELECT amname FROM pg_am WHERE oid = i.relam), CASE WHEN x.indisunique THEN 'unique' END,
                 CASE WHEN x.indnullsnotdistinct THEN 'nulls not distinct' END, x.indnkeyatts,
                 (SELECT string_agg(COALESCE(a.attname::text, '(expression)'), ',' ORDER BY u.at)
                    FROM unnest(x.indkey) WITH ORDINALITY AS u(num, at)
                    LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = u.num),
                 'classes ' || x.indclass::text, 'collations ' || x.indcollation::text, 'options ' || x.indoption::text,
                 'expressions ' || regexp_replace(x.indexprs::text, ' :location -?[0-9]+', '', 'g'),
                 'where ' || regexp_replace(x.indpred::text, ' :location -?[0-9]+', '', 'g')),
       NULL, NULL, NULL
  FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class c ON c.oid = x.indrelid
  JOIN s ON s.oid = c.relnamespace
 WHERE NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.conrelid = x.indrelid
                      AND k.contype IN ('p', 'u', 'x'))
UNION ALL
SELECT k.contype::text, k.conname::text, c.relname::text,
       (SELECT string_agg(a.attname::text, ',' ORDER BY u.at) FROM unnest(k.conkey) WITH ORDINALITY AS u(num, at)
          JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.num),
       f.relname::text,
       concat_ws(' ', replace(regexp_replace(pg_get_constraintdef(k.oid), ' REFERENCES [^ (]+\.', ' REFERENCES '),
                              'public.', ''),
                 CASE WHEN f.relnamespace <> s.oid THEN 'elsewhere' END),
       NULL, NULL, NULL
  FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN s ON s.oid = c.relnamespace
  LEFT JOIN pg_class f ON f.oid = k.confrelid)";

// Drops from public what the current role has the owner's rights to, except the members of the
// citext extension; what belongs to other roles stays. The passes go from relations to operators,
// functions and then types. CASCADE may already have removed an object listed for a later pass,
// which is why each statement says IF EXISTS. CASCADE also reaches objects in other schemas that
// depend on a dropped one. An operator's name goes in with %s, since quoting it as an identifier
// would not parse, and a missing operand is written NONE.
const char *const kPgClearPublicStatement = R"(DO $clear$
DECLARE one record;
BEGIN
  FOR one IN
    SELECT x.sql FROM (
      SELECT 'pg_class'::regclass AS cls, c.oid, c.relowner AS owner,
             format('DROP %s IF EXISTS public.%I CASCADE',
                    CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                   WHEN 'f' THEN 'FOREIGN TABLE' WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END,
                    c.relname) AS sql, 1 AS pass
        FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
      UNION ALL
      SELECT 'pg_operator'::regclass, o.oid, o.oprowner,
             format('DROP OPERATOR IF EXISTS public.%s (%s, %s) CASCADE', o.oprname,
                    COALESCE(format_type(o.oprleft, NULL), 'NONE'), COALESCE(format_type(o.oprright, NULL), 'NONE')),
             2
        FROM pg_operator o WHERE o.oprnamespace = 'public'::regnamespace
      UNION ALL
      SELECT 'pg_proc'::regclass, p.oid, p.proowner,
             format('DROP %s IF EXISTS public.%I(%s) CASCADE',
                    CASE p.prokind WHEN 'p' THEN 'PROCEDURE' WHEN 'a' THEN 'AGGREGATE' ELSE 'FUNCTION' END,
                    p.proname, pg_get_function_identity_arguments(p.oid)),
             3
        FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace
      UNION ALL
      SELECT 'pg_type'::regclass, t.oid, t.typowner,
             format('DROP %s IF EXISTS public.%I CASCADE', CASE t.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END,
                    t.typname),
             4
        FROM pg_type t WHERE t.typnamespace = 'public'::regnamespace AND t.typtype IN ('b', 'd', 'e', 'r', 'm')
         AND t.typcategory <> 'A'
    ) x
    WHERE pg_has_role(x.owner, 'USAGE')
      AND NOT EXISTS (SELECT 1 FROM pg_depend d JOIN pg_extension e ON e.oid = d.refobjid
                       WHERE d.classid = x.cls AND d.objid = x.oid AND d.refclassid = 'pg_extension'::regclass
                         AND d.deptype = 'e' AND e.extname = 'citext')
    ORDER BY x.pass
  LOOP
    EXECUTE one.sql;
  END LOOP;
END
$clear$)";

namespace {

// A row of kPgSchemaNamesQuery: its key among the program's own names (empty for what the program never
// makes), and the object as the refusal names it.
struct NamedRow
{
    // The first column as it came, such as "table", "unique index" or the one letter of a
    // constraint; pgNamesNotOwn recognises tables by it.
    QString what;
    // Built by the same own...Key helpers for the program's temporary tables and for the schema
    // under check, which is what lets the two be matched.
    QString key;
    // For a row of kind "u", name k1, table t and columns "a,b" this is "the unique constraint k1
    // (a, b) on t".
    QString shown;
};

// Reads columns 0 to 4 of the row: kind, name, table, a constraint's columns and the table a
// foreign key refers to. The later columns are left to the callers: 5 is the definition, 6 the
// read of a counter's highest key, 7 the sequence's id and 8 its largest value.
NamedRow namedRow(const pg_result *rows, int row)
{
    // libpq gives an empty string for a NULL field, so a column that does not apply to this kind
    // of row arrives here as empty text.
    const auto at = [rows, row](int column) { return QString::fromUtf8(PQgetvalue(rows, row, column)); };
    const QString what = at(0);
    const QString name = at(1);
    const QString table = at(2);
    // Skipping empty parts turns the NULL of a table, column or index row into an empty list
    // instead of a list with one empty name.
    const QStringList columns = at(3).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString key;
    QString shown = what;
    if (what == QLatin1String("table")) {
        key = ownTableKey(name);
    } else if (what == QLatin1String("column")) {
        key = ownColumnKey(table, name);
    } else if (what.endsWith(QLatin1String("index"))) {
        // The kind is "index" or "unique index", so the ending catches both and the beginning
        // tells whether the index is unique.
        key = ownIndexKey(table, name, what.startsWith(QLatin1String("unique")));
    } else if (what == QLatin1String("p")) {
        // Primary, unique and foreign keys are identified by table and columns, without the
        // constraint's name. One that the server or an older file named differently still matches;
        // its name serves only for the message.
        key = ownPrimaryKeyKey(table, columns);
        shown = QStringLiteral("primary key");
    } else if (what == QLatin1String("u")) {
        key = ownUniqueKey(table, columns);
        shown = QStringLiteral("unique constraint");
    } else if (what == QLatin1String("f")) {
        key = ownForeignKeyKey(table, columns, at(4));
        shown = QStringLiteral("foreign key");
    } else {
        // A check, an exclusion or a constraint trigger: nothing the program makes.
        shown = what == QLatin1String("c") ? QStringLiteral("check") : QStringLiteral("constraint");
    }
    QString item = QStringLiteral("the %1 %2").arg(shown, name);
    // Constraint rows are the ones whose kind is a single letter, so the column list is shown for
    // them alone.
    if (!columns.isEmpty() && what.size() == 1)
        item += QStringLiteral(" (%1)").arg(columns.join(QStringLiteral(", ")));
    if (!table.isEmpty())
        item += QStringLiteral(" on ") + table;
    return {what, key, item};
}

// Whether each of the program's own names that kPgSchemaNamesQuery's rows define is among `definitions`.
bool pgAllDefined(const pg_result *rows, const QSet<QString> &own,
                  const QHash<QString, QStringList> &definitions)
{
    for (int row = 0; row < PQntuples(rows); ++row) {
        // Table rows have NULL as their definition, so there is nothing about them to look up;
        // columns, indexes and constraints have text here.
        if (PQgetisnull(rows, row, 5))
            continue;
        const NamedRow named = namedRow(rows, row);
        // One of the program's names without a known definition means the passes made so far do
        // not cover this schema, and the caller goes on to make the others.
        if (!named.key.isEmpty() && own.contains(named.key) && !definitions.contains(named.key))
            return false;
    }
    return true;
}

} // namespace

// Tells whether the schema is the program's at all, before the costlier comparison of definitions.
// One table with a known name is enough; columns, indexes and keys do not count.
bool pgHoldsOwnTable(const pg_result *rows, const QSet<QString> &own)
{
    for (int row = 0; row < PQntuples(rows); ++row)
        if (qstrcmp(PQgetvalue(rows, row, 0), "table") == 0 &&
            own.contains(ownTableKey(QString::fromUtf8(PQgetvalue(rows, row, 1)))))
            return true;
    return false;
}

// Adds to what `definitions` already holds, so it can be called once for each pass of the DDL. If
// one pass makes a column as D1 and a later one as D2, its key ends with both, and a schema with
// either is accepted.
void pgAddDefinitions(const pg_result *rows, QHash<QString, QStringList> &definitions)
{
    for (int row = 0; row < PQntuples(rows); ++row) {
        const NamedRow named = namedRow(rows, row);
        // An empty key marks something the program never makes, and storing it would lump
        // unrelated objects together under one entry.
        if (named.key.isEmpty() || PQgetisnull(rows, row, 5))
            continue;
        // The operator[] creates an empty list for a new key, which is filled at once below, so a
        // key that is present has at least one accepted definition.
        QStringList &accepted = definitions[named.key];
        const QString definition = QString::fromUtf8(PQgetvalue(rows, row, 5));
        if (!accepted.contains(definition))
            accepted << definition;
    }
}

// Works in two ways. With null `definitions` it reports only names outside `own`; with definitions
// it also reports own names whose text differs from each accepted one. The second list therefore
// holds everything in the first, and a difference in length means that some definition differs,
// which is how refusePlantedObjectsIn compares the two.
QStringList pgNamesNotOwn(const pg_result *rows, const QString &schema, const QSet<QString> &own,
                          const QHash<QString, QStringList> *definitions, bool &ownTable)
{
    // Reset on each call, as the caller passes the same variable for several comparisons and the
    // answer must come from these rows alone.
    ownTable = false;
    QStringList found;
    for (int row = 0; row < PQntuples(rows); ++row) {
        const NamedRow named = namedRow(rows, row);
        if (!named.key.isEmpty() && own.contains(named.key)) {
            // Stays true once one of the program's tables was met, whatever the order of the rows.
            ownTable = ownTable || named.what == QLatin1String("table");
            if (definitions) {
                const auto expected = definitions->constFind(named.key);
                const QString there = QString::fromUtf8(PQgetvalue(rows, row, 5));
                // A name with no definition to compare is judged by name only. That holds for each
                // table, since pgAddDefinitions stores nothing for a row whose definition is NULL.
                if (expected != definitions->constEnd() && !expected->contains(there))
                    found << QStringLiteral(
                                 "in the schema %1 %2, defined otherwise than the program makes it")
                                 .arg(schema, named.shown);
            }
            continue;
        }
        // Reached with an empty key, as for a check constraint, or with a key that is not among
        // the program's names.
        found << QStringLiteral("in the schema %1 %2").arg(schema, named.shown);
    }
    return found;
}

// The findings are joined with semicolons because a single one may contain commas, as in "in the
// schema s the table t, unlogged".
QString pgPlantedObjectsText(const QString &shownServer, const QStringList &found)
{
    return QStringLiteral("The database %1 holds what the program does not make, and nothing is opened: %2. "
                          "Ask whoever looks after the server to remove it.")
        .arg(shownServer, found.join(QStringLiteral("; ")));
}

namespace {

// The program's own definitions of each schema's columns, indexes and keys, as the server writes them: made
// once per process for each database and DDL, in temporary tables that are never committed.
struct OwnDefinitions
{
    // What one DDL gives on one database. The list may hold several entries for the same DDL, made
    // with different numbers of passes.
    struct Made
    {
        // Compared in full when an entry is looked up, so a changed DDL does not meet definitions
        // made from another one.
        QVector<QStringList> ddl;
        int passes = 0; // of ddl's, from the first
        // Shared and const, so a caller can go on reading it without the lock, even after
        // pgForgetOwnDefinitions has emptied the map.
        std::shared_ptr<const QHash<QString, QStringList>> definitions;
    };
    // Guards `made`. ownDefinitionsOf takes it once to look up and once to store, but not while it
    // talks to the server. Two threads may therefore make the same definitions and both append
    // them, which the lookup copes with.
    std::mutex lock;
    QHash<QString, QVector<Made>> made; // by database: the schemas of one kind share theirs
};

// Never destroyed, as the shares.
OwnDefinitions &ownDefinitions()
{
    static auto *definitions = new OwnDefinitions;
    return *definitions;
}

} // namespace

// Makes the next comparison run the DDL again. Definitions already handed out live on through
// their shared pointers, so a check under way in another thread is not disturbed.
void pgForgetOwnDefinitions()
{
    const std::lock_guard guard(ownDefinitions().lock);
    ownDefinitions().made.clear();
}

// The case-blind text is taken from public alone, the one schema beside the practice's on the path.
void PgEngine::refuseCaseBlindTextElsewhere(const char *extensionSchema, const QString &shown)
{
    if (qstrcmp(extensionSchema, "public") == 0)
        return;
    DbError error(ErrorCategory::Other, -1,
                  QStringLiteral("The database %1 has the case-blind text (the citext extension) in the "
                                 "schema %2, and nothing is opened: the program takes it only from "
                                 "public. Ask whoever looks after the server to move it there (ALTER "
                                 "EXTENSION citext SET SCHEMA public).")
                      .arg(shown, QString::fromUtf8(extensionSchema)));
    // The same native code as for planted objects and bad counters, so code that looks at it
    // treats these refusals alike; the message tells them apart.
    error.setNativeCode(QLatin1String(kPlantedObjectsCode));
    throw error;
}

// The case-blind text type of the database (citext), or plain text where it has none. It is kept in
// public, the one schema beside the practice's on the search path, which the opening checks holds
// nothing else; in any other schema it is refused, not looked for.
Oid PgEngine::caseBlindTextType(const QString &shown)
{
    // A SELECT without FROM gives one row even where citext is missing. The type's id is NULL if
    // public has no such type, as to_regtype does not raise an error, and the schema's name is
    // NULL if the extension is not installed.
    const PgResult r = run(QStringLiteral("SELECT to_regtype('public.citext')::oid, (SELECT "
                                          "extnamespace::regnamespace::text FROM pg_extension WHERE "
                                          "extname = 'citext')"),
                           {});
    // Checked before the type's id: with the extension in another schema that id may be NULL, and
    // the fallback to plain text below would hide the reason.
    if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 1))
        refuseCaseBlindTextElsewhere(PQgetvalue(r.get(), 0, 1), shown);
    if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0))
        return Oid(QByteArray(PQgetvalue(r.get(), 0, 0)).toUInt());
    return kPgText;
}

// Nothing but what the program makes is in `schema` or on the program's search path, each of its
// columns, indexes and keys defined as the program defines it, and each of its counters with room.
void PgEngine::refusePlantedObjectsIn(const QString &schema, const QString &shown)
{
    // These rows are findings already, one for each object, whereas the rows of
    // kPgSchemaNamesQuery further down list everything named in the schema and still have to be
    // compared.
    const PgResult r = run(QString::fromLatin1(kPgPlantedObjectsQuery), {schema});
    QStringList found;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        const auto at = [&r, row](int column) { return QString::fromUtf8(PQgetvalue(r.get(), row, column)); };
        // A row of public, trigger, t1, orders and NULL becomes "in the schema public the trigger
        // t1 on orders". A dependency row has its whole description in the second column and NULL
        // as its name, hence the tests for NULL below.
        QString item = QStringLiteral("in the schema %1 the %2").arg(at(0), at(1));
        if (!PQgetisnull(r.get(), row, 2))
            item += QLatin1Char(' ') + at(2);
        if (!PQgetisnull(r.get(), row, 3))
            item += QStringLiteral(" on ") + at(3);
        if (!PQgetisnull(r.get(), row, 4))
            item += QStringLiteral(", ") + at(4);
        found << item;
    }
    // Stays true for a schema without a list of own names, so that whatever is found there is
    // refused as planted and not as another program's data.
    bool ownTable = true;
    std::optional<PgResult> names;
    // Without a list of own names neither names, definitions nor counters are checked, and the
    // findings above decide alone.
    if (const std::optional<QSet<QString>> own = ownSchemaNames(schema)) {
        names = run(QString::fromLatin1(kPgSchemaNamesQuery), {schema});
        // Another program's schema is not compared with the program's definitions, nor one already
        // refused where they cannot be made (a database without the case-blind text).
        const bool planted = !found.isEmpty();
        std::shared_ptr<const QHash<QString, QStringList>> definitions;
        // The comparison by name only. It is the result where the schema holds none of the
        // program's tables or the definitions cannot be made, and otherwise the measure for the
        // comparison with definitions.
        QStringList notOwn = pgNamesNotOwn(names->get(), schema, *own, nullptr, ownTable);
        if (pgHoldsOwnTable(names->get(), *own)) {
            try {
                // A schema of the program's current DDL is wholly its first pass's; the later passes (what
                // older files were upgraded to) are made only for one that is not.
                definitions = ownDefinitionsOf(schema, shown, false);
                QStringList compared = pgNamesNotOwn(names->get(), schema, *own, definitions.get(), ownTable);
                // With two foreign names, notOwn has 2 entries; if a column also differs from the
                // first pass, compared has 3, and the later passes are made. They are made as well
                // if an own name has no definition yet. Null definitions, for a schema without
                // DDL, skip this step and leave the comparison by name.
                if (definitions &&
                    (compared.size() != notOwn.size() || !pgAllDefined(names->get(), *own, *definitions))) {
                    // These include the first pass's definitions, so an object passes if it
                    // matches any of the passes. The list is then built anew, which drops
                    // differences that a later pass explains.
                    definitions = ownDefinitionsOf(schema, shown, true);
                    compared = pgNamesNotOwn(names->get(), schema, *own, definitions.get(), ownTable);
                }
                notOwn = compared;
            } catch (const DbError &) {
                // The failure is passed over only where something planted was found, since that
                // leads to a refusal below anyway, and only while the connection still works.
                // Otherwise it goes on to the caller, as the schema would count as compared when
                // it was not.
                if (!planted || !session_.conn || PQstatus(session_.conn) != CONNECTION_OK)
                    throw;
            }
        }
        found << notOwn;
        // With planted objects the refusal has to name them, so the shorter message about another
        // program's data is kept for a schema where the first query found nothing.
        ownTable = ownTable || planted;
    }
    // The only way through without a refusal. Reading the counters touches the tables themselves,
    // so it waits until the lists of findings are known to be empty. An empty schema gets here too
    // and has no counters to read.
    if (found.isEmpty()) {
        if (names)
            refuseCountersWithoutRoom(names->get(), schema, shown);
        return;
    }
    // There are foreign names but none of the program's tables. This has a native code of its own,
    // so a caller can tell a wrongly chosen schema from a tampered one.
    if (!ownTable) {
        DbError error(ErrorCategory::Other, -1,
                      QStringLiteral("The database %1 holds in the schema %2 the data of another program.")
                          .arg(shown, schema));
        error.setNativeCode(QLatin1String(kOtherProgramSchemaCode));
        throw error;
    }
    DbError error(ErrorCategory::Other, -1, pgPlantedObjectsText(shown, found));
    error.setNativeCode(QLatin1String(kPlantedObjectsCode));
    throw error;
}

// The definitions the program's own DDL for `schema` makes on this database, of its first pass or of every
// pass, null where the schema has none handed over. Made once per process and database: each pass of the DDL
// in temporary tables, read by the same query as the schema's own and rolled back, the passes not yet made
// in one trip.
std::shared_ptr<const QHash<QString, QStringList>>
PgEngine::ownDefinitionsOf(const QString &schema, const QString &shown, bool everyPass)
{
    // The outer list holds the passes, each inner one the statements of a pass.
    const std::optional<QVector<QStringList>> ddl = ownSchemaDdl(schema);
    if (!ddl)
        return nullptr;
    // With three passes this is 1 for the first pass alone and 3 for all of them. An empty DDL
    // gives 0, so nothing is sent and the definitions stay empty.
    const int wanted = everyPass ? int(ddl->size()) : std::min(1, int(ddl->size()));
    // Taken from the open connection, in the form host:port/database. Definitions are kept by
    // database because they contain ids, such as those of operator classes and collations, that
    // are comparable only within one.
    const QString key = QString::fromUtf8(PQhost(session_.conn)) + QLatin1Char(':') +
                        QString::fromUtf8(PQport(session_.conn)) + QLatin1Char('/') +
                        QString::fromUtf8(PQdb(session_.conn));
    int passes = 0;
    auto definitions = std::make_shared<QHash<QString, QStringList>>();
    {
        const std::lock_guard guard(ownDefinitions().lock);
        // Looks for the entry of this DDL with the most passes and returns it if that is enough.
        // With 1 pass kept and 3 wanted, its definitions are copied, as the kept ones must not
        // change, and only the second and third pass are made below.
        for (const OwnDefinitions::Made &made : ownDefinitions().made.value(key))
            if (made.ddl == *ddl && made.passes > passes) {
                passes = made.passes;
                *definitions = *made.definitions;
                if (passes >= wanted)
                    return made.definitions;
            }
    }
    // The text replaced here has to stand in kPgSchemaNamesQuery exactly as written; if the
    // query's first line changes, this must change with it, or the condition on the schema's name
    // stays in. The replacement points the query at the session's temporary schema and removes the
    // parameter, so it can travel among plain statements.
    const QByteArray read =
        QString::fromLatin1(kPgSchemaNamesQuery)
            .replace(QStringLiteral("WHERE nspname = ?)"), QStringLiteral("WHERE oid = pg_my_temp_schema())"))
            .toUtf8();
    QByteArray sql;
    for (int at = passes; at < wanted; ++at) {
        const QStringList &pass = ddl->at(at);
        // An empty pass defines nothing, yet it still counts towards the number of passes stored.
        if (pass.isEmpty())
            continue;
        // Each pass has its own transaction and so starts without the tables of the one before,
        // whose names it may use again. With pg_temp first, unqualified CREATE statements make
        // temporary tables, while public stays on the path for citext. SET LOCAL ends with the
        // transaction.
        sql += "BEGIN; SET LOCAL search_path = pg_temp, public;\n";
        for (const QString &statement : pass)
            sql += serverDdl(statement).toUtf8() + ";\n";
        // The read comes before the ROLLBACK, as the tables are visible only inside the
        // transaction that made them.
        sql += read + ";\nROLLBACK;\n";
    }
    std::vector<PgResult> made;
    try {
        if (!sql.isEmpty())
            made = commands(sql);
    } catch (const DbError &failed) {
        // An error stops the rest of the batch, its ROLLBACK included, so the transaction begun
        // for that pass has to be ended here before the connection is used again.
        rollbackQuietly();
        // Category and native code are kept from the first error, so callers that act on them see
        // no difference; only the text gains the database and the schema.
        DbError error(failed.category(), -1,
                      QStringLiteral("The database %1 could not be compared with the program's own "
                                     "definitions of %2: %3")
                          .arg(shown, schema, failed.description()));
        error.setNativeCode(failed.nativeCode());
        throw error;
    }
    if (!sql.isEmpty())
        forgetPrepared();
    // One trip returns a result for each statement. BEGIN, SET and CREATE give no rows, so the
    // status picks out the reads, one for each pass made.
    for (const PgResult &r : made)
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK)
            pgAddDefinitions(r.get(), *definitions);
    const std::lock_guard guard(ownDefinitions().lock);
    // An entry with fewer passes stays beside the new one. From here on the definitions are shared
    // and must not be altered.
    ownDefinitions().made[key].append({*ddl, wanted, definitions});
    return definitions;
}

// Each identity counter of `schema` (in the rows of kPgSchemaNamesQuery) no further above its table's
// highest key than the room a counter keeps, and at least that far below its largest value. The highest
// keys are read from the tables' keys, after the checks that nothing planted runs in the read.
void PgEngine::refuseCountersWithoutRoom(const PGresult *names, const QString &schema, const QString &shown)
{
    QStringList reads;
    QVector<int> counted;
    for (int row = 0; row < PQntuples(names); ++row) {
        // Column 6 is filled only for an identity column that has a sequence; other rows have no
        // counter.
        if (PQgetisnull(names, row, 6))
            continue;
        // Adds two result columns for each counter: the highest key, read by a subquery the server
        // has already quoted, and the sequence's last value. The id passes through a number, so
        // nothing but digits enters the statement.
        reads << QString::fromUtf8(PQgetvalue(names, row, 6))
              << QStringLiteral("pg_sequence_last_value(CAST(%1 AS regclass))")
                     .arg(QByteArray(PQgetvalue(names, row, 7)).toUInt());
        // Ties the pairs back to their rows. With counters in rows 2 and 5 this holds 2 and 5, and
        // the second counter's values are in result columns 2 and 3.
        counted << row;
    }
    if (reads.isEmpty())
        return;
    // Never waited for (reading a counter locks it): tables a task holds (a year end's, this process's
    // own among them) are left for the next opening, as the practice's lock refuses this one meanwhile.
    std::vector<PgResult> results = trip("BEGIN READ ONLY; SET LOCAL lock_timeout = 1; SELECT " +
                                         reads.join(QStringLiteral(", ")).toUtf8() + "; COMMIT");
    // The results come in the order of the statements: BEGIN, SET, SELECT, COMMIT. The values are
    // thus in the third, and a trip that broke off earlier has fewer or ends with an error there.
    if (results.size() < 3 || PQresultStatus(results.at(2).get()) != PGRES_TUPLES_OK) {
        const char *state =
            results.empty() ? nullptr : PQresultErrorField(results.back().get(), PG_DIAG_SQLSTATE);
        std::optional<DbError> failed;
        // 55P03 is PostgreSQL's code for a lock that was not available, the one failure that ends
        // the check without an error. A null state, from a lost connection for instance, compares
        // unequal and counts as a failure.
        if (qstrcmp(state, "55P03") != 0)
            failed = results.empty() ? lostOrNotOpen() : errorOf(results.back().get());
        // The error is built first and thrown afterwards, so the open transaction is ended on both
        // ways out.
        rollbackQuietly();
        if (failed)
            throw *failed;
        return;
    }
    const PgResult &highest = results.at(2);
    QStringList found;
    for (int at = 0; at < counted.size(); ++at) {
        const int row = counted.at(at);
        const QString table = QString::fromUtf8(PQgetvalue(names, row, 2));
        // The maximum of an empty table is NULL and counts as 0, so the counter's distance is then
        // measured from 0.
        const qint64 high = PQgetisnull(highest.get(), 0, 2 * at)
                                ? 0
                                : QByteArray(PQgetvalue(highest.get(), 0, 2 * at)).toLongLong();
        const qint64 largest = QByteArray(PQgetvalue(names, row, 8)).toLongLong();
        // A counter never used has given nothing yet.
        const bool used = !PQgetisnull(highest.get(), 0, 2 * at + 1);
        // For an unused counter the highest key stands in, which leaves the second test below
        // without effect and lets the first judge the keys alone.
        const qint64 last = used ? QByteArray(PQgetvalue(highest.get(), 0, 2 * at + 1)).toLongLong() : high;
        // The counter or the highest key, whichever is greater, may reach largest - kCounterRoom
        // but not pass it. Adding the room to the value instead could overflow when the largest
        // value is that of a 64-bit integer. The second test takes the difference in unsigned
        // numbers for the same reason: with a negative highest key and a large counter the signed
        // difference might not fit.
        if (std::max(last, high) > largest - kCounterRoom)
            found << QStringLiteral("in the schema %1 the table %2, whose counter stands at %3, so near its "
                                    "largest value (%4) that its next rows could not be numbered")
                         .arg(schema, table, QString::number(std::max(last, high)), QString::number(largest));
        else if (used && last > high && quint64(last) - quint64(high) > quint64(kCounterRoom))
            found << QStringLiteral("in the schema %1 the table %2, whose counter stands at %3, far above "
                                    "its highest key (%4)")
                         .arg(schema, table, QString::number(last), QString::number(high));
    }
    if (found.isEmpty())
        return;
    DbError error(ErrorCategory::Other, -1,
                  QStringLiteral("The database %1 holds a counter the program did not set, and nothing is "
                                 "opened: %2. Ask whoever looks after the server to set it back past the "
                                 "table's highest key.")
                      .arg(shown, found.join(QStringLiteral("; "))));
    error.setNativeCode(QLatin1String(kPlantedObjectsCode));
    throw error;
}

// The cast is not checked at run time, so `server` must really be a PgEngine; the caller has to
// make sure of that before calling.
void pgRefusePlantedObjects(Engine &server, const QString &schema, const QString &shown)
{
    static_cast<PgEngine &>(server).refusePlantedObjectsIn(schema, shown);
}

} // namespace platform::db
