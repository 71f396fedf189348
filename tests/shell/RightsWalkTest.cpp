// Every entry of the main window's menus, its module buttons and its task list, run through its own entry
// point whatever its Enabled state: as a user with no rights each is refused (nothing opened, run or
// written), and as a user with one right (with the ledger right it sits under) exactly what that right
// governs runs. Windows and routines asked for by name are refused the same way.
#include "MainWindowWindows.h"
#include "ShellFixture.h"

#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "shell/windows/EntryRights.h"
#include "shell/windows/TaskTable.h"
#include "support/DataFingerprint.h"
#include "widgets/WindowLinks.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSet>

#include <algorithm>

using namespace shelltest;
using common::Rights;
using shell::frmMain;

namespace {

// Registers a callback for the shell's windows and routines that only notes the name asked for in
// `ran`, so an entry that runs shows up as a name and a refused one leaves the list empty.
// mainFor() sets the session's user and rights and puts them on the one main window;
// expectRefused() then measures a refusal, while grants() says what each set of rights may run.
// The first two tests walk the menus, modules and tasks against these, and the last two go by
// window name and by the user logged on. `ran` is shared by all of them, so it is emptied before
// each run that is judged by it.
const QString kNoRights = QStringLiteral("You do not have the rights to run this task.");
// expectRefused() takes either text, as the entry decides which is given; the task walk asks for
// this one where a task is offered but is MANAGER's alone.
const QString kNotManager = QStringLiteral("Only the MANAGER user can run this task.");

// The entries that need no right: they run for everyone.
const QSet<QString> kOpenToAll = {
    "mnuCurrentYear", "mnuLastYear",       "mnuYearBeforeLast", "mnuYearBeforeLast1",   "mnuYearBeforeLast2",
    "mnuFileExit",    "mnuViewToolbar",    "mnuViewToolLeft",   "mnuViewLogo",          "mnuLargeFonts",
    "mnuViewAriel",   "mnuViewSegoe",      "mnuViewSans",       "mnuUseDefaultPrinter", "mnuModulesMessages",
    "mnuWindowTile",  "mnuWindowCascade",  "mnuWindowArrange",  "mnuWindowMini",        "mnuWindowClose",
    "mnuHelpIndex",   "mnuHelpSupport",    "mnuHelpFAQ",        "mnuRemoteSupport",     "mnuUpdates",
    "mnuHelpWeb",     "mnuCaseManagement", "mnuHelpAbout"};

// The names have to match the actions' object names letter for letter, mnuSetttingsVat included: a
// name that matches no entry leaves the real one expected to be refused.
const QStringList kSettingsEntries = {
    "mnuSetttingsVat", "mnuSettingsInterest", "mnuSettingsFee",     "mnuSettingsMat",  "mnuSettingsCliType",
    "mnuSettingsLoc",  "mnuSettingsGenRef",   "mnuSettingsUTTypes", "mnuSettingsDb",   "mnuSettingsCType",
    "mnuSettingsDept", "mnuSettingsGrade",    "mnuSettingsPayees",  "mnuSettingsTime", "mnuSettingsPass"};
const QStringList kToolsEntries = {
    "mnuClientSearch",     "mnuMatterSearch",         "mnuToolsTrans",           "mnuToolsInvoiceSetup",
    "mnuToolsCreditSetup", "mnuToolsInvoiceExisting", "mnuToolsInvoiceDefaults", "mnuToolsCheques",
    "mnuToolsBrowsePDF",   "mnuToolsBrowseCSV",       "mnuCheckFields",          "mnuSystemStats"};
// These need the Tools menu's right and ProcessChequeReq together; in grants() neither right alone
// gives them.
const QStringList kChequeRequestEntries = {"mnuToolsChequeReqProcess", "mnuToolsChequeReqPrint",
                                           "mnuToolsChequeReqDelete"};
// Being MANAGER is not enough for these or for kManagerTools: the right to the menu they sit in is
// needed as well, so "MANAGER without rights" has only backup and restore.
const QStringList kManagerSettings = {"mnuSettingsComp", "mnuSettingsUsers"};
const QStringList kManagerTools = {"mnuToolsMonthEnd", "mnuToolsYearEnd", "mnuToolsEditTrans",
                                   "mnuToolsCompact", "mnuToolsBalanceVer"};

const QStringList kMenuWindows = shell_test::kMainWindowWindows;
// The test by name also uses this list to tell a routine from a window, as the two are started
// through different calls.
const QStringList kRoutines = {"Run_Month_End", "Run_Year_End", "Compact_Data_Files"};

using Task = std::pair<int, int>; // module, task number

// Both ends are included: tasks(1, 4, 13) gives the ten pairs from {1, 4} to {1, 13}. It is empty
// when `from` is above `to`.
std::vector<Task> tasks(int module, int from, int to)
{
    std::vector<Task> out;
    for (int n = from; n <= to; ++n)
        out.emplace_back(module, n);
    return out;
}

// One row of the expected table: rights held together and all that may run with them. What is
// neither listed nor open to all is expected to be refused, so an entry that a right newly opens
// fails the walk until it is added to the row.
struct Grant
{
    const char *name;
    // Pointers to the flags in Rights, so a row can name them and the test can set them with
    // rights.*right.
    std::vector<bool Rights::*> rights;
    // Logs in as MANAGER instead of ANN. This is kept apart from the rights because it depends on
    // the login and not on a flag.
    bool manager;
    QStringList entries;
    std::vector<int> modules; // besides Messages, which is open to all
    std::vector<Task> tasks;
};

// Joins the task ranges of several modules, as in tasks(1, 1, 13) + tasks(2, 1, 9). The left side
// is taken by value, so the caller's own vector is not changed.
std::vector<Task> operator+(std::vector<Task> a, const std::vector<Task> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What each right governs, from the menus' and the task list's own tables, written out here once more.
std::vector<Grant> grants()
{
    // A ledger's right brings the menu entry of its module; the rights under it add tasks, and
    // further entries only together with the Tools menu.
    const QStringList clients = {"mnuModulesClients"}, suppliers = {"mnuModulesCreditors"},
                      nominal = {"mnuModulesNominal"};
    // A right under a ledger is listed with the ledger's own. ClientLedger alone opens module 1
    // with no task to run, and with CliTrans added tasks 4 to 13 run. The rights to update and to
    // view a record give the same tasks, so either one is enough. Task 3 of the archive is left
    // out of the Archive row, since only MANAGER with that right may run it.
    return {
        {"ClientLedger", {&Rights::ClientLedger}, false, clients, {1}, {}},
        {"CliUpdateRec", {&Rights::ClientLedger, &Rights::CliUpdateRec}, false, clients, {1}, {{1, 1}}},
        {"CliViewRec", {&Rights::ClientLedger, &Rights::CliViewRec}, false, clients, {1}, {{1, 1}}},
        {"CliTrans", {&Rights::ClientLedger, &Rights::CliTrans}, false, clients, {1}, tasks(1, 4, 13)},
        {"CliAllReports", {&Rights::ClientLedger, &Rights::CliAllReports}, false, clients, {1}, {{1, 2}}},
        {"CliRecReports", {&Rights::ClientLedger, &Rights::CliRecReports}, false, clients, {1}, {{1, 2}}},
        {"CliCharts", {&Rights::ClientLedger, &Rights::CliCharts}, false, clients, {1}, {{1, 3}}},
        {"SupplierLedger", {&Rights::SupplierLedger}, false, suppliers, {2}, {}},
        {"SupUpdateRec",
         {&Rights::SupplierLedger, &Rights::SupUpdateRec},
         false,
         suppliers,
         {2},
         {{2, 1}, {2, 3}}},
        {"SupViewRec",
         {&Rights::SupplierLedger, &Rights::SupViewRec},
         false,
         suppliers,
         {2},
         {{2, 1}, {2, 3}}},
        {"SupTrans", {&Rights::SupplierLedger, &Rights::SupTrans}, false, suppliers, {2}, tasks(2, 4, 9)},
        {"SupAllReports", {&Rights::SupplierLedger, &Rights::SupAllReports}, false, suppliers, {2}, {{2, 2}}},
        {"SupRecReports", {&Rights::SupplierLedger, &Rights::SupRecReports}, false, suppliers, {2}, {{2, 2}}},
        {"NominalLedger", {&Rights::NominalLedger}, false, nominal, {3}, {}},
        {"NomUpdateRec",
         {&Rights::NominalLedger, &Rights::NomUpdateRec},
         false,
         nominal,
         {3},
         {{3, 1}, {3, 3}}},
        {"NomViewRec", {&Rights::NominalLedger, &Rights::NomViewRec}, false, nominal, {3}, {{3, 1}, {3, 3}}},
        {"NomTrans", {&Rights::NominalLedger, &Rights::NomTrans}, false, nominal, {3}, tasks(3, 4, 9)},
        {"NomAllReports", {&Rights::NominalLedger, &Rights::NomAllReports}, false, nominal, {3}, {{3, 2}}},
        {"NomRecReports", {&Rights::NominalLedger, &Rights::NomRecReports}, false, nominal, {3}, {{3, 2}}},
        {"TimeRec", {&Rights::TimeRec}, false, {"mnuModulesTime"}, {4}, tasks(4, 1, 7)},
        {"SettingsMenu", {&Rights::SettingsMenu}, false, kSettingsEntries, {}, {}},
        {"ToolsMenu", {&Rights::ToolsMenu}, false, kToolsEntries, {}, {}},
        {"Archive", {&Rights::Archive}, false, {"mnuModulesArchive"}, {5}, tasks(5, 1, 2)},
        {"RequestCheque", {&Rights::RequestCheque}, false, {}, {}, {}},
        {"ProcessChequeReq", {&Rights::ProcessChequeReq}, false, {}, {}, {}},
        {"ProcessChequeReq with the Tools menu",
         {&Rights::ToolsMenu, &Rights::ProcessChequeReq},
         false,
         kToolsEntries + kChequeRequestEntries,
         {},
         {}},
        {"CliTrans with the Tools menu",
         {&Rights::ToolsMenu, &Rights::ClientLedger, &Rights::CliTrans},
         false,
         kToolsEntries + clients + QStringList{"mnuToolsCancelPB", "mnuExportClientTrans"},
         {1},
         tasks(1, 4, 13)},
        {"SupTrans with the Tools menu",
         {&Rights::ToolsMenu, &Rights::SupplierLedger, &Rights::SupTrans},
         false,
         kToolsEntries + suppliers + QStringList{"mnuToolsCancelSP"},
         {2},
         tasks(2, 4, 9)},
        {"NomTrans with the Tools menu",
         {&Rights::ToolsMenu, &Rights::NominalLedger, &Rights::NomTrans},
         false,
         kToolsEntries + nominal + QStringList{"mnuCancelPP"},
         {3},
         tasks(3, 4, 9)},
        {"MANAGER without rights", {}, true, {"mnuFileBackup", "mnuFileRestore"}, {}, {}},
        {"MANAGER with the Settings and Tools menus",
         {&Rights::SettingsMenu, &Rights::ToolsMenu},
         true,
         QStringList{"mnuFileBackup", "mnuFileRestore"} + kSettingsEntries + kManagerSettings +
             kToolsEntries + kManagerTools,
         {},
         {}},
        {"MANAGER with every right",
         std::vector<bool Rights::*>(common::RightColumns.begin(), common::RightColumns.end()),
         true,
         QStringList{"mnuFileBackup", "mnuFileRestore", "mnuModulesClients", "mnuModulesCreditors",
                     "mnuModulesNominal", "mnuModulesTime", "mnuModulesArchive"} +
             kSettingsEntries + kManagerSettings + kToolsEntries + kManagerTools + kChequeRequestEntries +
             QStringList{"mnuToolsCancelSP", "mnuToolsCancelPB", "mnuCancelPP", "mnuExportClientTrans"},
         {1, 2, 3, 4, 5},
         tasks(1, 1, 13) + tasks(2, 1, 9) + tasks(3, 1, 9) + tasks(4, 1, 7) + tasks(5, 1, 3)},
    };
}

// The main window is made once in a test and then reused, so a walk over many rows also shows that
// rights from an earlier row do not linger on it.
class RightsWalkTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        // expectRefused() wants MANAGER's Process at 0 after every refusal, so it has to start
        // there.
        common::DataConnection.execute(QStringLiteral("UPDATE Users SET Process = 0"));
        setPeriod(5);
        // One archived client, so that the archive's Record task has one to open.
        const QString archive = dataFile(datafiles::kArchiveFile);
        datafiles::createEmptyDataFile(archive, datafiles::FileKind::Archive);
        platform::db::Connection archived;
        archived.open(archive);
        archived.execute(QStringLiteral("INSERT INTO ArchiveClients (Reference) VALUES ('ARC001')"));
        // Closed here so that the set-up no longer holds the archive file when the program comes
        // to open it.
        archived.close();

        // The tasks' windows are read from the shell's own table, so a task added there is noted
        // without a change here.
        QStringList names = kMenuWindows;
        for (int module = 1; module <= 6; ++module)
            for (const shell::TaskRow &task : shell::tasksOf(module).tasks)
                names.append(task.window);
        // Each name is noted and opens nothing, so modal ones need no script and every guard stays clear.
        for (const QString &name : names)
            shell::registerWindow(name, [this, name](bool) -> platform::ui::Form * {
                // The name is copied into the callback because the loop variable is gone by the
                // time an entry runs. With null returned no form is added, and the count of loaded
                // forms stays at the main window's one.
                ran.append(name);
                return nullptr;
            });
        // Routines have a register of their own but note into the same list, so the walks need not
        // know which kind an entry starts.
        for (const QString &name : kRoutines)
            shell::registerRoutine(name, [this, name] { ran.append(name); });
    }

