/*
 * Runs SQL on one SQLite file through Qt's driver and gives back results and failures in the
 * layer's own types. A connection must be opened first; its statements then go through Impl::run,
 * which binds values in their stored form and turns a failure into a DbError sorted by categoryOf.
 * Rows are copied whole into a Recordset, whose typed getters read the current row and undo the
 * stored form. TransactionGuard begins a unit on a connection and rolls it back unless its commit
 * went through.
 */
#include "platform/db/Database.h"

#include "platform/db/AttachedComputers.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <sqlite3.h>

namespace platform::db {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Qt keeps connections in a process-wide list by name, and adding a name already in use replaces
// the older connection; the atomic counter keeps names apart across threads too.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tolvane-db-%1").arg(++counter);
}

DbError notOpen()
{
    return DbError(ErrorCategory::Other, -1, QStringLiteral("The database connection is not open."));
}

// What the driver binds must be what the data files store: ISO text dates, 0/1 yes/no.
QVariant bindable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return toDb(v.toDate());
    case QMetaType::QDateTime:
        return toDb(v.toDateTime());
    case QMetaType::Bool:
        return toDb(v.toBool());
    // Whole seconds are kept: 09:30:15.500 is bound as 09:30:15. An invalid time becomes NULL, as
    // invalid dates do in toDb.
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    default:
        return v;
    }
}

} // namespace

DbError::DbError(ErrorCategory category, int nativeCode, const QString &text)
    : std::runtime_error(text.toStdString()), category_(category), nativeCode_(nativeCode), text_(text)
{
}

ErrorCategory categoryOf(int extendedCode, const QString &text)
{
    // These three share the low byte 19 (SQLITE_CONSTRAINT) with other broken constraints, so they
    // must be matched before the code is cut down: 2067 is a duplicate key, while a NOT NULL or
    // foreign key failure ends as Other.
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return ErrorCategory::DuplicateKey;
    default:
        break;
    }
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, is 2 * 256
    // + 5 and so counts as SQLITE_BUSY.
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
        return ErrorCategory::RecordLocked;
    case SQLITE_LOCKED:
        return ErrorCategory::TableLocked;
    case SQLITE_CANTOPEN:
        return ErrorCategory::FileMissing;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErrorCategory::NotADatabase;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ErrorCategory::ConnectionLost;
    case SQLITE_ERROR:
        // SQLite gives the same code for a missing table as for a syntax error, so only the
        // message tells them apart.
        if (text.contains(QLatin1String("no such table"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("no such column"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("has no column named"), Qt::CaseInsensitive))
            return ErrorCategory::MissingObject;
        return ErrorCategory::Other;
    default:
        return ErrorCategory::Other;
    }
}

QVariant toDb(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(kDateFormat)) : QVariant();
}

QVariant toDb(const QDateTime &dt)
{
    return dt.isValid() ? QVariant(dt.toString(kDateTimeFormat)) : QVariant();
}

QVariant toDb(bool b)
{
    return QVariant(qlonglong(b ? 1 : 0));
}

// ---- Connection ----

struct Connection::Impl
{
    // Kept for the object's whole life and used again by each open, so close must take it off Qt's
    // list first.
    QString name = nextConnectionName();
    QString path;
    int lockDelay = 0;
    QSqlDatabase db;
    std::unique_ptr<AttachedSession> attached;

