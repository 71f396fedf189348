// The login: who is admitted, what a refusal says, and that the run counts as logged in only once the
// user's row has been written.
#include "SessionFixture.h"

#include "common/MultiUserGuards.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "shell/ShellRecords.h"
#include "shell/windows/LoginEntry.h"
#include "shell/windows/frmLogin.h"
#include "support/PeerWorkstation.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using namespace testsupport;
using platform::ui::Form;
using shell::frmLogin;

namespace {

// args: data file. Holds the write lock of the data file until told to let it go.
const bool loginLockRegistered =
    testsupport::registerPeer(QStringLiteral("shell-login-lock"), [](const QStringList &args) {
        // The order of the steps is a contract with the parent process. "ready" is sent once the
        // lock is held, peerListen blocks until the parent writes a line, and the rollback comes
        // before "done", so a parent that has read "done" can write at once.
        platform::db::Connection c;
        c.open(args.value(0));
        c.beginImmediate();
        c.scalar(QStringLiteral("SELECT 1")); // the unit takes the write lock when it first speaks
        testsupport::peerSay(QStringLiteral("ready"));
        testsupport::peerListen();
        c.rollback();
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

// args: data file, user name, computer, "task" for MANAGER to run the year end there, and "alone" for the
// task to run without a login (as the initial set-up does). Logs in as that user on another workstation a
// minute after this one's clock (the login's own unit), runs the task's mark when asked, says "ready" and
// stays until told to go; then clears the mark.
const bool elsewhereRegistered =
    testsupport::registerPeer(QStringLiteral("shell-login-elsewhere"), [](const QStringList &args) {
        // The arguments are read with value(), which gives an empty string past the end of the
        // list. Leaving out the last two therefore means a plain login with no task.
        platform::db::Connection c;
        c.open(args.value(0));
        const QString user = args.value(1);
        const bool task = args.value(3) == QLatin1String("task");
        const QVariant number =
            c.scalar(QStringLiteral("SELECT Number FROM Users WHERE UserName = ?"), {user});
        // A failed step ends the process with its own code: 2 for the login, 3 for setting the
        // mark, 4 for clearing it. After 2 or 3 "ready" is not sent, so the waiting parent fails
        // at that point instead of going on.
        if (args.value(4) != QLatin1String("alone") &&
            shell::logUserIn(c, number, user, platform::os::now().addSecs(60), args.value(2), QString(),
                             user == common::kManagerUser, false)
                    .outcome != platform::db::UnitOutcome::Committed)
            return 2;
        // Setting and clearing share this helper, which writes the code in a unit of its own on
        // the peer's connection.
        const auto mark = [&](common::ManagerProcess code) {
            return common::runRecordUnit(c, [&](platform::db::TransactionGuard &unit) {
                common::Set_Manager_Process(unit.connection(), code);
            });
        };
        if (task && mark(common::ManagerProcess::YearEnd) != platform::db::UnitOutcome::Committed)
            return 3;
        testsupport::peerSay(QStringLiteral("ready"));
        testsupport::peerListen();
        // The mark is cleared before "done" is sent, so the parent can log in as soon as it reads
        // that line. A peer killed while it listens does not get here and leaves the mark behind,
        // which some tests depend on.
        if (task && mark(common::ManagerProcess::None) != platform::db::UnitOutcome::Committed)
            return 4;
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

// The cast is unchecked. It holds because the handlers that use it are queued under the name
// frmLogin.
frmLogin &login(Form &f)
{
    return static_cast<frmLogin &>(f);
}

// Both boxes are cleared first, so a second attempt in the same window does not add to the text of
// the first. The text goes in as keystrokes, which lets the boxes filter it.
void typeLogin(frmLogin &w, const QString &name, const QString &password)
{
    clearText(w.txtUserName);
    typeText(w.txtUserName, name);
    clearText(w.txtPassword);
    typeText(w.txtPassword, password);
}

// The tests drive the real login window through queued modal handlers, then check three places:
// the globals of the run, the user's row and the messages shown. Two peer programs and
// PeerWorkstation play the other computers.
class LoginTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        // MANAGER needs a row even in tests about ANN, because the login reads the running task
        // from it and ends the program when the row is missing.
        SessionFixture::SetUp();
        addUser(common::kManagerUser, QStringLiteral("BOSS1"));
        addUser(QStringLiteral("ANN"), QStringLiteral("PW42"));
    }

    // One attempt after another in one showing of the window; the last closes it with Cancel unless
    // the login succeeded or ended the program.
    bool loginWith(const QString &name, const QString &password, bool cancelAfter = false)
    {
        // The handler is queued before showLogin, which returns only when the window has closed.
        // It copies its values, so it does not depend on the caller's strings.
        modals().next(QStringLiteral("frmLogin"), [=](Form &f) {
            frmLogin &w = login(f);
            typeLogin(w, name, password);
            click(w.cmdOK);
            // After a successful login or a forced end the window is already unloaded, and there
            // is no Cancel button left to press.
            if (cancelAfter && w.isLoaded())
                click(w.cmdCancel);
        });
        return shell::showLogin();
    }

    // A refused login must leave the run's globals as they were before it: no flag, no name, no
    // time stamp and no rights. ClientLedger stands for the rights here.
    void expectNotLoggedIn()
    {
        EXPECT_FALSE(common::LoginOk);
        EXPECT_TRUE(common::CurrentUser.isEmpty());
        EXPECT_FALSE(common::LoginTimeStamp.isValid());
        EXPECT_FALSE(common::UserRights.ClientLedger);
    }
};

// Follows one good login from the keys to the globals and the row. Three rights are given
// beforehand and expected to be true; two others are not set and must stay false, which shows that
// rights come from the user's row.
TEST_F(LoginTest, TheRightPasswordLogsInAndRecordsTheLogin)
{
    setUser(QStringLiteral("ANN"), QStringLiteral("ClientLedger"), 1);
    setUser(QStringLiteral("ANN"), QStringLiteral("ProcessChequeReq"), 1);
    setUser(QStringLiteral("ANN"), QStringLiteral("NomTrans"), 1);

    // Typed in lower case, with a key the filter drops.
    modals().next(QStringLiteral("frmLogin"), [this](Form &f) {
        frmLogin &w = login(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Login"));
        EXPECT_EQ(focused(), w.txtUserName);
        // The hyphen is dropped and the letters are raised, so "an-n" becomes ANN.
        typeText(w.txtUserName, QStringLiteral("an-n"));
        EXPECT_EQ(w.txtUserName->text(), QStringLiteral("ANN"));
        typeText(w.txtPassword, QStringLiteral("pw42"));
        EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
        // The picture is saved for a person to look at; no check reads it.
        w.grab().save(tempFile(QStringLiteral("login-frmLogin.png")));
        // Enter stands in for a click on OK, so this test also covers the window's default button.
        pressEnter();
    });
    EXPECT_TRUE(shell::showLogin());
    EXPECT_TRUE(common::LoginOk);
    EXPECT_EQ(common::CurrentUser, QStringLiteral("ANN"));
    // The test clock stands still, so the time held in memory can be compared exactly with
    // fixedNow and with the text stored in the row.
    EXPECT_EQ(common::LoginTimeStamp, fixedNow());
    EXPECT_TRUE(common::UserRights.ClientLedger);
    EXPECT_TRUE(common::UserRights.ProcessChequeReq);
    EXPECT_TRUE(common::UserRights.NomTrans);
    EXPECT_FALSE(common::UserRights.SupplierLedger);
    EXPECT_FALSE(common::UserRights.ToolsMenu);
    EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("Active")).toInt(), 1);
    EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("TimeStamp")).toString(),
              QStringLiteral("2026-06-15 10:00:00"));
    EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("ComputerName")).toString(),
              QStringLiteral("TESTPC"));
    // False is the expected answer straight after a login, when the row and the run hold the same
    // time stamp.
    EXPECT_FALSE(common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp));
    EXPECT_GT(common::DialogBorderWidth, -1);
}

