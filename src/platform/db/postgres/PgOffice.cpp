// On a server: the practice's lock taken exclusively (every connection to a data file holds it shared), and
// the earlier years' schemas renamed, the main schema's tables moved to last year's and written again
// inside the year end's own transaction.
#include "platform/db/postgres/PgOffice.h"

#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/os/Clock.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace platform::db {

namespace {

QString pgQuotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString officeSchemaOf(const QString &location)
{
    const QString schema = serverPlaceOf(location).schema;
    if (schema.isEmpty())
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("%1 names no data file.").arg(shownServerAddress(location)));
    return schema;
}

bool officeSchemaThere(Connection &conn, const QString &schema)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = CAST(? AS text)"), {schema})
        .isValid();
}

// The practice's lock taken exclusively by `conn`'s session, without waiting, through the gate.
bool tryPracticeAlone(Connection &conn)
{
    if (!conn.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(QLatin1String(kPracticeGateKey)))
             .toBool())
        return false;
    const bool taken =
        conn.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(QLatin1String(kPracticeLockKey)))
            .toBool();
    conn.scalar(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kPracticeGateKey)));
    return taken;
}

class PgOffice final : public Office
{
public:
    explicit PgOffice(Connection &conn) : conn_(conn) {}
    ~PgOffice() override
    {
        try {
            letGo();
        } catch (const std::exception &) {
            // The server lets go of it with the session.
        }
    }

    bool take(const QString &archiveLocation, int waitMs)
    {
        if (!archiveLocation.isEmpty()) {
            // Read where it lies: the schema of that name in this database.
            if (officeSchemaOf(archiveLocation) != kOfficeArchiveSchema)
                throw std::logic_error("the archive is read under its own schema's name");
            if (!officeSchemaThere(conn_, kOfficeArchiveSchema))
                throw DbError(ErrorCategory::FileMissing, -1,
                              QStringLiteral("The database holds no %1 data.").arg(kOfficeArchiveSchema));
        }
        // A task of this program holds the practice already, by a session of its own.
        if (pgPracticeHeldHere(serverPlaceOf(conn_.filePath()).server)) {
            locked_ = true;
            return true;
        }
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (tryPracticeAlone(conn_)) {
                held_ = true;
                return true;
            }
            if (waited.elapsed() >= waitMs)
                return false;
            platform::os::Wait_Seconds(0.05f);
        }
    }

    bool holds() const override { return held_ || locked_; }
    // One transaction over every schema commits them together already.
    void commitTogether() override {}
    void endUnit() override {}
    bool replaceMainByCompacted(const QString &, const std::function<void()> &,
                                const std::function<void()> &) override
    {
        return true;
    }

    void letGo() override
    {
        locked_ = false;
        if (!held_)
            return;
        held_ = false;
        if (conn_.isOpen())
            conn_.scalar(
                QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kPracticeLockKey)));
    }

private:
    Connection &conn_;
    bool held_ = false;   // the lock taken by this office
    bool locked_ = false; // held by this program's PracticeHold
};

// The practice's lock taken exclusively by a session of the hold's own, the program's other sessions
// having let go of their shares of it, and the task's mark beside it.
class PgPracticeHold final : public PracticeHold
{
public:
    PgPracticeHold(QString server, std::unique_ptr<Connection> session)
        : server_(std::move(server)), session_(std::move(session))
    {
    }
    ~PgPracticeHold() override
    {
        if (!session_)
            return;
        bool gated = false;
        try {
            session_->scalar(
                QStringLiteral("SELECT pg_advisory_lock(%1)").arg(QLatin1String(kPracticeGateKey)));
            gated = true;
            session_->scalar(
                QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kPracticeLockKey)));
        } catch (const std::exception &) {
            gated = false; // the session is gone, and its locks with it
        }
        if (gated)
            pgHoldPracticeHere(server_, false);
        try {
            session_->close(); // the server lets go of the session's locks with it
        } catch (const std::exception &) {
        }
        if (!gated)
            pgHoldPracticeHere(server_, false);
    }

    bool held() override
    {
        if (!session_)
            return true;
        // Asked of the session itself: one made again in its place holds no lock of the old one's.
        try {
            return session_
                       ->scalar(
                           QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                          "granted AND mode = 'ExclusiveLock' AND pid = pg_backend_pid() "
                                          "AND objsubid = 1 AND ((classid::int8 << 32) | objid::int8) = %1")
                               .arg(QLatin1String(kPracticeLockKey)))
                       .toInt() == 1;
        } catch (const DbError &) {
            return false;
        }
    }