    // The handle is the driver's and lasts only while db is open, so it is asked for at each use
    // and not stored. Callers must expect null.
    sqlite3 *handle() const
    {
        if (!db.isValid() || !db.isOpen())
            return nullptr;
        // The type name is checked before the cast, since another driver's handle would be read as
        // a wrong pointer.
        const QVariant v = db.driver()->handle();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3 *const *>(v.constData());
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
            // With 19 from the driver and 2067 on the handle the low bytes agree, so 2067 is taken
            // and the failure can be told as a duplicate key. With 5 on the handle the driver's 19
            // stays.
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

    QSqlQuery run(const QString &sql, const QVector<QVariant> &params)
    {
        if (!db.isValid() || !db.isOpen())
            throw notOpen();
        // Comes before the statement is prepared, so an exception from it means the caller's SQL
        // has not run.
        if (attached)
            attached->beatIfDue();
        QSqlQuery q(db);
        // Rows are read once from first to last, so the driver need not keep those already passed.
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw errorOf(q.lastError());
        // Values go to the placeholders by position, counted from 0, in the order they stand in
        // the SQL.
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, bindable(params.at(i)));
        if (!q.exec())
            throw errorOf(q.lastError());
        return q;
    }
};

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &filePath, bool create)
{
    close();
    // SQLite would make a missing file by itself, so its absence has to be caught here unless the
    // caller asked to create it.
    const QFileInfo info(filePath);
    if (!create && !info.exists())
        throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                      QStringLiteral("The data file %1 does not exist.").arg(filePath));
    if (info.exists() && !info.isFile())
        throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                      QStringLiteral("The data file %1 is not a file.").arg(filePath));

    d->path = info.absoluteFilePath();
    // Gives 90 to 139 ms, as the upper bound is excluded; connections waiting for the same lock
    // thus seldom share one timeout.
    d->lockDelay = QRandomGenerator::global()->bounded(90, 140);
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->name);
    d->db.setDatabaseName(d->path);
    d->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(d->lockDelay));
    try {
        if (!d->db.open()) {
            const QSqlError e = d->db.lastError();
            bool ok = false;
            int code = e.nativeErrorCode().toInt(&ok);
            // Without a usable code from the driver the failure counts as SQLITE_CANTOPEN, which
            // categoryOf reports as FileMissing.
            if (!ok || code <= 0)
                code = SQLITE_CANTOPEN;
            throw DbError(categoryOf(code, e.databaseText()), code, e.text());
        }
        if (sqlite3 *h = d->handle()) {
            sqlite3_extended_result_codes(h, 1);
            sqlite3_busy_timeout(h, d->lockDelay);
        }
        // Reading the schema is what tells a database from any other file.
        d->run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
        // The journal mode stays with the file, so one left in WAL is changed back here. That
        // needs the file to itself: while another connection uses it in WAL, this statement fails
        // and so does the open.
        d->run(QStringLiteral("PRAGMA journal_mode = DELETE"), {});
        d->run(QStringLiteral("PRAGMA synchronous = FULL"), {});
        // SQLite holds this setting per connection and ignores a change to it inside a
        // transaction, so it is set here, before a unit can begin.
        d->run(QStringLiteral("PRAGMA foreign_keys = ON"), {});
    } catch (...) {
        // Takes the name off Qt's list and clears the path, so that a failed open leaves a closed
        // connection which can be opened again.
        close();
        throw;
    }
}

void Connection::close()
{
    if (!d)
        return;
    d->attached.reset();
    if (d->db.isValid()) {
        if (d->db.isOpen()) {
            if (sqlite3 *h = d->handle(); h && !sqlite3_get_autocommit(h)) {
                // Run directly and its result ignored, because run can throw and close is also
                // called from the destructor. The inner scope ends the query before the database
                // is closed.
                QSqlQuery q(d->db);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            d->db.close();
        }
        // Qt warns that a connection is still in use if it is removed while a QSqlDatabase refers
        // to it, so this member lets go first.
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->name);
    }
    d->path.clear();
}

bool Connection::isOpen() const
{
    return d->db.isValid() && d->db.isOpen();
}

QString Connection::filePath() const
{
    return d->path;
}

int Connection::lockDelayMs() const
{
    return d->lockDelay;
}

int Connection::execute(const QString &sql, const QVector<QVariant> &params)
{
    sqlite3 *h = d->handle();
    // After an UPDATE of 3 rows, sqlite3_changes64 would still say 3 following a CREATE TABLE; the
    // unchanged total shows that the new statement changed no row.
    const sqlite3_int64 before = h ? sqlite3_total_changes64(h) : 0;
    QSqlQuery q = d->run(sql, params);
    // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE, so other statements report 0.
    if (!h || sqlite3_total_changes64(h) == before)
        return 0;
    return int(sqlite3_changes64(h));
}

// Reads the result to its end before returning, so the Recordset holds no statement open and
// outlives the connection. Column names are taken before the first row and are there even when no
// row is.
Recordset Connection::query(const QString &sql, const QVector<QVariant> &params)
{
    QSqlQuery q = d->run(sql, params);
    const QSqlRecord rec = q.record();
    QStringList columns;
    columns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            // NULL is left as an invalid QVariant, which is what the Recordset getters test for.
            const QVariant v = q.value(i);
            if (!v.isNull())
                row[i] = v;
        }
        rows.append(std::move(row));
    }
    // next() returns false at the end and on a failure alike; without this check a read broken off
    // midway would pass for a shorter result.
    if (q.lastError().isValid())
        throw d->errorOf(q.lastError());
    return Recordset(std::move(columns), std::move(rows));
}

QVariant Connection::scalar(const QString &sql, const QVector<QVariant> &params)
{
    // No row and a NULL in the first column both come back as an invalid QVariant, so a caller
    // cannot tell them apart.
    const Recordset rs = query(sql, params);
    if (rs.eof() || rs.columns().isEmpty())
        return QVariant();
    return rs.value(0);
}

void Connection::beginImmediate()
{
    if (inTransaction())
        throw std::logic_error("A database transaction is already open on this connection.");
    // Takes the write lock at once, so a busy file is reported here and not at the first write.
    d->run(QStringLiteral("BEGIN IMMEDIATE"), {});
}

