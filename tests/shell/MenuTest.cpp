// The main window's menus: the rights the login applies, the rights checked again when an entry runs,
// the guards, and the entries that do more than open a window.
#include "ShellFixture.h"
#include "StandIns.h"

#include "common/MultiUserGuards.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"
#include "support/PeerWorkstation.h"
#include "support/SecondProcess.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace shelltest;
using common::Rights;

namespace {

// Drives the main window's menus against a real data file and checks what each entry enables,
// asks, opens or writes. A test usually starts with mainFor, which logs a user in, shows the
// window and applies the rights, then runs entries through chooseMenuEntry or opens a top menu.
// Replies to message boxes and scripts for modal windows are queued before the entry that needs
// them, since the call does not return until they are dealt with. The login, the settings in
// common and the Users table are shared state, so changing them mid-test changes what the next
// entry does.
class MenuTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        // Puts the process code at a known 0, so that a later 0 from managerProcess means an entry
        // wrote nothing or cleared up after itself.
        common::DataConnection.execute(QStringLiteral("UPDATE Users SET Process = 0"));
    }

    shell::frmMain &mainFor(const QString &user, const Rights &rights)
    {
        // The login comes first because the window is shown, and its rights are applied, for
        // whoever is current. The reference returned is good only while the window is loaded, and
        // two tests below end with it gone.
        logIn(user, rights);
        shell::frmMain &m = showMain();
        m.Apply_User_Rights();
        return m;
    }

    int managerProcess()
    {
        // Reads the table afresh on each call, so it can also be used while a modal window is up.
        // A null value reads as 0 as well.
        return common::DataConnection
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt();
    }
    bool enabled(shell::frmMain &m, const char *entry)
    {
        // The entry is dereferenced at once, so the name must match the window's own spelling
        // exactly, as in mnuSetttingsVat with its three t's.
        return m.menuEntry(QString::fromLatin1(entry))->isEnabled();
    }
};

TEST_F(MenuTest, TheLoginsRightsReachTheModulesAndMenus)
{
    // Starts from full rights and takes away three, so whatever is found disabled below comes from
    // one of these or from the user not being MANAGER.
    Rights rights = allRights();
    rights.ClientLedger = false;
    rights.ToolsMenu = false;
    rights.ProcessChequeReq = false;
    shell::frmMain &m = mainFor(QStringLiteral("ANN"), rights);
    const auto &clients = m.module(shell::Clients);
    EXPECT_FALSE(clients.top->isEnabled());
    EXPECT_FALSE(clients.left->isEnabled());
    EXPECT_FALSE(clients.picture->isEnabled());
    // A module without rights swaps pictures: the normal one is hidden and the grey one shown,
    // besides the controls being disabled.
    EXPECT_TRUE(clients.picture->isHidden());
    EXPECT_FALSE(clients.grey->isHidden());
    EXPECT_FALSE(enabled(m, "mnuModulesClients"));
    // Modules whose rights were left alone must stay enabled, which shows that the loss of one
    // ledger does not spread.
    EXPECT_TRUE(m.module(shell::Suppliers).top->isEnabled());
    EXPECT_TRUE(m.module(shell::Messages).top->isEnabled());
    EXPECT_FALSE(enabled(m, "mnuTools"));
    EXPECT_TRUE(enabled(m, "mnuSettings"));
    EXPECT_FALSE(enabled(m, "mnuToolsChequeReq"));
    // None of these seven hangs on a right withdrawn above by name; they are closed to ANN because
    // she is not MANAGER.
    for (const char *entry : {"mnuSettingsUsers", "mnuSettingsComp", "mnuToolsPeriod", "mnuToolsCompact",
                              "mnuToolsEditTrans", "mnuFileBackup", "mnuFileRestore"})
        EXPECT_FALSE(enabled(m, entry)) << entry;

    shell::frmMain &manager = m;
    // The same window gets a second login, which proves that applying rights also switches entries
    // back on. The cheque request entry joins the list here because its right has returned.
    logIn(QStringLiteral("MANAGER"), allRights());
    manager.Apply_User_Rights();
    for (const char *entry : {"mnuSettingsUsers", "mnuSettingsComp", "mnuToolsPeriod", "mnuToolsCompact",
                              "mnuToolsEditTrans", "mnuFileBackup", "mnuFileRestore", "mnuToolsChequeReq"})
        EXPECT_TRUE(enabled(manager, entry)) << entry;
}

