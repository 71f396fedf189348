// Closing the main window: refused in an earlier year and by a child window that will not close, the
// reminder's Exit and Cancel, and the user marked inactive only once the exit is certain.
#include "ShellFixture.h"
#include "StandIns.h"

#include "platform/files/FileOps.h"
#include "shell/SettingsFile.h"
#include "shell/windows/frmBackup.h"

#include <QPushButton>

using namespace shelltest;

namespace {

// Drives the main window's unload and the exit reminder, and judges each outcome by the return
// value, the windows still loaded and the Active flag in MANAGER's row of Users. SetUp sets that
// flag to 1 and logs MANAGER in, so a cleared flag shows that an exit went through. Answers to the
// reminder and to message boxes are queued before the call that raises them, because that call
// does not return until the window is closed. A completed exit closes the shared data connection,
// so the tests reopen it before they read the flag.
class ExitTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        common::DataConnection.execute(
            QStringLiteral("UPDATE Users SET Active = 1 WHERE UserName = 'MANAGER'"));
        logIn(QStringLiteral("MANAGER"), allRights());
        shell::registerForm<frmBackup>(QStringLiteral("frmBackup"));
    }

    // The reminder answered with its Exit (false) or Cancel (true) button, as the real one sets CancelExit.
    void answerReminder(bool cancel)
    {
        // Only queues the answer, so it is called before unload, once for each reminder expected.
        // CancelExit is written before done() ends the modal loop, so the exit finds the answer in
        // place when the reminder returns.
        modals().next(QStringLiteral("frmBackup"), [cancel](platform::ui::Form &reminder) {
            platform::ui::Forms::find<shell::frmMain>()->CancelExit = cancel;
            reminder.done(cancel ? 2 : 1);
        });
    }

    bool userActive()
    {
        return common::DataConnection
            .scalar(QStringLiteral("SELECT Active FROM Users WHERE UserName = 'MANAGER'"))
            .toBool();
    }
    QString settingsFile() const
    {
        return platform::files::joinPath(configFolder(), shell::kSettingsFileName);
    }
};

TEST_F(ExitTest, TheReminderSetsCancelExitAndItsCloseBoxKeepsTheLastAnswer)
{
    // The order of the rows matters, as one main window serves them all and its CancelExit carries
    // over. The first close-box row finds the starting false, the third keeps the true left by
    // cmdCancel, and the last keeps the false left by cmdOkay.
    const struct
    {
        const char *button; // nullptr: the close box
        bool cancelExit;
    } cases[] = {
        {nullptr, false}, {"cmdCancel", true}, {nullptr, true}, {"cmdOkay", false}, {nullptr, false},
    };
    shell::frmMain &m = showMain();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button ? c.button : "close box");
        modals().next(QStringLiteral("frmBackup"), [&c](platform::ui::Form &f) {
            auto &w = static_cast<shell::frmBackup &>(f);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Reminder"));
            EXPECT_EQ(testsupport::focused(), w.cmdOkay);
            if (c.button)
                testsupport::click(testsupport::control<QPushButton>(&w, QString::fromLatin1(c.button)));
            else
                w.close();
        });
        platform::ui::Forms::instance<shell::frmBackup>()->exec();
        EXPECT_EQ(m.CancelExit, c.cancelExit);
    }
}

TEST_F(ExitTest, ReturnAtTheReminderExits)
{
    shell::frmMain &m = showMain();
    // Starting from true makes the final false proof that Return pressed the button; from false
    // the check would pass even if nothing had happened.
    m.CancelExit = true;
    modals().next(QStringLiteral("frmBackup"), [](platform::ui::Form &f) {
        auto &w = static_cast<shell::frmBackup &>(f);
        ASSERT_EQ(testsupport::focused(), w.cmdOkay);
        testsupport::pressEnter();
        EXPECT_FALSE(w.isLoaded()) << "Return closed the reminder";
        // Reached with the window still loaded only when Return did not close it; closing it here
        // lets exec() return, so the test fails instead of hanging.
        if (w.isLoaded())
            w.close();
    });
    platform::ui::Forms::instance<shell::frmBackup>()->exec();
    modals().verifyAllUsed();
    EXPECT_FALSE(m.CancelExit);
}

