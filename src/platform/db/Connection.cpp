#include "platform/db/Connection.h"

#include "platform/db/AttachedComputers.h"
#include "platform/files/Disks.h"
#include "platform/os/Machine.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <sqlite3.h>
#include <stdexcept>
#include <unordered_map>

namespace platform::db {

namespace {

OpenSettings &settingsRef()
{
    static OpenSettings settings;
    return settings;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tolvane-db-%1").arg(++counter);
}

DbError notOpen()
{
    return DbError(ErrorCategory::Other, -1, QStringLiteral("The database connection is not open."));
}

} // namespace

OpenSettings openSettings()
{
    return settingsRef();
}

void setOpenSettings(const OpenSettings &settings)
{
    settingsRef() = settings;
}

// ---- Connection::Impl ----

struct Connection::Impl
{
    QString name = nextConnectionName();
    QString path;
    int lockDelay = 0;
    int busyWait = 0;
    QSqlDatabase db;
    std::unique_ptr<AttachedSession> attached;
    QString attachedComputer;
    QString attachedUser;
    // Prepared statements by their text; emptied before the file closes.
    static constexpr std::size_t kKeptStatements = 256;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> statements;

    Impl() = default;
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;
    ~Impl() { close(); }

    bool isOpen() const { return db.isValid() && db.isOpen(); }

    sqlite3 *handle() const
    {
        if (!isOpen())
            return nullptr;
        const QVariant v = db.driver()->handle();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3 *const *>(v.constData());
    }

    bool inTransaction() const
    {
        sqlite3 *h = handle();
        return h && !sqlite3_get_autocommit(h);
    }

    // A heartbeat writes the side file: never while this connection holds a unit open.
    void beatIfDue()
    {
        if (attached && !inTransaction())
            attached->beatIfDue();
    }

    // The error of the statement that just failed, with SQLite's own extended code where we can get it.
    DbError errorOf(const QSqlError &e) const
    {
        QString text = e.databaseText();
        bool ok = false;
        int code = e.nativeErrorCode().toInt(&ok);
        if (!ok)
            code = -1;
        // Refused by the driver itself (a parameter count mismatch, say): SQLite said nothing.
        if (code <= 0 && text.isEmpty())
            return DbError(ErrorCategory::Other, -1, e.text());
        if (sqlite3 *h = handle()) {
            const int ext = sqlite3_extended_errcode(h);
            // Prefer the handle's extended code unless it plainly belongs to another statement.
            if (ext != SQLITE_OK && (code <= 0 || (ext & 0xff) == (code & 0xff)))
                code = ext;
        }
        if (text.isEmpty())
            text = e.driverText();
        if (text.isEmpty())
            text = e.text();
        return DbError(code > 0 ? categoryOf(code, text) : ErrorCategory::Other, code, text);
    }

    // Runs a statement and hands the executed query to `use`. Statements are prepared once per connection
    // and kept (parsing cost a posting more than running its statements); each is reset when `use` is done,
    // whatever happened, so none holds a read lock between calls.
    template <class Use> auto run(const QString &sql, const Params &params, Use use)
    {
        if (!isOpen())
            throw notOpen();
        std::unique_ptr<QSqlQuery> fresh;
        QSqlQuery *q = nullptr;
        if (const auto kept = statements.find(sql); kept != statements.end()) {
            q = kept->second.get();
        } else {
            fresh = std::make_unique<QSqlQuery>(db);
            fresh->setForwardOnly(true);
            if (!fresh->prepare(sql))
                throw errorOf(fresh->lastError());
            q = fresh.get();
        }
        struct ResetOnExit
        {
            QSqlQuery *query;
            ~ResetOnExit()
            {
                if (query)
                    query->finish();
            }
        } reset{q};
        for (int i = 0; i < params.size(); ++i)
            q->bindValue(i, params.at(i));
        if (!q->exec()) {
            const DbError error = errorOf(q->lastError());
            // A statement that failed is prepared afresh next time.
            q->finish();
            reset.query = nullptr;
            if (!fresh)
                statements.erase(sql);
            throw error;
        }
        if (fresh && statements.size() < kKeptStatements)
            statements.emplace(sql, std::move(fresh));
        return use(*q);
    }
    void run(const QString &sql, const Params &params)
    {
        run(sql, params, [](QSqlQuery &) { return 0; });
    }

