// Which workstations have the main data file open. Each registered connection keeps a row in a small
// side file beside the data file (TolLaw.db -> TolLaw.ldb), refreshed by a heartbeat, so the main file's
// write lock is never taken for it. A row whose heartbeat has gone stale, or whose process on this
// machine has gone, is no longer attached and is cleaned away. A registration under a user (a program
// logged in) also holds a shared lock on the user's byte of the folder's `TolOpen.dat`, which dies with
// its process, so whether a user is logged in is asked of the living.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace platform::db {

class Connection;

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

// The computers attached now, one entry per registered connection, oldest first (ours included).
QStringList attachedComputers(const QString &dataFile);

// The attached computers that are not this program itself: every registration of another process
// (another program on this machine too, whatever name it gives), and this process's own registrations
// under a name other than `thisComputer` (by default this computer's name of platform::os).
QStringList otherAttachedComputers(const QString &dataFile, const QString &thisComputer = {});

// A program attached now: its computer and the user it is logged in as (empty while at its login window).
struct AttachedProgram
{
    QString computer;
    QString user;
    bool ours = false; // a registration of this very process
};

// The programs attached now, oldest first (ours included), and those that are not this program itself
// (counted as otherAttachedComputers counts them).
QList<AttachedProgram> attachedPrograms(const QString &dataFile);
QList<AttachedProgram> otherAttachedPrograms(const QString &dataFile, const QString &thisComputer = {});

// Whether a program other than `conn`'s own registration is logged in as `user` on the practice `conn`
// has open: on a server another session registered under the user, in a folder a lock on the user's byte
// of `TolOpen.dat` other than conn's. Unknown in a folder whose marker cannot be opened: its programs hold
// no such locks.
enum class UserHolder { Live, Gone, Unknown };
UserHolder userHolder(Connection &conn, const QString &user);

// While a task of this program has MANAGER's code set on the data file at `dataFile`: in a folder a shared
// lock on the file's task byte of `TolOpen.dat`, held by this process until let go of and dying with it;
// on a server nothing, as the practice's holder carries the task's mark. taskHolder says whether any
// program holds it (this one's too), Unknown where the folder keeps no such locks; Gone on a server.
void holdManagerTask(const QString &dataFile, bool held);
UserHolder taskHolder(const QString &dataFile);

// True when another process on this machine holds a lock on the file or on its WAL index (`-shm`), as
// every connection in WAL mode does from opening to closing, reader or writer. Read from the kernel's
// lock table without opening the file, so none of this process's own locks on it is disturbed.
bool fileHeldByAnotherProcess(const QString &file);

// True when otherAttachedComputers() names anyone, when another process holds the data file open
// (fileHeldByAnotherProcess), or when another connection holds the data file's write lock past the lock
// delay. Locks on the side file or the data file never make it fail: they count as another workstation
// at work.
bool otherWorkstationAttached(const QString &dataFile, const QString &thisComputer = {});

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
