// The start-up after the splash window: the first-run set-up of a new practice, the login and the opening
// checks.
#include "ShellFixture.h"

#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "platform/crypto/Password.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "setup/windows/frmDefaultCodes.h"
#include "setup/windows/frmInitCompany.h"
#include "setup/windows/frmRestoreData.h"
#include "shell/SettingsFile.h"
#include "shell/windows/Splash.h"
#include "shell/windows/frmFirstPassword.h"
#include "shell/windows/frmLogin.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;
using namespace testsupport;

namespace {

class SplashTest : public ShellTest
{
protected:
    shell::Splash &splash()
    {
        shell::Splash *s = platform::ui::Forms::instance<shell::Splash>();
        EXPECT_TRUE(s->showModeless());
        return *s;
    }

    void typePasswords(const QString &first, const QString &second)
    {
        modals().next(QStringLiteral("frmFirstPassword"), [first, second](platform::ui::Form &f) {
            // The set-up's windows would otherwise open behind the splash window.
            EXPECT_FALSE(platform::ui::Forms::find<shell::Splash>()->isVisible());
            auto &ask = static_cast<shell::frmFirstPassword &>(f);
            ask.txtPassword->setFocus();
            typeText(ask.txtPassword, first);
            ask.txtConfirm->setFocus();
            typeText(ask.txtConfirm, second);
            click(ask.cmdOK);
            if (ask.isLoaded())
                click(ask.cmdCancel);
        });
    }

    // The login window has its own tests; here it only answers whether someone logged in.
    void standInLogin(bool loggedIn)
    {
        modals().next(QStringLiteral("frmLogin"), [loggedIn](platform::ui::Form &f) {
            click(static_cast<shell::frmLogin &>(f).cmdCancel);
            common::LoginOk = loggedIn;
        });
    }
};

TEST_F(SplashTest, ANewPracticeAsksTheManagersPasswordTwiceAndStoresOnlyItsHash)
{
    ASSERT_TRUE(shell::isNewDataFile());
    common::CurrentUser = QStringLiteral("MANAGER");
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to restore a backup"));
    typePasswords(QStringLiteral("abc12"), QStringLiteral("ABC13"));
    messages().answer(MsgResult::vbOK, QStringLiteral("The two passwords are not the same."));
    // The first pair differs, so the set-up is abandoned and the program ends.
    EXPECT_FALSE(splash().runSequence());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<shell::frmMain>());
    common::Open_Data_Connection();
    EXPECT_TRUE(shell::isNewDataFile());
    messages().clearRecord();
    common::QuitRequested = false;
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to restore a backup"));
    typePasswords(QStringLiteral("abc12"), QStringLiteral("ABC12"));
    // The practice details and default codes have their own tests; here they are only passed through.
    modals().next(QStringLiteral("frmInitCompany"), [](platform::ui::Form &f) { f.close(); });
    modals().next(QStringLiteral("frmDefaultCodes"),
                  [](platform::ui::Form &f) { click(static_cast<setup::frmDefaultCodes &>(f).cmdContinue); });
    messages().answer(MsgResult::vbOK, QStringLiteral("set your Opening Balance date."));
    standInLogin(true);
    EXPECT_TRUE(splash().runSequence());
    EXPECT_FALSE(shell::isNewDataFile());
    const QString stored =
        common::DataConnection.scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = 'MANAGER'"))
            .toString();
    EXPECT_NE(stored, QStringLiteral("ABC12"));
    EXPECT_TRUE(platform::crypto::verifyPassword(stored, QStringLiteral("ABC12")));
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt(),
        0);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<shell::Splash>());
    main = platform::ui::Forms::find<shell::frmMain>();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->windowTitle().startsWith(
        QStringLiteral("Tolvane Law. (v1.0.0)       Accounting Period: 1   ")));
}

