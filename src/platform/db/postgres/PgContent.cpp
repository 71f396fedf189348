// The server's part of copying a practice out whole and replacing it whole: its schemas read in one read
// unit into SQLite files, and SQLite files written into its schemas in one writing unit.
#include "platform/db/Catalog.h"
#include "platform/db/ContentEngines.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/postgres/PgPlanted.h"

#include <QRegularExpression>
#include <algorithm>

namespace platform::db::pgcontent {

namespace {

QString oneServerOf(const QStringList &locations)
{
    QString server;
    for (const QString &location : locations) {
        const ServerPlace place = serverPlaceOf(location);
        if (place.schema.isEmpty())
            throw DbError(ErrorCategory::Other, -1,
                          QStringLiteral("%1 names no data file.").arg(shownServerAddress(location)));
        if (!server.isEmpty() && place.server != server)
            throw DbError(ErrorCategory::Other, -1,
                          QStringLiteral("The data files are not all on one server."));
        server = place.server;
    }
    return server;
}

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Each table's rows from one connection into another, in the columns the target has, as the engines
// read them (integers as integers, so money and counters are exact; doubles as the very double). Many rows
// go in one statement: a server is a round trip away.
void copyRows(Connection &from, const QString &fromTable, Connection &into, const QString &intoTable,
              const QStringList &columns)
{
    const QString list = columns.join(QStringLiteral(", "));
    const int perRow = int(columns.size());
    const int batch = std::max(1, 2000 / std::max(1, perRow));
    const QString row = QLatin1Char('(') + placeholders(perRow) + QLatin1Char(')');
    const auto insertOf = [&](int rows) {
        QStringList all;
        for (int i = 0; i < rows; ++i)
            all << row;
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(intoTable, list, all.join(QStringLiteral(", ")));
    };
    const QString full = insertOf(batch);
    QVector<QVariant> values;
    values.reserve(batch * perRow);
    const auto flush = [&] {
        if (values.isEmpty())
            return;
        const int rows = int(values.size()) / perRow;
        into.execute(rows == batch ? full : insertOf(rows), Params(values));
        values.clear();
    };
    from.forEachStep(QStringLiteral("SELECT %1 FROM %2").arg(list, fromTable), {},
                     [&](const RowView &source) {
                         for (int i = 0; i < perRow; ++i)
                             values.append(source.value(i));
                         if (values.size() == batch * perRow)
                             flush();
                     });
    flush();
}

// The tables in the order the DDL makes them, so that a table's rows come after those of the tables it
// refers to; any the DDL does not make, last.
QStringList inOrderMade(QStringList tables, const QStringList &ddl)
{
    static const QRegularExpression made(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList ordered;
    for (const QString &sql : ddl) {
        const QRegularExpressionMatch match = made.match(sql);
        if (!match.hasMatch())
            continue;
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (tables.at(i).compare(match.captured(1), Qt::CaseInsensitive) == 0) {
                ordered << tables.takeAt(i);
                break;
            }
    }
    return ordered + tables;
}

struct Identity
{
    QString table;
    QString column;
};

// The columns the server numbers itself, in one schema.
QVector<Identity> identitiesOf(Connection &server, const QString &schema)
{
    QVector<Identity> found;
    server.forEachRow(
        QStringLiteral("SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid "
                       "= a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                       "n.nspname = CAST(? AS TEXT) AND a.attidentity <> '' AND a.attnum > 0 "
                       "AND NOT a.attisdropped ORDER BY c.relname"),
        {schema}, [&](const QVector<QVariant> &row) {
            found.push_back({row.at(0).toString(), row.at(1).toString()});
        });
    return found;
}

} // namespace

void exportSchemas(const QVector<SnapshotFile> &files,
                   const std::function<void(const SnapshotFile &file)> &makeEmpty)
{
    QStringList sources;
    for (const SnapshotFile &file : files)
        sources << file.source;
    Connection server;
    server.open(oneServerOf(sources));
    // One snapshot of every schema: what a posting wrote to two of them is in both copies or in neither.
    TransactionGuard snapshot(server, TransactionGuard::Mode::Deferred);
    server.scalar(QStringLiteral("SELECT 1")); // the snapshot is taken here, before any copy is made
    for (const SnapshotFile &file : files) {
        const QString schema = serverPlaceOf(file.source).schema;
        makeEmpty(file);
        Connection copy;
        copy.open(file.target);
        TransactionGuard unit(copy);
        // The rows are the schema's alone, whatever rows a new file comes with.
        for (const QString &table : sqlitecontent::tablesInMadeOrder(copy)) {
            copy.execute(QStringLiteral("DELETE FROM %1").arg(table));
            copyRows(server, schema + QLatin1Char('.') + table, copy, table, columnsOf(copy, table));
        }
        for (const Identity &key : identitiesOf(server, schema)) {
            const QVariant last = server.scalar(QStringLiteral("SELECT pg_sequence_last_value(CAST("
                                                               "pg_get_serial_sequence(?, ?) AS regclass))"),
                                                {schema + QLatin1Char('.') + key.table, key.column});
            if (last.isValid())
                sqlitecontent::raiseCounter(copy, key.table, last.toLongLong());
        }
        unit.commit();
        copy.close();
    }
    snapshot.commit();
}

void replaceSchemas(const QVector<ReplacementFile> &files, const QStringList &remove)
{
    QStringList targets = remove;
    for (const ReplacementFile &file : files)
        targets << file.target;
    if (targets.isEmpty())
        return;
    Connection server;
    server.open(oneServerOf(targets));
    TransactionGuard unit(server);
    server.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
    // Nothing of the old database's public is left for the practice made again to reach.
    server.execute(QString::fromLatin1(kPgClearPublicStatement));
    for (const QString &gone : remove)
        server.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(serverPlaceOf(gone).schema));
    for (const ReplacementFile &file : files) {
        const QString schema = serverPlaceOf(file.target).schema;
        server.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        server.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
        server.execute(QStringLiteral("SET LOCAL search_path = %1, public").arg(schema));
        for (const QString &sql : file.ddl)
            server.execute(sql);
        Connection source;
        source.open(file.source);
        for (const QString &table : inOrderMade(tablesOf(source), file.ddl))
            copyRows(source, table, server, schema + QLatin1Char('.') + table, columnsOf(source, table));
        const QHash<QString, qint64> counters = sqlitecontent::countersOf(source);
        source.close();
        // Past the highest key, or the file's own counter where a deleted row had a higher one.
        for (const Identity &key : identitiesOf(server, schema)) {
            const QString table = schema + QLatin1Char('.') + key.table;
            const qint64 highest = std::max(
                server.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(key.column, table)).toLongLong(),
                counters.value(key.table.toLower(), 0));
            const QString sequence = QStringLiteral("CAST(pg_get_serial_sequence(?, ?) AS regclass)");
            if (highest > 0)
                server.scalar(QStringLiteral("SELECT setval(%1, ?)").arg(sequence),
                              {table, key.column, highest});
            else
                server.scalar(QStringLiteral("SELECT setval(%1, 1, false)").arg(sequence),
                              {table, key.column});
        }
    }
    unit.commit();
}

} // namespace platform::db::pgcontent
