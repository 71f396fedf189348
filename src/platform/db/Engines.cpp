// The one place that chooses the engine, by the data setting.
#include "platform/db/Engine.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/sqlite/SqliteEngine.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace platform::db {

bool namesServer(const QString &location)
{
    // Anything without one of these two prefixes counts as a file path, an empty location
    // included, so makeEngine gives it the SQLite engine.
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString serverFileLocation(const QString &server, const QString &schema)
{
    // Cuts at the last '#', so a schema already named is replaced, not added to: "S#a" with schema
    // "b" gives "S#b", and plain "S" gives the same.
    const qsizetype mark = server.lastIndexOf(u'#');
    return (mark < 0 ? server : server.left(mark)) + u'#' + schema;
}

std::unique_ptr<Engine> makeEngine(const QString &location)
{
    return namesServer(location) ? makePgEngine() : makeSqliteEngine();
}

namespace {

// The server's own database of a location, with no schema chosen.
QString serverOf(const QString &location)
{
    return serverPlaceOf(location).server;
}

// Asked on a session of this process already open on the database where one is free, else on one made for
// the question.
void askServer(const QString &location, const std::function<void(Engine &)> &ask)
{
    const QString server = serverOf(location);
    if (pgAskOnOpenSession(server, ask))
        return;
    // This engine lives only for the one question and is destroyed on return, also when open or
    // ask throws.
    const std::unique_ptr<Engine> engine = makePgEngine();
    engine->open(server, false);
    ask(*engine);
}

} // namespace

bool dataFileExists(const QString &location)
{
    if (!namesServer(location))
        return QFileInfo::exists(location);
    const ServerPlace place = serverPlaceOf(location);
    // Tests whether an answer is known, not what it is: a known false returns here too, and only
    // an empty optional leads to the server being asked.
    if (const std::optional<bool> known = pgKnownSchema(place.server, place.schema))
        return *known;
    bool there = false;
    askServer(location, [&](Engine &server) { there = pgSchemaThere(server, place.server, place.schema); });
    return there;
}

QStringList serverSchemasWithTables(const QString &server)
{
    if (!namesServer(server))
        return {};
    QStringList schemas;
    askServer(server, [&](Engine &conn) {
        // DISTINCT is needed because the join yields a row per relation. Views, materialized views
        // and foreign tables count as well as tables, but a schema holding only sequences is not
        // listed. The backslash makes the underscore literal, so "pg_toast" is left out while a
        // name like "pgdata" stays.
        conn.step(QStringLiteral("SELECT DISTINCT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                 "c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname "
                                 "NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema' ORDER BY 1"),
                  {}, [&schemas](const RowView &row) { schemas << row.text(0); });
    });
    return schemas;
}

void removeDataFile(const QString &location)
{
    if (!namesServer(location)) {
        // A file that is already gone counts as removed; only one that is there and resists
        // removal throws.
        if (QFileInfo::exists(location) && !QFile::remove(location))
            throw DbError(ErrorCategory::Other, -1, QStringLiteral("%1 could not be removed.").arg(location));
        return;
    }
    const QString schema = serverPlaceOf(location).schema;
    // Checked before connecting, because the name becomes part of the DROP statement and a bare
    // server location gives none.
    if (schema.isEmpty())
        throw DbError(ErrorCategory::Other, -1, QStringLiteral("%1 names no data file.").arg(location));
    Connection server;
    // Opened on the server without a schema, so the session does not have open the one it drops.
    server.open(serverOf(location));
    // CASCADE takes the schema's contents with it, and IF EXISTS lets a missing schema pass
    // quietly, as a missing file does above.
    server.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
}

} // namespace platform::db
