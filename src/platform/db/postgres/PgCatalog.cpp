// The catalogue of a schema on the server: pg_catalog, for the schema the connection opened (the first
// of its search path).
#include "platform/db/postgres/PgCatalog.h"

#include "platform/db/postgres/PgEngineClass.h"

#include "platform/db/CatalogEngines.h"
#include "platform/db/Connection.h"
#include "platform/db/postgres/PgEngine.h"

namespace platform::db::pgcatalog {

namespace {

// The table's own row of pg_class in the open schema; names there are folded to lower case.
const QString kTableOfSchema = QStringLiteral(
    "JOIN pg_class t ON t.oid = a.attrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
    "WHERE n.nspname = current_schema() AND t.relname = lower(CAST(? AS TEXT)) AND a.attnum > 0 AND NOT "
    "a.attisdropped");

} // namespace

// Relkind 'r' is an ordinary table and 'p' a partitioned one, so views, sequences and indexes stay
// out. A schema without tables gives an empty list.
QStringList tablesOf(Connection &conn)
{
    QStringList tables;
    conn.forEachRow(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                   "c.relnamespace WHERE n.nspname = current_schema() AND c.relkind IN "
                                   "('r', 'p') ORDER BY c.relname"),
                    {}, [&](const QVector<QVariant> &row) { tables << row.at(0).toString(); });
    return tables;
}

// The shared fragment already ends in its WHERE conditions, so only the ORDER BY may follow it. It
// leaves out system columns (attnum below 1) and dropped ones, and a table that is not there gives
// an empty list rather than an error.
QStringList columnsOf(Connection &conn, const QString &table)
{
    QStringList columns;
    conn.forEachRow(QStringLiteral("SELECT a.attname FROM pg_attribute a ") + kTableOfSchema +
                        QStringLiteral(" ORDER BY a.attnum"),
                    {table}, [&](const QVector<QVariant> &row) { columns << row.at(0).toString(); });
    return columns;
}

QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table)
{
    QVector<ColumnDefinition> columns;
    // The default and the primary key come by LEFT JOIN, so a column with neither still has its
    // row. An identity column has ' identity' added to its type, as in "bigint identity".
    conn.forEachRow(
        QStringLiteral(
            "SELECT a.attname, format_type(a.atttypid, a.atttypmod) || CASE WHEN a.attidentity <> '' THEN "
            "' identity' ELSE '' END, a.attnotnull, pg_get_expr(d.adbin, d.adrelid), "
            "COALESCE(array_position(p.conkey, a.attnum), 0) FROM pg_attribute a LEFT JOIN pg_attrdef d ON "
            "d.adrelid = a.attrelid AND d.adnum = a.attnum LEFT JOIN pg_constraint p ON p.conrelid = "
            "a.attrelid AND p.contype = 'p' ") +
            kTableOfSchema + QStringLiteral(" ORDER BY a.attnum"),
        {table}, [&](const QVector<QVariant> &row) {
            // The fifth value is the column's place in the primary key, counted from 1, with 0 for
            // a column outside it: for PRIMARY KEY (b, a), b gets 1 and a gets 2. The default
            // stays a QVariant, so that no default (null) differs from an empty text.
            columns.push_back({row.at(0).toString(), row.at(1).toString(), row.at(2).toLongLong() != 0,
                               row.at(3), int(row.at(4).toLongLong()), 0});
        });
    return columns;
}

QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table)
{
    QVector<IndexDefinition> indexes;
    // One row for each key column; indnkeyatts leaves out columns that are only INCLUDEd. The
    // place k counts from 1 as pg_get_indexdef wants it, while indkey and indoption count from 0,
    // hence k - 1. An indkey of 0 marks an expression, and the lowest bit of indoption a
    // descending key.
    conn.forEachRow(
        QStringLiteral(
            "SELECT i.relname, x.indisunique, CASE WHEN x.indisprimary THEN 'pk' WHEN EXISTS (SELECT 1 FROM "
            "pg_constraint k WHERE k.conindid = x.indexrelid) THEN 'u' ELSE 'c' END, x.indpred IS NOT NULL, "
            "CASE WHEN x.indkey[s.k - 1] = 0 THEN '<expression>' ELSE pg_get_indexdef(x.indexrelid, s.k, "
            "true) || CASE WHEN ty.typname = 'citext' THEN ' NOCASE' ELSE ' BINARY' END || CASE WHEN "
            "(x.indoption[s.k - 1] & 1) = 1 THEN ' desc' ELSE ' asc' END END FROM pg_index x JOIN pg_class i "
            "ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = "
            "t.relnamespace CROSS JOIN LATERAL generate_series(1, x.indnkeyatts) AS s(k) LEFT JOIN "
            "pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[s.k - 1] LEFT JOIN pg_type ty "
            "ON ty.oid = a.atttypid WHERE n.nspname = current_schema() AND t.relname = lower(CAST(? AS "
            "TEXT)) ORDER BY i.relname, s.k"),
        {table}, [&](const QVector<QVariant> &row) {
            const QString name = row.at(0).toString();
            // Rows of one index follow each other because the query sorts by index name, then key
            // place; without that order an index would be split into several entries. An index on
            // (a, b DESC) of plain text columns arrives as two rows and ends as one entry with the
            // keys "a BINARY asc" and "b BINARY desc".
            if (indexes.isEmpty() || indexes.last().name != name)
                indexes.push_back({name,
                                   row.at(1).toLongLong() != 0,
                                   row.at(2).toString(),
                                   row.at(3).toLongLong() != 0,
                                   {}});
            indexes.last().keys << row.at(4).toString();
        });
    return indexes;
}

} // namespace platform::db::pgcatalog

namespace platform::db {

CatalogAnswers &catalogAnswers()
{
    // Allocated once and not deleted, so the lock and the lists can still be used by destructors
    // that run while the process exits.
    static auto *answers = new CatalogAnswers;
    return *answers;
}

CatalogAnswersKept::CatalogAnswersKept()
{
    CatalogAnswers &answers = catalogAnswers();
    const std::lock_guard guard(answers.lock);
    // A count rather than a flag, so that these objects may nest or live on several threads at
    // once.
    ++answers.kept;
}

CatalogAnswersKept::~CatalogAnswersKept()
{
    CatalogAnswers &answers = catalogAnswers();
    const std::lock_guard guard(answers.lock);
    // Only the last one to go clears the lists; an inner one leaves them to those still alive.
    if (--answers.kept == 0)
        answers.lists.clear();
}

// Answers from the kept list alone and never asks the server. An empty optional means not known,
// which a caller must tell apart from false, the schema not being in the list.
std::optional<bool> pgKnownSchema(const QString &server, const QString &schema)
{
    CatalogAnswers &answers = catalogAnswers();
    const std::lock_guard guard(answers.lock);
    const auto found = answers.lists.constFind(QStringLiteral("schemas|") + server);
    if (answers.kept == 0 || found == answers.lists.constEnd())
        return std::nullopt;
    return found->contains(schema.toLower());
}

bool pgSchemaThere(Engine &session, const QString &server, const QString &schema)
{
    CatalogAnswers &answers = catalogAnswers();
    bool keep = false;
    {
        // The lock is held only to read the count, not during the query below, so other threads do
        // not wait on the server for it.
        const std::lock_guard guard(answers.lock);
        keep = answers.kept > 0;
    }
    if (!keep)
        return session.query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema})
                   .recordCount() > 0;
    QSet<QString> names;
    session.step(QStringLiteral("SELECT nspname FROM pg_namespace"), {},
                 [&names](const RowView &row) { names.insert(row.text(0)); });
    // Looked up before the set is moved into the lists, after which its contents can no longer be
    // relied on.
    const bool there = names.contains(schema);
    const std::lock_guard guard(answers.lock);
    // Asked again because the last keeper may have gone while the server answered; a list stored
    // then would outlive the clearing meant to end it.
    if (answers.kept > 0)
        answers.lists.insert(QStringLiteral("schemas|") + server, std::move(names));
    return there;
}

