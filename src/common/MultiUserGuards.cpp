#include "common/MultiUserGuards.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Locations.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Session.h"
#include "platform/db/AttachedComputers.h"
#include "platform/os/Machine.h"
#include "platform/runtime/Text.h"

namespace common {

using namespace platform::ask::boxes;

namespace {

QString mainDataFile()
{
    return datafiles::fileAt(DataPath, datafiles::kMainFile);
}

} // namespace

bool Is_Manager_User()
{
    return LoginOk && CurrentUser == kManagerUser;
}

bool Refuse_Unless_Manager()
{
    if (Is_Manager_User())
        return false;
    MsgBox(QStringLiteral("Only the MANAGER user can run this task."), MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return true;
}

bool Refuse_Without_Right(bool held)
{
    if (held)
        return false;
    MsgBox(QStringLiteral("You do not have the rights to run this task."), MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return true;
}

bool Refuse_Unless_Setup_Due(int step)
{
    return (datafiles::Setup_Steps_Due(DataConnection) & step) == 0 && Refuse_Unless_Manager();
}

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

QString otherUsersActiveText()
{
    return QStringLiteral("You cannot run this task because the following users are active:-");
}

} // namespace

bool Check_Other_Users_Active(const QString &UserName)
{
    platform::db::Recordset rs = DataConnection.query(
        QStringLiteral("SELECT UserName, Active FROM Users WHERE UserName <> ? AND Active = ?"),
        {UserName, true});
    if (rs.eof())
        return false;
    QString list;
    for (; !rs.eof(); rs.moveNext())
        list += rs.text(QStringLiteral("UserName")) + platform::runtime::vbCrLf;
    MsgBox(otherUsersActiveText() + platform::runtime::vbCrLf + platform::runtime::vbCrLf + list,
           MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("ERROR !!!"));
    return true;
}

std::unique_ptr<platform::db::PracticeHold> Hold_Practice_Alone(ManagerProcess task)
{
    auto hold = platform::db::PracticeHold::take(mainDataFile(), static_cast<int>(task));
    if (hold)
        return hold;
    const QString here = platform::os::computerName().trimmed();
    QString list;
    for (const QString &computer : Attached_Computers())
        if (computer.trimmed().compare(here, Qt::CaseInsensitive) != 0)
            list += computer + platform::runtime::vbCrLf;
    MsgBox(otherUsersActiveText() + platform::runtime::vbCrLf + platform::runtime::vbCrLf + list,
           MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("ERROR !!!"));
    return nullptr;
}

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

// Putting the code back knows only locks: any other failure leaves it to the next MANAGER login, after the
// routine has said what went wrong in its own words.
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
    try {
        if (!DataConnection.isOpen())
            Open_Data_Connection();
        ResetHandler handler;
        platform::db::UnitRunner(DataConnection, handler, askingLocked(question_))
            .run([](platform::db::TransactionGuard &unit) {
                Set_Manager_Process(unit.connection(), ManagerProcess::None);
            });
    } catch (const std::exception &) {
        // The next MANAGER login clears a code left by a lost connection.
    }
}

void Set_Manager_Process(ManagerProcess ProcessCode)
{
    if (DataConnection.inWritingUnit()) {
        Set_Manager_Process(DataConnection, ProcessCode);
        return;
    }
    runRecordUnit(DataConnection, [ProcessCode](platform::db::TransactionGuard &unit) {
        Set_Manager_Process(unit.connection(), ProcessCode);
    });
}

void Set_Manager_Process(platform::db::Connection &conn, ManagerProcess ProcessCode)
{
    conn.execute(QStringLiteral("UPDATE Users SET Process = ? WHERE UserName = ?"),
                 {static_cast<int>(ProcessCode), kManagerUser});
}

bool Check_User_Time_Stamp(const QString &UserName, const QDateTime &LoginStamp)
{
    if (!InCurrentYear)
        return false;
    const platform::db::Recordset rs = DataConnection.query(
        QStringLiteral("SELECT TimeStamp FROM Users WHERE UserName = ? LIMIT 1"), {UserName});
    if (rs.eof())
        return false;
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

bool Other_Workstations_Attached()
{
    return platform::db::otherWorkstationAttached(mainDataFile());
}

QStringList Attached_Computers()
{
    return platform::db::attachedComputers(mainDataFile());
}

} // namespace common