// A name an older file holds in another case than the box gives it (the box writes capitals) is the same
// user, on a server too, and the run goes on under the name as the file writes it.
TEST_F(LoginTest, ANameWrittenInAnotherCaseLogsInAsItsUser)
{
    // The row holds "Bea" while the box turns the typed "bea" into "BEA". The login has to match
    // the two and then carry on as "Bea", or later look-ups by exact name would miss the row.
    addUser(QStringLiteral("Bea"), QStringLiteral("PW7"));
    EXPECT_TRUE(loginWith(QStringLiteral("bea"), QStringLiteral("PW7")));
    EXPECT_TRUE(common::LoginOk);
    EXPECT_EQ(common::CurrentUser, QStringLiteral("Bea"));
    EXPECT_EQ(userValue(QStringLiteral("Bea"), QStringLiteral("Active")).toInt(), 1);
    EXPECT_EQ(userValue(QStringLiteral("Bea"), QStringLiteral("ComputerName")).toString(),
              QStringLiteral("TESTPC"));
}

// A refusal must cost nothing: the window stays open, the focus goes to the box that needs
// correcting and the user's row is not touched.
TEST_F(LoginTest, AWrongPasswordOrAnUnknownNameKeepsTheWindowOpenForAnotherTry)
{
    const struct
    {
        const char *name;
        const char *password;
        const char *message;
    } cases[] = {
        {"ANN", "PW41", "Invalid Password, try again!"},
        {"ANN", "", "Invalid Password, try again!"},
        {"ANNE", "PW42", "Unknown User Name"},
        {"", "", "Unknown User Name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages().clearRecord();
        // Two answers are scripted because each case is tried twice in one showing of the window.
        // The second try shows that the first refusal left the window usable.
        messages().answer(MsgResult::vbOK, QString::fromLatin1(c.message));
        messages().answer(MsgResult::vbOK, QString::fromLatin1(c.message));
        modals().next(QStringLiteral("frmLogin"), [&c](Form &f) {
            frmLogin &w = login(f);
            for (int attempt = 0; attempt < 2; ++attempt) {
                typeLogin(w, QString::fromLatin1(c.name), QString::fromLatin1(c.password));
                click(w.cmdOK);
                ASSERT_TRUE(w.isLoaded());
                const bool wrongPassword =
                    QString::fromLatin1(c.message).startsWith(QLatin1String("Invalid"));
                // A wrong password sends the focus to the password box and an unknown name to the
                // name box.
                EXPECT_EQ(focused(), wrongPassword ? w.txtPassword : w.txtUserName);
                if (wrongPassword) {
                    // The refused password is left fully selected, so the next key typed replaces
                    // it.
                    EXPECT_EQ(w.txtPassword->selectedText(), w.txtPassword->text());
                }
            }
            click(w.cmdCancel);
        });
        EXPECT_FALSE(shell::showLogin());
        EXPECT_EQ(messages().last().title, QStringLiteral("Login"));
        EXPECT_EQ(messages().last().icon, MsgIcon::None);
        expectNotLoggedIn();
        // ANN's row is checked even when another name was typed. No mark and a null time stamp
        // show that nothing was written to it.
        EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("Active")).toInt(), 0);
        EXPECT_TRUE(userValue(QStringLiteral("ANN"), QStringLiteral("TimeStamp")).isNull());
    }
}