private:
    QString server_;
    std::unique_ptr<Connection> session_; // none: within a hold of this program's
};

// For the rest of the unit: an index is made in one sort in memory rather than in runs on disk (the
// largest of a practice of a million transactions, the transaction lines' date, sorts in about 400 MB),
// by the server's parallel workers where it has them; and the unit's sorts and hashes over a whole table
// (the numbers kept, the transactions without a matter line, the links moved) stay in memory, where the
// server's few megabytes for each wrote them to disk in dozens of runs and batches.
void sortIndexesInMemory(Connection &conn)
{
    conn.scalar(QStringLiteral("SELECT set_config('maintenance_work_mem', '1GB', true), "
                               "set_config('work_mem', '256MB', true)"));
}

QStringList tablesOfSchema(Connection &conn, const QString &schema)
{
    QStringList tables;
    conn.forEachRow(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                   "c.relnamespace WHERE n.nspname = CAST(? AS text) AND c.relkind = 'r' "
                                   "ORDER BY c.relname"),
                    {schema}, [&](const QVector<QVariant> &row) { tables << row.at(0).toString(); });
    return tables;
}

// "CREATE INDEX name ON schema.table USING …" of `from` as the same in `to`.
QString indexIn(QString sql, const QString &to, const QString &table)
{
    const QString on = QStringLiteral(" ON ");
    const qsizetype at = sql.indexOf(on);
    const qsizetype dot = at < 0 ? -1 : sql.indexOf(QLatin1Char('.'), at + on.size());
    if (dot < 0)
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("An index of %1 could not be read.").arg(table));
    sql.replace(at + on.size(), dot - at - on.size(), pgQuotedName(to));
    return sql;
}

bool isAmong(const QStringList &names, const QString &table)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &name) { return name.compare(table, Qt::CaseInsensitive) == 0; });
}

// What of each table of a schema is made again in another: the columns of its dearest index, its keys and
// foreign keys, its indexes that keep no constraint, its identity columns with their counters.
struct TableToMake
{
    QStringList order;
    QVector<std::array<QString, 4>> constraints; // kind, name, definition, table referred to
    QVector<QPair<QString, bool>> indexes;       // definition, unique
    QVector<QPair<QString, QString>> counters;   // column, its counter
};

