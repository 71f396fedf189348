/*
 * Rewrites the content of SQLite database files in place, through SQLite's own locks and
 * transactions instead of file replacement. Some of the work runs on a Connection, the rest on raw
 * handles from openHandle(), which the code here must close on every path. ContentCopy carries
 * pages across with the backup API: the constructor opens both files and settles their journals,
 * hold() takes the target's write lock, and complete() copies, commits and closes.
 * replaceContent() instead rebuilds schema and rows with SQL between two databases attached to one
 * connection, and relies on the caller's open transaction to undo a failure halfway.
 */
#include "platform/db/sqlite/LiveFile.h"

#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <vector>

namespace platform::db {

namespace {

// The handle's own message is used only while its last error is still `rc`; otherwise it may
// describe another call, and SQLite's general text for the code is taken. `h` may be null. Call it
// before the handle is closed, as the texts are copied out of it here.
DbError errorOf(sqlite3 *h, int rc, const QString &file)
{
    const QString text = h && sqlite3_errcode(h) == rc ? QString::fromUtf8(sqlite3_errmsg(h))
                                                       : QString::fromUtf8(sqlite3_errstr(rc));
    const int systemErrno = h ? sqlite3_system_errno(h) : 0;
    DbError error(categoryOf(rc, text, systemErrno), rc, text);
    error.setFolder(error.category() == ErrorCategory::DiskFull
                        ? fullDiskFolder(file)
                        : QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    return error;
}

// A handle of our own on the file, with the lock wait of every connection; the file's header decides
// its journal, as it does for every program that has it open.
sqlite3 *openHandle(const QString &file)
{
    // Opening without SQLITE_OPEN_CREATE would fail for a missing file too, but only with a
    // general "cannot open"; asking first gives the caller the FileMissing category.
    if (!QFileInfo(file).isFile())
        throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                      QStringLiteral("The data file %1 does not exist.").arg(file));
    sqlite3 *h = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands back a handle even when the open fails. It carries the error text and
    // still has to be closed, so the error is built first.
    if (rc != SQLITE_OK) {
        const DbError error = errorOf(h, rc, file);
        sqlite3_close_v2(h);
        throw error;
    }
    // From here on result codes are the extended ones, so the `rc` given to errorOf() compares
    // equal to the handle's own code.
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, openSettings().busyWaitMs);
    sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return h;
}

void exec(sqlite3 *h, const char *sql, const QString &file)
{
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw errorOf(h, sqlite3_extended_errcode(h), file);
}

// First column of the first row, or an empty string when the statement yields no row. The text
// belongs to the statement, so it is copied before sqlite3_finalize().
QString firstText(sqlite3 *h, const char *sql, const QString &file)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    QString value;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        throw errorOf(h, sqlite3_extended_errcode(h), file);
    return value;
}

} // namespace

