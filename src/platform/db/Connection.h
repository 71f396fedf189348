// One open SQLite file. Several may be open at once under different names (main, archive, an earlier year).
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace platform::db {

// How files are opened; process-wide, tests change them.
struct OpenSettings
{
    enum class Journal { ByFolder, Wal, Rollback };
    // What opening, reading and COMMIT wait for another workstation's lock. The write lock itself
    // (BEGIN IMMEDIATE) waits only the lock delay.
    int busyWaitMs = 10000;
    // WAL on a local file system, the rollback journal on a network mount; tests force either.
    Journal journal = Journal::ByFolder;
};
OpenSettings openSettings();
void setOpenSettings(const OpenSettings &settings);

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection(Connection &&other);
    Connection &operator=(Connection &&other);
    void swap(Connection &other) noexcept;

    // Opens an existing file (never creates one unless `create` is true). Throws DbError. When another
    // file is open, it stays open and registered until the new one has opened (and registered, where
    // the old one was); a failed open leaves it as it was.
    void open(const QString &filePath, bool create = false);
    void close();
    bool isOpen() const;
    QString filePath() const;
    int lockDelayMs() const; // drawn at every opening, 90..139

    // Runs a statement; returns the number of rows it changed (with RETURNING too, its rows read away).
    int execute(const QString &sql, const Params &params = {});
    // Runs a query (or a statement with RETURNING) and fetches its rows.
    Recordset query(const QString &sql, const Params &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const Params &params = {});
    // Runs a query and hands each row's values (by position; Null as an invalid QVariant, as Recordset reads
    // it) to `row` as it is read. No row is kept, so a read of any length needs the memory of one row. An
    // exception of `row` ends the read and goes on to the caller.
    void forEachRow(const QString &sql, const Params &params,
                    const std::function<void(const QVector<QVariant> &row)> &row);

    void beginImmediate(); // every writing unit; waits the lock delay for the write lock
    void begin();          // deferred, for read-only units
    void commit();
    void rollback();
    bool inTransaction() const;

    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

    // Registers this workstation as attached to the open file until close(); for the main data file only.
    // An empty computer name means this computer's name (platform::os). Throws DbError.
    void registerAttached(const QString &computer = {}, const QString &user = {});
    bool isRegisteredAttached() const;

    // For the layer itself and its tests.
    QString connectionName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

inline void swap(Connection &a, Connection &b) noexcept
{
    a.swap(b);
}

} // namespace platform::db