// Read for the whole of `schema` at once, where four statements a table, each a trip, came to some two
// hundred; `names` its tables.
QMap<QString, TableToMake> tablesToMake(Connection &conn, const QString &schema, const QStringList &names)
{
    QMap<QString, TableToMake> tables;
    for (const QString &table : names)
        tables[table];
    // The dearest index to sort: the widest of the plain indexes that keep no constraint and are led by a
    // case-blind column or a folded one's lower(col), whose every comparison lower-cases both sides. An index
    // made over rows already in its order is made in one pass (the server's sort finds them sorted), and the
    // table's other indexes led by the same column nearly so.
    conn.forEachRow(
        QStringLiteral(
            "SELECT DISTINCT ON (i.indrelid) r.relname, (SELECT string_agg(pg_get_indexdef(i.indexrelid, "
            "k, true), ',' ORDER BY k) FROM generate_series(1, i.indnkeyatts) AS k) FROM pg_index i JOIN "
            "pg_class c ON c.oid = i.indexrelid JOIN pg_class r ON r.oid = i.indrelid JOIN pg_namespace n "
            "ON n.oid = r.relnamespace LEFT JOIN pg_attribute f ON f.attrelid = i.indrelid AND f.attnum = "
            "i.indkey[0] LEFT JOIN pg_type t ON t.oid = f.atttypid WHERE n.nspname = CAST(? AS text) AND "
            "NOT i.indisunique AND i.indpred IS NULL AND (t.typname = 'citext' OR (i.indkey[0] = 0 AND "
            "pg_get_indexdef(i.indexrelid, 1, true) LIKE 'lower(%')) AND NOT (0 < ANY (CAST(i.indoption "
            "AS int2[]))) AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid) "
            "ORDER BY i.indrelid, i.indnatts DESC, c.relname"),
        {schema}, [&](const QVector<QVariant> &row) {
            tables[row.at(0).toString()].order = row.at(1).toString().split(QLatin1Char(','));
        });
    conn.forEachRow(
        QStringLiteral(
            "SELECT c.relname, k.contype, k.conname, pg_get_constraintdef(k.oid), k.confrelid::regclass "
            "FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = "
            "c.relnamespace WHERE n.nspname = CAST(? AS text) AND k.contype IN ('p', 'u', 'f') ORDER "
            "BY c.relname, k.conname"),
        {schema}, [&](const QVector<QVariant> &row) {
            tables[row.at(0).toString()].constraints.append(
                {row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                 row.at(4).toString().section(QLatin1Char('.'), -1)});
        });
    conn.forEachRow(
        QStringLiteral("SELECT c.relname, pg_get_indexdef(i.indexrelid), i.indisunique FROM pg_index i JOIN "
                       "pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                       "n.nspname = CAST(? AS text) AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE "
                       "k.conindid = i.indexrelid) ORDER BY c.relname, i.indexrelid"),
        {schema}, [&](const QVector<QVariant> &row) {
            tables[row.at(0).toString()].indexes.append({row.at(1).toString(), row.at(2).toBool()});
        });
    // From the catalogue itself: the standard's view of it takes milliseconds a table.
    conn.forEachRow(
        QStringLiteral("SELECT c.relname, a.attname, pg_get_serial_sequence(quote_ident(n.nspname) || '.' || "
                       "quote_ident(c.relname), a.attname) FROM pg_attribute a JOIN pg_class c ON c.oid = "
                       "a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = CAST(? AS "
                       "text) AND c.relkind = 'r' AND a.attidentity <> '' AND NOT a.attisdropped ORDER BY "
                       "c.relname, a.attnum"),
        {schema}, [&](const QVector<QVariant> &row) {
            tables[row.at(0).toString()].counters.append({row.at(1).toString(), row.at(2).toString()});
        });
    return tables;
}

// The unit's working copy of a table of the main schema that the unit writes afresh: a temporary table of
// the same name, which the session's unqualified names find before the main schema's.
QString workingCopyOf(const QString &table)
{
    return QStringLiteral("pg_temp.") + pgQuotedName(table);
}

