// The small windows of the Help and Tools menus and the exit reminder: what they show, count and write.
#include "SessionFixture.h"

#include "common/MultiUserGuards.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Database.h"
#include "platform/db/sqlite/SideFile.h"
#include "platform/os/Folders.h"
#include "shell/windows/WindowCatalogue.h"
#include "shell/windows/frmAbout.h"
#include "shell/windows/frmAttachedDevices.h"
#include "shell/windows/frmCheckFields.h"
#include "shell/windows/frmStats.h"
#include "support/PeerWorkstation.h"
#include "support/RefusedWrite.h"
#include "support/SecondProcess.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

using namespace testsupport;
using platform::ui::Form;
using platform::ui::Forms;

namespace {

// args: data file. A program of this machine that reads the data file, registered as every one is.
const bool readerRegistered =
    registerPeer(QStringLiteral("info-attached-reader"), [](const QStringList &args) {
        PeerWorkstation reader(args.value(0), QString());
        // SQLite puts off touching the file until the first statement, so this query makes the
        // reader really use it before it reports ready.
        reader.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Users"));
        peerSay(QStringLiteral("ready"));
        // Blocks until the test writes a line; the connection stays open meanwhile, which is what
        // gets the compaction refused.
        peerListen();
        // Leaves before saying done, so a test that has read that line knows the reader has let
        // go.
        reader.leave();
        peerSay(QStringLiteral("done"));
        return 0;
    });

// Each test queues a handler under the window's name and then opens the window; the handler checks
// the controls and must click a button that closes it, or exec() would not return. The add helpers
// write straight to the tables, so a test can set up rows such as a matter whose client does not
// exist.
class InfoWindowsTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The Tools menu's windows need its right; the attached computers are MANAGER's to see.
        common::UserRights.ToolsMenu = true;
    }
    // Without an address the default QVariant binds NULL, which gives the field check a client
    // with nothing to mend.
    void addClient(const QString &ref, const QVariant &address1 = QVariant())
    {
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Client_Details (Reference, Address1) VALUES (?, ?)"),
            {ref, address1});
    }
    // The balances are QVariants so that a caller can store NULL as well as a number; the
    // statistics treat the two differently from zero.
    void addMatter(const QString &number, const QString &client, const QVariant &office,
                   const QVariant &clientBal, const QVariant &time, const QVariant &description = QVariant())
    {
        common::DataConnection.execute(
            QStringLiteral(
                R"(INSERT INTO Matter_Details (Number, Reference, Office_Bal, Client_Bal, Time_Bal,
                              Description) VALUES (?, ?, ?, ?, ?, ?))"),
            {number, client, office, clientBal, time, description});
    }
    // The next attached-devices window shown has its lines read into `lines` and is continued past.
    void readAttached(QStringList &lines)
    {
        // Adds to the caller's list by reference when the window is shown, so the list must
        // outlive that moment. The window itself is opened by the caller or by the routine under
        // test.
        modals().next(QStringLiteral("frmAttachedDevices"), [&lines](Form &f) {
            auto &w = static_cast<shell::frmAttachedDevices &>(f);
            EXPECT_EQ(w.Label1->text(), QStringLiteral("These computers have the practice open:"));
            for (int i = 0; i < w.lstAttached->count(); ++i)
                lines << w.lstAttached->item(i)->text();
            click(w.cmdContinue);
        });
    }
    QStringList attachedLines()
    {
        QStringList lines;
        readAttached(lines);
        Forms::instance<shell::frmAttachedDevices>()->exec();
        return lines;
    }
};

TEST_F(InfoWindowsTest, AboutNamesTheVersionThePlacesTheUserAndTheComputer)
{
    common::CurrentUser = QStringLiteral("ANN");
    modals().next(QStringLiteral("frmAbout"), [this](Form &f) {
        auto &w = static_cast<shell::frmAbout &>(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("About Tolvane Law"));
        EXPECT_EQ(w.lblTitle->text(), QStringLiteral("Tolvane Law"));
        EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version 1.0.0"));
        EXPECT_EQ(w.lblDescription->text(), QStringLiteral("Solicitors Management Accounting System"));
        EXPECT_EQ(w.labDataPath->text(), QStringLiteral("Data path: ") + dataPlace());
        EXPECT_EQ(w.labAppPath->text(), QStringLiteral("Application path: ") + platform::os::programFolder());
        EXPECT_EQ(w.labUserName->text(), QStringLiteral("User name: ANN"));
        EXPECT_EQ(w.labComputerName->text(), QStringLiteral("Computer name: TESTPC"));
        // Keeps a picture of the window; nothing is compared with it.
        w.grab().save(tempFile(QStringLiteral("login-frmAbout.png")));
        click(w.cmdOK);
    });
    Forms::instance<shell::frmAbout>()->exec();
}

