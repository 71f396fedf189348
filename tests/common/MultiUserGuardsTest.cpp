// The guards of the wholesale tasks, the manager's process code and the second-login check, with another
// workstation logged in as a second process where it matters.
#include "DataConnectionFixture.h"

#include "common/MultiUserGuards.h"
#include "platform/db/AttachedComputers.h"
#include "platform/os/Clock.h"
#include "platform/os/Machine.h"
#include "platform/ui/Form.h"
#include "support/PeerWorkstation.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace common;
using namespace testsupport;
using platform::db::Connection;

namespace {

// args: data file, user name, computer. Logs in as that user on another workstation (active, a new time
// stamp, attached) and stays until told to go.
const bool loginRegistered =
    testsupport::registerPeer(QStringLiteral("common-login"), [](const QStringList &args) {
        // The arguments arrive as file, user, computer, while the constructor takes file,
        // computer, user; hence the order of the indexes.
        testsupport::PeerWorkstation login(args.value(0), args.value(2), args.value(1),
                                           testsupport::PeerWorkstation::LoggedIn);
        // One hour and five minutes after kLogin. When the user is the manager, this is the newer
        // stamp that gives the second login away.
        login.conn().execute(QStringLiteral("UPDATE Users SET TimeStamp = ? WHERE UserName = ?"),
                             {QDateTime(QDate(2026, 6, 15), QTime(10, 5, 0)), args.value(1)});
        // Said only once the login and its stamp are stored, because the test starts its checks as
        // soon as it reads this line.
        testsupport::peerSay(QStringLiteral("ready"));
        // Keeps the process, and with it the login, in place until the test writes a line. What
        // the line says does not matter.
        testsupport::peerListen();
        // Leaves before saying "done", so a test that has read that word can expect the
        // workstation to be gone.
        login.leave();
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

// Two empty window classes for the open-window guard. Q_OBJECT in a .cpp file is why the .moc file
// is included at the end.
class frmGuardMain : public platform::ui::Form
{
    Q_OBJECT
};
class frmGuardChild : public platform::ui::Form
{
    Q_OBJECT
};

// The manager's own login time. The stamp cases are offsets from it.
const QDateTime kLogin(QDate(2026, 6, 15), QTime(9, 0, 0));

// Starts with the manager logged in here: the row in Users and the globals CurrentUser and
// LoginTimeStamp agree, so no guard has a reason to refuse until a test adds one.
class MultiUserGuardsTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        insertUser(kManagerUser, true, kLogin);
        CurrentUser = kManagerUser;
        LoginTimeStamp = kLogin;
    }
    int managerProcess()
    {
        return DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt();
    }
    // ASSERT macros return from the function they stand in, which therefore has to be void.
    // Waiting for "ready" keeps the test from looking before the other process has logged in.
    void startPeer(SecondProcess &peer)
    {
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    }
    // Lets the process log out in its own time and then checks its exit code, so a failure on the
    // other side shows in this test with its error output.
    void endPeer(SecondProcess &peer)
    {
        peer.writeLine(QStringLiteral("go on"));
        EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
    }
};

// Every other program by user and computer. A flag whose program has gone names nobody; a program at its
// login window refuses nothing, and only a server tells of it beside a login that does.
TEST_F(MultiUserGuardsTest, OtherActiveUsersAreListedByUserAndComputerAndRefuse)
{
    struct Program
    {
        QString user; // empty: at its login window
        QString computer;
    };
    // An empty list means the guard should return false and show nothing. serverList replaces list
    // only when it is filled in and the test runs against a server.
    struct Case
    {
        const char *name;
        QString me;
        QVector<Program> programs; // each a live program elsewhere, logged in (marked active) or not
        QStringList stale;         // marked active by a program that has gone
        QStringList inactive;
        QString list;       // "" when the guard lets the task run
        QString serverList; // where the server's sessions tell more
    };
    // The user's own name is given once in small letters, so the guard must not take the row
    // MANAGER for somebody else. The stale cases have an active flag but no attached program, and
    // the inactive ones a row without the flag; neither may appear in the list.
    const Case cases[] = {
        {"nobody else", kManagerUser, {}, {}, {QStringLiteral("ANN")}, QString(), QString()},
        {"only me, named in another case", QStringLiteral("manager"), {}, {}, {}, QString(), QString()},
        {"flags left by programs that have gone",
         kManagerUser,
         {},
         {QStringLiteral("ANN"), QStringLiteral("BOB")},
         {},
         QString(),
         QString()},
        {"three others, one flag stale",
         kManagerUser,
         {{QStringLiteral("ANN"), QStringLiteral("FRONTDESK")},
          {QStringLiteral("BOB"), QStringLiteral("BACKROOM")},
          {QStringLiteral("CAT"), QStringLiteral("UPSTAIRS")}},
         {QStringLiteral("EVE")},
         {QStringLiteral("DAN")},
         QStringLiteral("ANN on FRONTDESK\r\nBOB on BACKROOM\r\nCAT on UPSTAIRS\r\n"),
         QString()},
        {"a program at its login window",
         kManagerUser,
         {{QString(), QStringLiteral("RECEPTION")}, {QStringLiteral("ANN"), QStringLiteral("FRONTDESK")}},
         {},
         {},
         QStringLiteral("ANN on FRONTDESK\r\n"),
         QStringLiteral("not logged in, on RECEPTION\r\nANN on FRONTDESK\r\n")},
        {"a program at its login window alone",
         kManagerUser,
         {{QString(), QStringLiteral("RECEPTION")}},
         {},
         {},
         QString(),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's programs gone: a server ends a closed session soon after, not at once.
        QElapsedTimer waited;
        waited.start();
        // Polls every 0.05 seconds and gives up after 30 seconds. Without the wait, a session left
        // from the case before could be listed in this one.
        while (!platform::db::otherAttachedPrograms(mainDataFile()).isEmpty() && waited.elapsed() < 30000)
            platform::os::Wait_Seconds(0.05f);
        // Leaves the manager's row alone, so flags from one case do not reach the next.
        DataConnection.execute(QStringLiteral("DELETE FROM Users WHERE UserName <> 'MANAGER'"));
        // Declared inside the loop so that the programs end with their case, which is what the
        // wait at the top of the next round looks for.
        std::vector<std::unique_ptr<testsupport::PeerWorkstation>> programs;
        for (const Program &p : c.programs) {
            // A program at its login window gets no row in Users; it exists only as an attached
            // computer.
            if (!p.user.isEmpty()) {
                insertUser(p.user, true);
                // The computer name is stored on the user's row as well as given to the program,
                // as the message pairs the two.
                DataConnection.execute(QStringLiteral("UPDATE Users SET ComputerName = ? WHERE UserName = ?"),
                                       {p.computer, p.user});
            }
            programs.push_back(
                std::make_unique<testsupport::PeerWorkstation>(mainDataFile(), p.computer, p.user));
        }
        // These rows are marked active with no program started for them, which is what a crashed
        // program leaves behind.
        for (const QString &u : c.stale)
            insertUser(u, true);
        for (const QString &u : c.inactive)
            insertUser(u, false);
        // With RECEPTION at its login window and ANN on FRONTDESK, a folder names only ANN while a
        // server names both. RECEPTION alone has both lists empty, so it stops nothing on either.
        const QString list = onServerLeg() && !c.serverList.isEmpty() ? c.serverList : c.list;
        messages().clearRecord();
        if (!list.isEmpty())
            messages().answer(MsgResult::vbOK, QStringLiteral("following users are active"));
        // True means that the task must not run.
        EXPECT_EQ(Check_Other_Users_Active(c.me), !list.isEmpty());
        messages().verifyAllUsed();
        if (list.isEmpty()) {
            EXPECT_TRUE(messages().messages().isEmpty());
            continue;
        }
        const auto shown = messages().last();
        // The whole text is compared, so the order of the names and the line break after each, the
        // last one included, are fixed too.
        EXPECT_EQ(
            shown.text,
            QStringLiteral("You cannot run this task because the following users are active:-\r\n\r\n") +
                list);
        EXPECT_EQ(shown.title, QStringLiteral("ERROR !!!"));
        EXPECT_EQ(shown.icon, MsgIcon::vbCritical);
    }
}

TEST_F(MultiUserGuardsTest, AUserLoggedInOnAnotherWorkstationStopsTheWholesaleTasks)
{
    // Added as inactive, so the first two checks show that a row by itself refuses nothing. The
    // row has to exist before the process starts, since that process only updates it.
    insertUser(QStringLiteral("ANN"), false);
    EXPECT_FALSE(Check_Other_Users_Active(CurrentUser));
    EXPECT_FALSE(Other_Workstations_Attached());

    SecondProcess peer(QStringLiteral("common-login"),
                       {mainDataFile(), QStringLiteral("ANN"), QStringLiteral("PEERPC")});
    startPeer(peer);
    messages().answer(MsgResult::vbOK, QStringLiteral("ANN on PEERPC\r\n"));
    EXPECT_TRUE(Check_Other_Users_Active(CurrentUser));
    EXPECT_TRUE(Other_Workstations_Attached());
    EXPECT_TRUE(Attached_Computers().contains(QStringLiteral("PEERPC"), Qt::CaseInsensitive));
    // ANN's stamp is later than LoginTimeStamp, yet the check reads only the row of the user it is
    // given.
    EXPECT_FALSE(Check_User_Time_Stamp(CurrentUser, LoginTimeStamp)) << "another user's login is not mine";
    endPeer(peer);
    // Can be asked at once, as the other process left before it answered "done".
    EXPECT_FALSE(Other_Workstations_Attached());
}

// A task's hold refused by the other programs on a server names each of them, this computer's other
// program and one at its login window too; in a folder the hold holds nothing and refuses nobody.
TEST_F(MultiUserGuardsTest, AHoldRefusedNamesEachOtherProgramByUserAndComputer)
{
    // Given no user name, this workstation is attached but stands at its login window.
    const testsupport::PeerWorkstation reception(mainDataFile(), QStringLiteral("RECEPTION"));
    // Uses this machine's own name, so the guard has to tell programs apart by more than the
    // computer they run on.
    SecondProcess peer(QStringLiteral("common-login"),
                       {mainDataFile(), QStringLiteral("ANN"), platform::os::computerName()});
    insertUser(QStringLiteral("ANN"), false);
    startPeer(peer);
    // Away from a server the hold is granted despite both programs and shows no message. The
    // process is still ended properly before the early return.
    if (!onServerLeg()) {
        EXPECT_NE(Hold_Practice_Alone(ManagerProcess::MonthEnd), nullptr);
        EXPECT_TRUE(messages().messages().isEmpty());
        endPeer(peer);
        return;
    }
    messages().answer(MsgResult::vbOK, QStringLiteral("following users are active"));
    // A null result is the refusal; the caller gets no hold.
    EXPECT_EQ(Hold_Practice_Alone(ManagerProcess::MonthEnd), nullptr);
    messages().verifyAllUsed();
    // The program at its login window comes first and ANN second. The computer name is trimmed to
    // match the way the message shows it.
    EXPECT_EQ(messages().last().text,
              QStringLiteral("You cannot run this task because the following users are active:-\r\n\r\n"
                             "not logged in, on RECEPTION\r\nANN on ") +
                  platform::os::computerName().trimmed() + QStringLiteral("\r\n"));
    endPeer(peer);
}

TEST_F(MultiUserGuardsTest, ASecondLoginUnderMyNameIsDetected)
{
    SecondProcess peer(QStringLiteral("common-login"),
                       {mainDataFile(), kManagerUser, QStringLiteral("PEERPC")});
    startPeer(peer);
    // The newer stamp is already stored, so a false result here shows that the flag alone turns
    // the check off. It is set back before the check that must find the login.
    InCurrentYear = false;
    EXPECT_FALSE(Check_User_Time_Stamp(CurrentUser, LoginTimeStamp)) << "an earlier year reads nothing";
    InCurrentYear = true;
    messages().answer(MsgResult::vbOK);
    EXPECT_TRUE(Check_User_Time_Stamp(CurrentUser, LoginTimeStamp));
    const auto shown = messages().last();
    EXPECT_EQ(shown.text,
              QStringLiteral("Another station has logged on using the user name MANAGER.\r\nThis may "
                             "have caused data corruption.\r\nTolvane Law will now shut down."));
    EXPECT_EQ(shown.title, QStringLiteral("Warning !!!!!"));
    EXPECT_EQ(shown.icon, MsgIcon::vbCritical);
    endPeer(peer);
}

TEST_F(MultiUserGuardsTest, TimeStampCases)
{
    struct Case
    {
        const char *name;
        QString user;
        QVariant stored;
        QDateTime login;
        bool second;
    };
    // Only a stored stamp that is later counts, here by one second. A login 400 milliseconds past
    // the stored stamp still matches it, and a NULL stamp is no evidence of another login.
    const Case cases[] = {
        {"same stamp", kManagerUser, kLogin, kLogin, false},
        {"same second", kManagerUser, kLogin, kLogin.addMSecs(400), false},
        {"later stamp", kManagerUser, kLogin.addSecs(1), kLogin, true},
        {"empty stamp", kManagerUser, QVariant(), kLogin, false},
        {"no such user", QStringLiteral("NOBODY"), kLogin.addSecs(60), kLogin, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With no WHERE clause the manager's row takes the stamp in the NOBODY case too. It is
        // then 60 seconds late, and the guard must still say nothing because the name asked for
        // has no row.
        DataConnection.execute(QStringLiteral("UPDATE Users SET TimeStamp = ?"), {c.stored});
        messages().clearRecord();
        if (c.second)
            messages().answer(MsgResult::vbOK, QStringLiteral("Another station"));
        EXPECT_EQ(Check_User_Time_Stamp(c.user, c.login), c.second);
        messages().verifyAllUsed();
        if (!c.second) {
            EXPECT_TRUE(messages().messages().isEmpty());
        }
    }
}

TEST_F(MultiUserGuardsTest, ManagerProcessCodeIsWrittenOnTheManagerAlone)
{
    insertUser(QStringLiteral("ANN"), false);
    Set_Manager_Process(ManagerProcess::Compacting);
    // The code is stored as a number: Compacting is 4 and None is 0.
    EXPECT_EQ(managerProcess(), 4);
    EXPECT_EQ(
        DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'ANN'")).toInt(), 0);
    Set_Manager_Process(ManagerProcess::None);
    EXPECT_EQ(managerProcess(), 0);

    // With no manager's row the call has nothing to update. The count of 1 is ANN's row, so no row
    // was made for the manager.
    DataConnection.execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'MANAGER'"));
    Set_Manager_Process(ManagerProcess::BackupOrRestore);
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
}

TEST_F(MultiUserGuardsTest, AnyWindowButTheMainOneRefusesEvenHidden)
{
    frmGuardMain main;
    ASSERT_TRUE(main.load());
    // The main window by itself is allowed.
    EXPECT_FALSE(Check_No_Other_Windows(true, 1));

    frmGuardChild child;
    ASSERT_TRUE(child.load());
    // Makes sure that the refusal below comes from a window that is loaded but was not shown.
    ASSERT_FALSE(child.isVisible());
    messages().answer(MsgResult::vbOK);
    EXPECT_TRUE(Check_No_Other_Windows(true, 1));
    const auto shown = messages().last();
    EXPECT_EQ(
        shown.text,
        QStringLiteral("You cannot run this task with any other windows open.\r\nClose any open windows and "
                       "try again."));
    EXPECT_EQ(shown.title, QStringLiteral("Warning !!!"));
    EXPECT_EQ(shown.icon, MsgIcon::vbExclamation);
    EXPECT_EQ(shown.buttons, MsgButtons::vbOKOnly);
    // A false first argument changes only whether the user is told: the result is still true, and
    // the record stays at the one message from the call before.
    EXPECT_TRUE(Check_No_Other_Windows(false, 1)) << "without its message";
    EXPECT_EQ(messages().messages().size(), 1);

    child.unload();
    main.unload();
}

} // namespace

#include "MultiUserGuardsTest.moc"