// On a new data file nobody has logged in yet: Yes to the restore question opens the restore window all the
// same, and a restore abandoned there leaves the file new, so the question comes again at the next start.
TEST_F(SplashTest, ANewPracticeMayStartFromABackupBeforeAnyoneHasLoggedIn)
{
    ASSERT_TRUE(shell::isNewDataFile());
    common::LoginOk = false;
    common::CurrentUser.clear();
    messages().answer(MsgResult::vbYes, QStringLiteral("Do you want to restore a backup"));
    bool shown = false;
    modals().next(QStringLiteral("frmRestoreData"), [&shown](platform::ui::Form &f) {
        shown = true;
        click(static_cast<setup::frmRestoreData &>(f).cmdCancel);
    });
    standInLogin(false);
    splash().runSequence();
    EXPECT_TRUE(shown);
    if (!common::DataConnection.isOpen())
        common::Open_Data_Connection();
    EXPECT_TRUE(shell::isNewDataFile());
}

// A first run stopped after the password goes on at the next start with the practice details and the
// default codes, each start asking only for the steps not finished yet, until all are done.
TEST_F(SplashTest, ASetUpStoppedPartWayGoesOnAtTheStepNotYetDone)
{
    platform::files::writeLines(QDir(programFolder()).filePath(datafiles::kDefaultNominalFile),
                                {QStringLiteral("7000Above partners")});
    platform::files::writeLines(QDir(programFolder()).filePath(datafiles::kDefaultMatterTypesFile),
                                {QStringLiteral("CONVConveyancing")});
    const auto closeBox = [](platform::ui::Form &f) { f.close(); };
    const auto saveDetails = [](platform::ui::Form &f) {
        auto &w = static_cast<setup::frmInitCompany &>(f);
        w.txtName->setFocus();
        typeText(w.txtName, QStringLiteral("Smith"));
        click(w.cmdSave);
    };
    const auto loadBoth = [](platform::ui::Form &f) {
        auto &w = static_cast<setup::frmDefaultCodes &>(f);
        w.chkNominal->setChecked(true);
        w.chkMatter->setChecked(true);
        click(w.cmdContinue);
    };
    const auto restart = [this] {
        common::Open_Data_Connection();
        common::QuitRequested = false;
        messages().clearRecord();
    };
    const auto due = [] { return datafiles::Setup_Steps_Due(common::DataConnection); };
    // The reminder of the Opening Balance date is MANAGER's.
    common::CurrentUser = QStringLiteral("MANAGER");
    const auto process = [] {
        return common::DataConnection
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt();
    };

    // Stopped after the password: both windows closed by their close boxes, and no login.
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to restore a backup"));
    typePasswords(QStringLiteral("ABC12"), QStringLiteral("ABC12"));
    modals().next(QStringLiteral("frmInitCompany"), closeBox);
    modals().next(QStringLiteral("frmDefaultCodes"), closeBox);
    standInLogin(false);
    EXPECT_FALSE(splash().runSequence());
    restart();
    EXPECT_EQ(due(), datafiles::kSetupAllSteps);

    // The next start asks neither the restore question nor a password: the details, then the codes.
    modals().next(QStringLiteral("frmInitCompany"), [&](platform::ui::Form &f) {
        EXPECT_EQ(process(), 5);
        saveDetails(f);
    });
    modals().next(QStringLiteral("frmDefaultCodes"), closeBox);
    standInLogin(false);
    EXPECT_FALSE(splash().runSequence());
    restart();
    EXPECT_EQ(due(), datafiles::kSetupDefaultCodes);
    EXPECT_EQ(process(), 0);

    // Only the codes are left.
    modals().next(QStringLiteral("frmDefaultCodes"), loadBoth);
    messages().answer(MsgResult::vbOK, QStringLiteral("set your Opening Balance date."));
    standInLogin(true);
    EXPECT_TRUE(splash().runSequence());
    EXPECT_EQ(due(), 0);
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM MatterTypes WHERE Code = 'CONV'"))
            .toInt(),
        1);
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal WHERE Code = '7000'"))
            .toInt(),
        1);
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT CompanyName FROM CompanyDetails")).toString(),
        QStringLiteral("Smith"));
    EXPECT_EQ(process(), 0);
    main = platform::ui::Forms::find<shell::frmMain>();
    ASSERT_TRUE(main);
    main->endAtOnce();
    restart();

    // Finished: the next start goes straight to the login.
    messages().answer(MsgResult::vbOK, QStringLiteral("set your Opening Balance date."));
    standInLogin(true);
    EXPECT_TRUE(splash().runSequence());
    main = platform::ui::Forms::find<shell::frmMain>();
}

