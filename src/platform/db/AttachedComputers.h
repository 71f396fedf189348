// Which workstations have the main data file open, each store telling by its own marks: in a folder the side
// file and the locks of `TolOpen.dat` (sqlite/SideFile.h), on a server its sessions. Whether a user is logged
// in is asked of the living.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {

class Connection;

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

// True when otherAttachedComputers() names anyone, when another process holds the data file open
// (in a folder, a lock of another process on it), or when another connection holds the data file's write lock
// past the lock delay. Locks on the side file or the data file never make it fail: they count as another
// workstation at work.
bool otherWorkstationAttached(const QString &dataFile, const QString &thisComputer = {});

} // namespace platform::db
