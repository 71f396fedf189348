/*
 * Decides whether a task may go ahead while other programs share the data, and keeps the marks in
 * Users that tell of them: Active for a login, Process for MANAGER's task. A mark can outlive the
 * program that set it, so the checks weigh it against what the platform layer knows of live
 * programs, and Clear_Stale_Marks removes those whose program has gone. The Refuse and Check
 * functions return true when the caller must stop. ManagerProcessMark sets the task code when it
 * is built and puts it back when it is destroyed.
 */
#include "common/MultiUserGuards.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/HalfMadeYear.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Locations.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Session.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UnitRunner.h"
#include "platform/os/Machine.h"
#include "platform/runtime/Text.h"

namespace common {

using namespace platform::ask::boxes;

namespace {

// Goes by DataPath, not by the file DataConnection has open, which may be an earlier year's. Holds
// and program lists are asked for under this path.
QString mainDataFile()
{
    return datafiles::fileAt(DataPath, datafiles::kMainFile);
}

} // namespace

// A name in CurrentUser counts only once LoginOk is set.
bool Is_Manager_User()
{
    return LoginOk && CurrentUser == kManagerUser;
}

// True means refused, and the user has then been told, so the caller only has to leave.
bool Refuse_Unless_Manager()
{
    if (Is_Manager_User())
        return false;
    MsgBox(QStringLiteral("Only the MANAGER user can run this task."), MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return true;
}

// The same pattern as Refuse_Unless_Manager, for a right the caller has already looked up.
bool Refuse_Without_Right(bool held)
{
    if (held)
        return false;
    MsgBox(QStringLiteral("You do not have the rights to run this task."), MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return true;
}

// step is a bit tested against the steps still due. If those came to 5, step 4 would pass for any
// user, while step 2 would be left to Refuse_Unless_Manager. The order matters: && keeps the
// refusal box away when the step is due.
bool Refuse_Unless_Setup_Due(int step)
{
    return (datafiles::Setup_Steps_Due(DataConnection) & step) == 0 && Refuse_Unless_Manager();
}

// AllowedCount is the number of windows that may be loaded: with 2 allowed, a third one makes this
// true. With ShowMessage false the caller gets the answer without a box.
bool Check_No_Other_Windows(bool ShowMessage, int AllowedCount)
{
    if (platform::ask::loadedWindowCount() <= AllowedCount)
        return false;
    if (ShowMessage)
        MsgBox(QStringLiteral("You cannot run this task with any other windows open.") +
                   platform::runtime::vbCrLf + QStringLiteral("Close any open windows and try again."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return true;
}

namespace {

// Gives a line such as "MANAGER on PC3", or "not logged in, on PC3" when the user name is blank.
QString programLine(const QString &user, const QString &computer)
{
    const QString on = QStringLiteral("on ") + computer.trimmed();
    return user.trimmed().isEmpty() ? QStringLiteral("not logged in, ") + on : user.trimmed() + u' ' + on;
}

// The other programs at work on a server, each by user and computer.
QStringList otherProgramLines()
{
    QStringList lines;
    for (const platform::db::AttachedProgram &p : platform::db::otherAttachedPrograms(mainDataFile()))
        lines << programLine(p.user, p.computer);
    return lines;
}

void refuseForOthers(const QStringList &lines)
{
    QString list;
    for (const QString &line : lines)
        list += line + platform::runtime::vbCrLf;
    MsgBox(QStringLiteral("You cannot run this task because the following users are active:-") +
               platform::runtime::vbCrLf + platform::runtime::vbCrLf + list,
           MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("ERROR !!!"));
}

} // namespace

// Works in two stages: the table names the users marked active other than UserName, then
// User_Logged_In_Elsewhere drops those whose program has gone.
bool Check_Other_Users_Active(const QString &UserName)
{
    struct Marked
    {
        QString user;
        QString computer;
    };
    // The rows are copied out first because the check on each user may itself query Users on this
    // connection.
    QVector<Marked> marked;
    platform::db::Recordset rs =
        DataConnection.query(QStringLiteral("SELECT UserName, ComputerName FROM Users WHERE UserName COLLATE "
                                            "NOCASE <> ? COLLATE NOCASE AND Active = ? "
                                            "ORDER BY UserName COLLATE NOCASE"),
                             {UserName, true});
    for (; !rs.eof(); rs.moveNext())
        marked.append({rs.text(QStringLiteral("UserName")), rs.text(QStringLiteral("ComputerName"))});
    // A flag counts while its program lives.
    QStringList lines;
    for (const Marked &m : std::as_const(marked))
        if (User_Logged_In_Elsewhere(DataConnection, m.user))
            lines << programLine(m.user, m.computer);
    // The decision rests on the live marks alone. The program list below only replaces the lines
    // the box shows.
    if (lines.isEmpty())
        return false;
    // A store that lists programs at their login window tells of every other one.
    if (platform::db::storeTraits(DataConnection.filePath()).listsProgramsAtLoginWindow)
        lines = otherProgramLines();
    refuseForOthers(lines);
    return true;
}

// The platform layer's answer comes first, and Live or Gone settles it whatever the table says.
// Only for Unknown does the Active flag decide, and a user without a row then counts as not logged
// in.
bool User_Logged_In_Elsewhere(platform::db::Connection &conn, const QString &user)
{
    switch (platform::db::userHolder(conn, user)) {
    case platform::db::UserHolder::Live:
        return true;
    case platform::db::UserHolder::Gone:
        return false;
    case platform::db::UserHolder::Unknown:
        break;
    }
    const platform::db::Recordset rs = conn.query(
        QStringLiteral("SELECT Active FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
        {user});
    return !rs.eof() && rs.yesNo(QStringLiteral("Active"));
}

// Returns the code of the MANAGER task that is still running, or 0. A hold on the practice answers
// at once. Otherwise the Process code in the table counts only while something may still stand
// behind it: MANAGER logged in here or elsewhere, or a holder of the task itself.
int Live_Manager_Process(platform::db::Connection &conn)
{
    if (const int held = platform::db::practiceHeldFor(conn))
        return held;
    const platform::db::Recordset rs = conn.query(
        QStringLiteral("SELECT Process FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
        {kManagerUser});
    const int process = rs.eof() ? 0 : int(rs.integer(QStringLiteral("Process")));
    if (process == 0)
        return 0;
    // MANAGER's own program is alive, whatever its connection's look leaves out; in a folder a task run
    // before anybody logged in (the initial set-up) holds the code itself.
    if (Is_Manager_User() || User_Logged_In_Elsewhere(conn, kManagerUser))
        return process;
    // Unknown is treated like Live, so a code is passed over only when its holder is known to be
    // gone.
    switch (platform::db::taskHolder(conn.filePath())) {
    case platform::db::UserHolder::Live:
    case platform::db::UserHolder::Unknown:
        return process;
    case platform::db::UserHolder::Gone:
        break;
    }
    return 0;
}

namespace {

// The start's clearing never asks: a lock or any other failure leaves the marks to the next start.
class QuietHandler : public platform::db::DataErrorHandler
{
public:
    platform::db::Choice choose(const platform::db::DbError &) override
    {
        return platform::db::Choice::Cancel;
    }
};

} // namespace

// Looks twice with the same lambda: first by a plain read, which ends the matter when nothing is
// stale, so that such a start begins no writing unit, then inside the unit. Only what the second
// look finds is written.
void Clear_Stale_Marks()
{
    // Gives the users whose Active flag has lost its program, and whether MANAGER's Process code
    // is to be cleared as well.
    const auto stale = [](platform::db::Connection &conn) {
        QStringList users;
        bool process = false;
        platform::db::Recordset rs =
            conn.query(QStringLiteral("SELECT UserName, Active, Process FROM Users WHERE Active = ? OR "
                                      "(UserName COLLATE NOCASE = ? COLLATE NOCASE "
                                      "AND Process <> 0) ORDER BY UserName COLLATE NOCASE"),
                       {true, kManagerUser});
        // MANAGER's row can be here for its Process code alone, so the Active flag is kept beside
        // the name and tested again below.
        QVector<std::pair<QString, bool>> marked;
        for (; !rs.eof(); rs.moveNext())
            marked.append({rs.text(QStringLiteral("UserName")), rs.yesNo(QStringLiteral("Active"))});
        for (const auto &[user, active] : std::as_const(marked)) {
            // This program's own login is alive, whatever its connection's look leaves out.
            if (LoginOk && user == CurrentUser)
                continue;
            // Only a definite Gone clears the flag; with Unknown the user stays marked.
            if (active && platform::db::userHolder(conn, user) == platform::db::UserHolder::Gone)
                users << user;
            // An Unknown holder of MANAGER's login keeps the code in place even when
            // Live_Manager_Process found no running task.
            if (user == kManagerUser && Live_Manager_Process(conn) == 0 &&
                platform::db::userHolder(conn, user) != platform::db::UserHolder::Unknown)
                process = true;
        }
        return std::make_pair(users, process);
    };
    if (const auto [users, process] = stale(DataConnection); users.isEmpty() && !process)
        return;
    QuietHandler handler;
    platform::db::UnitRunner(DataConnection, handler, [] {
        return platform::db::LockAnswer::Cancel;
    }).run([&](platform::db::TransactionGuard &unit) {
        // Looked at again under the write lock: a program that logged in meanwhile keeps its marks.
        platform::db::Connection &c = unit.connection();
        const auto [users, process] = stale(c);
        for (const QString &user : users)
            c.execute(QStringLiteral(
                          "UPDATE Users SET Active = 0 WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
                      {user});
        if (process)
            Set_Manager_Process(c, ManagerProcess::None);
    });
}

// The task's number goes into the hold as its mark, from which Practice_Held_Message words the
// notice for a program that is kept out. The caller owns the hold returned. A null pointer means
// that others are in and that the user has been shown who they are.
std::unique_ptr<platform::db::PracticeHold> Hold_Practice_Alone(ManagerProcess task)
{
    auto hold = platform::db::PracticeHold::take(mainDataFile(), static_cast<int>(task));
    if (hold)
        return hold;
    refuseForOthers(otherProgramLines());
    return nullptr;
}

// task is set into the middle of sentences: "month end" gives "during the month end, and with it".
// The text says that nothing has been changed, so it fits only a task whose work was not
// committed.
void Tell_Practice_Hold_Lost(const QString &task)
{
    MsgBox(
        QStringLiteral("The connection to the server was lost during the ") + task +
            QStringLiteral(", and with it the hold that kept every other workstation out: another may have "
                           "come in since.") +
            platform::runtime::vbCrLf + platform::runtime::vbCrLf + QStringLiteral("The ") + task +
            QStringLiteral(" has stopped here and nothing has been changed by it.  Run it again when the "
                           "server is back."),
        MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
}

// None and any number without a case of its own give an empty text, which Practice_Held_Message
// tests for.
QString Manager_Task_Line(int process)
{
    switch (static_cast<ManagerProcess>(process)) {
    case ManagerProcess::MonthEnd:
        return QStringLiteral("The Manager is currently performing a Month End.");
    case ManagerProcess::YearEnd:
        return QStringLiteral("The Manager is currently performing a Year End.");
    case ManagerProcess::PracticePreferences:
        return QStringLiteral("The Manager is currently amending Practice Preferences.");
    case ManagerProcess::Compacting:
        return QStringLiteral("The Manager is currently Compacting the data files.");
    case ManagerProcess::InitialSetUp:
        return QStringLiteral("The Manager is currently performing the Initial Setup.");
    case ManagerProcess::EditingTransactions:
        return QStringLiteral("The Manager is currently editing transactions.");
    case ManagerProcess::BackupOrRestore:
        return QStringLiteral("The Manager is currently either backing up or restoring.");
    default:
        return {};
    }
}

// An error of another kind gives an empty text, so the caller can tell a held practice from other
// failures. A hold marked as a month end gives the Month End line and, below it, the line about
// the login; a mark without a task line gives the second line alone.
QString Practice_Held_Message(const platform::db::DbError &error)
{
    const auto *held = dynamic_cast<const platform::db::PracticeHeldError *>(&error);
    if (!held)
        return {};
    const QString task = Manager_Task_Line(held->mark());
    const QString last = QStringLiteral("You cannot login until this is complete.");
    return task.isEmpty() ? last : task + platform::runtime::vbCrLf + last;
}

namespace {

// Putting the code back knows only locks: any other failure leaves it to the next start or MANAGER login,
// after the routine has said what went wrong in its own words.
class ResetHandler : public platform::db::DataErrorHandler
{
public:
    platform::db::Choice choose(const platform::db::DbError &error) override
    {
        switch (error.category()) {
        case platform::db::ErrorCategory::RecordLocked:
            return platform::db::Choice::WriteConflict;
        case platform::db::ErrorCategory::TableLocked:
            return platform::db::Choice::Retry;
        default:
            return platform::db::Choice::Cancel;
        }
    }
};

} // namespace

// The code is committed in a unit of its own, so other programs can see it while the task runs.
// When that unit does not commit, marked_ is false and the destructor leaves the table alone. The
// question is kept because the destructor's unit needs it too.
ManagerProcessMark::ManagerProcessMark(ManagerProcess code, const LockQuestionText &question)
    : question_(question)
{
    marked_ = DataUpdate(DataConnection, question_).run([code](platform::db::TransactionGuard &unit) {
        Set_Manager_Process(unit.connection(), code);
    }) == platform::db::UnitOutcome::Committed;
}

ManagerProcessMark::~ManagerProcessMark()
{
    if (!marked_)
        return;
    // An exception leaving a destructor would normally end the program, so failures while the code
    // is put back are caught here.
    try {
        // The task may have left the data file closed, and the code can only be put back through
        // an open connection.
        if (!DataConnection.isOpen())
            Open_Data_Connection();
        // A task that ended by leaving a half-made year still takes its mark away.
        const HalfMadeYearLetIn mark;
        ResetHandler handler;
        // Run with ResetHandler instead of through DataUpdate as in the constructor, so that a
        // failure other than a lock ends the unit with Cancel.
        platform::db::UnitRunner(DataConnection, handler, askingLocked(DataConnection, question_))
            .run([](platform::db::TransactionGuard &unit) {
                Set_Manager_Process(unit.connection(), ManagerProcess::None);
            });
    } catch (const std::exception &) {
        // A code left by a lost connection names nobody once the connection is gone; the next start or
        // MANAGER login clears it.
    }
}

void Set_Manager_Process(ManagerProcess ProcessCode)
{
    // Inside a writing unit the code joins it and is committed or rolled back with the caller's
    // other changes. Otherwise it gets a unit of its own below.
    if (DataConnection.inWritingUnit()) {
        Set_Manager_Process(DataConnection, ProcessCode);
        return;
    }
    // A mark of MANAGER's task, nothing of the books.
    const HalfMadeYearLetIn mark;
    // The gate looks at a unit as it begins, so the let-in above has to exist before this call.
    runRecordUnit(DataConnection, [ProcessCode](platform::db::TransactionGuard &unit) {
        Set_Manager_Process(unit.connection(), ProcessCode);
    });
}

// Commits nothing itself: the unit the caller has open on conn decides whether the code stays. The
// hold on the task follows the code, taken for any task and given up for None.
void Set_Manager_Process(platform::db::Connection &conn, ManagerProcess ProcessCode)
{
    conn.execute(
        QStringLiteral("UPDATE Users SET Process = ? WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
        {static_cast<int>(ProcessCode), kManagerUser});
    // Held by this program while the code is set (taken before the commit, so a login that waited for the
    // unit finds it), so that it names nobody once the program has gone.
    platform::db::holdManagerTask(conn.filePath(), ProcessCode != ManagerProcess::None);
}

// True means that another login has used this user name since and that the user has been told of
// the shutdown; the shutting down itself is left to the caller.
bool Check_User_Time_Stamp(const QString &UserName, const QDateTime &LoginStamp)
{
    // With an earlier year open, DataConnection is not on the main file, so no stamp is compared.
    if (!InCurrentYear)
        return false;
    const platform::db::Recordset rs = DataConnection.query(
        QStringLiteral(
            "SELECT TimeStamp FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
        {UserName});
    if (rs.eof())
        return false;
    // LoginStamp loses its milliseconds before the comparison: a login at 09:15:30.480 matches a
    // stored 09:15:30. Any other valid stamp, earlier or later, counts as another login, while a
    // missing one does not.
    const QDateTime stamp = rs.dateTime(QStringLiteral("TimeStamp"));
    // Stored to the second: a stamp of the same second is this login's.
    if (!stamp.isValid() || stamp == LoginStamp.addMSecs(-LoginStamp.time().msec()))
        return false;
    MsgBox(QStringLiteral("Another station has logged on using the user name ") + UserName +
               QStringLiteral(".") + platform::runtime::vbCrLf +
               QStringLiteral("This may have caused data corruption.") + platform::runtime::vbCrLf +
               platform::ask::productName() + QStringLiteral(" will now shut down."),
           MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning !!!!!"));
    return true;
}

// This and Attached_Computers pass on the main file's path and make no use of DataConnection
// themselves.
bool Other_Workstations_Attached()
{
    return platform::db::otherWorkstationAttached(mainDataFile());
}

QStringList Attached_Computers()
{
    return platform::db::attachedComputers(mainDataFile());
}

} // namespace common