// Every table of `from` moved to `to` as it is (its rows, keys, indexes, counters and statistics), and
// made again in `from` as it was defined there (columns, defaults, checks, keys, foreign keys, identity
// counters going on from where they were) with its rows, but for the tables of `emptied`. The unique
// indexes are made at once, but for those of `writtenAfresh` (but `keyedFirst`), which would be made again
// with the rows; they and the others are returned, to be made once the unit has written the tables.
// A table of `writtenAfresh` without a counter is made empty in `from`: its rows go to a working copy
// (`workingCopyOf`, with the keys of `keyedFirst`) that the unit's steps change and the unit writes into
// `from` once, renumbered (`rewritePgTable`) or as it is (`writeWorkingCopies`), so the rows reach the
// server's log once. The tables of `from` are logged: a server killed while the unit runs must start again
// by itself, which PostgreSQL 15 does not after an unfinished transaction that made an unlogged one; the
// working copies are the session's and go with it. The statements that change the schemas go to the server
// together, each with the next that waits for an answer. `workingCopies` is given the tables copied so.
QStringList moveAndWriteAgain(Connection &conn, const QString &from, const QString &to,
                              const QStringList &emptied, const QStringList &writtenAfresh,
                              const QStringList &keyedFirst, QStringList &workingCopies)
{
    sortIndexesInMemory(conn);
    const QString source = pgQuotedName(from) + QLatin1Char('.');
    const QString target = pgQuotedName(to) + QLatin1Char('.');
    const QStringList moved = tablesOfSchema(conn, from);
    for (const QString &table : moved)
        conn.executeUnwaited(QStringLiteral("ALTER TABLE %1 SET SCHEMA %2")
                                 .arg(source + pgQuotedName(table), pgQuotedName(to)));
    // `to` is new: its tables are the ones moved.
    const QMap<QString, TableToMake> tables = tablesToMake(conn, to, moved);
    // The copies in their dearest index's order read along the closed year's index of it rather than
    // sorting the rows again.
    const QString sorting = conn.scalar(QStringLiteral("SELECT current_setting('enable_sort')")).toString();
    conn.executeUnwaited(QStringLiteral("SELECT set_config('enable_sort', 'off', true)"));
    QStringList keysLater;
    QStringList later;
    QStringList counters;
    QVector<QVariant> counted;
    QVector<QPair<QString, QString>> foreignKeys; // each with the table it refers to
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString &table = it.key();
        const TableToMake &what = it.value();
        const QString kept = target + pgQuotedName(table);
        const QString made = source + pgQuotedName(table);
        const bool working = isAmong(writtenAfresh, table) && what.counters.isEmpty();
        const bool keyedLater = working || (isAmong(writtenAfresh, table) && !isAmong(keyedFirst, table));
        const QString written = working ? workingCopyOf(table) : made;
        conn.executeUnwaited(
            QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING ALL EXCLUDING INDEXES)").arg(made, kept));
        if (working) {
            conn.executeUnwaited(
                QStringLiteral(
                    "CREATE TEMPORARY TABLE %1 (LIKE %2 INCLUDING ALL EXCLUDING INDEXES) ON COMMIT "
                    "DROP")
                    .arg(pgQuotedName(table), kept));
            workingCopies << table;
        }
        if (!isAmong(emptied, table)) {
            // In the order of its dearest index: that index is then made over rows in its order, and a table
            // the renumbering writes again keeps it.
            conn.executeUnwaited(what.order.isEmpty()
                                     ? QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(written, kept)
                                     : QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY %3")
                                           .arg(written, kept, what.order.join(QLatin1Char(','))));
        }
        // The keys the unit reads by before it writes the table are the working copy's.
        const bool workingKeyed = working && isAmong(keyedFirst, table);
        for (const auto &[kind, name, constraintDefinition, referred] : what.constraints) {
            QString definition = constraintDefinition;
            if (kind == QLatin1String("f")) {
                // "FOREIGN KEY (…) REFERENCES to.table(…) …": the table of this schema.
                const QString references = QStringLiteral(" REFERENCES ");
                const qsizetype at = definition.indexOf(references);
                const qsizetype open = definition.indexOf(QLatin1Char('('), at);
                if (at < 0 || open < 0)
                    throw DbError(ErrorCategory::Other, -1,
                                  QStringLiteral("A key of %1 could not be read.").arg(kept));
                definition.replace(at + references.size(), open - at - references.size(), source + referred);
                foreignKeys.append({QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                                        .arg(made, pgQuotedName(name), definition),
                                    referred});
                continue;
            }
            const QString sql = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                                    .arg(made, pgQuotedName(name), definition);
            if (workingKeyed)
                conn.executeUnwaited(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                                         .arg(written, pgQuotedName(name), definition));
            if (keyedLater)
                keysLater << sql;
            else
                conn.executeUnwaited(sql);
        }
        for (const auto &[definition, unique] : what.indexes) {
            // A unique one is kept while the unit writes, but on a table it writes afresh; the others are
            // made over what it wrote.
            const QString sql = indexIn(definition, from, kept);
            if (unique && workingKeyed)
                conn.executeUnwaited(indexIn(definition, QStringLiteral("pg_temp"), kept));
            if (!unique)
                later << sql;
            else if (keyedLater)
                keysLater << sql;
            else
                conn.executeUnwaited(sql);
        }
        // The new counter, made at 1, goes on from the kept one's: a number the closed year gave a row it
        // has deleted since is not given again.
        for (const auto &[column, original] : what.counters) {
            counters << QStringLiteral(
                            "(SELECT setval(pg_get_serial_sequence(CAST(? AS text), CAST(? AS text)), "
                            "GREATEST(COALESCE(MAX(%1), 0) + 1, (SELECT CASE WHEN is_called THEN "
                            "last_value + 1 ELSE last_value END FROM %2)), false) FROM %3)")
                            .arg(pgQuotedName(column), original, made);
            counted << made << column;
        }
    }
    conn.executeUnwaited(QStringLiteral("SELECT set_config('enable_sort', CAST(? AS text), true)"),
                         {sorting});
    // A foreign key needs the key it refers to.
    QStringList foreignKeysLater;
    for (const auto &[sql, referred] : std::as_const(foreignKeys)) {
        if (isAmong(writtenAfresh, referred))
            foreignKeysLater << sql;
        else
            conn.executeUnwaited(sql);
    }
    // The one statement that waits, with every counter: what went before it is answered with it.
    conn.scalar(counters.isEmpty() ? QStringLiteral("SELECT 1")
                                   : QStringLiteral("SELECT ") + counters.join(QStringLiteral(", ")),
                counted);
    return keysLater + later + foreignKeysLater;
}