// The boxes take capitals and digits only; Enter in either still presses OK, as on screen.
TEST_F(SplashTest, EnterInThePasswordBoxesPressesOK)
{
    struct Case
    {
        const char *first, *second;
        bool inConfirm;      // Enter in the second box, else in the first
        const char *message; // what OK says, if anything
        int result;
    };
    const Case cases[] = {
        {"abc12", "abc12", true, nullptr, 1},
        {"abc12", "abc12", false, nullptr, 1},
        {"abc12", "abc13", true, "The two passwords are not the same.", 0},
        {"", "", false, "Please enter a password for the MANAGER user.", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second + (c.inConfirm ? " in the second box" : ""));
        if (c.message)
            messages().answer(MsgResult::vbOK, QString::fromLatin1(c.message));
        modals().next(QStringLiteral("frmFirstPassword"), [c](platform::ui::Form &f) {
            auto &ask = static_cast<shell::frmFirstPassword &>(f);
            ask.txtPassword->setFocus();
            typeText(ask.txtPassword, QString::fromLatin1(c.first));
            ask.txtConfirm->setFocus();
            typeText(ask.txtConfirm, QString::fromLatin1(c.second));
            QLineEdit *box = c.inConfirm ? ask.txtConfirm : ask.txtPassword;
            box->setFocus();
            pressKey(box, Qt::Key_Return);
            if (ask.isLoaded())
                click(ask.cmdCancel);
        });
        shell::frmFirstPassword ask;
        EXPECT_EQ(ask.exec(), c.result);
        EXPECT_EQ(ask.Password, c.result ? QString::fromLatin1(c.first).toUpper() : QString());
    }
}

TEST_F(SplashTest, AnAbandonedLoginEndsWithoutTheExitSteps)
{
    setUpPractice();
    const QString file = platform::files::joinPath(configFolder(), shell::kSettingsFileName);
    const QStringList lines = {"[Logo    ]=0", "[Toolbar ]=0", "[LargeFon]=0", "[Font    ]=0",
                               "[Toolleft]=0", "[DefaultP]=0", "[LastPrn ]=",  "[PVzoom  ]=1"};
    platform::files::writeLines(file, lines);
    standInLogin(false);
    EXPECT_FALSE(splash().runSequence());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<shell::frmMain>());
    EXPECT_EQ(platform::files::readLines(file), lines);
}

TEST_F(SplashTest, AnUnfinishedYearEndWarnsAndLeavesToolsDisabled)
{
    setUpPractice();
    setPeriod(14);
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET OBalDate = ?"),
                                   {QDate(2026, 4, 1)});
    common::DataConnection.execute(QStringLiteral("UPDATE Users SET Process = 2 WHERE UserName = 'MANAGER'"));
    logIn(QStringLiteral("MANAGER"), allRights());
    messages().answer(MsgResult::vbOK, QStringLiteral("year end did not complete successfully"));
    standInLogin(true);
    EXPECT_TRUE(splash().runSequence());
    EXPECT_EQ(messages().last().title, QStringLiteral("WARNING !!!!"));
    main = platform::ui::Forms::find<shell::frmMain>();
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->menuEntry(QStringLiteral("mnuTools"))->isEnabled());
    EXPECT_TRUE(main->menuEntry(QStringLiteral("mnuSettings"))->isEnabled());
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("Accounting Period: 14   Year End.")));
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt(),
        0);
}

// Only MANAGER may set the Opening Balance date (the preferences are MANAGER's): no one else is told to.
TEST_F(SplashTest, TheOpeningBalanceReminderGoesOnlyToAUserWhoMaySetIt)
{
    setUpPractice();
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET OBalDate = NULL"));
    logIn(QStringLiteral("CASHIER"), allRights());
    standInLogin(true);
    EXPECT_TRUE(splash().runSequence());
    main = platform::ui::Forms::find<shell::frmMain>();
    ASSERT_TRUE(main);
    EXPECT_TRUE(messages().messages().isEmpty());
}

} // namespace