void Connection::begin()
{
    if (inTransaction())
        throw std::logic_error("A database transaction is already open on this connection.");
    // Takes no lock yet: the first read or write does, and a unit that has read may still be
    // refused as busy when it comes to write.
    d->run(QStringLiteral("BEGIN"), {});
}

void Connection::commit()
{
    d->run(QStringLiteral("COMMIT"), {});
}

void Connection::rollback()
{
    // SQLite rolls back by itself after some failures; nothing is left to undo then.
    if (inTransaction())
        d->run(QStringLiteral("ROLLBACK"), {});
}

bool Connection::inTransaction() const
{
    sqlite3 *h = d->handle();
    // Asks SQLite itself, so the answer stays right after SQLite has rolled back on its own. A
    // closed connection counts as having no transaction.
    return h && !sqlite3_get_autocommit(h);
}

bool Connection::tableExists(const QString &table)
{
    // Views count as tables here. Temporary tables do not, as sqlite_master lists the main file's
    // objects only.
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
    // The old registration ends before the new one starts, and the new one is kept only once
    // start() has returned; if it throws, the connection is left unregistered.
    d->attached.reset();
    auto session =
        std::make_unique<AttachedSession>(d->path, computer.isEmpty() ? thisComputerName() : computer, user);
    session->start();
    d->attached = std::move(session);
}

bool Connection::isRegisteredAttached() const
{
    return d->attached != nullptr;
}

QString Connection::connectionName() const
{
    return d->name;
}

// ---- Recordset ----

Recordset::Recordset(QStringList columns, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
}

int Recordset::columnIndex(const QString &column) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int column) const
{
    // Having no current row is reported as Other, an unknown column as MissingObject, so callers
    // can tell the two by category.
    if (pos_ < 0 || pos_ >= rows_.size())
        throw DbError(ErrorCategory::Other, -1, QStringLiteral("There is no current record."));
    if (column < 0 || column >= columns_.size())
        throw DbError(ErrorCategory::MissingObject, -1,
                      QStringLiteral("The recordset has no column %1.").arg(column));
    return rows_.at(pos_).at(column);
}

QVariant Recordset::value(const QString &column) const
{
    const int i = columnIndex(column);
    if (i < 0)
        throw DbError(ErrorCategory::MissingObject, -1,
                      QStringLiteral("The recordset has no column %1.").arg(column));
    return value(i);
}

bool Recordset::isNull(const QString &column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

QString Recordset::text(const QString &column) const
{
    const QVariant v = value(column);
    // NULL reads as an empty string that is not a null QString; use isNull where the difference
    // matters.
    return v.isValid() ? v.toString() : QString(QLatin1String(""));
}

qint64 Recordset::integer(const QString &column) const
{
    const QVariant v = value(column);
    return v.isValid() ? v.toLongLong() : 0;
}

bool Recordset::yesNo(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return false;
    // A real number is compared as it is, since 0.4 turned into an integer would be 0 and read as
    // no. Any nonzero number means yes, -1 included.
    if (v.typeId() == QMetaType::Double)
        return v.toDouble() != 0.0;
    return v.toLongLong() != 0;
}

QDate Recordset::date(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return QDate();
    // Only the first ten characters are read, so 2024-03-05 14:30:00 gives 2024-03-05. Text in
    // another form gives an invalid date.
    return QDate::fromString(v.toString().left(10), kDateFormat);
}

QDateTime Recordset::dateTime(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid())
        return QDateTime();
    const QString s = v.toString();
    // A date without a time stands for the start of that day.
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, kDateFormat);
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    // Cuts off fractions and any zone mark: 2024-03-05T14:30:00.250Z becomes 2024-03-05 14:30:00
    // and is read as local time.
    QString t = s.left(19);
    if (t.size() > 10 && t.at(10) == QLatin1Char('T'))
        t[10] = QLatin1Char(' ');
    return QDateTime::fromString(t, kDateTimeFormat);
}

// ---- TransactionGuard ----

TransactionGuard::TransactionGuard(Connection &conn, Mode mode) : conn_(conn)
{
    // If beginning throws, the guard is never made and its destructor does not run. The connection
    // is held by reference and must outlive the guard.
    if (mode == Mode::Immediate)
        conn_.beginImmediate();
    else
        conn_.begin();
    open_ = true;
}

TransactionGuard::~TransactionGuard()
{
    if (!open_)
        return;
    try {
        conn_.rollback();
    } catch (...) {
        // A destructor must not throw; closing the connection would roll back anyway.
    }
}

void TransactionGuard::commit()
{
    if (!open_)
        throw std::logic_error("The transaction has already ended.");
    // A BUSY commit leaves the transaction open, so it may be retried; the guard still rolls it back.
    conn_.commit();
    open_ = false;
}

} // namespace platform::db