TEST_F(ExitTest, RefusedWhileAnEarlierYearIsOpen)
{
    shell::frmMain &m = showMain();
    auto *child = platform::ui::Forms::instance<StandIn>();
    m.showChild(child);
    // No reminder is queued and the child must stay loaded, which shows that the year is checked
    // before any child window is closed.
    common::InCurrentYear = false;
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You must return to the current years accounts before exiting"));
    EXPECT_FALSE(m.unload(platform::ui::UnloadMode::CloseBox));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    EXPECT_EQ(messages().last().title, QStringLiteral("Tolvane Law"));
    EXPECT_TRUE(child->isLoaded());
    EXPECT_TRUE(userActive());
    // The flag is global and refuses an exit while false, so it is put back; the child is closed
    // by hand because the refused exit left it open.
    common::InCurrentYear = true;
    closeWindow(child);
}

TEST_F(ExitTest, AChildWindowThatWillNotCloseStopsItBeforeTheReminder)
{
    shell::frmMain &m = showMain();
    auto *batch = platform::ui::Forms::instance<frmBatch>();
    batch->refuseClose = true;
    m.showChild(batch);
    EXPECT_FALSE(m.unload(platform::ui::UnloadMode::CloseBox));
    // An empty list shows that the exit stopped at the batch window and never got as far as
    // asking.
    EXPECT_TRUE(modals().shown().isEmpty());
    EXPECT_TRUE(batch->isLoaded());
    EXPECT_TRUE(m.isLoaded());
    EXPECT_TRUE(userActive());
    // The refusal is lifted first, or closeWindow would meet it too.
    batch->refuseClose = false;
    closeWindow(batch);
}

TEST_F(ExitTest, CancelAtTheReminderKeepsTheProgramAndALaterExitEndsIt)
{
    shell::frmMain &m = showMain();
    auto *child = platform::ui::Forms::instance<StandIn>();
    m.showChild(child);
    answerReminder(true);
    EXPECT_FALSE(m.unload(platform::ui::UnloadMode::CloseBox));
    EXPECT_FALSE(platform::ui::Forms::isLoaded(QStringLiteral("StandIn"))); // closed before the reminder
    EXPECT_TRUE(m.isLoaded());
    EXPECT_TRUE(userActive());
    // Removed between the two attempts, so the file found at the end can only have been written by
    // the second one.
    QFile::remove(settingsFile());

    answerReminder(false);
    EXPECT_TRUE(m.unload(platform::ui::UnloadMode::CloseBox));
    EXPECT_FALSE(common::DataConnection.isOpen());
    EXPECT_TRUE(platform::files::fileExists(settingsFile()));
    common::Open_Data_Connection();
    EXPECT_FALSE(userActive());
}

TEST_F(ExitTest, TheReminderClosedByItsBoxKeepsTheLastAnswer)
{
    shell::frmMain &m = showMain();
    // Closes without touching CancelExit, so its starting false stands as the answer and the exit
    // goes ahead.
    modals().next(QStringLiteral("frmBackup"), [](platform::ui::Form &reminder) { reminder.unload(); });
    EXPECT_TRUE(m.unload(platform::ui::UnloadMode::CloseBox));
    common::Open_Data_Connection();
    EXPECT_FALSE(userActive());
}

TEST_F(ExitTest, ARequestedQuitIsNeverRefusedAndLeavesTheUserActive)
{
    shell::frmMain &m = showMain();
    // An earlier year alone would refuse the exit, as shown above; QuitRequested overrides that,
    // and neither a message nor a reminder is expected.
    common::InCurrentYear = false;
    common::QuitRequested = true;
    EXPECT_TRUE(m.unload(platform::ui::UnloadMode::CloseBox));
    EXPECT_TRUE(modals().shown().isEmpty());
    common::Open_Data_Connection();
    // The one completed exit here after which the flag is still 1.
    EXPECT_TRUE(userActive());
}

TEST_F(ExitTest, EndingAtOnceSavesNoSettings)
{
    shell::frmMain &m = showMain();
    // Clears away any file saved earlier, so that its absence afterwards says something about
    // endAtOnce.
    QFile::remove(settingsFile());
    m.endAtOnce();
    EXPECT_FALSE(platform::files::fileExists(settingsFile()));
    EXPECT_TRUE(modals().shown().isEmpty());
}

} // namespace
