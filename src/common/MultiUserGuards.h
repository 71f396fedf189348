// The guards of the tasks that change data wholesale or need the data files to themselves, the manager's
// process code that keeps other logins out while such a task runs, and the check for a second login under
// the same user name. Checks, not locks. None but the manager's mark handles a database error: it reaches
// the caller.
#pragma once

#include "common/DataErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/Office.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace common {

// Users.Process of the user MANAGER: the task the manager is running.
enum class ManagerProcess {
    None = 0,
    MonthEnd = 1,
    YearEnd = 2,
    PracticePreferences = 3,
    Compacting = 4,
    InitialSetUp = 5,
    EditingTransactions = 7,
    BackupOrRestore = 8,
    DeletingArchive = 9
};
inline const QString kManagerUser = QStringLiteral("MANAGER");

// Whether this session's logged-on user is MANAGER: the name the login took from the user's row, compared
// exactly; no name typed or stored elsewhere counts.
bool Is_Manager_User();

// The check at the top of every task that MANAGER alone may run: true, after the refusal, for anyone else.
bool Refuse_Unless_Manager();

// The check at the top of a window and of each of its handlers that write, for the right it needs (or the
// choice of rights it accepts, held as one flag): true, after the refusal, when the user lacks it.
bool Refuse_Without_Right(bool held);

// A window of the first-run set-up: open to anybody while its step (a datafiles::SetupStep) is due, before
// anybody has logged in; afterwards MANAGER's alone. True, after the refusal, when it is neither.
bool Refuse_Unless_Setup_Due(int step);

// True when more windows are loaded (hidden ones count) than AllowedCount, after the refusal when
// ShowMessage. Callers pass true and 1: only the main window may be open.
bool Check_No_Other_Windows(bool ShowMessage, int AllowedCount);

// True when any user but UserName is marked active by a program that is still there (a flag left by one
// killed or cut off names nobody), after a message listing each by user and computer: on a server every
// other program of its sessions (one at its login window as "not logged in, on COMPUTER"), in a folder
// those users with the computer of their login.
bool Check_Other_Users_Active(const QString &UserName);

// Whether a program other than conn's is logged in as `user` now: its live registration under the name
// (a server's session, a folder's lock on TolOpen.dat); where a folder keeps no such locks, the user's
// Active flag. Read inside the login's writing unit it decides together with the mark.
bool User_Logged_In_Elsewhere(platform::db::Connection &conn, const QString &user);

// The code of the task MANAGER runs now, 0 for none: the mark of the practice's holder on a server, else
// MANAGER's Users.Process while a program logged in as MANAGER lives. A code a killed or disconnected
// program left behind counts as clear.
int Live_Manager_Process(platform::db::Connection &conn);

// At a start: the Active flags and the manager's code whose programs have gone put back to clear, in a
// unit of their own; nothing is written when none has, and a lock leaves them to the next start.
void Clear_Stale_Marks();

// The practice held by MANAGER's task alone from just after its checks of other users and windows to its
// end (on a server; in a folder the checks stand alone, as ever). Null, after the check's refusal naming the
// computers still attached, when another workstation is connected; nothing is written then.
std::unique_ptr<platform::db::PracticeHold> Hold_Practice_Alone(ManagerProcess task);
// What a task ("month end") says when it stops before a step because its hold of the practice went with
// the connection to the server (PracticeHold::held()): nothing changed by it, to run it again.
void Tell_Practice_Hold_Lost(const QString &task);

// What a login or a start-up is told while MANAGER runs the task of `process`: the task's line, or an
// empty text for a code that names none.
QString Manager_Task_Line(int process);
// The refusal of a start-up while a task holds the practice, in the login's words; empty when `error` is
// not such a refusal.
QString Practice_Held_Message(const platform::db::DbError &error);

// Writes the code on the MANAGER user (inside the caller's writing unit when one is open, else a record unit
// of its own, asking the record lock question at a conflict); no row is added.
void Set_Manager_Process(ManagerProcess ProcessCode);
// The same through conn, the connection of the caller's unit.
void Set_Manager_Process(platform::db::Connection &conn, ManagerProcess ProcessCode);

// Marks MANAGER's running process for as long as it lives and puts the code back however the process
// ends, a lost connection reopened first. Both writes are units of their own that meet another
// workstation's lock with the routine's question; marked() is false when the user cancelled at it, and
// then nothing was written. The code is put back through a lock too, asked again until it is written or
// the user cancels (left, it counts as clear once this program has gone, and the next start or MANAGER
// login clears it).
class ManagerProcessMark
{
public:
    ManagerProcessMark(ManagerProcess code, const LockQuestionText &question);
    ~ManagerProcessMark();
    ManagerProcessMark(const ManagerProcessMark &) = delete;
    ManagerProcessMark &operator=(const ManagerProcessMark &) = delete;
    bool marked() const { return marked_; }

private:
    LockQuestionText question_;
    bool marked_ = false;
};

// True when another workstation has logged in under UserName since LoginStamp, after the warning; the
// caller then calls Quit_Program. Always false while an earlier year is open.
bool Check_User_Time_Stamp(const QString &UserName, const QDateTime &LoginStamp);

// Whether another workstation (or another program) still has the main data file open, and which
// computers are attached to it (this one included).
bool Other_Workstations_Attached();
QStringList Attached_Computers();

} // namespace common