// Getting in beside a live login takes two confirmations, and a No to either leaves the row with
// the other computer.
TEST_F(LoginTest, AUserAlreadyActiveIsAskedTwiceAndBothYesLogsIn)
{
    const QString first = QStringLiteral("User is already active.  Do you want to logon anyway?");
    const QString second =
        QStringLiteral("If another user is actually logged on using this user name you could "
                       "cause a data corruption.  Continue?");
    // An absent second answer means that the second question must not come up: after No to the
    // first there is nothing more to ask.
    const struct
    {
        MsgResult firstAnswer;
        std::optional<MsgResult> secondAnswer;
        bool loggedIn;
    } cases[] = {
        {MsgResult::vbNo, std::nullopt, false},
        {MsgResult::vbYes, MsgResult::vbNo, false},
        {MsgResult::vbYes, MsgResult::vbYes, true},
    };
    // ANN logged in on another workstation, for as long as the test runs.
    const PeerWorkstation ann(mainDataFile(), QStringLiteral("OTHERPC"), QStringLiteral("ANN"),
                              PeerWorkstation::LoggedIn);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.loggedIn);
        // The row is put back before each case, so that it names the other computer again whatever
        // an earlier case wrote.
        setUser(QStringLiteral("ANN"), QStringLiteral("Active"), 1);
        setUser(QStringLiteral("ANN"), QStringLiteral("ComputerName"), QStringLiteral("OTHERPC"));
        messages().clearRecord();
        messages().answer(c.firstAnswer, first);
        if (c.secondAnswer)
            messages().answer(*c.secondAnswer, second);
        // The helper is told to cancel afterwards, because a No leaves the window open and
        // showLogin would not return.
        EXPECT_EQ(loginWith(QStringLiteral("ANN"), QStringLiteral("PW42"), true), c.loggedIn);
        ASSERT_GE(messages().messages().size(), 1);
        EXPECT_EQ(messages().messages().at(0).title, QStringLiteral("Login"));
        EXPECT_EQ(messages().messages().at(0).icon, MsgIcon::vbCritical);
        EXPECT_EQ(messages().messages().at(0).buttons, MsgButtons::vbYesNo);
        if (c.secondAnswer) {
            EXPECT_EQ(messages().messages().at(1).title, QStringLiteral("Warning !!!!!!!"));
        }
        // One beep is expected per attempt, even when two questions are asked.
        EXPECT_EQ(messages().beeps(), 1);
        // The computer name shows who owns the row: it changes to TESTPC after two Yes answers and
        // stays OTHERPC otherwise.
        EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("ComputerName")).toString(),
                  c.loggedIn ? QStringLiteral("TESTPC") : QStringLiteral("OTHERPC"));
        if (!c.loggedIn) {
            expectNotLoggedIn();
        }
    }
    // The last case is the one that logs in, so its user is still current after the loop.
    EXPECT_EQ(common::CurrentUser, QStringLiteral("ANN"));
}