class PgEarlierYears final : public EarlierYears
{
public:
    PgEarlierYears(Connection &conn, QString lastYear, std::function<void(Connection &)> settle)
        : conn_(conn), lastYear_(std::move(lastYear)), settle_(std::move(settle))
    {
    }

    bool insideUnit() const override { return true; }
    void beforeUnit() override {}

    void inUnit(const QVector<Move> &moves, const QStringList &emptied, const QStringList &writtenAfresh,
                const QStringList &keyedFirst) override
    {
        if (!conn_.inTransaction())
            throw std::logic_error("the earlier years move inside the unit");
        for (const Move &m : moves) {
            conn_.execute(
                QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(pgQuotedName(officeSchemaOf(m.to))));
            conn_.execute(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                              .arg(pgQuotedName(officeSchemaOf(m.from)), pgQuotedName(officeSchemaOf(m.to))));
        }
        const QString last = officeSchemaOf(lastYear_);
        const QString main = officeSchemaOf(conn_.filePath());
        conn_.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(pgQuotedName(last)));
        conn_.execute(QStringLiteral("CREATE SCHEMA %1").arg(pgQuotedName(last)));
        indexesLater_ =
            moveAndWriteAgain(conn_, main, last, emptied, writtenAfresh, keyedFirst, workingCopies_);
        if (settle_) {
            // The closed year's own tables first for the unit's while, then the main file's again.
            const QString path =
                conn_.scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
            conn_.scalar(QStringLiteral("SELECT set_config('search_path', CAST(? AS text), true)"),
                         {pgQuotedName(last) + QStringLiteral(",public")});
            settle_(conn_);
            conn_.scalar(QStringLiteral("SELECT set_config('search_path', CAST(? AS text), true)"), {path});
        }
    }

    void beforeCommit() override
    {
        writeWorkingCopies();
        sortIndexesInMemory(conn_);
        for (const QString &sql : std::as_const(indexesLater_))
            conn_.execute(sql);
        indexesLater_.clear();
    }

    void afterCommit(const QVector<Move> &) override {}

