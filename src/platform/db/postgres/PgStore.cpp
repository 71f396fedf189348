// The store of schemas on a PostgreSQL server: a location that is libpq's URI.
#include "platform/db/CatalogEngines.h"
#include "platform/db/ContentEngines.h"
#include "platform/db/DataStore.h"
#include "platform/db/Engine.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgAttached.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/postgres/PgOffice.h"

#include <functional>
#include <optional>

namespace platform::db {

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
    const std::unique_ptr<Engine> engine = makePgEngine();
    engine->open(server, false);
    ask(*engine);
}

class PgStore final : public DataStore
{
public:
    bool recognises(const QString &location) const override
    {
        return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
               location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
    }
    std::unique_ptr<Engine> makeEngine() const override { return makePgEngine(); }
    StoreTraits traits() const override
    {
        return {.keepsFilesInFolder = false,
                .wholesaleTaskIsOneUnit = true,
                .filesShareOneSession = true,
                .listsProgramsAtLoginWindow = true,
                .canLoseConnection = true,
                .tellsChangesByNotice = true,
                .caseBlindTextIsATypeOfItsOwn = true};
    }

    bool dataFileExists(const QString &location) const override
    {
        const ServerPlace place = serverPlaceOf(location);
        if (const std::optional<bool> known = pgKnownSchema(place.server, place.schema))
            return *known;
        bool there = false;
        askServer(location,
                  [&](Engine &server) { there = pgSchemaThere(server, place.server, place.schema); });
        return there;
    }
    void removeDataFile(const QString &location) const override
    {
        const QString schema = serverPlaceOf(location).schema;
        if (schema.isEmpty())
            throw DbError(ErrorCategory::Other, -1,
                          QStringLiteral("%1 names no data file.").arg(shownServerAddress(location)));
        Connection server;
        server.open(serverOf(location));
        server.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    }
    void refusePlantedObjects(const QString &location) const override
    {
        const ServerPlace place = serverPlaceOf(location);
        askServer(location, [&](Engine &server) {
            pgRefusePlantedObjects(server, place.schema, shownServerAddress(place.server));
        });
    }
    QStringList placesWithTables(const QString &location) const override
    {
        QStringList schemas;
        askServer(location, [&](Engine &conn) {
            conn.step(
                QStringLiteral("SELECT DISTINCT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                               "c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname "
                               "NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema' ORDER BY 1"),
                {}, [&schemas](const RowView &row) { schemas << row.text(0); });
        });
        return schemas;
    }
    // A schema that is not there is the year not there: nothing stands for it.
    void placeEarlierYear(const QString &, const QString &) const override {}

