/*
 * Holds the fixed task list of each module and decides whether a task is greyed. Each module but
 * Messages has one builder, which fills its rows through the small helpers task, viaModule and
 * special, nested so that a row starts plain and gains its extras on the way out. tasksOf builds
 * the lists together on its first call and then hands out references to them. isTaskGreyed keeps
 * no state: the caller passes in the user's rights and the period with each row. Nothing here
 * opens a window; a row only names it.
 */
#include "shell/windows/TaskTable.h"

namespace shell {

using common::Rights;

namespace {

// Short names that keep the rows below readable. A kPlaced row also needs a WindowPlace: with a
// null place, openWindow shows the window as a plain child.
constexpr OpenKind kChild = OpenKind::Child;
constexpr OpenKind kPlaced = OpenKind::Placed;

// Leaves the fields it has no parameter for at the defaults of TaskRow: no module window, no
// global, no special. The strings and the rights are taken by value and moved in, so a list such
// as post is copied for each row and can be used again for the next.
TaskRow task(QString caption, int icon, QString tip, bool fromYearEnd, std::vector<Right> anyOf,
             QString window, OpenKind kind = kChild, common::WindowPlace *place = nullptr)
{
    TaskRow row;
    row.caption = std::move(caption);
    row.icon = icon;
    row.toolTip = std::move(tip);
    // Wins over the rights: isTaskGreyed tests it first, so from period 13 even a user who holds
    // the right finds the task greyed.
    row.greyFromYearEnd = fromYearEnd;
    // An empty list means that no right is asked for, not that nobody may run the task.
    row.anyOf = std::move(anyOf);
    row.window = std::move(window);
    row.kind = kind;
    // The address of a shared placement, which the row does not own; it has to outlive the table,
    // which lasts for the rest of the run.
    row.place = place;
    return row;
}

// A record task: the module window's own button when it is open, else the record window on a fixed account.
TaskRow viaModule(TaskRow row, QString moduleWindow, QString procedure, QString *global, QString value)
{
    // The row arrives already built by task, so its own window stays in place as the fallback for
    // when the module window is closed.
    row.moduleWindow = std::move(moduleWindow);
    row.moduleProcedure = std::move(procedure);
    // Only the address is stored; building the table does not write to the global.
    row.global = global;
    row.globalValue = std::move(value);
    return row;
}

// Returns the changed row, so it can wrap a call of task inside a list. archiveTasks also sets the
// field directly on its Record row.
TaskRow special(TaskRow row, TaskSpecial what)
{
    row.special = what;
    return row;
}

// Record accepts either of two rights, so a user who may only view records still gets it, while
// the posting tasks ask for CliTrans alone. Reports and Charts pass false and so stay available
// from period 13. Texts with MatterTerm or CostTerm are joined when the list is built: with
// CostTerm as Bill, the captions read Issue Bills and Pay Bill.
ModuleTasks clientTasks()
{
    // Points to a member of Rights and holds no value: it says which right to look at, and
    // isTaskGreyed reads it from the Rights object it is given. The table therefore need not be
    // rebuilt for another user.
    const std::vector<Right> post = {&Rights::CliTrans};
    using namespace common;
    // Windows are given by name, so a misspelt one still compiles; it shows up only when
    // openWindow cannot find it and gives the "not available yet" message.
    return {QStringLiteral("Client Tasks"),
            {viaModule(task(QStringLiteral("Record"), 1,
                            QStringLiteral("Client/") + MatterTerm + QStringLiteral(" Details"), true,
                            {&Rights::CliUpdateRec, &Rights::CliViewRec}, QStringLiteral("frmClientDetails"),
                            kPlaced, &ClientDetailsPlace),
                       QStringLiteral("frmClients"), QStringLiteral("cmdClientRecord_Click"),
                       &CurrentClientRef, QStringLiteral("ZZZ999")),
             task(QStringLiteral("Reports"), 2, QStringLiteral("Client Reports"), false,
                  {&Rights::CliAllReports, &Rights::CliRecReports}, QStringLiteral("frmClientReports")),
             special(task(QStringLiteral("Charts"), 3, QStringLiteral("Client Charts"), false,
                          {&Rights::CliCharts}, QStringLiteral("frmClientChart"), kPlaced, &ClientChartPlace),
                     TaskSpecial::Charts),
             task(QStringLiteral("Payments"), 4, QStringLiteral("Client & Office Account Payments"), true,
                  post, QStringLiteral("frmClientPayments"), kPlaced, &ClientPaymentsPlace),
             task(QStringLiteral("Receipts"), 5, QStringLiteral("Client & Office Account Receipts"), true,
                  post, QStringLiteral("frmClientReceipts"), kPlaced, &ClientReceiptsPlace),
             task(QStringLiteral("Issue ") + CostTerm + QStringLiteral("s"), 6,
                  QStringLiteral("Issue ") + CostTerm + QStringLiteral("s"), true, post,
                  QStringLiteral("frmIssueCosts")),
             task(QStringLiteral("Pay ") + CostTerm, 7, CostTerm + QStringLiteral(" Payment"), true, post,
                  QStringLiteral("frmCostPayment")),
             task(QStringLiteral("Credit Note"), 8, QStringLiteral("Credit Note"), true, post,
                  QStringLiteral("frmCreditNote")),
             task(QStringLiteral("Misc. Charges"), 9, QStringLiteral("Miscellaneous Charges"), true, post,
                  QStringLiteral("frmMisCharges"), kPlaced, &MisChargesPlace),
             task(QStringLiteral("Transfer"), 10, QStringLiteral("Client Transfer"), true, post,
                  QStringLiteral("frmTransfers")),
             task(QStringLiteral("Batch Transfers"), 22, QStringLiteral("Client Batch Transfers"), true, post,
                  QStringLiteral("frmClientBatchTransfer")),
             task(QStringLiteral("Memo"), 11, QStringLiteral("Client Ledger Memo"), true, post,
                  QStringLiteral("frmClientMemo")),
             task(QStringLiteral("Can. Paid Bill(N.O)"), 21, QStringLiteral("Cancel Paid Bill (No Outlay)"),
                  true, post, QStringLiteral("frmCancelPaidBill"))}};
}

// Record and Transactions name different procedures of frmCreditors, and their fallback value for
// CurrentSupplierRef is a single space where the client list has ZZZ999. Both take the update or
// the view right, but only Record is greyed from period 13: a user with SupViewRec then keeps
// Transactions and loses Record.
ModuleTasks supplierTasks()
{
    // Covers the rows from Invoices down; holding SupUpdateRec does not ungrey them.
    const std::vector<Right> post = {&Rights::SupTrans};
    const std::vector<Right> view = {&Rights::SupUpdateRec, &Rights::SupViewRec};
    using namespace common;
    return {QStringLiteral("Supplier Tasks"),
            {viaModule(task(QStringLiteral("Record"), 1, QStringLiteral("Supplier Account Details"), true,
                            view, QStringLiteral("frmCreditorDetails"), kPlaced, &CreditorDetailsPlace),
                       QStringLiteral("frmCreditors"), QStringLiteral("cmdCreditorRecord_Click"),
                       &CurrentSupplierRef, QStringLiteral(" ")),
             task(QStringLiteral("Reports"), 2, QStringLiteral("Supplier Reports"), false,
                  {&Rights::SupAllReports, &Rights::SupRecReports}, QStringLiteral("frmCreditorReports")),
             viaModule(task(QStringLiteral("Transactions"), 12, QStringLiteral("Supplier Transactions"),
                            false, view, QStringLiteral("frmCreditorTrans"), kPlaced, &CreditorTransPlace),
                       QStringLiteral("frmCreditors"), QStringLiteral("cmdCreditorTrans_Click"),
                       &CurrentSupplierRef, QStringLiteral(" ")),
             task(QStringLiteral("Invoices"), 6, QStringLiteral("Supplier Invoices"), true, post,
                  QStringLiteral("frmCreditorInvoice"), kPlaced, &CreditorInvoicePlace),
             task(QStringLiteral("Payments"), 7, QStringLiteral("Supplier Payments"), true, post,
                  QStringLiteral("frmCreditorPayments"), kPlaced, &CreditorPaymentsPlace),
             task(QStringLiteral("Credit Notes"), 8, QStringLiteral("Supplier Credit Notes"), true, post,
                  QStringLiteral("frmCreditorCredit"), kPlaced, &CreditorCreditPlace),
             task(QStringLiteral("Pay/Allocate"), 13, QStringLiteral("Supplier Payment & Allocation"), true,
                  post, QStringLiteral("frmCreditorAllocPayment"), kPlaced, &CreditorAllocPaymentPlace),
             task(QStringLiteral("Memo"), 11, QStringLiteral("Supplier Ledger Memo"), true, post,
                  QStringLiteral("frmCreditorMemo")),
             task(QStringLiteral("Cancel Payment"), 21, QStringLiteral("Cancel Supplier Payment"), true, post,
                  QStringLiteral("frmCancelCreditorPayment"))}};
}

// Follows the pattern of the supplier list. The module window and procedure must be spelt as they
// were given to registerProcedure: runProcedure looks for the joined key, here
// frmNominal.cmdNominalRecord_Click, and returns false without a message when there is no match.
ModuleTasks nominalTasks()
{
    const std::vector<Right> post = {&Rights::NomTrans};
    const std::vector<Right> view = {&Rights::NomUpdateRec, &Rights::NomViewRec};
    using namespace common;
    return {QStringLiteral("Nominal Tasks"),
            {viaModule(task(QStringLiteral("Record"), 1, QStringLiteral("Nominal Account Details"), true,
                            view, QStringLiteral("frmNominalDetails"), kPlaced, &NominalDetailsPlace),
                       QStringLiteral("frmNominal"), QStringLiteral("cmdNominalRecord_Click"),
                       &CurrentNominalCode, QStringLiteral(" ")),
             task(QStringLiteral("Reports"), 2, QStringLiteral("Nominal Reports"), false,
                  {&Rights::NomAllReports, &Rights::NomRecReports}, QStringLiteral("frmNominalReports")),
             viaModule(task(QStringLiteral("Transactions"), 12, QStringLiteral("Nominal Transactions"), false,
                            view, QStringLiteral("frmNominalTrans"), kPlaced, &NominalTransPlace),
                       QStringLiteral("frmNominal"), QStringLiteral("cmdNominalTrans_Click"),
                       &CurrentNominalCode, QStringLiteral(" ")),
             task(QStringLiteral("Payments"), 4, QStringLiteral("Nominal Payments"), true, post,
                  QStringLiteral("frmNominalPayments"), kPlaced, &NominalPaymentsPlace),
             task(QStringLiteral("Receipts"), 5, QStringLiteral("Nominal Receipts"), true, post,
                  QStringLiteral("frmNominalReceipts"), kPlaced, &NominalReceiptsPlace),
             task(QStringLiteral("Bank Rec."), 14, QStringLiteral("Bank Reconciliation"), true, post,
                  QStringLiteral("frmBankRec"), kPlaced, &BankRecPlace),
             task(QStringLiteral("Journals"), 15, QStringLiteral("Journal Entries"), true, post,
                  QStringLiteral("frmJournalEntries"), kPlaced, &JournalEntriesPlace),
             task(QStringLiteral("Memo"), 11, QStringLiteral("Nominal Ledger Memo"), true, post,
                  QStringLiteral("frmNominalMemo")),
             task(QStringLiteral("Office Transfer"), 10, QStringLiteral("Office Bank Transfer"), true, post,
                  QStringLiteral("frmNominalTransfers"))}};
}

// No row asks for a right, so only the period can grey these tasks. From period 13 Reports and
// Time Memo remain, whereas the memos of clients, suppliers and nominal are greyed then.
ModuleTasks timeTasks()
{
    using namespace common;
    return {QStringLiteral("Time Tasks"),
            {task(QStringLiteral("Reports"), 2, QStringLiteral("Time Recording Reports"), false, {},
                  QStringLiteral("frmTimeReports")),
             task(QStringLiteral("Time Sheet"), 16, QStringLiteral("Enter Time Sheet"), true, {},
                  QStringLiteral("frmTimeSheets"), kPlaced, &TimeSheetsPlace),
             task(QStringLiteral("Record Time"), 17, QStringLiteral("Record Time Directly"), true, {},
                  QStringLiteral("frmTimeRec")),
             task(QStringLiteral("Enter Time"), 18, QStringLiteral("Make a Time Entry"), true, {},
                  QStringLiteral("frmTimeEntry")),
             task(QStringLiteral("Transfer Time"), 10, QStringLiteral("Transfer Time"), true, {},
                  QStringLiteral("frmTimeTransfers")),
             task(QStringLiteral("Write Off Time"), 19, QStringLiteral("Write Off Time"), true, {},
                  QStringLiteral("frmTimeWriteOff")),
             task(QStringLiteral("Time Memo"), 11, QStringLiteral("Time Memo"), false, {},
                  QStringLiteral("frmTimeMemo"))}};
}

// Each row passes false and an empty rights list, so isTaskGreyed never greys an archive task.
ModuleTasks archiveTasks()
{
    using namespace common;
    // Filled in field by field, as there is no global to set first: global stays null, so code
    // that runs a task must test it before writing through it.
    TaskRow record = task(QStringLiteral("Record"), 1, QStringLiteral("Archive Details"), false, {},
                          QStringLiteral("frmArchiveDetails"), kPlaced, &ArchiveDetailsPlace);
    record.moduleWindow = QStringLiteral("frmArchive");
    record.moduleProcedure = QStringLiteral("cmdRecord_Click");
    record.special = TaskSpecial::ArchiveRecord;
    // Delete Archive is the one row in these lists that opens modally.
    return {QStringLiteral("Archive Tasks"),
            {record,
             task(QStringLiteral("Reports"), 2, QStringLiteral("Archive Reports"), false, {},
                  QStringLiteral("frmArchiveReports")),
             special(task(QStringLiteral("Delete Archive"), 20,
                          QStringLiteral("Delete Archived ") + MatterTerm + QStringLiteral("s"), false, {},
                          QStringLiteral("frmArchiveDelete"), OpenKind::Modal),
                     TaskSpecial::DeleteArchive)}};
}

} // namespace

// Modules count from 1 and the vector from 0, so Clients (1) is element 0 and Archive (5) is
// element 4. The builders must stand in the order of the Module enum; swapping two would give a
// module the other's tasks without any error. The reference stays valid for the rest of the run.
const ModuleTasks &tasksOf(int module)
{
    // Built once. MatterTerm and CostTerm are read at that moment, so they must hold their final
    // words before the first call; a later change does not reach the captions. The empty last
    // entry stands for Messages.
    static const std::vector<ModuleTasks> modules = {clientTasks(), supplierTasks(), nominalTasks(),
                                                     timeTasks(),   archiveTasks(),  ModuleTasks{}};
    // Static because it is returned by reference. Numbers below 1 or above 6 get this empty list,
    // so a caller can loop over the tasks without checking the number first.
    static const ModuleTasks none;
    if (module < 1 || module > static_cast<int>(modules.size()))
        return none;
    return modules[static_cast<size_t>(module - 1)];
}

// The period is tested before the rights. For client Payments with CliTrans held, period 12 gives
// false and period 13 gives true; without CliTrans both give true.
bool isTaskGreyed(const TaskRow &task, const Rights &rights, int period)
{
    if (task.greyFromYearEnd && period >= 13)
        return true;
    // Must come before the loop: an empty list would pass through it without a hit and end at
    // true, greying the tasks that need no right.
    if (task.anyOf.empty())
        return false;
    // One held right is enough. For client Record with CliUpdateRec false and CliViewRec true, the
    // second pass returns false.
    for (const Right right : task.anyOf)
        if (rights.*right)
            return false;
    return true;
}

} // namespace shell