// Each task code has its own first line of text. The refusal also asks the program to quit and
// closes the data connection, which is why the loop has to restore both for its next round.
TEST_F(LoginTest, WhileTheManagerRunsATaskEveryoneElseIsRefusedAndTheProgramEnds)
{
    const QString last = QStringLiteral("You cannot login until this is complete.");
    // Code 9 has no text of its own, and the null pointer says that the closing line is then shown
    // alone.
    const struct
    {
        int process;
        const char *first;
    } cases[] = {
        {1, "The Manager is currently performing a Month End."},
        {2, "The Manager is currently performing a Year End."},
        {3, "The Manager is currently amending Practice Preferences."},
        {4, "The Manager is currently Compacting the data files."},
        {5, "The Manager is currently performing the Initial Setup."},
        {7, "The Manager is currently editing transactions."},
        {8, "The Manager is currently either backing up or restoring."},
        {9, nullptr},
    };
    // MANAGER logged in on another workstation while its task runs.
    const PeerWorkstation manager(mainDataFile(), QStringLiteral("BOSSPC"), common::kManagerUser,
                                  PeerWorkstation::LoggedIn);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.process);
        // The refusal of the round before closed the connection, and setUser needs it open to
        // write the next code.
        if (!common::DataConnection.isOpen())
            common::Open_Data_Connection();
        common::QuitRequested = false;
        setUser(common::kManagerUser, QStringLiteral("Process"), c.process);
        messages().clearRecord();
        // This answer accepts whatever text comes; the exact wording is compared after the login
        // has returned.
        messages().answer(MsgResult::vbOK);
        // Refused before the name is looked at: a name without a row too.
        EXPECT_FALSE(loginWith(c.process == 9 ? QStringLiteral("NOBODY") : QStringLiteral("ANN"),
                               QStringLiteral("PW42")));
        // For code 1 the message is the Month End line, a line break and the closing line. For
        // code 9 it is the closing line without a break before it.
        const QString expected =
            c.first ? QString::fromLatin1(c.first) + QStringLiteral("\r\n") + last : last;
        EXPECT_EQ(messages().last().text, expected);
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
        EXPECT_TRUE(common::QuitRequested);
        EXPECT_FALSE(common::DataConnection.isOpen());
        expectNotLoggedIn();
        // The row is read through the fixture's db(), since the program's own connection is closed
        // by now.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Active FROM Users WHERE UserName = 'ANN'")).toInt(), 0);
    }
}