TEST_F(InfoWindowsTest, StatisticsCountClientsMattersAndAccounts)
{
    // A001 gets three matters, B001 one and C001 none, so two clients have matters and one has
    // none. The 500 and the NULL make two matters with balances, A001001 and B001001 are the two
    // without, and the total is 4 because Z999001 is left out.
    addClient(QStringLiteral("A001"));
    addClient(QStringLiteral("B001"));
    addClient(QStringLiteral("C001"));
    addMatter(QStringLiteral("A001001"), QStringLiteral("A001"), 0, 0, 0);
    addMatter(QStringLiteral("A001002"), QStringLiteral("A001"), 0, 500, 0);
    addMatter(QStringLiteral("A001003"), QStringLiteral("A001"), 0, QVariant(),
              0); // empty counts as a balance
    addMatter(QStringLiteral("B001001"), QStringLiteral("B001"), 0, 0, 0);
    addMatter(QStringLiteral("Z999001"), QStringLiteral("Z999"), 0, 0, 0); // no client: not counted
    // Counted here and not written as a fixed number, so the test holds whatever accounts the
    // database already has.
    const int nominals =
        common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal")).toInt();
    common::DataConnection.execute(QStringLiteral("INSERT INTO Creditors (Reference) VALUES ('S1'), ('S2')"));

    modals().next(QStringLiteral("frmStats"), [nominals, this](Form &f) {
        auto &w = static_cast<shell::frmStats &>(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("System Statistics"));
        EXPECT_EQ(w.Label1[0]->text(), QStringLiteral("Clients with matters"));
        EXPECT_EQ(w.Label1[4]->text(), QStringLiteral("Matters without balances"));
        EXPECT_EQ(w.Label1[5]->text(), QStringLiteral("Total Matters"));
        EXPECT_EQ(w.labClientsMatters->text(), QStringLiteral("2"));
        EXPECT_EQ(w.labClientsNoMatters->text(), QStringLiteral("1"));
        EXPECT_EQ(w.labTotalClients->text(), QStringLiteral("3"));
        EXPECT_EQ(w.labMattersBalances->text(), QStringLiteral("2"));
        EXPECT_EQ(w.labMattersNoBalances->text(), QStringLiteral("2"));
        EXPECT_EQ(w.labTotalMatters->text(), QStringLiteral("4"));
        EXPECT_EQ(w.labNominals->text(), QString::number(nominals));
        EXPECT_EQ(w.labSuppliers->text(), QStringLiteral("2"));
        w.grab().save(tempFile(QStringLiteral("login-frmStats.png")));
        click(w.cmdOK);
    });
    Forms::instance<shell::frmStats>()->exec();
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using InfoWindowsInAFolder = InfoWindowsTest;

TEST_F(InfoWindowsInAFolder, NoneIsAttachedWithNoRegisterBesideTheDataFile)
{
    common::CurrentUser = common::kManagerUser;
    common::LoginOk = true;
    common::DataPath = dataPlace();
    // No register at all (the rest as on a server, below).
    common::DataConnection.close();
    // The connection is closed before this and opened after it, so the new session starts with the
    // register already gone.
    QFile::remove(platform::db::attachedFileFor(mainDataFile()));
    common::Open_Data_Connection();
    EXPECT_EQ(attachedLines(), QStringList{QStringLiteral("None")});
}

// Who the register names, a data folder's side file or a server's sessions: "None" while nobody else is
// attached, then every other program.
TEST_F(InfoWindowsTest, NoneWhileNobodyElseIsAttachedThenEveryOtherProgram)
{
    common::CurrentUser = common::kManagerUser;
    common::LoginOk = true;
    common::DataPath = dataPlace();
    common::Open_Data_Connection();
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO Users (UserName, ComputerName) VALUES ('ANN', 'FRONTDESK')"));
    // This is the program's own entry, and the list below must leave it out: the answer is None
    // although BOB is registered.
    common::DataConnection.registerAttached(QStringLiteral("TESTPC"), QStringLiteral("BOB"));
    EXPECT_EQ(attachedLines(), QStringList{QStringLiteral("None")});

    // Both peers live to the end of the test, so they are still attached when the list is read
    // again.
    const PeerWorkstation front(mainDataFile(), QStringLiteral("FRONTDESK"), QStringLiteral("ANN"));
    const PeerWorkstation back(mainDataFile(), QStringLiteral("BACKROOM"), QStringLiteral("CAL"));
    // The user shown comes from the Users row with the same computer name, not from the name the
    // peer gave. FRONTDESK has such a row and shows ANN; BACKROOM has none, so it shows Not known
    // although its peer was opened as CAL.
    EXPECT_EQ(attachedLines(),
              (QStringList{QStringLiteral("FRONTDESK / ANN"), QStringLiteral("BACKROOM / Not known")}));
}

// The Tools menu's compaction, refused for a reader on this very machine, shows who is attached.
TEST_F(InfoWindowsInAFolder, ALockedCompactionShowsTheAttachedComputers)
{
    common::CurrentUser = common::kManagerUser;
    common::LoginOk = true;
    // Ties this computer's name to ANN, which gives the line expected below. The reader is listed
    // although it runs on the same machine, so sharing a computer is not enough to be left out.
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO Users (UserName, ComputerName) VALUES ('ANN', 'TESTPC')"));
    SecondProcess peer(QStringLiteral("info-attached-reader"), {mainDataFile()});
    ASSERT_TRUE(peer.start());
    // Without this wait the compaction could start before the reader has the file open, and would
    // then have nothing to refuse it.
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();

    // The answers follow the order of the boxes: yes to the question about a backup, then OK to
    // the refusal. The attached window queued below has to be shown as well, or its lines stay
    // empty.
    messages().answer(platform::ui::MsgResult::vbYes, QStringLiteral("current backup"));
    messages().answer(platform::ui::MsgResult::vbOK,
                      QStringLiteral("Unable to compact data files as they are locked."));
    QStringList lines;
    readAttached(lines);
    // True here does not mean that the files were compacted: the routine returns it after a
    // refusal too.
    EXPECT_TRUE(shell::runRoutine(QStringLiteral("Compact_Data_Files")));
    EXPECT_EQ(lines, QStringList{QStringLiteral("TESTPC / ANN")});
    EXPECT_TRUE(common::DataConnection.isOpen());

    // The reader ignores the words; any line ends its wait.
    peer.writeLine(QStringLiteral("go on"));
    EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
    ASSERT_TRUE(peer.finish());
}

TEST_F(InfoWindowsTest, CheckFieldsTurnsLineBreaksIntoSpacesAndWritesOnlyWhatChanged)
{
    addClient(QStringLiteral("A001"), QStringLiteral("1 High St\r\nTown"));
    addClient(QStringLiteral("B001"), QStringLiteral("No breaks"));
    addClient(QStringLiteral("C001"));
    addMatter(QStringLiteral("A001001"), QStringLiteral("A001"), 0, 0, 0, QStringLiteral("Sale\nof house"));
    // The clients that must not be written are refused, so a row written with the same text fails too.
    const struct
    {
        bool clients;
        bool matters;
        // The number counts the rows gone through, not those written: it is 3 for the three
        // clients although only A001 has a line break, and 3 again in the last case, where nothing
        // is left to change. An empty text means the ledger was not ticked.
        const char *clientStatus;
        const char *matterStatus;
        const char *refusedWhen; // over the client's old row; every client when empty
    } cases[] = {
        {false, true, "", "Finished. 1", ""},
        {true, true, "Finished. 3", "Finished. 1", "OLD.Reference <> 'A001'"},
        {true, false, "Finished. 3", "", ""}, // nothing left to change
    };
    // The cases build on each other over the same rows. The first mends the matter while every
    // client write is refused, the second mends A001's address and may write no other client, and
    // the third must get through all the clients without a single write.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clientStatus);
        // Made anew for each case, because the clients that may be written differ from one to the
        // next.
        const testsupport::RefusedWrite refused(common::DataConnection, QStringLiteral("Client_Details"),
                                                QStringLiteral("UPDATE"), QString::fromLatin1(c.refusedWhen));
        modals().next(QStringLiteral("frmCheckFields"), [&c](Form &f) {
            auto &w = static_cast<shell::frmCheckFields &>(f);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Check Fields"));
            EXPECT_EQ(w.chkLedger[1]->text(), QStringLiteral("Matter fields"));
            // Read before the boxes are set, so it checks the state in which the window opens.
            EXPECT_TRUE(w.chkLedger[0]->isChecked());
            w.chkLedger[0]->setChecked(c.clients);
            w.chkLedger[1]->setChecked(c.matters);
            click(w.cmdStart);
            // Read straight after the click, so the whole check has to finish within it.
            EXPECT_EQ(w.labClientStatus->text(), QString::fromLatin1(c.clientStatus));
            EXPECT_EQ(w.labMatterStatus->text(), QString::fromLatin1(c.matterStatus));
            click(w.cmdExit);
        });
        Forms::instance<shell::frmCheckFields>()->exec();
    }
    // Each line-break character becomes one space of its own, so the \r\n in the address leaves
    // two spaces and the single \n in the matter's description leaves one.
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT Address1 FROM Client_Details WHERE Reference = 'A001'"))
                  .toString(),
              QStringLiteral("1 High St  Town"));
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral(R"(SELECT Description FROM Matter_Details)")).toString(),
        QStringLiteral("Sale of house"));
}

} // namespace