    void openFile(const QString &filePath, bool create)
    {
        const QFileInfo info(filePath);
        if (!create && !info.exists())
            throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                          QStringLiteral("The data file %1 does not exist.").arg(filePath));
        if (info.exists() && !info.isFile())
            throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                          QStringLiteral("The data file %1 is not a file.").arg(filePath));

        const OpenSettings settings = settingsRef();
        path = info.absoluteFilePath();
        lockDelay = QRandomGenerator::global()->bounded(90, 140);
        busyWait = settings.busyWaitMs;
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyWait));
        try {
            if (!db.open()) {
                const QSqlError e = db.lastError();
                bool ok = false;
                int code = e.nativeErrorCode().toInt(&ok);
                if (!ok || code <= 0)
                    code = SQLITE_CANTOPEN;
                throw DbError(categoryOf(code, e.databaseText()), code, e.text());
            }
            if (sqlite3 *h = handle()) {
                sqlite3_extended_result_codes(h, 1);
                sqlite3_busy_timeout(h, busyWait);
            }
            // Reading the schema is what tells a database from any other file.
            run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            bool wal = settings.journal == OpenSettings::Journal::Wal;
            if (settings.journal == OpenSettings::Journal::ByFolder)
                wal = !platform::files::isOnNetwork(info.absolutePath());
            // WAL needs shared memory that a network mount cannot give.
            run(wal ? QStringLiteral("PRAGMA journal_mode = WAL")
                    : QStringLiteral("PRAGMA journal_mode = DELETE"),
                {});
            run(QStringLiteral("PRAGMA synchronous = FULL"), {});
            run(QStringLiteral("PRAGMA foreign_keys = ON"), {});
        } catch (...) {
            close();
            throw;
        }
    }

    void registerAttached(const QString &computer, const QString &user)
    {
        attached.reset();
        auto session =
            std::make_unique<AttachedSession>(path, computer, user, [this] { return inTransaction(); });
        session->start();
        attached = std::move(session);
        attachedComputer = computer;
        attachedUser = user;
    }

    void close()
    {
        attached.reset();
        statements.clear();
        if (db.isValid()) {
            if (db.isOpen()) {
                if (inTransaction()) {
                    QSqlQuery q(db);
                    q.exec(QStringLiteral("ROLLBACK"));
                }
                db.close();
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        path.clear();
    }
};

// ---- Connection ----

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection() = default;

Connection::Connection(Connection &&other) : d(std::make_unique<Impl>())
{
    d.swap(other.d);
}

Connection &Connection::operator=(Connection &&other)
{
    if (this != &other) {
        auto fresh = std::make_unique<Impl>();
        fresh.swap(other.d);
        d.swap(fresh);
    }
    return *this;
}

void Connection::swap(Connection &other) noexcept
{
    d.swap(other.d);
}

void Connection::open(const QString &filePath, bool create)
{
    auto fresh = std::make_unique<Impl>();
    fresh->openFile(filePath, create);
    if (d->attached)
        fresh->registerAttached(d->attachedComputer, d->attachedUser);
    d.swap(fresh);
    // `fresh` now holds the file this connection had, and closes it on the way out.
}

void Connection::close()
{
    d->close();
}

bool Connection::isOpen() const
{
    return d->isOpen();
}

QString Connection::filePath() const
{
    return d->path;
}

int Connection::lockDelayMs() const
{
    return d->lockDelay;
}

int Connection::execute(const QString &sql, const Params &params)
{
    d->beatIfDue();
    sqlite3 *h = d->handle();
    const sqlite3_int64 before = h ? sqlite3_total_changes64(h) : 0;
    d->run(sql, params, [&](QSqlQuery &q) {
        // RETURNING rows are read away; the changes are counted once the statement is done with (below).
        while (q.next()) {
        }
        if (q.lastError().isValid())
            throw d->errorOf(q.lastError());
        return 0;
    });
    // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE, so other statements report 0.
    if (!h || sqlite3_total_changes64(h) == before)
        return 0;
    return int(sqlite3_changes64(h));
}

Recordset Connection::query(const QString &sql, const Params &params)
{
    d->beatIfDue();
    // Reset on the way out, which ends a RETURNING statement, so its own transaction commits (or the unit
    // may commit).
    return d->run(sql, params, [&](QSqlQuery &q) {
        const QSqlRecord rec = q.record();
        QStringList columns;
        columns.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            columns << rec.fieldName(i);
        QVector<QVector<QVariant>> rows;
        while (q.next()) {
            QVector<QVariant> row(columns.size());
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant v = q.value(i);
                if (!v.isNull())
                    row[i] = v;
            }
            rows.append(std::move(row));
        }
        if (q.lastError().isValid())
            throw d->errorOf(q.lastError());
        return Recordset(std::move(columns), std::move(rows));
    });
}