// Here the task code is set by a separate process that is really logged in as MANAGER, not written
// into the row by the test. The same user is refused while it runs and admitted once it has
// finished.
TEST_F(LoginTest, WhileTheManagerRunsATaskOnAnotherWorkstationNobodyElseLogsInUntilItEnds)
{
    SecondProcess manager(
        QStringLiteral("shell-login-elsewhere"),
        {mainDataFile(), common::kManagerUser, QStringLiteral("BOSSPC"), QStringLiteral("task")});
    ASSERT_TRUE(manager.start());
    ASSERT_TRUE(manager.waitForLine(QStringLiteral("ready"))) << manager.errorOutput().toStdString();
    messages().answer(MsgResult::vbOK, QStringLiteral("The Manager is currently performing a Year End."));
    EXPECT_FALSE(loginWith(QStringLiteral("ANN"), QStringLiteral("PW42")));
    messages().verifyAllUsed();
    EXPECT_TRUE(common::QuitRequested);
    expectNotLoggedIn();

    // The peer is waiting for a line, and this one lets it go on. Reading "done" and then exit
    // code 0 shows that the mark was cleared before ANN tries again.
    manager.writeLine(QStringLiteral("go"));
    ASSERT_TRUE(manager.waitForLine(QStringLiteral("done"))) << manager.errorOutput().toStdString();
    ASSERT_TRUE(manager.finish());
    EXPECT_EQ(manager.exitCode(), 0) << manager.errorOutput().toStdString();
    // The task over, the next start logs in.
    common::QuitRequested = false;
    // The refused login closed the connection, so the next start has to open it first.
    common::Open_Data_Connection();
    EXPECT_TRUE(loginWith(QStringLiteral("ANN"), QStringLiteral("PW42")));
    EXPECT_EQ(common::CurrentUser, QStringLiteral("ANN"));
}

// A program killed while logged in (MANAGER in the middle of its year end, or ANN) leaves its marks in
// the user rows; they name nobody: the others log in without a word, and the next start puts them back.
TEST_F(LoginTest, MarksLeftByAKilledProgramCountAsClearAndTheNextStartClearsThem)
{
    // The cases cross who was killed with whether stale marks are cleared before or after ANN logs
    // in. Both orders must let her in without a question.
    const struct
    {
        const char *user;
        bool task;
        bool startFirst; // the next start's clearing before the login
    } cases[] = {
        {"MANAGER", true, false},
        {"MANAGER", true, true},
        {"ANN", false, false},
        {"ANN", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.startFirst ? ", cleared first" : ""));
        // Back at the login window, under no name.
        common::DataConnection.registerAttached(QStringLiteral("TESTPC"));
        common::LoginOk = false;
        common::CurrentUser.clear();
        // The round before left ANN logged in, so her mark is taken off before the peer sets its
        // own.
        setUser(QStringLiteral("ANN"), QStringLiteral("Active"), 0);
        const QString user = QString::fromLatin1(c.user);
        SecondProcess peer(
            QStringLiteral("shell-login-elsewhere"),
            {mainDataFile(), user, QStringLiteral("KILLEDPC"), c.task ? QStringLiteral("task") : QString()});
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
        // The peer must be seen as live before it is killed; otherwise finding it absent
        // afterwards would prove nothing about the kill.
        ASSERT_TRUE(common::User_Logged_In_Elsewhere(common::DataConnection, user));
        peer.kill();
        // The server ends a dead client's session as soon as it sees the socket closed, not at once.
        QElapsedTimer waited;
        waited.start();
        // The check is repeated every 0.05 seconds for up to 30 seconds, and the assertion after
        // the loop fails if the session is still there.
        while (common::User_Logged_In_Elsewhere(common::DataConnection, user) && waited.elapsed() < 30000)
            platform::os::Wait_Seconds(0.05f);
        ASSERT_FALSE(common::User_Logged_In_Elsewhere(common::DataConnection, user));
        // The row still says active although no live login is found. The stored mark and the live
        // check are separate facts, and the login has to go by the second.
        EXPECT_EQ(userValue(user, QStringLiteral("Active")).toInt(), 1);
        EXPECT_EQ(userValue(common::kManagerUser, QStringLiteral("Process")).toInt(), c.task ? 2 : 0);
        // The stored code is 2 after a killed year end, yet the live code reads 0 because no
        // living program stands behind it.
        EXPECT_EQ(common::Live_Manager_Process(common::DataConnection), 0);

        if (c.startFirst) {
            common::Clear_Stale_Marks();
            EXPECT_EQ(userValue(user, QStringLiteral("Active")).toInt(), 0);
            EXPECT_EQ(userValue(common::kManagerUser, QStringLiteral("Process")).toInt(), 0);
        }
        messages().clearRecord();
        // When ANN herself was the one killed, this is a login under a name still marked active,
        // and it must raise no question.
        EXPECT_TRUE(loginWith(QStringLiteral("ANN"), QStringLiteral("PW42")));
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().last().text.toStdString();
        EXPECT_EQ(common::CurrentUser, QStringLiteral("ANN"));
        if (!c.startFirst) {
            // A program that lives keeps its mark; the dead one's goes.
            common::Clear_Stale_Marks();
            // ANN's mark now belongs to this running program and stays at 1. MANAGER's mark and
            // task code go, since their program is dead.
            EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("Active")).toInt(), 1);
            EXPECT_EQ(userValue(common::kManagerUser, QStringLiteral("Active")).toInt(), 0);
            EXPECT_EQ(userValue(common::kManagerUser, QStringLiteral("Process")).toInt(), 0);
        }
    }
}