// The file's names as the catalogue lists them, kept while its answers are.

bool PgEngine::tableExists(const QString &table)
{
    // The view information_schema.tables also holds views, and only what the role may access, so
    // this can differ from tablesOf. Where nothing is kept, the query below asks for the one name.
    if (const std::optional<bool> known =
            listed("tables",
                   QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE "
                                  "table_schema = current_schema()"),
                   table))
        return *known;
    return query(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = "
                                "current_schema() AND lower(table_name) = lower(?)"),
                 {table})
               .recordCount() > 0;
}

bool PgEngine::indexExists(const QString &index)
{
    if (const std::optional<bool> known = listed(
            "indexes",
            QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()"),
            index))
        return *known;
    return query(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND "
                                "lower(indexname) = lower(?)"),
                 {index})
               .recordCount() > 0;
}

bool PgEngine::columnExists(const QString &table, const QString &column)
{
    // Table and column are joined into one name, as the list's query joins them: "Visit" and "Day"
    // are looked up as "visit|day".
    if (const std::optional<bool> known =
            listed("columns",
                   QStringLiteral("SELECT lower(table_name) || '|' || lower(column_name) FROM "
                                  "information_schema.columns WHERE table_schema = current_schema()"),
                   table + u'|' + column))
        return *known;
    return query(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = "
                                "current_schema() AND lower(table_name) = lower(?) AND "
                                "lower(column_name) = lower(?)"),
                 {table, column})
               .recordCount() > 0;
}

// Whether `name` is among the file's names of that kind, while the catalog's answers are kept (the
// list read once, by `read`); none otherwise.
std::optional<bool> PgEngine::listed(const char *kind, const QString &read, const QString &name)
{
    CatalogAnswers &answers = catalogAnswers();
    // Kind, server and schema together, so that sessions on different schemas do not share a list,
    // as in "tables|<server>#<schema>".
    const QString key = QLatin1String(kind) + u'|' + session_.server + u'#' + session_.schema;
    {
        const std::lock_guard guard(answers.lock);
        // With no schema named the key would not tell which one the list belongs to, so the caller
        // asks the server directly.
        if (answers.kept == 0 || session_.schema.isEmpty())
            return std::nullopt;
        const auto found = answers.lists.constFind(key);
        // A kept list is whole, so a name missing from it is a sure false and needs no query.
        if (found != answers.lists.constEnd())
            return found->contains(name.toLower());
    }
    QSet<QString> names;
    // Run without the lock; two threads may both read the same list, and the later insert replaces
    // the earlier one.
    step(read, {}, [&names](const RowView &row) { names.insert(row.text(0)); });
    const bool there = names.contains(name.toLower());
    const std::lock_guard guard(answers.lock);
    if (answers.kept > 0)
        answers.lists.insert(key, std::move(names));
    return there;
}

// The server keeps no count of a schema's commits: the rows themselves say. Every row a unit writes
// carries that unit's new transaction number (xmin), so an insert, update or delete moves the count or
// the sum of the numbers.
QString PgEngine::changeMark(const QString &table)
{
    // Three rows with xmin 700, 700 and 705 give "3 2105"; updating one of the first two in
    // transaction 710 gives "3 2115". An empty table gives "0 0", as SUM over no rows is null. The
    // cast goes through text because xid has none to bigint. The table's name goes into the
    // statement as it stands, since a name cannot be a bound value, and each call reads the whole
    // table.
    const Recordset mark = query(
        QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(xmin::text::bigint), 0) AS s FROM %1").arg(table),
        {});
    return mark.text(QStringLiteral("n")) + u' ' + mark.text(QStringLiteral("s"));
}

} // namespace platform::db
