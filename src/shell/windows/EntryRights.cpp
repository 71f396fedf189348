/*
 * Keeps the tables of what each menu entry, module and named window needs, and tests the session's
 * user against them. The window table is built once, on the first windowNeeds call, from fixed
 * entries followed by the module windows and their tasks, which take their module's right from
 * moduleNeeds and their own from the task table. Callers fetch a Needs by name or number and pass
 * it to holds() for a silent answer or to refuse() for one with a message. Both share setupStepDue
 * and holdsRights, so a change to the rule belongs in those two.
 */
#include "shell/windows/EntryRights.h"

#include "common/DataConnection.h"
#include "common/MultiUserGuards.h"
#include "datafiles/InitialData.h"

#include <QHash>
#include <algorithm>

namespace shell {

using common::Rights;

namespace {

Needs needsManager()
{
    Needs needs;
    needs.manager = true;
    return needs;
}

// A Right is a pointer to a bool member of common::Rights, so a list of them can be tested in a
// loop against whichever user is logged in.
Needs needsAll(std::vector<Right> rights)
{
    Needs needs;
    needs.rights = std::move(rights);
    return needs;
}

Needs needsRight(Right r)
{
    return needsAll({r});
}

} // namespace

// Built on the first call and kept for the life of the program, which is why references into it
// can be handed out.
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

// Searches the table in order and gives an empty Needs for an entry that is not listed. The needs
// of the menus above the entry are not added here; the caller has to ask for those separately.
const Needs &menuNeeds(const QString &control)
{
    static const Needs none;
    for (const auto &[name, needs] : menuRights())
        if (name == control)
            return needs;
    return none;
}

const Needs &moduleNeeds(int module)
{
    // Listed in module order and indexed by module - 1, so the module numbers must run on from 1
    // without a gap.
    static const std::vector<Needs> modules = {
        needsRight(&Rights::ClientLedger), needsRight(&Rights::SupplierLedger),
        needsRight(&Rights::NominalLedger), needsRight(&Rights::TimeRec), needsRight(&Rights::Archive)};
    static const Needs none;
    // With five modules listed, 0 and 6 both fall outside and need nothing, instead of reading
    // past the ends of the list.
    if (module < Clients || module > static_cast<int>(modules.size()))
        return none;
    return modules[static_cast<size_t>(module - 1)];
}

namespace {

// The user must hold the ledger right and, besides it, at least one of the others.
Needs ledgerAndOneOf(Right ledger, std::vector<Right> anyOf)
{
    Needs needs = needsRight(ledger);
    needs.anyOf = std::move(anyOf);
    return needs;
}

void insertAll(QHash<QString, Needs> &table, std::initializer_list<const char *> names, const Needs &needs)
{
    for (const char *name : names)
        table.insert(QString::fromLatin1(name), needs);
}

// Order matters here, because QHash::insert replaces an entry already under the same name. The
// fixed entries come first and the task loop after them, so a window that is also a task ends with
// the needs of its task.
QHash<QString, Needs> buildWindowRights()
{
    QHash<QString, Needs> table;
    insertAll(table,
              {"frmCompanyPrefs", "frmUsers", "frmUserDetails", "frmBackupData", "frmRestoreData",
               "frmEditTransaction", "frmBalanceVer", "frmYearEnd", "frmAttachedDevices", "Run_Month_End",
               "Run_Year_End", "Compact_Data_Files"},
              needsManager());
    // The first-run set-up shows them before anybody has logged in.
    Needs practiceDetails = needsManager();
    // While this step is due the whole of the needs is waived, the manager's part included; once
    // it is done the window is the manager's again.
    practiceDetails.setupStep = datafiles::kSetupPracticeDetails;
    table.insert(QStringLiteral("frmInitCompany"), practiceDetails);
    Needs defaultCodes = needsManager();
    defaultCodes.setupStep = datafiles::kSetupDefaultCodes;
    table.insert(QStringLiteral("frmDefaultCodes"), defaultCodes);

    insertAll(table,
              {"frmPassword", "frmVatRates", "frmIntBands", "frmFeeEarner", "frmCodes", "frmPayeeNames",
               "frmTimeSettings"},
              needsRight(&Rights::SettingsMenu));
    // The Tools menu's windows and the dialogs its cheque and invoice printing open.
    insertAll(table,
              {"frmClientSearch", "frmMatterSearch", "frmTransNums", "frmInvoiceSetup", "frmCreditNoteSetup",
               "frmInvoicePrinting", "frmInvoiceDefaults", "frmChequePrinting", "frmChequeSelect",
               "frmChequeCalibrate", "frmCheckFields", "frmStats"},
              needsRight(&Rights::ToolsMenu));
    // The other two cancel windows are tasks as well, and take their rights from there.
    table.insert(QStringLiteral("frmCancelPettyCash"), needsAll({&Rights::NominalLedger, &Rights::NomTrans}));
    insertAll(table,
              {"frmRequestProcess", "frmRequestReports", "frmRequestDelete", "frmRR_ProcRequests",
               "frmRR_UnProcRequests"},
              needsRight(&Rights::ProcessChequeReq));
    table.insert(QStringLiteral("frmRequestCheque"), needsRight(&Rights::RequestCheque));
    table.insert(QStringLiteral("frmExportMatterTrans"), needsRight(&Rights::CliTrans));
    // No entry opens it; it is a bill payment window all the same.
    table.insert(QStringLiteral("frmCostPayBatch"), needsAll({&Rights::ClientLedger, &Rights::CliTrans}));
    table.insert(QStringLiteral("frmTimeImport"), needsRight(&Rights::TimeRec));

    // The report windows, as their choosers offer them.
    const Needs clientRecord =
        ledgerAndOneOf(&Rights::ClientLedger, {&Rights::CliUpdateRec, &Rights::CliViewRec});
    const Needs clientReports =
        ledgerAndOneOf(&Rights::ClientLedger, {&Rights::CliAllReports, &Rights::CliRecReports});
    insertAll(table, {"frmCR_Clients", "frmCR_NamesAddresses", "frmCR_ClientsDB", "frmCR_MattersBatch"},
              clientReports);
    // The record window prints its matter through it too.
    table.insert(QStringLiteral("frmCR_Matters"),
                 ledgerAndOneOf(&Rights::ClientLedger, {&Rights::CliAllReports, &Rights::CliRecReports,
                                                        &Rights::CliUpdateRec, &Rights::CliViewRec}));
    insertAll(
        table,
        {"frmCR_MattersPeriod",   "frmCR_MattersByRef",     "frmCR_MattersByFE",    "frmCR_MattersByMT",
         "frmCR_MattersDate",     "frmCR_MatterStatus",     "frmCR_MatterByCP",     "frmCR_MattersLimit",
         "frmCR_MattersDiary",    "frmCR_MattersValue",     "frmCR_MattersNeg",     "frmCR_InterestClient",
         "frmCR_InterestAccount", "frmCR_MattersDormant",   "frmCR_MatterLabels",   "frmCR_Unbilled",
         "frmCR_Outstanding",     "frmCR_TopBilledClients", "frmCR_BillsFeeEarner", "frmCR_BillsMatType",
         "frmCR_BillsClientType", "frmCR_CostPaymentsFE",   "frmCR_CostPaymentsMT", "frmCR_BillsToClient",
         "frmCR_Statements",      "frmCR_MatterStat",       "frmCR_RefCodes",       "frmCR_Undertakings"},
        needsAll({&Rights::ClientLedger, &Rights::CliAllReports}));
    const Needs supplierReports =
        ledgerAndOneOf(&Rights::SupplierLedger, {&Rights::SupAllReports, &Rights::SupRecReports});
    table.insert(QStringLiteral("frmSR_SupplierDetails"), supplierReports);
    insertAll(table, {"frmSR_AgedSupplier", "frmSR_S239Returns"},
              needsAll({&Rights::SupplierLedger, &Rights::SupAllReports}));
    insertAll(table, {"frmNR_NomNames", "frmNR_NomTrans"},
              ledgerAndOneOf(&Rights::NominalLedger, {&Rights::NomAllReports, &Rights::NomRecReports}));
    insertAll(table,
              {"frmNR_Balancing", "frmNR_HighValue", "frmNR_SavedBankRec", "frmNR_BankRegister",
               "frmNR_VATPayments", "frmNR_FinStatement", "frmNR_ControlAccs", "frmNR_Daybooks",
               "frmNR_AuditTrail", "frmNR_TrialBalance", "frmNR_VatReturn", "frmNR_BankRec",
               "frmNR_BankRecItems"},
              needsAll({&Rights::NominalLedger, &Rights::NomAllReports}));
    insertAll(table,
              {"frmTR_MattersByRef", "frmTR_TimeLedger", "frmTR_LastTimeInput", "frmTR_TimeSheets",
               "frmTR_TimeWrittenOff", "frmTR_TimeUtil", "frmTR_TimeDisb", "frmTR_WIP", "frmTR_WorkingCap",
               "frmTR_BillingPerform"},
              needsRight(&Rights::TimeRec));
    insertAll(table,
              {"frmAR_Clients", "frmAR_AuditTrail", "frmAR_Matters", "frmAR_MattersByFE", "frmAR_MattersDate",
               "frmAR_Undertakings"},
              needsRight(&Rights::Archive));

    // The routines of record and transaction windows: what the window they serve needs.
    insertAll(table, {"Print_Matter_Details", "Print_Invoice", "Calc_Matter_Interest"}, clientRecord);
    table.insert(QStringLiteral("Print_Nominal_Transactions"),
                 ledgerAndOneOf(&Rights::NominalLedger, {&Rights::NomUpdateRec, &Rights::NomViewRec}));
    table.insert(QStringLiteral("Print_Bank_Rec_Statement"),
                 needsAll({&Rights::NominalLedger, &Rights::NomTrans}));

    // In the same order as the module numbers, as the loop below picks each name by module - 1.
    const QString moduleWindows[] = {QStringLiteral("frmClients"), QStringLiteral("frmCreditors"),
                                     QStringLiteral("frmNominal"), QStringLiteral("frmTime"),
                                     QStringLiteral("frmArchive")};
    for (int module = Clients; module <= Archive; ++module) {
        const Needs &ledger = moduleNeeds(module);
        table.insert(moduleWindows[module - 1], ledger);
        for (const TaskRow &task : tasksOf(module).tasks) {
            // A copy, so that adding the task's rights leaves the module's own needs as they were.
            Needs needs = ledger;
            // One right alone is no choice and joins the required ones; several become the
            // alternatives, and a task without any needs just its module's right. A task naming
            // one right under Clients thus ends with two required rights and no alternatives.
            if (task.anyOf.size() == 1)
                needs.rights.push_back(task.anyOf.front());
            else
                needs.anyOf = task.anyOf;
            // This would overwrite a manager flag set earlier, so the one for frmArchiveDelete is
            // put on after the loop.
            table.insert(task.window, needs);
        }
    }
    // Offered with the archive, it cannot be undone: MANAGER's alone.
    table[QStringLiteral("frmArchiveDelete")].manager = true;
    return table;
}

} // namespace

// A name without an entry gives an empty Needs, which holds() accepts for every user. A new window
// that requires a right therefore needs its entry in buildWindowRights or in the task table.
Needs windowNeeds(const QString &name)
{
    static const QHash<QString, Needs> table = buildWindowRights();
    return table.value(name);
}

namespace {

bool setupStepDue(const Needs &needs)
{
    // The steps due come back as bits, of which only this window's counts. The cheap tests stand
    // first: a window without a step never asks the data file, and neither does one opened before
    // the connection is.
    return needs.setupStep != 0 && common::DataConnection.isOpen() &&
           (datafiles::Setup_Steps_Due(common::DataConnection) & needs.setupStep) != 0;
}

// Leaves the manager flag out, as its callers test that themselves. For frmCR_Clients, a user with
// ClientLedger and CliRecReports passes, while one with CliAllReports but no ClientLedger fails in
// the loop.
bool holdsRights(const Needs &needs)
{
    for (const Right r : needs.rights)
        if (!(common::UserRights.*r))
            return false;
    // An empty list has to be let through first, since any_of over nothing is false.
    return needs.anyOf.empty() ||
           std::any_of(needs.anyOf.begin(), needs.anyOf.end(), [](Right r) { return common::UserRights.*r; });
}

} // namespace

bool holds(const Needs &needs)
{
    if (setupStepDue(needs))
        return true;
    return (!needs.manager || common::Is_Manager_User()) && holdsRights(needs);
}

// Reaches the same decision as holds(), turned round, and must be kept in step with it. The rights
// are tested before the manager, and the early return keeps a user who fails both from getting two
// messages.
bool refuse(const Needs &needs)
{
    if (setupStepDue(needs))
        return false;
    if (common::Refuse_Without_Right(holdsRights(needs)))
        return true;
    // The flag is tested first, or ordinary users would be refused windows that do not ask for the
    // manager.
    return needs.manager && common::Refuse_Unless_Manager();
}

bool mayRunTask(int module, const TaskRow &task)
{
    if (!holds(moduleNeeds(module)))
        return false;
    // Modules numbered after Time, such as the archive, do not depend on the period and pass 0
    // without asking for it.
    const int period = module <= Time ? common::Get_Current_Period() : 0;
    return !isTaskGreyed(task, common::UserRights, period);
}

} // namespace shell