// In a folder a task run before anybody has logged in (the initial set-up) holds its code itself: the
// others are kept out while its program lives and let in once it is killed. (On a server such a task holds
// the practice, which no program can take beside another.)
TEST_F(LoginTest, ATaskRunWithoutALoginKeepsOthersOutWhileItsProgramLives)
{
    if (onServerLeg())
        GTEST_SKIP() << "a server's task holds the practice alone";
    // With "alone" the peer skips its login and sets just the task code, so no live login of
    // MANAGER is there to explain the refusal.
    SecondProcess setUp(QStringLiteral("shell-login-elsewhere"),
                        {mainDataFile(), common::kManagerUser, QStringLiteral("SETUPPC"),
                         QStringLiteral("task"), QStringLiteral("alone")});
    ASSERT_TRUE(setUp.start());
    ASSERT_TRUE(setUp.waitForLine(QStringLiteral("ready"))) << setUp.errorOutput().toStdString();
    messages().answer(MsgResult::vbOK, QStringLiteral("The Manager is currently performing a Year End."));
    EXPECT_FALSE(loginWith(QStringLiteral("ANN"), QStringLiteral("PW42")));
    messages().verifyAllUsed();

    setUp.kill();
    QElapsedTimer waited;
    waited.start();
    // The wait asks for the holder of the task, not for a logged-in user, because this peer did
    // not log in.
    while (platform::db::taskHolder(mainDataFile()) == platform::db::UserHolder::Live &&
           waited.elapsed() < 30000)
        platform::os::Wait_Seconds(0.05f);
    common::QuitRequested = false;
    common::Open_Data_Connection();
    // The code left in the row is still 2, so the login that follows succeeds because its holder
    // is gone, not because the mark was cleared.
    EXPECT_EQ(userValue(common::kManagerUser, QStringLiteral("Process")).toInt(), 2);
    EXPECT_TRUE(loginWith(QStringLiteral("ANN"), QStringLiteral("PW42")));
    EXPECT_EQ(common::CurrentUser, QStringLiteral("ANN"));
}

