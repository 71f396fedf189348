// Which workstations have the main data file open. Each registered connection keeps a row in a small
// side file beside the data file (TolLaw.db -> TolLaw.ldb), refreshed by a heartbeat, so the main file's
// write lock is never taken for it. A row whose heartbeat has gone stale, or whose process on this
// machine has gone, is no longer attached and is cleaned away.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace platform::db {

struct AttachedTiming
{
    int heartbeatMs = 15000;  // how often a registration is refreshed
    int staleAfterMs = 60000; // a row older than this (from another machine) is dead
};

// Process-wide; tests shorten them.
AttachedTiming attachedTiming();
void setAttachedTiming(const AttachedTiming &timing);

// This computer's short host name (up to the first dot).
QString thisComputerName();

// The side file that records the attachments of a data file.
QString attachedFileFor(const QString &dataFile);

// The computers attached now, one entry per registered connection, oldest first (ours included).
QStringList attachedComputers(const QString &dataFile);

// True when a computer other than `thisComputer` is attached, or when another connection holds a lock on
// the data file (an exclusive-lock probe fails). Call it with this program's own connection closed.
bool otherWorkstationAttached(const QString &dataFile, const QString &thisComputer = thisComputerName());

// One registration: a row in the side file from start() to stop() (or destruction).
class AttachedSession : public QObject
{
    Q_OBJECT
public:
    AttachedSession(const QString &dataFile, const QString &computer, const QString &user);
    ~AttachedSession() override;

    void start(); // throws DbError when the side file cannot be written
    void stop();
    void beatIfDue(); // a refresh between timer ticks, for long runs of database work
    QString computer() const { return computer_; }

private:
    void beat();

    QString sideFile_;
    QString computer_;
    QString user_;
    qint64 rowId_ = -1;
    QTimer timer_;
    QElapsedTimer sinceBeat_;
};

} // namespace platform::db
