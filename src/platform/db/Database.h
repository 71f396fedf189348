// The database layer: one SQLite file per connection, commands with positional parameters,
// forward-only recordsets, transaction guards, and one error type for every failure.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

namespace platform::db {

// What went wrong, in the terms the common error handler acts on.
enum class ErrorCategory {
    RecordLocked,   // another workstation holds the write lock past the lock delay (SQLite BUSY)
    TableLocked,    // the table is locked inside this process (SQLite LOCKED)
    DuplicateKey,   // primary key or unique index refused the row
    FileMissing,    // the data file is not there or cannot be opened
    NotADatabase,   // the file is there but is no database (or is corrupt)
    ConnectionLost, // input/output failure, disk full, read-only or permission refused mid-run
    MissingObject,  // no such table or column
    Other
};

class DbError : public std::runtime_error
{
public:
    DbError(ErrorCategory category, int nativeCode, const QString &text);
    ErrorCategory category() const { return category_; }
    int nativeCode() const { return nativeCode_; } // SQLite extended result code, or -1
    QString text() const { return text_; }

private:
    ErrorCategory category_;
    int nativeCode_;
    QString text_;
};

// The category of an SQLite extended result code and its message.
ErrorCategory categoryOf(int extendedCode, const QString &text);

class Recordset;

// One open SQLite file. Several may be open at once under different names (main, archive, an earlier year).
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing file (never creates one unless `create` is true). Throws DbError.
    void open(const QString &filePath, bool create = false);
    void close();
    bool isOpen() const;
    QString filePath() const;
    int lockDelayMs() const; // drawn at every opening, 90..139

    // Runs a statement; returns the number of rows it changed.
    int execute(const QString &sql, const QVector<QVariant> &params = {});
    // Runs a query and fetches its rows.
    Recordset query(const QString &sql, const QVector<QVariant> &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVector<QVariant> &params = {});

    void beginImmediate(); // every writing unit; contention shows here
    void begin();          // deferred, for read-only units
    void commit();
    void rollback();
    bool inTransaction() const;

    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

    // Registers this workstation as attached to the open file until close(); for the main data file only.
    // An empty computer name means this computer's short host name. Throws DbError.
    void registerAttached(const QString &computer = {}, const QString &user = {});
    bool isRegisteredAttached() const;

    // For the layer itself and its tests.
    QString connectionName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Forward-only rows fetched whole; read by column name (case-insensitive) or by position.
class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList columns, QVector<QVector<QVariant>> rows);

    bool eof() const { return pos_ >= rows_.size(); }
    bool bof() const { return pos_ < 0; }
    void moveNext() { ++pos_; }
    void moveFirst() { pos_ = 0; }
    void movePrevious() { --pos_; }
    void moveLast() { pos_ = rows_.isEmpty() ? 0 : rows_.size() - 1; }
    int recordCount() const { return rows_.size(); }
    int position() const { return pos_; }
    void setPosition(int p) { pos_ = p; }

    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;   // Null reads ""
    qint64 integer(const QString &column) const; // Null reads 0
    bool yesNo(const QString &column) const;     // non-zero reads true
    QDate date(const QString &column) const;     // ISO text; Null or bad reads a null QDate
    QDateTime dateTime(const QString &column) const;

    const QStringList &columns() const { return columns_; }
    int columnIndex(const QString &column) const; // -1 when absent

private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    int pos_ = 0;
};

// A unit of work: begins IMMEDIATE (or deferred), commits when asked, rolls back in its destructor.
class TransactionGuard
{
public:
    enum class Mode { Immediate, Deferred };
    explicit TransactionGuard(Connection &conn, Mode mode = Mode::Immediate);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;
    void commit();
    Connection &connection() { return conn_; }

private:
    Connection &conn_;
    bool open_ = false;
};

// Values as the data files store them.
QVariant toDb(const QDate &d);      // "YYYY-MM-DD", Null for a null date
QVariant toDb(const QDateTime &dt); // "YYYY-MM-DD HH:MM:SS"
QVariant toDb(bool b);              // 1 or 0

} // namespace platform::db
