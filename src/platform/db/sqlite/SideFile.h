// A data file's side file in its folder (TolLaw.db -> TolLaw.ldb): a row for each registered connection,
// refreshed by a heartbeat, so the main file's write lock is never taken for it. A row whose heartbeat has
// gone stale, or whose process on this machine has gone, is no longer attached and is cleaned away. A
// registration under a user (a program logged in) also holds a shared lock on the user's byte of the
// folder's `TolOpen.dat`, which dies with its process.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace platform::db {

struct AttachedTiming
{
    int heartbeatMs = 15000;  // how often a registration is refreshed
    int staleAfterMs = 60000; // a row older than this (from another machine) is dead
};

// Process-wide; tests shorten them.
AttachedTiming attachedTiming();
void setAttachedTiming(const AttachedTiming &timing);

// The side file that records the attachments of a data file.
QString attachedFileFor(const QString &dataFile);

// One registration: a row in the side file from start() to stop() (or destruction).
class AttachedSession : public QObject
{
    Q_OBJECT
public:
    // `holdOff` says when a beat must wait (its connection has a unit open); beatIfDue() catches up.
    // `owner`, the registering connection's name (Connection::connectionName), lets userHolder leave that
    // connection's own mark out.
    AttachedSession(const QString &dataFile, const QString &computer, const QString &user,
                    std::function<bool()> holdOff = {}, const QString &owner = {});
    ~AttachedSession() override;

    void start(); // throws DbError when the side file cannot be written
    void stop();
    void beatIfDue(); // a refresh between timer ticks, for long runs of database work
    QString computer() const { return computer_; }

private:
    void beat();

    QString sideFile_;
    QString dataFile_;
    QString computer_;
    QString user_;
    std::function<bool()> holdOff_;
    QString owner_;
    int userMark_ = -1; // the descriptor holding the user's byte of TolOpen.dat
    qint64 rowId_ = -1;
    QTimer timer_;
    QElapsedTimer sinceBeat_;
};

} // namespace platform::db