private:
    // What the unit has not written afresh already goes into the main schema as its working copy holds it:
    // a working copy left at the commit would go with it, and its rows with it.
    void writeWorkingCopies()
    {
        const QString main = officeSchemaOf(conn_.filePath());
        for (const QString &table : std::as_const(workingCopies_)) {
            if (!conn_
                     .scalar(QStringLiteral("SELECT 1 WHERE to_regclass(CAST(? AS text)) IS NOT NULL"),
                             {workingCopyOf(table)})
                     .isValid())
                continue;
            conn_.execute(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3")
                              .arg(pgQuotedName(main), pgQuotedName(table), workingCopyOf(table)));
            conn_.execute(QStringLiteral("DROP TABLE ") + workingCopyOf(table));
        }
        workingCopies_.clear();
    }

    Connection &conn_;
    QString lastYear_;
    std::function<void(Connection &)> settle_;
    QStringList indexesLater_;
    QStringList workingCopies_;
};

} // namespace

int pgPracticeHeldFor(Connection &conn)
{
    return conn.scalar(QString::fromLatin1(kPracticeMarkQuery)).toInt();
}

std::unique_ptr<Office> takePgOffice(Connection &conn, const QString &archiveLocation, int waitMs)
{
    auto office = std::make_unique<PgOffice>(conn);
    if (!office->take(archiveLocation, waitMs))
        return nullptr;
    return office;
}

std::unique_ptr<PracticeHold> takePgPracticeHold(const QString &mainLocation, int mark, int waitMs)
{
    const QString server = serverPlaceOf(mainLocation).server;
    if (pgPracticeHeldHere(server))
        return std::make_unique<PgPracticeHold>(server, nullptr);
    // Held here from before the session opens, so that it opens without a share of its own.
    if (!pgHoldPracticeHere(server, true))
        return nullptr;
    auto session = std::make_unique<Connection>();
    try {
        session->open(mainLocation);
        QElapsedTimer waited;
        waited.start();
        bool taken = tryPracticeAlone(*session);
        while (!taken && waited.elapsed() < waitMs) {
            platform::os::Wait_Seconds(0.05f);
            taken = tryPracticeAlone(*session);
        }
        if (taken)
            session->scalar(
                QStringLiteral("SELECT pg_try_advisory_lock(%1, %2)").arg(kPracticeMarkClass).arg(mark));
        else
            session.reset();
    } catch (...) {
        session.reset();
        pgHoldPracticeHere(server, false);
        throw;
    }
    if (!session) {
        pgHoldPracticeHere(server, false);
        return nullptr;
    }
    return std::make_unique<PgPracticeHold>(server, std::move(session));
}

std::unique_ptr<EarlierYears> pgEarlierYears(Connection &conn, const QString &lastYear,
                                             std::function<void(Connection &)> settle)
{
    return std::make_unique<PgEarlierYears>(conn, lastYear, std::move(settle));
}

void compactPgDataFile(const QString &location)
{
    Connection c;
    c.open(location);
    QStringList tables;
    c.forEachRow(
        QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = current_schema() AND c.relkind = 'r' ORDER BY c.relname"),
        {}, [&](const QVector<QVariant> &row) { tables << pgQuotedName(row.at(0).toString()); });
    // Outside a transaction, as VACUUM must be.
    if (!tables.isEmpty())
        c.execute(QStringLiteral("VACUUM (ANALYZE) ") + tables.join(QStringLiteral(", ")));
    c.close();
}

// Taken and let go of at once by a connection of its own: every other session on the practice holds it
// shared.
bool pgDataHeldElsewhere(const QString &mainLocation)
{
    // Held by a task of this program: nobody else has come in since.
    if (pgPracticeHeldHere(serverPlaceOf(mainLocation).server))
        return false;
    Connection c;
    c.open(mainLocation);
    PgOffice office(c);
    const bool free = office.take(QString(), 0);
    office.letGo();
    c.close();
    return !free;
}

