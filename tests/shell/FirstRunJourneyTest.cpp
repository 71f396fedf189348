// A new office's first day: the program started with no data setting, the data-folder window given an
// empty place (on the server leg the address of an empty database on the server, else a new folder), the
// practice made there, the first-run set-up and the login, then one receipt posted from the main window's
// Clients tasks; the books balance and a second start opens the same practice.
#include "ShellFixture.h"

#include "clientledger/windows/frmClientReceipts.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Connection.h"
#include "platform/files/AnsiText.h"
#include "platform/os/Folders.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Validation.h"
#include "posting/PostingFixture.h"
#include "setup/windows/frmDefaultCodes.h"
#include "setup/windows/frmFindDataPath.h"
#include "setup/windows/frmInitCompany.h"
#include "shell/windows/Splash.h"
#include "shell/windows/frmFirstPassword.h"
#include "shell/windows/frmLogin.h"
#include "support/TestServer.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;
using namespace testsupport;

namespace {

const QString kMatter = QStringLiteral("JON001001");

class FirstRunJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Nothing of the fixture's practice: the office starts from an empty place.
        common::DataConnection.close();
        if (onServerLeg())
            clearServerPractice();
        common::DataPath.clear();
    }

    // The empty place the office is given: a database on the server, or the folder a new user is offered.
    static QString emptyPlace()
    {
        return onServerLeg() ? testServerDatabase() : platform::os::defaultDataFolder();
    }

    bool startProgram()
    {
        platform::os::SingleInstance copy;
        const common::StartUpWindows windows{setup::frmFindDataPath::choose, [] {}};
        return common::Main(copy, windows);
    }

    shell::Splash &splash()
    {
        shell::Splash *s = platform::ui::Forms::instance<shell::Splash>();
        EXPECT_TRUE(s->showModeless());
        return *s;
    }

    void logInAs(const QString &user, const QString &password)
    {
        modals().next(QStringLiteral("frmLogin"), [user, password](platform::ui::Form &f) {
            auto &w = static_cast<shell::frmLogin &>(f);
            w.txtUserName->setFocus();
            typeText(w.txtUserName, user);
            w.txtPassword->setFocus();
            typeText(w.txtPassword, password);
            click(w.cmdOK);
        });
    }
};

TEST_F(FirstRunJourneyTest, AnOfficeStartsOnAnEmptyPlaceMakesItsPracticeThereAndPostsAReceipt)
{
    const QString place = emptyPlace();
    const QString asked = onServerLeg() ? QStringLiteral("data files in this database")
                                        : QStringLiteral("data files in this directory");
    modals().next(QStringLiteral("frmFindDataPath"), [&](platform::ui::Form &f) {
        auto &w = static_cast<setup::frmFindDataPath &>(f);
        clearText(w.txtPath);
        typeText(w.txtPath, place);
        messages().answer(MsgResult::vbYes, asked);
        click(w.cmdOk);
    });
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(common::DataPath,
              platform::db::namesServer(place) ? place : platform::os::asFolderWithSlash(place));
    EXPECT_EQ(platform::files::readLines(configFolder() + QStringLiteral("/") + datafiles::kDataPathFile),
              QStringList{common::DataPath});
    for (const QString &file : {datafiles::kMainFile, datafiles::kArchiveFile})
        EXPECT_TRUE(platform::db::dataFileExists(datafiles::fileAt(common::DataPath, file)))
            << file.toStdString();

    // The first-run set-up: no backup, MANAGER's password, the practice's name, no default codes.
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to restore a backup"));
    modals().next(QStringLiteral("frmFirstPassword"), [](platform::ui::Form &f) {
        auto &ask = static_cast<shell::frmFirstPassword &>(f);
        ask.txtPassword->setFocus();
        typeText(ask.txtPassword, QStringLiteral("ABC12"));
        ask.txtConfirm->setFocus();
        typeText(ask.txtConfirm, QStringLiteral("ABC12"));
        click(ask.cmdOK);
    });
    modals().next(QStringLiteral("frmInitCompany"), [](platform::ui::Form &f) {
        auto &w = static_cast<setup::frmInitCompany &>(f);
        w.txtName->setFocus();
        typeText(w.txtName, QStringLiteral("Jones & Co"));
        click(w.cmdSave);
    });
    modals().next(QStringLiteral("frmDefaultCodes"),
                  [](platform::ui::Form &f) { click(static_cast<setup::frmDefaultCodes &>(f).cmdContinue); });
    messages().answer(MsgResult::vbOK, QStringLiteral("set your Opening Balance date."));
    logInAs(QStringLiteral("MANAGER"), QStringLiteral("ABC12"));
    ASSERT_TRUE(splash().runSequence());
    main = platform::ui::Forms::find<shell::frmMain>();
    ASSERT_TRUE(main);
    ASSERT_TRUE(showActive(main));
    EXPECT_TRUE(common::LoginOk);
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT CompanyName FROM CompanyDetails")).toString(),
        QStringLiteral("Jones & Co"));

    // The client, the matter and the client bank account the receipt needs; their own windows have their
    // own journeys.
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                       "VALUES ('7700', 'Client Bank', 'G', 1)"));
    common::DataConnection.execute(QStringLiteral(
        "INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES ('JON001', 'Ann', 'Jones')"));
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Description, Status, Office_Bal, "
                       "Client_Bal, Time_Bal, UserName, Process) VALUES (?, 'JON001', 'Sale', 'O', 0, 0, 0, "
                       "'', 0)"),
        {kMatter});

    auto *receipts = openTask<clientledger::frmClientReceipts>(shell::Clients, 5);
    ASSERT_TRUE(receipts);
    typeText(receipts->txtNomAccount, QStringLiteral("7700"));
    ASSERT_TRUE(receipts->validation()->setFocusTo(receipts->txtTrans));
    typeText(receipts->txtTrans, kMatter.toLower());
    ASSERT_TRUE(receipts->validation()->setFocusTo(receipts->txtTransGross));
    receipts->txtTransGross->setText(QStringLiteral("250.00"));
    ASSERT_TRUE(receipts->validation()->setFocusTo(receipts->txtTransRef));
    // A new practice's system month is its first; the receipt is dated today, in June.
    messages().answer(MsgResult::vbYes, QStringLiteral("is a different month to the system month January."));
    click(receipts->cmdInsert);
    ASSERT_EQ(receipts->batch().usedRows(), 1);
    click(receipts->cmdUpdateLedgers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<clientledger::frmClientReceipts>());

    const auto money = [](qint64 units) { return platform::runtime::Currency::fromUnits(units); };
    EXPECT_EQ(
        storedAmount(QStringLiteral("SELECT Client_Bal FROM Matter_Details WHERE Number = ?"), {kMatter}),
        money(250));
    EXPECT_EQ(nominalBalance("7700"), money(250));
    EXPECT_EQ(nominalBalance("8000"), -money(250));
    expectJourneyEndsBalanced();
    main->endAtOnce();
    main = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The next morning the program opens the same practice without asking where it is.
    common::DataConnection.close();
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(
        storedAmount(QStringLiteral("SELECT Client_Bal FROM Matter_Details WHERE Number = ?"), {kMatter}),
        money(250));
    common::DataConnection.close();
}

} // namespace