void Connection::forEachRow(const QString &sql, const Params &params,
                            const std::function<void(const QVector<QVariant> &row)> &row)
{
    d->beatIfDue();
    d->run(sql, params, [&](QSqlQuery &q) {
        const int columns = q.record().count();
        QVector<QVariant> values(columns);
        while (q.next()) {
            for (int i = 0; i < columns; ++i) {
                const QVariant v = q.value(i);
                values[i] = v.isNull() ? QVariant() : v;
            }
            row(values);
        }
        if (q.lastError().isValid())
            throw d->errorOf(q.lastError());
        return 0;
    });
}

QVariant Connection::scalar(const QString &sql, const Params &params)
{
    const Recordset rs = query(sql, params);
    if (rs.eof() || rs.columns().isEmpty())
        return QVariant();
    return rs.value(0);
}

void Connection::beginImmediate()
{
    if (inTransaction())
        throw std::logic_error("A database transaction is already open on this connection.");
    d->beatIfDue();
    sqlite3 *h = d->handle();
    // Only the write lock waits the short lock delay; the caller's protocol retries above it.
    if (h)
        sqlite3_busy_timeout(h, d->lockDelay);
    try {
        d->run(QStringLiteral("BEGIN IMMEDIATE"), {});
    } catch (...) {
        if (h)
            sqlite3_busy_timeout(h, d->busyWait);
        throw;
    }
    if (h)
        sqlite3_busy_timeout(h, d->busyWait);
}

void Connection::begin()
{
    if (inTransaction())
        throw std::logic_error("A database transaction is already open on this connection.");
    d->beatIfDue();
    d->run(QStringLiteral("BEGIN"), {});
}

void Connection::commit()
{
    d->run(QStringLiteral("COMMIT"), {});
    d->beatIfDue();
}

void Connection::rollback()
{
    // SQLite rolls back by itself after some failures; nothing is left to undo then.
    if (inTransaction())
        d->run(QStringLiteral("ROLLBACK"), {});
    d->beatIfDue();
}

bool Connection::inTransaction() const
{
    return d->inTransaction();
}

bool Connection::tableExists(const QString &table)
{
    return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
                                 "AND name = ? COLLATE NOCASE"),
                  {table})
        .isValid();
}

bool Connection::columnExists(const QString &table, const QString &column)
{
    return scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                  {table, column})
        .isValid();
}

void Connection::registerAttached(const QString &computer, const QString &user)
{
    if (!isOpen())
        throw notOpen();
    d->registerAttached(computer.isEmpty() ? platform::os::computerName() : computer, user);
}

bool Connection::isRegisteredAttached() const
{
    return d->attached != nullptr;
}

QString Connection::connectionName() const
{
    return d->name;
}

} // namespace platform::db