// `table`'s rows as `values` give them, in the order they lie in, written into a new table of its
// definition (columns, defaults, checks) in its schema, which then takes its name, keys and indexes, each
// made in one sort over the rows.
void writeInPlaceOf(Connection &conn, const QString &table, const QStringList &columns,
                    const QStringList &values, const QString &joins)
{
    const QString name =
        conn.scalar(QStringLiteral("SELECT relname FROM pg_class WHERE oid = to_regclass(CAST(? AS text))"),
                    {table})
            .toString();
    QStringList keys;
    conn.forEachRow(
        QStringLiteral("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint WHERE "
                       "conrelid = to_regclass(CAST(? AS text)) AND contype IN ('p', 'u') ORDER BY "
                       "conname"),
        {table}, [&](const QVector<QVariant> &row) {
            keys << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                        .arg(pgQuotedName(name), pgQuotedName(row.at(0).toString()), row.at(1).toString());
        });
    QStringList indexes;
    conn.forEachRow(
        QStringLiteral("SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i WHERE i.indrelid = "
                       "to_regclass(CAST(? AS text)) AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE "
                       "k.conindid = i.indexrelid) ORDER BY i.indexrelid"),
        {table}, [&](const QVector<QVariant> &row) { indexes << row.at(0).toString(); });
    const QString made = QStringLiteral("tolvane_rewritten");
    conn.execute(
        QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING ALL EXCLUDING INDEXES)").arg(made, table));
    // No order asked: the rows stay in the order they lie in as the numbers are joined to them (the
    // renumbering keeps every number's order), which the copy at the unit's start gave them, their
    // dearest index's, so that index is made over rows in its order. Sorted again, every row of the
    // table was copied once more.
    conn.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 x %5")
                     .arg(made, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), table, joins));
    conn.execute(QStringLiteral("DROP TABLE ") + table);
    conn.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(made, pgQuotedName(name)));
    for (const QString &sql : std::as_const(keys) + indexes)
        conn.execute(sql);
}

// The new rows read out first into a temporary table of the unit, the table emptied and filled again from
// it: a key that moves is never met by one not yet moved. Emptied by TRUNCATE (the practice is held alone,
// and a DELETE would leave every old row for the insert to pass by), unless another table's key refers to
// it; the indexes that keep no constraint are made again after the insert, each in one sort.
void rewritePgTable(Connection &conn, const QString &table,
                    const std::function<QString(const QString &)> &valueOf, const QString &joins,
                    const QString &orderBy)
{
    QStringList columns;
    QStringList values;
    // From the catalogue itself: the standard's view of it takes milliseconds a table.
    conn.forEachRow(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(CAST(? AS "
                                   "text)) AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                    {table}, [&](const QVector<QVariant> &row) {
                        const QString name = row.at(0).toString();
                        columns << pgQuotedName(name);
                        values << valueOf(name);
                    });
    if (columns.isEmpty())
        throw DbError(ErrorCategory::MissingObject, -1,
                      QStringLiteral("The table %1 is missing.").arg(table));
    sortIndexesInMemory(conn);
    // The year end's working copy (`moveAndWriteAgain`) written into the main schema's table of its name,
    // made empty for it, whose keys and indexes the unit makes after its last change.
    QVector<QVariant> working;
    conn.forEachRow(
        QStringLiteral(
            "SELECT c.relname, quote_ident(current_schema()) FROM pg_class c WHERE c.oid = "
            "to_regclass(CAST(? AS text)) AND c.relpersistence = 't' AND EXISTS (SELECT 1 FROM "
            "pg_class m JOIN pg_namespace n ON n.oid = m.relnamespace WHERE m.relname = c.relname AND "
            "n.nspname = current_schema() AND m.relpersistence = 'p')"),
        {table}, [&](const QVector<QVariant> &row) { working = row; });
    if (!working.isEmpty()) {
        const QString name = working.at(0).toString();
        conn.execute(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %4 FROM %5 x %6")
                         .arg(working.at(1).toString(), pgQuotedName(name), columns.join(QLatin1Char(',')),
                              values.join(QLatin1Char(',')), workingCopyOf(name), joins));
        conn.execute(QStringLiteral("DROP TABLE ") + workingCopyOf(name));
        return;
    }
    // A table nothing refers to, that refers to nothing and numbers nothing itself, is written once, into
    // a table of its definition that then takes its place.
    const bool alone =
        !conn.scalar(QStringLiteral("SELECT 1 FROM pg_constraint WHERE (contype = 'f' AND (confrelid = "
                                    "to_regclass(CAST(? AS text)) OR conrelid = to_regclass(CAST(? AS "
                                    "text)))) OR (conrelid = to_regclass(CAST(? AS text)) AND contype NOT IN "
                                    "('p', 'u', 'c')) UNION ALL SELECT 1 FROM pg_attribute WHERE attrelid = "
                                    "to_regclass(CAST(? AS text)) AND attidentity <> '' LIMIT 1"),
                     {table, table, table, table})
             .isValid();
    if (alone) {
        writeInPlaceOf(conn, table, columns, values, joins);
        return;
    }
    const QString aside = QStringLiteral("tolvane_rewritten");
    conn.execute(
        QStringLiteral("CREATE TEMPORARY TABLE %1 ON COMMIT DROP AS SELECT %2 FROM %3 x %4 ORDER BY %5")
            .arg(aside, values.join(QLatin1Char(',')), table, joins, orderBy));
    const bool referred =
        conn.scalar(QStringLiteral("SELECT 1 FROM pg_constraint WHERE contype = 'f' AND confrelid = "
                                   "to_regclass(CAST(? AS text)) LIMIT 1"),
                    {table})
            .isValid();
    QStringList indexNames;
    QStringList indexes;
    conn.forEachRow(
        QStringLiteral("SELECT c.relname, pg_get_indexdef(i.indexrelid) FROM pg_index i JOIN pg_class c "
                       "ON c.oid = i.indexrelid WHERE i.indrelid = to_regclass(CAST(? AS text)) AND "
                       "NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid) "
                       "ORDER BY c.relname"),
        {table}, [&](const QVector<QVariant> &row) {
            indexNames << pgQuotedName(row.at(0).toString());
            indexes << row.at(1).toString();
        });
    conn.execute((referred ? QStringLiteral("DELETE FROM ") : QStringLiteral("TRUNCATE ")) + table);
    for (const QString &name : std::as_const(indexNames))
        conn.execute(QStringLiteral("DROP INDEX ") + name);
    conn.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM %3")
                     .arg(table, columns.join(QLatin1Char(',')), aside));
    for (const QString &index : std::as_const(indexes))
        conn.execute(index);
    conn.execute(QStringLiteral("DROP TABLE ") + aside);
}