    frmMain &mainFor(const QString &user, const Rights &rights)
    {
        // Comes first because the window takes its rights from the session that logIn() sets.
        logIn(user, rights);
        if (!main)
            showMain();
        // A window reused from an earlier call would otherwise still show the enabled states of
        // the last user's rights.
        main->Apply_User_Rights();
        return *main;
    }

    // Every entry of the menus that runs something, by control name.
    QStringList entries(frmMain &m) const
    {
        // findChildren() goes through the whole tree, so the entries of a submenu are met through
        // its own QMenu, and the action that merely opens the submenu can be passed over.
        QStringList out;
        for (const QMenu *menu : m.findChildren<QMenu *>())
            for (const QAction *action : menu->actions())
                if (!action->isSeparator() && !action->menu() &&
                    action->objectName().startsWith(QLatin1String("mnu")))
                    out.append(action->objectName());
        // One action can sit in several menus. Counted twice, it would be walked twice and listed
        // as two entries.
        out.removeDuplicates();
        return out;
    }

    // What the data file holds, written again or not.
    static QStringList changes() { return testsupport::dataFingerprint(common::DataConnection); }

    int managerProcess()
    {
        // Asked of the data file on each call, so a value written by the entry just run is seen.
        return common::DataConnection
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt();
    }

    // Runs one entry expecting its refusal: one message of the two, and nothing ran, was written or stayed
    // open.
    template <class Run> void expectRefused(const Run &run)
    {
        // The state is taken and the records are emptied right before the run, so whatever is
        // found afterwards comes from this run alone.
        const QStringList before = changes();
        const size_t urls = openedUrls().size();
        ran.clear();
        messages().clearRecord();
        // One answer for the one message a refusal gives: verifyAllUsed() covers a message that
        // never came, and the count below covers a second one.
        messages().answer(MsgResult::vbOK);
        run();
        messages().verifyAllUsed();
        // Stops here because last() needs a message to read. ASSERT_ leaves this function only, so
        // the caller's walk goes on to the next entry.
        ASSERT_EQ(messages().messages().size(), 1);
        const QString text = messages().last().text;
        EXPECT_TRUE(text == kNoRights || text == kNotManager) << text.toStdString();
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!"));
        EXPECT_EQ(ran, QStringList());
        EXPECT_EQ(openedUrls().size(), urls);
        EXPECT_EQ(testsupport::fingerprintChanges(before, changes()), QStringList());
        EXPECT_EQ(managerProcess(), 0);
        // The one form is the main window, so mainFor() has to have been called before this helper
        // is used.
        EXPECT_EQ(platform::ui::Forms::count(), 1);
    }