// Two logins under one name at the same moment: both look and find nobody, then both mark; the mark
// looks again in its own unit, so the second is told and writes nothing, and gets in only when asked.
TEST_F(LoginTest, OfTwoLoginsUnderOneNameAtOnceOneAloneGetsInWithoutTheQuestion)
{
    // No user is given here: the two workstations are connections that are not logged in yet, and
    // the test takes the login steps on them by hand.
    PeerWorkstation firstPc(mainDataFile(), QStringLiteral("FIRSTPC"));
    PeerWorkstation secondPc(mainDataFile(), QStringLiteral("SECONDPC"));
    platform::db::Connection &first = firstPc.conn();
    platform::db::Connection &second = secondPc.conn();
    const QVariant number = userValue(QStringLiteral("ANN"), QStringLiteral("Number"));
    const QString ann = QStringLiteral("ANN");

    // Both look before either marks. This is the overlap under test: a check made at this point
    // tells neither about the other.
    EXPECT_FALSE(common::User_Logged_In_Elsewhere(first, ann));
    EXPECT_FALSE(common::User_Logged_In_Elsewhere(second, ann));
    // The last argument says whether the user has confirmed going in beside another login. It is
    // false for these two calls and true for the later one.
    const shell::LoginMarked a =
        shell::logUserIn(first, number, ann, fixedNow(), QStringLiteral("FIRSTPC"), QString(), false, false);
    const shell::LoginMarked b = shell::logUserIn(second, number, ann, fixedNow().addSecs(1),
                                                  QStringLiteral("SECONDPC"), QString(), false, false);
    EXPECT_EQ(a.outcome, platform::db::UnitOutcome::Committed);
    EXPECT_FALSE(a.activeElsewhere);
    // Committed does not by itself mean logged in. The second unit commits as well, and
    // activeElsewhere is what tells the caller that no mark was made.
    EXPECT_EQ(b.outcome, platform::db::UnitOutcome::Committed);
    EXPECT_TRUE(b.activeElsewhere);
    EXPECT_EQ(userValue(ann, QStringLiteral("ComputerName")).toString(), QStringLiteral("FIRSTPC"));
    EXPECT_TRUE(common::User_Logged_In_Elsewhere(second, ann));
    EXPECT_FALSE(common::User_Logged_In_Elsewhere(first, ann)) << "the second left no mark, and the "
                                                                  "first's own is not another's";

    // Asked and confirmed, the second gets in beside the first, and each sees the other.
    const shell::LoginMarked forced = shell::logUserIn(second, number, ann, fixedNow().addSecs(1),
                                                       QStringLiteral("SECONDPC"), QString(), false, true);
    EXPECT_EQ(forced.outcome, platform::db::UnitOutcome::Committed);
    EXPECT_FALSE(forced.activeElsewhere);
    // The row has room for one computer name, so it shows the latest login. The live check still
    // finds both, as the next two lines show.
    EXPECT_EQ(userValue(ann, QStringLiteral("ComputerName")).toString(), QStringLiteral("SECONDPC"));
    EXPECT_TRUE(common::User_Logged_In_Elsewhere(first, ann));
    EXPECT_TRUE(common::User_Logged_In_Elsewhere(second, ann));
}

TEST_F(LoginTest, TheManagerIsNeverRefusedAndClearsItsOwnTask)
{
    // Code 8 would shut ANN out. MANAGER gets in regardless, and the login sets the code back to
    // 0.
    setUser(common::kManagerUser, QStringLiteral("Process"), 8);
    EXPECT_TRUE(loginWith(QStringLiteral("MANAGER"), QStringLiteral("BOSS1")));
    EXPECT_EQ(common::CurrentUser, common::kManagerUser);
    EXPECT_EQ(userValue(common::kManagerUser, QStringLiteral("Process")).toInt(), 0);
}

TEST_F(LoginTest, WithoutAManagerRowTheProgramEndsWithoutAMessage)
{
    // The task code lives in MANAGER's row. Without that row the login cannot tell whether a task
    // is running, and it ends the program even for a user with the right password.
    common::DataConnection.execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'MANAGER'"));
    EXPECT_FALSE(loginWith(QStringLiteral("ANN"), QStringLiteral("PW42")));
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_TRUE(common::QuitRequested);
    expectNotLoggedIn();
}

