#include "shell/windows/Splash.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/StartUp.h"
#include "datafiles/InitialData.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OneShotTimer.h"
#include "setup/windows/frmRestoreData.h"
#include "shell/windows/LoginEntry.h"
#include "shell/windows/WindowCatalogue.h"
#include "shell/windows/frmFirstPassword.h"
#include "shell/windows/frmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace shell {

using platform::runtime::vbCrLf;
using platform::ui::Forms;
using namespace platform::ui::boxes;

Splash::Splash()
{
    setWindowTitle(platform::ui::productName());
    setWindowFlags(Qt::SplashScreen);
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(platform::ui::productName(), this);
    name->setObjectName(QStringLiteral("labProduct"));
    QFont big = name->font();
    big.setPointSize(20);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(this);
    version->setObjectName(QStringLiteral("labVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(version);
    resize(420, 220);
    Timer1 = new platform::ui::OneShotTimer(
        3000, [this] { Timer1_Timer(); }, this);
}

Splash::~Splash() = default;

bool Splash::Form_Load()
{
    common::VersionText = common::Program_Version_Text();
    if (auto *version = findChild<QLabel *>(QStringLiteral("labVersion")))
        version->setText(common::VersionText);
    return true;
}

void Splash::Timer1_Timer()
{
    if (!runSequence())
        QCoreApplication::exit(1);
}

bool isNewDataFile()
{
    return datafiles::Is_New_Data_File(common::DataConnection);
}

bool Splash::Run_First_Setup()
{
    if (!isNewDataFile()) {
        // A set-up stopped part-way goes on at the step it had not finished.
        const int due = datafiles::Setup_Steps_Due(common::DataConnection);
        if (due == 0)
            return true;
        hide();
        const auto alone = common::Hold_Practice_Alone(common::ManagerProcess::InitialSetUp);
        if (!alone)
            return false;
        common::Set_Manager_Process(common::ManagerProcess::InitialSetUp);
        Run_Setup_Windows(due);
        return true;
    }
    // The set-up's windows must not open behind the splash window.
    hide();
    if (MsgBox(QStringLiteral("Do you want to restore a backup of your Tolvane data?"), MsgButtons::vbYesNo,
               MsgIcon::vbInformation, QStringLiteral("Initial Setup")) == MsgResult::vbYes) {
        // Nobody has logged in to a new data file yet, so the manager's right that the menu's restore
        // asks for cannot be held here; there is nothing in the file to lose.
        setup::frmRestoreData restore;
        restore.exec();
        // A completed restore quits; an abandoned one goes on, and the question comes again next time.
        return !common::QuitRequested;
    }
    // The first password is the user's own choice: no password is built into the program.
    frmFirstPassword ask;
    ask.exec();
    const QString password = ask.Password;
    if (password.isEmpty())
        return false;

    const auto alone = common::Hold_Practice_Alone(common::ManagerProcess::InitialSetUp);
    if (!alone)
        return false;
    common::Set_Manager_Process(common::ManagerProcess::InitialSetUp);
    platform::db::UnitOutcome outcome;
    {
        platform::ui::Hourglass busy;
        outcome = common::DataUpdate(common::DataConnection, common::recordLockedQuestion())
                      .run([&](platform::db::TransactionGuard &unit) {
                          datafiles::Init_New_Data(unit, password, platform::os::today());
                      });
    }
    if (outcome != platform::db::UnitOutcome::Committed)
        return false;
    // The reopened connection stays attached, as the start-up left it.
    common::ClosedDataConnection().reopen();
    Run_Setup_Windows(datafiles::Setup_Steps_Due(common::DataConnection));
    return true;
}

void Splash::Run_Setup_Windows(int due)
{
    if (due & datafiles::kSetupPracticeDetails)
        openWindow(QStringLiteral("frmInitCompany"), OpenKind::Modal, nullptr, {},
                   QStringLiteral("Practice details"));
    if (due & datafiles::kSetupDefaultCodes)
        openWindow(QStringLiteral("frmDefaultCodes"), OpenKind::Modal, nullptr, {},
                   QStringLiteral("Default codes"));
    common::Set_Manager_Process(common::ManagerProcess::None);
}

bool Splash::runSequence()
{
    if (m_ran)
        return true;
    m_ran = true;
    Timer1->stop();
    frmMain *main = Forms::instance<frmMain>();
    const auto endNow = [&] {
        if (main->isLoaded())
            main->endAtOnce();
        unload();
        return false;
    };

    main->resize(1024, 720);
    if (!main->showModeless())
        return endNow();
    if (!Run_First_Setup())
        return endNow();
    common::Load_System_Settings();
    main->Set_Current_Year_Caption();

    hide();
    platform::ui::NormalPointer normal;
    if (!showLogin() || !common::LoginOk)
        return endNow();
    main->Apply_User_Rights();
    if (common::CurrentUser == common::kManagerUser)
        common::Set_Manager_Process(common::ManagerProcess::None);
    // The help documents open from the Help menu; there is no separate help file to name.
    // Only MANAGER may set it: the preferences are no one else's.
    if (common::Is_Manager_User() && !platform::runtime::IsDate(common::OBalDateText))
        MsgBox(QStringLiteral("You need to go to Settings and Practice Preferences to ") + vbCrLf +
                   QStringLiteral("set your Opening Balance date."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    if (isRoutineAvailable(QStringLiteral("Check_New_Messages")))
        runRoutine(QStringLiteral("Check_New_Messages"));
    if (common::Get_Current_Period() == 14) {
        MsgBox(QStringLiteral("It appears that your year end did not complete successfully.") +
                   QStringLiteral("\r") +
                   QStringLiteral("Restore your year end backup and run the year end routine again."),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("WARNING !!!!"));
        main->menuEntry(QStringLiteral("mnuTools"))->setEnabled(false);
    }
    unload();
    return true;
}

bool startSplash()
{
    Splash *splash = Forms::instance<Splash>();
    if (!splash->showModeless())
        return false;
    splash->Timer1->start();
    return true;
}

} // namespace shell