void compactInPlace(const QString &file)
{
    // A connection of its own, because VACUUM cannot run inside an open transaction.
    Connection c;
    c.open(file);
    c.execute(QStringLiteral("VACUUM"));
    // The whole file went through the WAL: copy it back now as far as no reader still needs it, without
    // waiting for one. The WAL itself is emptied by the last connection to close, or cut back when a
    // writer starts it over.
    if (sqlite::journal(c) == FolderJournal::Wal) {
        try {
            c.execute(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (const DbError &) {
            // As above.
        }
    }
    c.close();
}

// ---- ChangeWatch ----

ChangeWatch::ChangeWatch(const QString &file)
{
    conn_.open(file);
    start_ = conn_.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

// SQLite's data_version can be compared only with values read on the same connection, and that
// connection's own commits do not move it; hence conn_ stays open for the life of the watch.
// start_ is not moved forward, so a change once seen goes on being reported.
bool ChangeWatch::changed()
{
    return conn_.scalar(QStringLiteral("PRAGMA data_version")).toLongLong() != start_;
}

// ---- ContentCopy ----

struct ContentCopy::Impl
{
    QString sourcePath;
    QString targetPath;
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_backup *backup = nullptr;
    bool wal = false;

    void finish()
    {
        // Not done: the write the backup began on the target is rolled back.
        if (backup)
            sqlite3_backup_finish(backup);
        backup = nullptr;
    }
    // The backup uses both handles, so it is finished before they are closed. Everything is set to
    // null afterwards, which lets the destructor run this again after complete() or abandon()
    // without effect.
    void close()
    {
        finish();
        sqlite3_close_v2(source);
        sqlite3_close_v2(target);
        source = target = nullptr;
    }
    ~Impl() { close(); }
};

ContentCopy::ContentCopy(const QString &source, const QString &target) : d(std::make_unique<Impl>())
{
    d->sourcePath = source;
    d->targetPath = target;
    // If the second open or a later statement throws, `d` is already built, and its destructor
    // closes whatever was opened.
    d->source = openHandle(source);
    d->target = openHandle(target);
    d->wal = firstText(d->target, "PRAGMA journal_mode", target)
                 .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    // The header goes across with the pages: a WAL file's would put a rollback target into the WAL. Into a
    // WAL target SQLite marks the header itself.
    if (!d->wal && firstText(d->source, "PRAGMA journal_mode", source)
                           .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        exec(d->source, "PRAGMA journal_mode = DELETE", source);
}

ContentCopy::~ContentCopy() = default;

void ContentCopy::hold()
{
    // A second call keeps the lock already held, so complete() can call this whether or not the
    // caller did.
    if (d->backup)
        return;
    d->backup = sqlite3_backup_init(d->target, "main", d->source, "main");
    if (!d->backup)
        throw errorOf(d->target, sqlite3_extended_errcode(d->target), d->targetPath);
    // No page yet: the first step only takes the target's write lock, which is kept to the last.
    const int rc = sqlite3_backup_step(d->backup, 0);
    if (rc != SQLITE_OK) {
        // Clearing the failed backup leaves both handles open, so hold() can be tried again, for
        // example after a lock wait ran out.
        d->finish();
        throw errorOf(d->target, rc, d->targetPath);
    }
}

void ContentCopy::complete()
{
    hold();
    // -1 asks for all remaining pages in one step. Only SQLITE_DONE means that the copy is whole
    // and committed; SQLITE_OK or a busy code does not.
    const int rc = sqlite3_backup_step(d->backup, -1);
    if (rc != SQLITE_DONE) {
        const DbError error = errorOf(d->target, rc, d->targetPath);
        d->finish();
        throw error;
    }
    // The backup object is freed whatever the result, so the pointer is cleared before the result
    // is looked at; otherwise close() would finish it twice.
    const int finished = sqlite3_backup_finish(d->backup);
    d->backup = nullptr;
    if (finished != SQLITE_OK)
        throw errorOf(d->target, finished, d->targetPath);
    // The content is committed by now, so the result is ignored: pages a reader still needs simply
    // stay in the WAL for a later checkpoint.
    if (d->wal)
        sqlite3_wal_checkpoint_v2(d->target, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Both handles are null after this, so neither hold() nor complete() may be called on this
    // object again.
    d->close();
}

void ContentCopy::abandon()
{
    d->close();
}

bool ContentCopy::othersReadWhileHeld() const
{
    return d->wal;
}

// ---- page sizes ----

int pageSizeOf(const QString &file)
{
    sqlite3 *h = openHandle(file);
    try {
        const int size = firstText(h, "PRAGMA page_size", file).toInt();
        sqlite3_close_v2(h);
        return size;
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
}

void withPageSize(const QString &file, int pageSize)
{
    sqlite3 *h = openHandle(file);
    try {
        // A file in WAL mode keeps its page size: it goes to the rollback journal first.
        exec(h, "PRAGMA journal_mode = DELETE", file);
        exec(h, QStringLiteral("PRAGMA page_size = %1").arg(pageSize).toLatin1().constData(), file);
        exec(h, "VACUUM", file);
        sqlite3_close_v2(h);
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
}

namespace {

// Doubles inner quotes, so a"b becomes "a""b" and any name can stand in a statement as an
// identifier.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// A schema object's statement as SQLite keeps it (its first words in capitals, no schema named), made to
// create it under `schema`.
QString createdIn(const QString &sql, const QString &schema)
{
    static const QRegularExpression head(
        QStringLiteral(
            R"(^CREATE\s+(?:TABLE|UNIQUE\s+INDEX|INDEX|VIEW|TRIGGER)\s+(?:IF\s+NOT\s+EXISTS\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(sql);
    if (!match.hasMatch())
        throw DbError(ErrorCategory::Other, 0,
                      QStringLiteral("the statement \"%1\" cannot be restored").arg(sql.left(80)));
    // The schema goes in just before the object's name: with `main`, CREATE INDEX ix ON t(a)
    // becomes CREATE INDEX "main".ix ON t(a). The table after ON stays bare, since SQLite looks
    // for it in the index's own schema.
    return sql.left(match.capturedEnd()) + quoted(schema) + QLatin1Char('.') + sql.mid(match.capturedEnd());
}

} // namespace

void replaceContent(Connection &conn, const QString &from, const QString &into)
{
    const QString src = quoted(from) + QLatin1Char('.');
    const QString dst = quoted(into) + QLatin1Char('.');
    // The underscore is escaped because LIKE takes a bare one for any character. Names starting
    // with sqlite_ are SQLite's own and can be neither dropped nor created by a statement.
    const QString ours = QStringLiteral(" WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    // Gathered first and run afterwards, so the schema table is not changed while it is being
    // read. Tables come last: dropping one takes its triggers along, and a later DROP TRIGGER
    // would find nothing. Indexes need no entry, as they go with their tables.
    QStringList drops;
    for (auto rs =
             conn.query(QStringLiteral("SELECT type, name FROM %1sqlite_master%2 AND type IN ('trigger', "
                                       "'view', 'table') ORDER BY CASE type WHEN 'table' THEN 1 ELSE 0 END")
                            .arg(dst, ours));
         !rs.eof(); rs.moveNext())
        drops << QStringLiteral("DROP %1 %2%3")
                     .arg(rs.text(QStringLiteral("type")).toUpper(), dst,
                          quoted(rs.text(QStringLiteral("name"))));
    for (const QString &drop : drops)
        conn.execute(drop);

    struct Object
    {
        QString type, name, sql;
    };
    // Rows without SQL are the indexes SQLite makes for UNIQUE and PRIMARY KEY; they come back
    // with their table.
    std::vector<Object> objects;
    for (auto rs =
             conn.query(QStringLiteral("SELECT type, name, sql FROM %1sqlite_master%2 AND sql IS NOT NULL "
                                       "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 WHEN "
                                       "'view' THEN 2 ELSE 3 END, rowid")
                            .arg(src, ours));
         !rs.eof(); rs.moveNext())
        objects.push_back({rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name")),
                           rs.text(QStringLiteral("sql"))});
    // Indexes once the rows are in: each is built in one go.
    for (const Object &object : objects)
        if (object.type == QLatin1String("table"))
            conn.execute(createdIn(object.sql, into));
    for (const Object &object : objects) {
        if (object.type != QLatin1String("table"))
            continue;
        // hidden = 0 leaves out generated columns, which cannot be inserted into and are computed
        // again in the target.
        QStringList columns;
        for (auto rs = conn.query(
                 QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE schema = ? AND hidden = 0 "
                                "ORDER BY cid"),
                 {object.name, from});
             !rs.eof(); rs.moveNext())
            columns << quoted(rs.text(QStringLiteral("name")));
        // A WITHOUT ROWID table (wr = 1) has no _rowid_ to sort by.
        const bool rowid = conn.scalar(QStringLiteral("SELECT wr FROM pragma_table_list(?) WHERE schema = ?"),
                                       {object.name, from})
                               .toInt() == 0;
        const QString list = columns.join(QStringLiteral(", "));
        // Rowids are not copied as such: in a table without an INTEGER PRIMARY KEY, rows 3, 7 and
        // 9 become 1, 2 and 3, in the same order. An INTEGER PRIMARY KEY is among the listed
        // columns and keeps its values.
        conn.execute(QStringLiteral("INSERT INTO %1%2 (%3) SELECT %3 FROM %4%2%5")
                         .arg(dst, quoted(object.name), list, src,
                              rowid ? QStringLiteral(" ORDER BY _rowid_") : QString()));
    }
    // Triggers must wait until the rows are in, or they would fire on the inserts above.
    for (const Object &object : objects)
        if (object.type != QLatin1String("table"))
            conn.execute(createdIn(object.sql, into));

    const QString sequences = QStringLiteral("SELECT 1 FROM %1sqlite_master WHERE name = 'sqlite_sequence'");
    // The inserts above have already set counters from the rows copied, which can be too low: if
    // the highest id left is 7 but the source had reached 12, the counter must be 12. So they are
    // cleared and the source's taken over. The table exists only where an AUTOINCREMENT table has
    // been created, hence the checks.
    if (conn.scalar(sequences.arg(dst)).isValid())
        conn.execute(QStringLiteral("DELETE FROM %1sqlite_sequence").arg(dst));
    if (conn.scalar(sequences.arg(src)).isValid())
        conn.execute(QStringLiteral("INSERT INTO %1sqlite_sequence (name, seq) SELECT name, seq FROM "
                                    "%2sqlite_sequence")
                         .arg(dst, src));
    // Both numbers live in the database header, so setting them is part of the transaction and is
    // undone with it.
    for (const QString &pragma : {QStringLiteral("user_version"), QStringLiteral("application_id")}) {
        const qint64 value = conn.scalar(QStringLiteral("PRAGMA %1%2").arg(src, pragma)).toLongLong();
        conn.scalar(QStringLiteral("PRAGMA %1%2 = %3").arg(dst, pragma).arg(value));
    }
}

} // namespace platform::db