// An old file may hold a password as plain text. A match admits the user and replaces the text
// with a hash; a refusal must leave the stored value exactly as it was.
TEST_F(LoginTest, AClearPasswordOfAnOldFileAdmitsItsOwnerAndIsHashedOnTheSpot)
{
    // "OLD" against a stored "OLD7" is refused, so the whole password has to match. A null
    // password is refused as well.
    const struct
    {
        QVariant stored;
        const char *typed;
        bool admitted;
    } cases[] = {
        {QStringLiteral("OLD7"), "OLD7", true},
        {QStringLiteral("OLD7"), "OLD", false},
        {QStringLiteral(""), "", true},
        {QStringLiteral(""), "X", false},
        {QVariant(), "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // An admitted round leaves ANN marked active, so the mark is removed before the next one.
        setUser(QStringLiteral("ANN"), QStringLiteral("Active"), 0);
        setUser(QStringLiteral("ANN"), QStringLiteral("Password"), c.stored);
        messages().clearRecord();
        // An admitted round scripts no answer, because no message is expected in it.
        if (!c.admitted)
            messages().answer(MsgResult::vbOK, QStringLiteral("Invalid Password"));
        EXPECT_EQ(loginWith(QStringLiteral("ANN"), QString::fromLatin1(c.typed), true), c.admitted);
        const QVariant now = userValue(QStringLiteral("ANN"), QStringLiteral("Password"));
        if (c.admitted) {
            // A hash cannot be compared with fixed text here, so the test checks that it has the
            // form of one and that the typed password verifies against it.
            EXPECT_TRUE(platform::crypto::isPasswordHash(now.toString()));
            EXPECT_TRUE(platform::crypto::verifyPassword(now.toString(), QString::fromLatin1(c.typed)));
        } else {
            // Comparing the variants themselves keeps a null distinct from a stored text.
            EXPECT_EQ(now, c.stored);
        }
    }
}

// The right name and password are typed first, so Escape alone decides that nobody is logged in.
TEST_F(LoginTest, CancelLeavesTheRunLoggedOut)
{
    modals().next(QStringLiteral("frmLogin"), [](Form &f) {
        typeLogin(login(f), QStringLiteral("ANN"), QStringLiteral("PW42"));
        pressEscape();
    });
    EXPECT_FALSE(shell::showLogin());
    expectNotLoggedIn();
}

// The login writes the row before it sets the run's globals. With the row locked, neither may
// change, and the window must stay usable for another try.
TEST_F(LoginTest, ARowThatCannotBeWrittenLeavesNoHalfLoggedInState)
{
    SecondProcess peer(QStringLiteral("shell-login-lock"), {mainDataFile()});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();

    // Cancel gives up the write; Retry is the other choice the message offers.
    messages().answer(MsgResult::vbCancel, QStringLiteral("Unable to update record, record locked."));
    // The handler captures by reference, which works because it runs inside showLogin, while the
    // peer and the fixture are still in scope.
    modals().next(QStringLiteral("frmLogin"), [&](Form &f) {
        frmLogin &w = login(f);
        typeLogin(w, QStringLiteral("ANN"), QStringLiteral("PW42"));
        click(w.cmdOK);
        ASSERT_TRUE(w.isLoaded());
        EXPECT_EQ(messages().last().title, QStringLiteral("Data Access Warning"));
        EXPECT_EQ(messages().last().buttons, MsgButtons::vbRetryCancel);
        expectNotLoggedIn();
        // The row can still be read while the peer holds the write lock, so the check is made
        // before the lock is released.
        EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("Active")).toInt(), 0);

        // Once the other workstation lets go, the same window logs in.
        peer.writeLine(QStringLiteral("go on"));
        // The peer sends "done" after its rollback, so waiting for it keeps the second click from
        // meeting the same lock.
        EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
        // The boxes still hold the name and password from the first try, so nothing has to be
        // typed again.
        click(w.cmdOK);
    });
    EXPECT_TRUE(shell::showLogin());
    EXPECT_EQ(common::CurrentUser, QStringLiteral("ANN"));
    EXPECT_EQ(userValue(QStringLiteral("ANN"), QStringLiteral("Active")).toInt(), 1);
    ASSERT_TRUE(peer.finish());
}

} // namespace