    void choose(frmMain &m, int task)
    {
        // Tasks count from 1 and rows from 0, so task 3 is row 2. The list must already be built
        // for the module wanted.
        m.lsvSubmenu->setCurrentRow(task - 1);
        // No mouse event takes place here, so the left button is marked as pressed by hand before
        // the click handler is called.
        m.LeftButtonPressed = true;
        m.lsvSubmenu_Click();
    }

    // Filled by the callbacks registered in SetUp(), in the order in which the names were asked
    // for.
    QStringList ran;
};

TEST_F(RightsWalkTest, AUserWithoutRightsIsRefusedEveryEntryWhateverItsEnabledState)
{
    frmMain &m = mainFor(QStringLiteral("ANN"), Rights{});
    const QStringList all = entries(m);
    // Keeps the walk from passing on nothing: if the menus were not found, the loop would have no
    // entry to check.
    ASSERT_GT(all.size(), 60);
    int walked = 0;
    for (const QString &entry : all) {
        if (kOpenToAll.contains(entry))
            continue;
        SCOPED_TRACE(entry.toStdString());
        // Enabled first so that a greyed entry cannot pass for a refused one: the refusal has to
        // come from the check made when the entry is run.
        m.menuEntry(entry)->setEnabled(true);
        expectRefused([&] { m.chooseMenuEntry(entry); });
        // Triggered as a click or a shortcut would.
        expectRefused([&] { m.menuEntry(entry)->trigger(); });
        ++walked;
    }
    // Holds only if every name in kOpenToAll is a real entry; a name there that matched none would
    // leave the walked count above the difference.
    EXPECT_EQ(walked, all.size() - kOpenToAll.size());

    // Ends at Archive because Messages, the module after it, is open to everyone.
    for (int module = shell::Clients; module <= shell::Archive; ++module) {
        SCOPED_TRACE(module);
        expectRefused([&] { m.moduleTopClick(module); });
        expectRefused([&] { m.moduleLeftClick(module); });
        // No module has been opened yet in this test, so 0 shows that the refused click did not
        // switch to one.
        EXPECT_EQ(m.CurrentModule, 0);
    }

    // The task list built while the rights were held, then run without them: refused where it runs.
    for (int module = shell::Clients; module <= shell::Archive; ++module) {
        const int count = static_cast<int>(shell::tasksOf(module).tasks.size());
        for (int task = 1; task <= count; ++task) {
            SCOPED_TRACE(testing::Message() << "task " << module << "/" << task);
            // The first login holds every right, so no task is greyed when the list is built. The
            // second takes the rights away without building the list again, which leaves only the
            // check made on running to refuse the task.
            logIn(QStringLiteral("ANN"), allRights());
            m.CurrentModule = module;
            m.Build_Task_List(module);
            ASSERT_FALSE(m.isTaskGreyed(task));
            logIn(QStringLiteral("ANN"), Rights{});
            const int beeps = messages().beeps();
            const QStringList before = changes();
            ran.clear();
            choose(m, task);
            // A task whose right is not held is refused with a beep and no message, unlike a menu
            // entry, so no answer is queued.
            EXPECT_EQ(messages().beeps(), beeps + 1);
            EXPECT_EQ(ran, QStringList());
            EXPECT_EQ(testsupport::fingerprintChanges(before, changes()), QStringList());
            EXPECT_TRUE(m.lsvSubmenu->selectedItems().isEmpty());
        }
    }
}