// The column is the table's only key column and an identity; its counter is never moved back, so a
// number a deleted row had is not given again.
void keepPgOwnNumbering(Connection &conn, const QString &table, const QString &column)
{
    if (!conn.tableExists(table))
        throw DbError(ErrorCategory::MissingObject, -1, QStringLiteral("no such table: %1").arg(table));
    int keyColumns = 0;
    QString key;
    conn.forEachRow(
        QStringLiteral("SELECT a.attname, CASE WHEN a.attidentity IN ('a', 'd') THEN 1 ELSE 0 "
                       "END FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND "
                       "a.attnum = ANY (i.indkey) WHERE i.indrelid = to_regclass(CAST(? AS text)) "
                       "AND i.indisprimary"),
        {table}, [&](const QVector<QVariant> &row) {
            ++keyColumns;
            if (row.at(0).toString().compare(column, Qt::CaseInsensitive) == 0 && row.at(1).toInt() == 1)
                key = row.at(0).toString();
        });
    if (keyColumns != 1 || key.isEmpty())
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("%1.%2 is not the table's own numbering").arg(table, column));
    const QString counter =
        conn.scalar(QStringLiteral("SELECT pg_get_serial_sequence(CAST(? AS text), CAST(? AS text))"),
                    {table, key})
            .toString();
    const qint64 next =
        conn.scalar(
                QStringLiteral("SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM ") +
                counter)
            .toLongLong();
    const qint64 highest =
        conn.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(pgQuotedName(key), table))
            .toLongLong();
    if (highest >= next)
        conn.scalar(QStringLiteral("SELECT setval(CAST(CAST(? AS text) AS regclass), ?, false)"),
                    {counter, highest + 1});
}

} // namespace platform::db