    std::unique_ptr<Office> takeOffice(Connection &conn, const QString &archiveLocation,
                                       int waitMs) const override
    {
        return takePgOffice(conn, archiveLocation, waitMs);
    }
    std::unique_ptr<PracticeHold> takePracticeHold(const QString &mainLocation, int mark,
                                                   int waitMs) const override
    {
        return takePgPracticeHold(mainLocation, mark, waitMs);
    }
    int practiceHeldFor(Connection &conn) const override { return pgPracticeHeldFor(conn); }
    std::unique_ptr<EarlierYears> earlierYears(Connection &conn, const QString &lastYear, const QString &,
                                               std::function<void(Connection &)> settle) const override
    {
        return pgEarlierYears(conn, lastYear, std::move(settle));
    }
    QString folderOf(const QString &) const override { return {}; }
    bool dataHeldElsewhere(const QString &mainLocation, const QString &) const override
    {
        return pgDataHeldElsewhere(mainLocation);
    }
    bool integrityHolds(Connection &conn) const override { return conn.isOpen(); }
    void compactDataFile(const QString &location) const override { compactPgDataFile(location); }
    void keepOwnNumbering(Connection &conn, const QString &table, const QString &column) const override
    {
        keepPgOwnNumbering(conn, table, column);
    }
    void rewriteTable(Connection &conn, const QString &table,
                      const std::function<QString(const QString &)> &valueOf, const QString &joins,
                      const QString &orderBy) const override
    {
        rewritePgTable(conn, table, valueOf, joins, orderBy);
    }
    // Rows are never renumbered where they lie on a server: the table is rewritten.
    bool renumberInPlace(Connection &, const QString &, const QString &, const QString &) const override
    {
        return false;
    }
    // One statement, where a table numbering them as they come takes a counter's step and an index entry
    // for each: the numbers read once each along the table's key (the year end's working copy of the
    // transactions has one) and counted as they come, not hashed and then sorted for the count, which the
    // server chooses for a temporary table it has no statistics of (2.0 s against 0.8 s at a million
    // transactions). The key made after the rows, in one pass over them in its order, where kept as they
    // came it took a third of the statement's time.
    void numberInOrder(Connection &conn, const QString &into, const QString &table,
                       const QString &column) const override
    {
        conn.execute(
            QStringLiteral("CREATE TEMPORARY TABLE %1 (OldNumber INTEGER NOT NULL, NewNumber INTEGER "
                           "NOT NULL)")
                .arg(into));
        const QString hashing =
            conn.scalar(QStringLiteral("SELECT current_setting('enable_hashagg')")).toString();
        conn.scalar(QStringLiteral("SELECT set_config('enable_hashagg', 'off', true)"));
        conn.execute(QStringLiteral("INSERT INTO %1 (OldNumber, NewNumber) SELECT k.OldNumber, k.NewNumber "
                                    "FROM (SELECT d.Number AS OldNumber, ROW_NUMBER() OVER (ORDER BY "
                                    "d.Number) AS NewNumber FROM (SELECT DISTINCT %2 AS Number FROM %3) d) k "
                                    "WHERE k.NewNumber <> k.OldNumber ORDER BY k.NewNumber")
                         .arg(into, column, table));
        conn.scalar(QStringLiteral("SELECT set_config('enable_hashagg', CAST(? AS text), true)"), {hashing});
        conn.execute(QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (OldNumber)").arg(into));
    }

    QList<Attachment> attachments(const QString &dataFile) const override
    {
        QList<Attachment> all;
        for (const ServerAttachment &a : serverAttachments(dataFile))
            all.append({a.computer, a.user, a.ours});
        return all;
    }
    UserHolder userHolder(Connection &conn, const QString &user) const override
    {
        return serverUserSessionElsewhere(conn, user) ? UserHolder::Live : UserHolder::Gone;
    }
    // The practice's holder carries the task's mark: nothing to hold here, nobody to find.
    void holdManagerTask(const QString &, bool) const override {}
    UserHolder taskHolder(const QString &) const override { return UserHolder::Gone; }
    // Every program is a session of its own, registered or not: the attachments are the whole list.
    bool unlistedUserAtWork(const QString &) const override { return false; }

    QStringList tablesOf(Connection &conn) const override { return pgcatalog::tablesOf(conn); }
    QStringList columnsOf(Connection &conn, const QString &table) const override
    {
        return pgcatalog::columnsOf(conn, table);
    }
    QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table) const override
    {
        return pgcatalog::columnDefinitionsOf(conn, table);
    }
    QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table) const override
    {
        return pgcatalog::indexesOf(conn, table);
    }
    bool indexInFile(const QString &location, const QString &index) const override
    {
        const QString schema = serverPlaceOf(location).schema;
        bool there = false;
        askServer(location, [&](Engine &server) {
            there = server
                        .query(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = ? AND "
                                              "lower(indexname) = lower(?)"),
                               {schema, index})
                        .recordCount() > 0;
        });
        return there;
    }
    // The table looked for first: a statement on a table that is not there would end in an error.
    bool rowInFile(const QString &location, const QString &table, const QString &column,
                   const QVariant &value) const override
    {
        const QString schema = serverPlaceOf(location).schema;
        bool there = false;
        askServer(location, [&](Engine &server) {
            if (server
                    .query(QStringLiteral(
                               "SELECT 1 FROM pg_tables WHERE schemaname = ? AND tablename = lower(?)"),
                           {schema, table})
                    .eof())
                return;
            there = !server
                         .query(QStringLiteral("SELECT 1 FROM %1.%2 WHERE %3 = ?").arg(schema, table, column),
                                {value})
                         .eof();
        });
        return there;
    }
    QString columnTypeInFile(const QString &location, const QString &table,
                             const QString &column) const override
    {
        const QString schema = serverPlaceOf(location).schema;
        QString type;
        askServer(location, [&](Engine &server) {
            Recordset rs = server.query(
                QStringLiteral("SELECT t.typname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                               "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = "
                               "a.atttypid WHERE n.nspname = ? AND c.relname = lower(?) AND a.attname = "
                               "lower(?) AND a.attnum > 0 AND NOT a.attisdropped"),
                {schema, table, column});
            if (!rs.eof())
                type = rs.value(0).toString().toLower();
        });
        return type;
    }

    void exportSnapshot(const QVector<SnapshotFile> &files,
                        const std::function<void(const SnapshotFile &file)> &makeEmpty) const override
    {
        pgcontent::exportSchemas(files, makeEmpty);
    }
    // One unit of the server's: nothing to watch beforehand, to rename or to finish at a next start. The
    // schemas are then what the sources hold: one whose source is none, or no database, goes, which is
    // how a placeholder is given.
    QStringList replaceContents(const QVector<ReplacementFile> &files,
                                const ReplacementSteps &) const override
    {
        QVector<ReplacementFile> filled;
        QStringList gone;
        QStringList placed;
        for (const ReplacementFile &file : files) {
            if (!file.source.isEmpty())
                placed << file.target;
            if (!file.source.isEmpty() && sqlitecontent::isDatabaseFile(file.source))
                filled.push_back(file);
            else
                gone << file.target;
        }
        pgcontent::replaceSchemas(filled, gone);
        return placed;
    }
    std::unique_ptr<ContentWatch> watchContents(const QStringList &) const override
    {
        return std::make_unique<ContentWatch>();
    }
    bool completeInterruptedReplacement(const QStringList &) const override { return true; }
};

} // namespace

const DataStore &pgStore()
{
    static const PgStore store;
    return store;
}

QString serverFileLocation(const QString &server, const QString &schema)
{
    const qsizetype mark = server.lastIndexOf(u'#');
    return (mark < 0 ? server : server.left(mark)) + u'#' + schema;
}

} // namespace platform::db