TEST_F(RightsWalkTest, EachRightRunsTheEntriesItGovernsAndNoOthers)
{
    for (const Grant &grant : grants()) {
        SCOPED_TRACE(grant.name);
        // A new set for each row, so that no flag is carried over from the row before.
        Rights rights;
        for (auto right : grant.rights)
            rights.*right = true;
        frmMain &m = mainFor(grant.manager ? common::kManagerUser : QStringLiteral("ANN"), rights);
        const QSet<QString> allowed(grant.entries.begin(), grant.entries.end());
        for (const QString &entry : entries(m)) {
            if (kOpenToAll.contains(entry))
                continue;
            SCOPED_TRACE(entry.toStdString());
            // The walk tests both ways: a right that opens too much fails here, and one that opens
            // too little fails at the check below that something ran.
            if (!allowed.contains(entry)) {
                expectRefused([&] { m.chooseMenuEntry(entry); });
                continue;
            }
            ran.clear();
            const size_t urls = openedUrls().size();
            // Restoring puts a question to the user, so a Yes is queued before the entry is
            // chosen.
            if (entry == QLatin1String("mnuFileRestore"))
                messages().answer(MsgResult::vbYes, QStringLiteral("Restoring will overwrite"));
            m.chooseMenuEntry(entry);
            messages().verifyAllUsed();
            // Some entries open a URL and start no window or routine, so either sign counts as
            // having run.
            EXPECT_TRUE(!ran.isEmpty() || openedUrls().size() > urls);
            EXPECT_EQ(managerProcess(), 0);
        }

        for (int module = shell::Clients; module <= shell::Messages; ++module) {
            SCOPED_TRACE(module);
            const bool may =
                module == shell::Messages ||
                std::find(grant.modules.begin(), grant.modules.end(), module) != grant.modules.end();
            // The button's enabled state has to agree with the right, but it is not relied on: the
            // click handler is still called for a disabled button and has to refuse by itself.
            EXPECT_EQ(m.module(module).top->isEnabled(), may);
            if (!may) {
                expectRefused([&] { m.moduleTopClick(module); });
                continue;
            }
            ran.clear();
            m.moduleTopClick(module);
            EXPECT_EQ(ran.size(), 1);
        }

        for (int module = shell::Clients; module <= shell::Archive; ++module) {
            const int count = static_cast<int>(shell::tasksOf(module).tasks.size());
            // The module and its list are set directly and not by a click, so the tasks of modules
            // this user may not open are tried as well.
            m.CurrentModule = module;
            m.Build_Task_List(module);
            for (int task = 1; task <= count; ++task) {
                SCOPED_TRACE(testing::Message() << "task " << module << "/" << task);
                const bool may = std::find(grant.tasks.begin(), grant.tasks.end(), Task{module, task}) !=
                                 grant.tasks.end();
                // Offered but not the user's to run: the deletion of archived matters, MANAGER's alone.
                const bool offered =
                    shell::mayRunTask(module, shell::tasksOf(module).tasks[size_t(task - 1)]);
                ran.clear();
                const int beeps = messages().beeps();
                // A task ends in one of three ways: it runs, it is refused with a beep, or it is
                // offered and then refused with MANAGER's message. In the Archive row, tasks 1 and
                // 2 run, while task 3 is offered but not in the row, so the message is expected.
                if (offered && !may)
                    messages().answer(MsgResult::vbOK, kNotManager);
                // The chart task says so when its window does not come up, which the stand-in never does.
                if (may && module == shell::Clients && task == 3)
                    messages().answer(MsgResult::vbOK, QStringLiteral("Unable to load Charts."));
                choose(m, task);
                messages().verifyAllUsed();
                EXPECT_EQ(ran.size(), may ? 1 : 0);
                // The condition groups as (may || offered), so the count goes up by one only for a
                // task that is neither the user's to run nor offered.
                EXPECT_EQ(messages().beeps(), may || offered ? beeps : beeps + 1);
            }
        }
    }
}

