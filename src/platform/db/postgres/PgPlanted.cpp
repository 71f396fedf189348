#include "platform/db/postgres/PgPlanted.h"

#include "platform/db/OwnNames.h"

#include <QStringList>
#include <libpq-fe.h>

namespace platform::db {

const char *const kPgPlantedObjectsQuery = R"(WITH objects AS (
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
)
SELECT n.nspname, o.what, o.name, o.rel FROM objects o JOIN pg_namespace n ON n.oid = o.ns
 WHERE (n.nspname = ? AND o.what NOT IN ('table', 'sequence'))
    OR (n.nspname = 'public' AND NOT EXISTS (
          SELECT 1 FROM pg_depend d JOIN pg_extension e ON e.oid = d.refobjid
           WHERE d.classid = o.cls AND d.objid = o.oid AND d.refclassid = 'pg_extension'::regclass
             AND d.deptype = 'e' AND e.extname = 'citext'))
 ORDER BY 1, 2, 3)";

const char *const kPgSchemaNamesQuery = R"(WITH s AS (SELECT oid FROM pg_namespace WHERE nspname = ?)
SELECT 'table', c.relname::text, NULL, NULL, NULL FROM pg_class c JOIN s ON s.oid = c.relnamespace
 WHERE c.relkind IN ('r', 'p')
UNION ALL
SELECT 'column', a.attname::text, c.relname::text, NULL, NULL
  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN s ON s.oid = c.relnamespace
 WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped
UNION ALL
SELECT CASE WHEN x.indisunique THEN 'unique index' ELSE 'index' END, i.relname::text, c.relname::text, NULL, NULL
  FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class c ON c.oid = x.indrelid
  JOIN s ON s.oid = c.relnamespace
 WHERE NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.conrelid = x.indrelid
                      AND k.contype IN ('p', 'u', 'x'))
UNION ALL
SELECT k.contype::text, k.conname::text, c.relname::text,
       (SELECT string_agg(a.attname::text, ',' ORDER BY u.at) FROM unnest(k.conkey) WITH ORDINALITY AS u(num, at)
          JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.num),
       f.relname::text
  FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN s ON s.oid = c.relnamespace
  LEFT JOIN pg_class f ON f.oid = k.confrelid)";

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

QStringList pgNamesNotOwn(const pg_result *rows, const QString &schema, const QSet<QString> &own,
                          bool &ownTable)
{
    ownTable = false;
    QStringList found;
    for (int row = 0; row < PQntuples(rows); ++row) {
        const auto at = [rows, row](int column) { return QString::fromUtf8(PQgetvalue(rows, row, column)); };
        const QString what = at(0);
        const QString name = at(1);
        const QString table = at(2);
        const QStringList columns = at(3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QString key;
        QString shown = what;
        if (what == QLatin1String("table")) {
            key = ownTableKey(name);
        } else if (what == QLatin1String("column")) {
            key = ownColumnKey(table, name);
        } else if (what.endsWith(QLatin1String("index"))) {
            key = ownIndexKey(table, name, what.startsWith(QLatin1String("unique")));
        } else if (what == QLatin1String("p")) {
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
        if (!key.isEmpty() && own.contains(key)) {
            ownTable = ownTable || what == QLatin1String("table");
            continue;
        }
        QString item = QStringLiteral("in the schema %1 the %2 %3").arg(schema, shown, name);
        if (!columns.isEmpty() && what.size() == 1)
            item += QStringLiteral(" (%1)").arg(columns.join(QStringLiteral(", ")));
        if (!table.isEmpty())
            item += QStringLiteral(" on ") + table;
        found << item;
    }
    return found;
}

QString pgPlantedObjectsText(const QString &shownServer, const QStringList &found)
{
    return QStringLiteral("The database %1 holds what the program does not make, and nothing is opened: %2. "
                          "Ask whoever looks after the server to remove it.")
        .arg(shownServer, found.join(QStringLiteral("; ")));
}

} // namespace platform::db