// The Enabled states are not the only check: each entry checks the user again when it runs.
TEST_F(MenuTest, RightsAreCheckedAgainWhenAnEntryRuns)
{
    shell::registerForm<StandIn>(QStringLiteral("frmBackupData"));
    shell::registerForm<StandIn>(QStringLiteral("frmCancelCreditorPayment"));
    Rights rights = allRights();
    rights.SupTrans = false;
    rights.CliTrans = false;
    shell::frmMain &m = mainFor(QStringLiteral("ANN"), rights);
    // ANN holds nearly full rights here, yet these nine are refused on the user name alone.
    for (const char *entry :
         {"mnuFileBackup", "mnuFileRestore", "mnuToolsCompact", "mnuToolsEditTrans", "mnuSettingsUsers",
          "mnuSettingsComp", "mnuToolsMonthEnd", "mnuToolsYearEnd", "mnuToolsBalanceVer"}) {
        SCOPED_TRACE(entry);
        // One reply is queued per pass, before the entry runs, because the box is answered while
        // chooseMenuEntry is still working.
        messages().answer(MsgResult::vbOK, QStringLiteral("Only the MANAGER user can run this task."));
        m.chooseMenuEntry(QString::fromLatin1(entry));
    }
    for (const char *entry : {"mnuToolsCancelSP", "mnuToolsCancelPB"}) {
        SCOPED_TRACE(entry);
        // The entry is disabled and still gets run below: chooseMenuEntry reaches the handler
        // whatever the Enabled state, which is what lets the second check be tested.
        EXPECT_FALSE(enabled(m, entry));
        messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
        m.chooseMenuEntry(QString::fromLatin1(entry));
    }
    // A refusal must come before any side effect, so no process code is left behind and no window
    // has loaded.
    EXPECT_EQ(managerProcess(), 0);
    EXPECT_EQ(StandIn::loads(), 0);
    // This entry stays open with both transaction rights gone, so it does not depend on them.
    EXPECT_TRUE(enabled(m, "mnuCancelPP"));

    // Apply_User_Rights is deliberately not called again. The entry now runs for BOB, so the check
    // made on running follows the current login and not the state the menu was left in.
    logIn(QStringLiteral("BOB"), allRights());
    m.chooseMenuEntry(QStringLiteral("mnuToolsCancelSP"));
    EXPECT_EQ(StandIn::loads(), 1);
    // The window is found under StandIn, its own name, and not under the name it was registered
    // for.
    closeWindow(QStringLiteral("StandIn"));
}