// A window or routine asked for by name, from a window below the shell, checks its own right too.
TEST_F(RightsWalkTest, WindowsAndRoutinesAskedForByNameCheckTheirRights)
{
    // `rights` are all needed together, and `manager` asks for MANAGER's login on top of them.
    // Where `rights` is empty, the login alone decides.
    struct ByName
    {
        const char *name;
        std::vector<bool Rights::*> rights;
        bool manager;
    };
    // By name, MANAGER's windows are checked without the right to a menu: frmCompanyPrefs opens
    // here with no flag set, while MANAGER's Settings entries in grants() need SettingsMenu too.
    // frmArchiveDelete is the one row that needs both a right and the login.
    const std::vector<ByName> cases = {
        {"frmCompanyPrefs", {}, true},
        {"frmUsers", {}, true},
        {"frmUserDetails", {}, true},
        {"frmBackupData", {}, true},
        {"frmRestoreData", {}, true},
        {"frmEditTransaction", {}, true},
        {"Run_Month_End", {}, true},
        {"Run_Year_End", {}, true},
        {"Compact_Data_Files", {}, true},
        {"frmPassword", {&Rights::SettingsMenu}, false},
        {"frmClients", {&Rights::ClientLedger}, false},
        {"frmCreditors", {&Rights::SupplierLedger}, false},
        {"frmNominal", {&Rights::NominalLedger}, false},
        {"frmTime", {&Rights::TimeRec}, false},
        {"frmArchive", {&Rights::Archive}, false},
        {"frmArchiveDelete", {&Rights::Archive}, true},
        {"frmTimeEntry", {&Rights::TimeRec}, false},
        {"frmTimeSheets", {&Rights::TimeRec}, false},
        {"frmClientPayments", {&Rights::ClientLedger, &Rights::CliTrans}, false},
        {"frmCancelPaidBill", {&Rights::ClientLedger, &Rights::CliTrans}, false},
        {"frmCreditorInvoice", {&Rights::SupplierLedger, &Rights::SupTrans}, false},
        {"frmJournalEntries", {&Rights::NominalLedger, &Rights::NomTrans}, false},
        {"frmCancelPettyCash", {&Rights::NominalLedger, &Rights::NomTrans}, false},
        {"frmClientChart", {&Rights::ClientLedger, &Rights::CliCharts}, false},
        {"frmRequestCheque", {&Rights::RequestCheque}, false},
        {"frmRequestProcess", {&Rights::ProcessChequeReq}, false},
    };
    // Called for the window that expectRefused() counts. The rights that matter come from each
    // logIn() below, and they are not put on the window again, so its enabled states play no part.
    mainFor(QStringLiteral("ANN"), Rights{});
    for (const ByName &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const bool routine = kRoutines.contains(name);
        const auto open = [&] {
            if (routine)
                widgets::runLinkedRoutine(name);
            else
                widgets::openLinkedWindow(name, widgets::LinkKind::Child);
        };
        // Every right but the ones it needs, and not as MANAGER.
        for (auto needed : c.rights) {
            // Takes away one needed right at a time: frmClientPayments is tried without
            // ClientLedger and then without CliTrans, with all else held, so each is shown to be
            // needed. A row with no rights skips this loop.
            Rights others = allRights();
            others.*needed = false;
            logIn(QStringLiteral("ANN"), others);
            expectRefused(open);
        }
        Rights exactly;
        for (auto right : c.rights)
            exactly.*right = true;
        // For MANAGER's rows ANN is given every right and still has to be refused, as no flag
        // makes up for the login.
        logIn(QStringLiteral("ANN"), c.manager ? allRights() : exactly);
        if (c.manager)
            expectRefused(open);
        // The other half of the proof: with just the rights in the row, and MANAGER's login where
        // it is asked for, the window or routine does run.
        logIn(c.manager ? common::kManagerUser : QStringLiteral("ANN"), exactly);
        ran.clear();
        open();
        EXPECT_EQ(ran, QStringList{name});
    }
}

