// The guards of the wholesale tasks, the manager's process code and the second-login check, with another
// workstation logged in as a second process where it matters.
#include "DataConnectionFixture.h"

#include "common/MultiUserGuards.h"
#include "platform/db/AttachedComputers.h"
#include "platform/ui/Form.h"
#include "support/SecondProcess.h"

#include <cstdio>

using namespace common;
using namespace testsupport;
using platform::db::Connection;

namespace {

// args: data file, user name, computer. Logs in as that user on another workstation (active, a new time
// stamp, attached) and stays until told to go.
const bool loginRegistered =
    testsupport::registerPeer(QStringLiteral("common-login"), [](const QStringList &args) {
        try {
            Connection c;
            c.open(args.value(0));
            c.registerAttached(args.value(2), args.value(1));
            c.execute(QStringLiteral(
                          "UPDATE Users SET Active = 1, TimeStamp = ?, ComputerName = ? WHERE UserName = ?"),
                      {QDateTime(QDate(2026, 6, 15), QTime(10, 5, 0)), args.value(2), args.value(1)});
            testsupport::peerSay(QStringLiteral("ready"));
            testsupport::peerListen();
            c.close();
            testsupport::peerSay(QStringLiteral("done"));
            return 0;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "peer: %s\n", e.what());
            return 1;
        }
    });

class frmGuardMain : public platform::ui::Form
{
    Q_OBJECT
};
class frmGuardChild : public platform::ui::Form
{
    Q_OBJECT
};

const QDateTime kLogin(QDate(2026, 6, 15), QTime(9, 0, 0));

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
    void startPeer(SecondProcess &peer)
    {
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    }
    void endPeer(SecondProcess &peer)
    {
        peer.writeLine(QStringLiteral("go on"));
        EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
    }
};

TEST_F(MultiUserGuardsTest, OtherActiveUsersAreListedAndRefuse)
{
    struct Case
    {
        const char *name;
        QString me;
        QStringList active;
        QStringList inactive;
        QString list; // "" when the guard lets the task run
    };
    const Case cases[] = {
        {"nobody else", kManagerUser, {}, {QStringLiteral("ANN")}, QString()},
        {"only me, named in another case", QStringLiteral("manager"), {}, {}, QString()},
        {"three others",
         kManagerUser,
         {QStringLiteral("ANN"), QStringLiteral("BOB"), QStringLiteral("CAT")},
         {QStringLiteral("DAN")},
         QStringLiteral("ANN\r\nBOB\r\nCAT\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataConnection.execute(QStringLiteral("DELETE FROM Users WHERE UserName <> 'MANAGER'"));
        for (const QString &u : c.active)
            insertUser(u, true);
        for (const QString &u : c.inactive)
            insertUser(u, false);
        messages().clearRecord();
        if (!c.list.isEmpty())
            messages().answer(MsgResult::vbOK, QStringLiteral("following users are active"));
        EXPECT_EQ(Check_Other_Users_Active(c.me), !c.list.isEmpty());
        messages().verifyAllUsed();
        if (c.list.isEmpty()) {
            EXPECT_TRUE(messages().messages().isEmpty());
            continue;
        }
        const auto shown = messages().last();
        EXPECT_EQ(
            shown.text,
            QStringLiteral("You cannot run this task because the following users are active:-\r\n\r\n") +
                c.list);
        EXPECT_EQ(shown.title, QStringLiteral("ERROR !!!"));
        EXPECT_EQ(shown.icon, MsgIcon::vbCritical);
    }
}

TEST_F(MultiUserGuardsTest, AUserLoggedInOnAnotherWorkstationStopsTheWholesaleTasks)
{
    insertUser(QStringLiteral("ANN"), false);
    EXPECT_FALSE(Check_Other_Users_Active(CurrentUser));
    EXPECT_FALSE(Other_Workstations_Attached());

    SecondProcess peer(QStringLiteral("common-login"),
                       {mainDataFile(), QStringLiteral("ANN"), QStringLiteral("PEERPC")});
    startPeer(peer);
    messages().answer(MsgResult::vbOK, QStringLiteral("ANN\r\n"));
    EXPECT_TRUE(Check_Other_Users_Active(CurrentUser));
    EXPECT_TRUE(Other_Workstations_Attached());
    EXPECT_TRUE(Attached_Computers().contains(QStringLiteral("PEERPC"), Qt::CaseInsensitive));
    EXPECT_FALSE(Check_User_Time_Stamp(CurrentUser, LoginTimeStamp)) << "another user's login is not mine";
    endPeer(peer);
    EXPECT_FALSE(Other_Workstations_Attached());
}

TEST_F(MultiUserGuardsTest, ASecondLoginUnderMyNameIsDetected)
{
    SecondProcess peer(QStringLiteral("common-login"),
                       {mainDataFile(), kManagerUser, QStringLiteral("PEERPC")});
    startPeer(peer);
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
    const Case cases[] = {
        {"same stamp", kManagerUser, kLogin, kLogin, false},
        {"same second", kManagerUser, kLogin, kLogin.addMSecs(400), false},
        {"later stamp", kManagerUser, kLogin.addSecs(1), kLogin, true},
        {"empty stamp", kManagerUser, QVariant(), kLogin, false},
        {"no such user", QStringLiteral("NOBODY"), kLogin.addSecs(60), kLogin, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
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
    EXPECT_EQ(managerProcess(), 4);
    EXPECT_EQ(
        DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'ANN'")).toInt(), 0);
    Set_Manager_Process(ManagerProcess::None);
    EXPECT_EQ(managerProcess(), 0);

    DataConnection.execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'MANAGER'"));
    Set_Manager_Process(ManagerProcess::BackupOrRestore);
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
}

TEST_F(MultiUserGuardsTest, AnyWindowButTheMainOneRefusesEvenHidden)
{
    frmGuardMain main;
    ASSERT_TRUE(main.load());
    EXPECT_FALSE(Check_No_Other_Windows(true, 1));

    frmGuardChild child;
    ASSERT_TRUE(child.load());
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
    EXPECT_TRUE(Check_No_Other_Windows(false, 1)) << "without its message";
    EXPECT_EQ(messages().messages().size(), 1);

    child.unload();
    main.unload();
}

} // namespace

#include "MultiUserGuardsTest.moc"
