/*
 * Decides which menu entries, modules, windows and tasks the current user may use. Fixed tables
 * turn a menu name, a module number or a window name into a Needs, which is a manager flag and a
 * list of rights that must all be held. holds tests a Needs silently, refuse tests it and tells
 * the user, and both read the shared common::UserRights at the moment of the call. The window
 * table is built from the module table and the task lists, so a change to either shows up there
 * too.
 */
#include "shell/EntryRights.h"

#include "common/DataConnection.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/MessageBox.h"

#include <QHash>

namespace shell {

using common::Rights;

namespace {

Needs needsManager()
{
    return Needs{true, {}};
}

// A Right is a pointer to a member of Rights, not a value, so the tables can be built once and
// still follow whichever user is logged in.
Needs needsRight(Right r)
{
    return Needs{false, {r}};
}

} // namespace

const std::vector<std::pair<QString, Needs>> &menuRights()
{
    static const std::vector<std::pair<QString, Needs>> table = {
        {QStringLiteral("mnuFileBackup"), needsManager()},
        {QStringLiteral("mnuFileRestore"), needsManager()},
        {QStringLiteral("mnuSettings"), needsRight(&Rights::SettingsMenu)},
        {QStringLiteral("mnuSettingsComp"), needsManager()},
        {QStringLiteral("mnuSettingsUsers"), needsManager()},
        {QStringLiteral("mnuTools"), needsRight(&Rights::ToolsMenu)},
        {QStringLiteral("mnuToolsPeriod"), needsManager()},
        {QStringLiteral("mnuToolsEditTrans"), needsManager()},
        {QStringLiteral("mnuToolsCompact"), needsManager()},
        {QStringLiteral("mnuToolsBalanceVer"), needsManager()},
        // The cancel windows post, so they need the posting right of their ledger, as their tasks do.
        {QStringLiteral("mnuToolsCancelSP"), needsRight(&Rights::SupTrans)},
        {QStringLiteral("mnuToolsCancelPB"), needsRight(&Rights::CliTrans)},
        // The export reads every client ledger: the client posting right, as the entry windows need.
        {QStringLiteral("mnuExportClientTrans"), needsRight(&Rights::CliTrans)},
        {QStringLiteral("mnuCancelPP"), needsRight(&Rights::NomTrans)},
        {QStringLiteral("mnuToolsChequeReq"), needsRight(&Rights::ProcessChequeReq)},
    };
    return table;
}

const Needs &menuNeeds(const QString &control)
{
    // Both returns hand out references, so the fallback is static like the table. An entry that is
    // not listed gets this default with no rights in it.
    static const Needs none;
    for (const auto &[name, needs] : menuRights())
        if (name == control)
            return needs;
    return none;
}

const Needs &moduleNeeds(int module)
{
    // The order must follow the module numbers, as the index is the number less one: module 5
    // takes the fifth entry, Archive, and 6 falls outside and gets none.
    static const std::vector<Needs> modules = {
        needsRight(&Rights::ClientLedger), needsRight(&Rights::SupplierLedger),
        needsRight(&Rights::NominalLedger), needsRight(&Rights::TimeRec), needsRight(&Rights::Archive)};
    static const Needs none;
    if (module < Clients || module > static_cast<int>(modules.size()))
        return none;
    return modules[static_cast<size_t>(module - 1)];
}

namespace {

QHash<QString, Needs> buildWindowRights()
{
    // Inserting a name twice keeps the later Needs, so a task row in the loop below replaces an
    // entry made above it for the same window.
    QHash<QString, Needs> table;
    for (const char *name :
         {"frmCompanyPrefs", "frmUsers", "frmUserDetails", "frmBackupData", "frmRestoreData",
          "frmEditTransaction", "frmBalanceVer", "Run_Month_End", "Run_Year_End", "Compact_Data_Files"})
        table.insert(QString::fromLatin1(name), needsManager());
    table.insert(QStringLiteral("frmPassword"), needsRight(&Rights::SettingsMenu));
    // The other two cancel windows are tasks as well, and take their rights from there.
    table.insert(QStringLiteral("frmCancelPettyCash"),
                 Needs{false, {&Rights::NominalLedger, &Rights::NomTrans}});
    for (const char *name : {"frmRequestProcess", "frmRequestReports", "frmRequestDelete"})
        table.insert(QString::fromLatin1(name), needsRight(&Rights::ProcessChequeReq));
    table.insert(QStringLiteral("frmRequestCheque"), needsRight(&Rights::RequestCheque));
    table.insert(QStringLiteral("frmExportMatterTrans"), needsRight(&Rights::CliTrans));
    const QString moduleWindows[] = {QStringLiteral("frmClients"), QStringLiteral("frmCreditors"),
                                     QStringLiteral("frmNominal"), QStringLiteral("frmTime"),
                                     QStringLiteral("frmArchive")};
    for (int module = Clients; module <= Archive; ++module) {
        const Needs &ledger = moduleNeeds(module);
        table.insert(moduleWindows[module - 1], ledger);
        for (const TaskRow &task : tasksOf(module).tasks) {
            // Needs demands every right in its list and cannot express "one of these". With a
            // single right, or with none, the two readings agree, so just those rows are taken.
            if (task.anyOf.size() > 1)
                continue;
            // A copy, as the task's right is added to it: a module needing ClientLedger with a
            // task needing CliTrans gives a window needing both.
            Needs needs = ledger;
            needs.rights.insert(needs.rights.end(), task.anyOf.begin(), task.anyOf.end());
            table.insert(task.window, needs);
        }
    }
    return table;
}

} // namespace

Needs windowNeeds(const QString &name)
{
    // Built on the first call and kept until the program ends.
    static const QHash<QString, Needs> table = buildWindowRights();
    return table.value(name);
}

// True means allowed, the opposite sense to refuse.
bool holds(const Needs &needs)
{
    if (needs.manager && !common::Is_Manager_User())
        return false;
    for (const Right r : needs.rights)
        if (!(common::UserRights.*r))
            return false;
    return true;
}

bool refuse(const Needs &needs)
{
    // Rights come before the manager test, and the first one lacking ends the loop, so a user who
    // lacks several sees one message.
    for (const Right r : needs.rights)
        if (!(common::UserRights.*r)) {
            platform::ui::MsgBox(QStringLiteral("You do not have the rights to run this task."),
                                 platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                                 QStringLiteral("Warning !!!"));
            return true;
        }
    return needs.manager && common::Refuse_Unless_Manager();
}

bool mayRunTask(int module, const TaskRow &task)
{
    if (!holds(moduleNeeds(module)))
        return false;
    // Modules numbered above Time get period 0, without asking for the current period.
    const int period = module <= Time ? common::Get_Current_Period() : 0;
    return !isTaskGreyed(task, common::UserRights, period);
}

} // namespace shell