// Only the user the login let in counts as MANAGER: not a name set without a login, nor another spelling.
TEST_F(RightsWalkTest, ManagerIsTheSessionsLoggedOnUser)
{
    frmMain &m = mainFor(QStringLiteral("ANN"), allRights());
    struct Session
    {
        const char *user;
        bool loggedOn;
    };
    // Every right is held in each case, so a refusal can only come from who the user is: the first
    // two fail on the spelling, the third on the login.
    for (const Session s : {Session{"manager", true}, Session{"Manager", true}, Session{"MANAGER", false}}) {
        SCOPED_TRACE(s.user);
        logIn(QString::fromLatin1(s.user), allRights());
        // Set after logIn(), so that the case's own value is the one in force for the checks.
        common::LoginOk = s.loggedOn;
        EXPECT_FALSE(common::Is_Manager_User());
        // Three ways in are tried: an entry that needs only MANAGER, one that needs a menu's right
        // as well, and a routine started by name.
        expectRefused([&] { m.chooseMenuEntry(QStringLiteral("mnuFileRestore")); });
        expectRefused([&] { m.chooseMenuEntry(QStringLiteral("mnuSettingsComp")); });
        expectRefused([&] { widgets::runLinkedRoutine(QStringLiteral("Compact_Data_Files")); });
    }
    // The counter-check: the exact name with a full login does count, so the refusals above do not
    // come from a test that turns everyone away.
    logIn(common::kManagerUser, allRights());
    EXPECT_TRUE(common::Is_Manager_User());
}

} // namespace
