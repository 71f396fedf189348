#include "platform/db/postgres/PgPlanted.h"

#include <QStringList>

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

QString pgPlantedObjectsText(const QString &shownServer, const QStringList &found)
{
    return QStringLiteral("The database %1 holds what the program does not make, and nothing is opened: %2. "
                          "Ask whoever looks after the server to remove it.")
        .arg(shownServer, found.join(QStringLiteral("; ")));
}

} // namespace platform::db
