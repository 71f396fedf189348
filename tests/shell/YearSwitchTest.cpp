// The switch to an earlier financial year: the earlier file is opened beside the current one and takes
// its place only when it holds a closed year; a placeholder or an open year leaves the current year working.
#include "ShellFixture.h"
#include "StandIns.h"

#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/files/FileOps.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

using namespace shelltest;

namespace {

class YearSwitchTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        setPeriod(4);
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET YearEnd = 1"));
        common::DataConnection.execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName) VALUES (?)"),
                                       {QStringLiteral("Hall & Co")});
    }

    // An earlier-year file whose year is closed at `period`.
    void makeYear(const QString &name, int period)
    {
        const QString path = dataFile(name);
        datafiles::createEmptyDataFile(path, datafiles::FileKind::Main);
        platform::db::Connection year;
        year.open(path);
        year.execute(
            QStringLiteral("INSERT INTO SystemSettings (TransNumber, CurrentPeriod, CurrentMonth, YearEnd) "
                           "VALUES (1, ?, 4, 1)"),
            {period});
    }

    // What the start-up leaves in the place of a missing year: not a database.
    void makePlaceholder(const QString &name)
    {
        platform::files::writeFileReplacing(dataFolder() + name, QByteArrayLiteral("/data/\r\n"));
    }

    // The data file the shared connection has open, by its name (on a server, by its schema).
    QString openFile() const
    {
        const QString at = common::DataConnection.filePath();
        for (const QString &name : {datafiles::kMainFile, datafiles::kLastYearFile})
            if (at == dataFile(name) || QFileInfo(at).fileName() == name)
                return name;
        return at;
    }
    bool enabled(shell::frmMain &m, const char *entry)
    {
        return m.menuEntry(QString::fromLatin1(entry))->isEnabled();
    }

    shell::frmMain &mainAfterLogin(const common::Rights &rights,
                                   const QString &user = QStringLiteral("MANAGER"))
    {
        logIn(user, rights);
        shell::frmMain &m = showMain();
        common::Load_System_Settings();
        m.Apply_User_Rights();
        m.Set_Current_Year_Caption();
        return m;
    }
};

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using YearSwitchInAFolder = YearSwitchTest;

TEST_F(YearSwitchInAFolder, APlaceholderGivesNoValidDataAndTheCurrentYearGoesOn)
{
    makePlaceholder(datafiles::kLastYearFile);
    shell::frmMain &m = mainAfterLogin(allRights());
    const QString caption = m.windowTitle();
    messages().answer(MsgResult::vbOK, QStringLiteral("No valid data for last year's accounts."));
    m.chooseMenuEntry(QStringLiteral("mnuLastYear"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
    EXPECT_TRUE(common::InCurrentYear);
    EXPECT_EQ(openFile(), datafiles::kMainFile);
    EXPECT_EQ(m.windowTitle(), caption);
    EXPECT_TRUE(enabled(m, "mnuFileBackup"));
    // The current year keeps working on its file.
    EXPECT_EQ(common::Get_Current_Period(), 4);
    m.Build_Task_List(1);
    EXPECT_FALSE(m.isTaskGreyed(4));
}

TEST_F(YearSwitchTest, AnOpenYearOrAMissingFileIsRefused)
{
    makeYear(datafiles::kLastYearFile, 12);
    shell::frmMain &m = mainAfterLogin(allRights());
    messages().answer(MsgResult::vbOK, QStringLiteral("No valid data for last year's accounts."));
    m.chooseMenuEntry(QStringLiteral("mnuLastYear"));
    EXPECT_TRUE(common::InCurrentYear);
    EXPECT_EQ(openFile(), datafiles::kMainFile);

    // Not there at all: on a server, where nothing stands in for a year not closed, every such year.
    messages().answer(MsgResult::vbOK, QStringLiteral("No data for last year's -3y accounts."));
    m.chooseMenuEntry(QStringLiteral("mnuYearBeforeLast2"));
    EXPECT_TRUE(common::InCurrentYear);
}

TEST_F(YearSwitchTest, AClosedYearOpensAndTheCurrentYearComesBack)
{
    makeYear(datafiles::kLastYearFile, 13);
    common::Rights rights = allRights();
    rights.ProcessChequeReq = false;
    rights.Archive = false;
    shell::frmMain &m = mainAfterLogin(rights, QStringLiteral("ANN"));
    EXPECT_FALSE(enabled(m, "mnuToolsChequeReq"));
    EXPECT_FALSE(enabled(m, "mnuFileBackup"));
    EXPECT_TRUE(enabled(m, "mnuToolsInvoice"));

    m.chooseMenuEntry(QStringLiteral("mnuLastYear"));
    EXPECT_FALSE(common::InCurrentYear);
    EXPECT_EQ(openFile(), datafiles::kLastYearFile);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Tolvane Law. (v1.0.0)   LAST YEAR'S ACCOUNTS"));
    for (const char *entry : {"mnuModulesArchive", "mnuModulesMessages", "mnuSettings", "mnuToolsInvoice",
                              "mnuToolsCancelPB", "mnuToolsCancelSP", "mnuCancelPP", "mnuFileBackup"})
        EXPECT_FALSE(enabled(m, entry)) << entry;
    EXPECT_FALSE(m.module(shell::Messages).top->isEnabled());
    // The posting tasks grey, as the earlier year's period is 13.
    m.Build_Task_List(1);
    EXPECT_TRUE(m.isTaskGreyed(4));
    // No exit from an earlier year.
    messages().answer(MsgResult::vbOK, QStringLiteral("return to the current years accounts"));
    EXPECT_FALSE(m.unload(platform::ui::UnloadMode::CloseBox));

    m.chooseMenuEntry(QStringLiteral("mnuCurrentYear"));
    EXPECT_TRUE(common::InCurrentYear);
    EXPECT_EQ(openFile(), datafiles::kMainFile);
    EXPECT_TRUE(
        m.windowTitle().startsWith(QStringLiteral("Tolvane Law. (v1.0.0)       Accounting Period: 4   ")));
    EXPECT_TRUE(m.windowTitle().endsWith(QStringLiteral(".      Hall & Co")));
    EXPECT_FALSE(enabled(m, "mnuToolsChequeReq"));
    EXPECT_FALSE(enabled(m, "mnuFileBackup"));
    EXPECT_TRUE(enabled(m, "mnuToolsInvoice"));
    EXPECT_FALSE(enabled(m, "mnuModulesArchive"));
    EXPECT_TRUE(enabled(m, "mnuModulesMessages"));
    EXPECT_TRUE(m.module(shell::Messages).top->isEnabled());
}

TEST_F(YearSwitchTest, RefusedWhileAChildWindowIsOpen)
{
    makeYear(datafiles::kLastYearFile, 13);
    shell::frmMain &m = mainAfterLogin(allRights());
    auto *child = platform::ui::Forms::instance<StandIn>();
    m.showChild(child);
    messages().answer(MsgResult::vbOK, QStringLiteral("any other windows open"));
    m.chooseMenuEntry(QStringLiteral("mnuLastYear"));
    EXPECT_TRUE(common::InCurrentYear);
    EXPECT_EQ(openFile(), datafiles::kMainFile);
    closeWindow(child);
}

} // namespace
