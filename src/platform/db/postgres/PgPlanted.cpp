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

QString pgPlantedObjectsText(const QString &shownServer, const QStringList &found)
{
    return QStringLiteral("The database %1 holds what the program does not make, and nothing is opened: %2. "
                          "Ask whoever looks after the server to remove it.")
        .arg(shownServer, found.join(QStringLiteral("; ")));
}

} // namespace platform::db