TEST_F(MenuTest, BackupRunsUnderTheManagersProcessCodeAfterItsGuards)
{
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    // Starts at -1 so that a backup window that never opened cannot be mistaken for one that saw a
    // process code of 0.
    int during = -1;
    shell::registerForm<StandIn>(QStringLiteral("frmBackupData"));
    // ANN is both marked active in the table and present as a peer workstation, so the first
    // attempt meets the active users guard.
    common::DataConnection.execute(QStringLiteral("INSERT INTO Users (UserName, Active) VALUES ('ANN', 1)"));
    testsupport::PeerWorkstation ann(mainDataFile(), QStringLiteral("FRONTDESK"), QStringLiteral("ANN"),
                                     testsupport::PeerWorkstation::LoggedIn);
    messages().answer(MsgResult::vbOK, QStringLiteral("following users are active"));
    m.chooseMenuEntry(QStringLiteral("mnuFileBackup"));
    // The guard turns the backup away before the process code is written and before a modal window
    // is shown.
    EXPECT_EQ(managerProcess(), 0);
    EXPECT_TRUE(modals().shown().isEmpty());

    // Both signs of ANN are removed, so that the next refusal can only come from the open child
    // window.
    ann.leave();
    common::DataConnection.execute(QStringLiteral("UPDATE Users SET Active = 0 WHERE UserName = 'ANN'"));
    auto *child = platform::ui::Forms::instance<frmBatch>();
    m.showChild(child);
    messages().answer(MsgResult::vbOK, QStringLiteral("any other windows open"));
    m.chooseMenuEntry(QStringLiteral("mnuFileBackup"));
    EXPECT_TRUE(modals().shown().isEmpty());
    closeWindow(child);

    // The code has to be read from inside the modal window, because it is back to 0 by the time
    // the entry returns. Calling done then ends the window and lets chooseMenuEntry go on.
    modals().next(QStringLiteral("StandIn"), [&](platform::ui::Form &backup) {
        during = managerProcess();
        backup.done(1);
    });
    m.chooseMenuEntry(QStringLiteral("mnuFileBackup"));
    // The code is 8 while the window is up and 0 afterwards. Leaving it set would make the second
    // check fail.
    EXPECT_EQ(during, 8);
    EXPECT_EQ(managerProcess(), 0);

    // Restore asks before it starts, and No must leave the process code untouched.
    messages().answer(MsgResult::vbNo, QStringLiteral("Restoring will overwrite your current data."));
    shell::registerForm<StandIn>(QStringLiteral("frmRestoreData"));
    m.chooseMenuEntry(QStringLiteral("mnuFileRestore"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning"));
    EXPECT_EQ(managerProcess(), 0);
}

TEST_F(MenuTest, CodeTablesOpenANewWindowEachTimeOthersComeForward)
{
    shell::registerForm<StandIn>(QStringLiteral("frmCodes"));
    shell::registerForm<frmBatch>(QStringLiteral("frmVatRates"));
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    m.chooseMenuEntry(QStringLiteral("mnuSettingsLoc"));
    m.chooseMenuEntry(QStringLiteral("mnuSettingsLoc"));
    m.chooseMenuEntry(QStringLiteral("mnuSettingsCType"));
    m.chooseMenuEntry(QStringLiteral("mnuSetttingsVat"));
    m.chooseMenuEntry(QStringLiteral("mnuSetttingsVat"));
    QStringList captions;
    for (platform::ui::Form *child : m.children())
        captions.append(child->windowTitle());
    // Locality was chosen twice and gives two windows, while VAT chosen twice gives one: 2
    // locality, 1 supplier type and 1 VAT make the 4 children counted below.
    EXPECT_EQ(captions.count(QStringLiteral("Locality Codes")), 2);
    EXPECT_EQ(captions.count(QStringLiteral("Supplier Type Codes")), 1);
    EXPECT_EQ(m.children().size(), 4);
    platform::ui::Forms::closeAll();
}

TEST_F(MenuTest, ChequePrintingFollowsThePracticeSettingEachTimeToolsOpens)
{
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    // Enabled by hand first, so the disabled state seen next can only come from opening the Tools
    // menu. The second half shows the change in the other direction.
    m.menuEntry(QStringLiteral("mnuToolsCheques"))->setEnabled(true);
    common::ChequePrintingOn = false;
    m.openTopMenu(QStringLiteral("mnuTools"));
    EXPECT_FALSE(enabled(m, "mnuToolsCheques"));
    common::ChequePrintingOn = true;
    m.openTopMenu(QStringLiteral("mnuTools"));
    EXPECT_TRUE(enabled(m, "mnuToolsCheques"));
}

TEST_F(MenuTest, ASecondLoginElsewhereEndsTheProgramWhenAMenuOpens)
{
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    // The login kept in memory is from 9:00 and the one in the table from 9:30. A later stamp
    // under the same name means someone else has logged in since.
    common::LoginTimeStamp = QDateTime(QDate(2026, 6, 15), QTime(9, 0, 0));
    common::DataConnection.execute(
        QStringLiteral("UPDATE Users SET TimeStamp = ? WHERE UserName = 'MANAGER'"),
        {QDateTime(QDate(2026, 6, 15), QTime(9, 30, 0))});
    messages().answer(MsgResult::vbOK, QStringLiteral("Another station has logged on"));
    m.openTopMenu(QStringLiteral("mnuFile"));
    EXPECT_TRUE(common::QuitRequested);
    // The window is looked up through Forms because m refers to a window that has been closed.
    EXPECT_FALSE(platform::ui::Forms::isLoaded<shell::frmMain>());
}

TEST_F(MenuTest, ASecondLoginUnderMyNameOnAnotherWorkstationEndsTheProgramAtTheNextMenu)
{
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    // Memory and table get the very same stamp, so the first menu opening shows that equal stamps
    // are not taken for a second login.
    common::LoginTimeStamp = platform::os::now();
    common::DataConnection.execute(
        QStringLiteral("UPDATE Users SET TimeStamp = ? WHERE UserName = 'MANAGER'"),
        {common::LoginTimeStamp});
    m.openTopMenu(QStringLiteral("mnuFile"));
    ASSERT_FALSE(common::QuitRequested) << "my own login ends nothing";

    // The real login of the other workstation (LoginTest.cpp's peer), a minute later.
    testsupport::SecondProcess elsewhere(QStringLiteral("shell-login-elsewhere"),
                                         {mainDataFile(), common::kManagerUser, QStringLiteral("PEERPC")});
    // Waiting for the ready line puts the other login in place before the menu opens; without it
    // the two processes would race.
    ASSERT_TRUE(elsewhere.start());
    ASSERT_TRUE(elsewhere.waitForLine(QStringLiteral("ready"))) << elsewhere.errorOutput().toStdString();
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Another station has logged on using the user name MANAGER."));
    m.openTopMenu(QStringLiteral("mnuFile"));
    // Confirms that the notice really appeared, so the program did not quit for some other reason.
    messages().verifyAllUsed();
    EXPECT_TRUE(common::QuitRequested);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<shell::frmMain>());
    // The peer is released only after the checks on the window, and its exit code then brings in
    // any failure on its own side.
    elsewhere.writeLine(QStringLiteral("go"));
    ASSERT_TRUE(elsewhere.finish());
    EXPECT_EQ(elsewhere.exitCode(), 0) << elsewhere.errorOutput().toStdString();
}

TEST_F(MenuTest, FoldersHelpAndWebEntriesGoThroughTheDesktop)
{
    shell::frmMain &m = mainFor(QStringLiteral("ANN"), allRights());
    m.chooseMenuEntry(QStringLiteral("mnuToolsBrowsePDF"));
    ASSERT_EQ(openedUrls().size(), 1u);
    // The folder opened is the current user's own, named after the login.
    EXPECT_EQ(openedUrls()[0].toLocalFile(), outputRoot() + QStringLiteral("/PDFs/ANN"));

    // With no help file in place the entry gives a message and opens nothing. The count of opened
    // addresses therefore goes from 1 to 2 only once the FAQ file exists.
    messages().answer(MsgResult::vbOK, QStringLiteral("Unable to launch PDF viewer."));
    m.chooseMenuEntry(QStringLiteral("mnuHelpIndex"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Tolvane Law"));
    // The folder is made first, since the file is written into it.
    platform::files::makeFolder(programFolder() + QStringLiteral("/help"));
    platform::files::writeFileReplacing(programFolder() + QStringLiteral("/help/FAQ.pdf"), "%PDF-1.4");
    m.chooseMenuEntry(QStringLiteral("mnuHelpFAQ"));
    ASSERT_EQ(openedUrls().size(), 2u);
    EXPECT_EQ(openedUrls()[1].toLocalFile(), programFolder() + QStringLiteral("/help/FAQ.pdf"));

    messages().answer(MsgResult::vbOK, QStringLiteral("No remote support identifier"));
    m.chooseMenuEntry(QStringLiteral("mnuRemoteSupport"));
    // The settings are written after the first attempt and picked up by the second with the window
    // still open, so they are read when the entry runs.
    platform::files::writeFileReplacing(programFolder() + QStringLiteral("/Installation.ini"),
                                        "[Help]\nRemoteSupportPage=https://help.example.org/start\n"
                                        "RemoteSupportId=0f8fad5b-d9cb-469f-a165-70867728950e\n");
    m.chooseMenuEntry(QStringLiteral("mnuRemoteSupport"));
    ASSERT_EQ(openedUrls().size(), 3u);
    // The address is the configured page with the identifier added as its eid parameter.
    EXPECT_EQ(openedUrls()[2].toString(),
              QStringLiteral("https://help.example.org/start?eid=0f8fad5b-d9cb-469f-a165-70867728950e"));
}

TEST_F(MenuTest, TermsNameTheirEntriesOnceTheWindowHasLoaded)
{
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    // The ampersand belongs to the text and marks the shortcut letter, so it has to be part of the
    // comparison.
    EXPECT_EQ(m.menuEntry(QStringLiteral("mnuSettingsFee"))->text(), QStringLiteral("&Fee Earners"));
    EXPECT_EQ(m.menuEntry(QStringLiteral("mnuSettingsMat"))->text(), QStringLiteral("&Matter Types"));
    EXPECT_EQ(m.menuEntry(QStringLiteral("mnuMatterSearch"))->text(), QStringLiteral("Matter Search"));
    EXPECT_EQ(m.module(shell::Archive).top->toolTip(), QStringLiteral("Archived clients/matters"));
}

} // namespace

namespace {

// Chooses an entry of a top-level menu as a user does with the mouse: a click on the menu's title in the
// menu bar, then a click on the entry in the menu that opened.
void clickMenuEntry(shell::frmMain &m, const QString &top, const QString &entry)
{
    // The assertions leave only this helper when they fail; the calling test carries on, and its
    // own checks then report the missing effect.
    auto *bar = m.findChild<QMenuBar *>(QStringLiteral("menuBar"));
    ASSERT_TRUE(bar);
    auto *menu = m.findChild<QMenu *>(top);
    ASSERT_TRUE(menu);
    // Positions are in the coordinates of the widget clicked: the title's within the bar here, the
    // entry's within the menu below.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << top.toStdString();
    QAction *action = m.menuEntry(entry);
    ASSERT_TRUE(action);
    const QPoint at = menu->actionGeometry(action).center();
    // The pointer is moved onto the entry first because a menu acts on the entry that is
    // highlighted.
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
}

TEST_F(MenuTest, TileCascadeAndCloseAllWorkWithTheMouse)
{
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    // A fixed size leaves room for two tiled windows, so the width check further down does not
    // depend on the screen.
    m.resize(1000, 700);
    m.chooseMenuEntry(QStringLiteral("mnuSettingsLoc"));
    m.chooseMenuEntry(QStringLiteral("mnuSettingsCType"));
    ASSERT_EQ(m.children().size(), 2);
    // Measures the frame around each child, its parent widget, since that is what the MDI area
    // moves and resizes.
    const auto frames = [&m] {
        QList<QRect> out;
        for (platform::ui::Form *child : m.children())
            out.append(child->parentWidget()->geometry());
        return out;
    };
    // Both frames are put on one spot at 120 wide. Left like that they would overlap and add up to
    // 240, failing both checks after tiling, so a Tile that did nothing is caught.
    for (QMdiSubWindow *sub : m.mdiArea()->subWindowList()) {
        sub->setGeometry(10, 10, 120, 90);
    }

    clickMenuEntry(m, QStringLiteral("mnuWindow"), QStringLiteral("mnuWindowTile"));
    QList<QRect> tiled = frames();
    ASSERT_EQ(tiled.size(), 2);
    EXPECT_FALSE(tiled[0].intersects(tiled[1])) << "tiled windows do not overlap";
    EXPECT_GT(tiled[0].width() + tiled[1].width(), 400);

    clickMenuEntry(m, QStringLiteral("mnuWindow"), QStringLiteral("mnuWindowCascade"));
    const QList<QRect> cascaded = frames();
    EXPECT_NE(cascaded, tiled);
    // Different corners together with an overlap tell a cascade from tiling and from windows
    // stacked exactly on each other.
    EXPECT_NE(cascaded[0].topLeft(), cascaded[1].topLeft());
    EXPECT_TRUE(cascaded[0].intersects(cascaded[1])) << "a cascade overlaps";

    clickMenuEntry(m, QStringLiteral("mnuWindow"), QStringLiteral("mnuWindowClose"));
    // Deferred deletions wait for an event loop, which a test body does not run, so they are
    // delivered by hand before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m.children().isEmpty());
}

} // namespace

namespace {

// The Window menu lists each open window by its title as it reads, ampersands and all.
TEST_F(MenuTest, TheWindowListShowsTitlesAsTheyRead)
{
    shell::frmMain &m = mainFor(QStringLiteral("MANAGER"), allRights());
    m.chooseMenuEntry(QStringLiteral("mnuSettingsInterest"));
    ASSERT_EQ(m.children().size(), 1);
    const QString title = m.children().first()->windowTitle();
    // Without an ampersand in the title the comparison below would prove nothing about escaping,
    // so this is a condition of the test.
    ASSERT_TRUE(title.contains(QLatin1Char('&'))) << title.toStdString();
    auto *menu = m.findChild<QMenu *>(QStringLiteral("mnuWindow"));
    ASSERT_TRUE(menu);
    // Sending the signal by hand brings the window list up to date without putting the menu on
    // screen.
    emit menu->aboutToShow();
    QStringList listed;
    // The window entries carry a windowList property, which separates them from the menu's fixed
    // entries; separators are left out.
    for (QAction *entry : menu->actions())
        if (entry->property("windowList").toBool() && !entry->isSeparator())
            listed << entry->text();
    // The ampersand before the number makes the digit the shortcut, while those in the title are
    // doubled so that they show as characters: a title "A & B" is listed as "&1 A && B".
    EXPECT_EQ(listed, QStringList{QStringLiteral("&1 ") +
                                  QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"))});
}

} // namespace
