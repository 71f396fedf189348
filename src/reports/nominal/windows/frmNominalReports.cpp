/*
 * Offers the nominal reports in one list and opens the window behind the chosen entry, and lets
 * other windows start a report for a single record. Both ways use the table built by chooserTable,
 * and printRecordReport also goes through the chooser window itself, so the limits on the user's
 * list hold there too. An entry is known by its position in the table, which the callers of
 * printRecordReport pass as its number.
 */
#include "reports/nominal/windows/frmNominalReports.h"

#include "common/Globals.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "reports/nominal/windows/NominalReportWindow.h"
#include "reports/nominal/windows/frmNR_AuditTrail.h"
#include "reports/nominal/windows/frmNR_BankRec.h"
#include "reports/nominal/windows/frmNR_BankRecItems.h"
#include "reports/nominal/windows/frmNR_BankReports.h"
#include "reports/nominal/windows/frmNR_ControlAccs.h"
#include "reports/nominal/windows/frmNR_Daybooks.h"
#include "reports/nominal/windows/frmNR_FinStatement.h"
#include "reports/nominal/windows/frmNR_NomNames.h"
#include "reports/nominal/windows/frmNR_NomTrans.h"
#include "reports/nominal/windows/frmNR_SavedBankRec.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"
#include "reports/nominal/windows/frmNR_VatReturn.h"

#include <QListWidget>

namespace nominalreports {

namespace ui = platform::ui;

frmNominalReports::frmNominalReports()
{
    setWindowTitle(QStringLiteral("Nominal Reports"));
}

bool frmNominalReports::Form_Load()
{
    // However it was opened: the task list and the module window only grey it out.
    if (!mayRunReport(ReportRight::AnyReports))
        return false;
    return ReportChooser::Form_Load();
}

// The order of the entries matters. printRecordReport uses one number for both the visible list
// and this table, and VatReturnEntry and NomTransEntry are such numbers. A report inserted in the
// middle shifts those after it, so check these constants and openToAll when the order changes.
reportout::ChooserTable frmNominalReports::chooserTable() const
{
    reportout::ChooserTable t;
    t.entries.push_back({QStringLiteral("Nominal Account Names"), reportout::reportWindow<frmNR_NomNames>()});
    t.entries.push_back(
        {QStringLiteral("Nominal Balances/Transactions"), reportout::reportWindow<frmNR_NomTrans>()});
    t.entries.push_back({QStringLiteral("Trial Balance"), reportout::reportWindow<frmNR_TrialBalance>()});
    t.entries.push_back({QStringLiteral("VAT Return"), reportout::reportWindow<frmNR_VatReturn>()});
    t.entries.push_back(
        {QStringLiteral("Financial Statement"), reportout::reportWindow<frmNR_FinStatement>()});
    t.entries.push_back({QStringLiteral("Control Account"), reportout::reportWindow<frmNR_ControlAccs>()});
    t.entries.push_back({QStringLiteral("Audit Trail"), reportout::reportWindow<frmNR_AuditTrail>()});
    t.entries.push_back({QStringLiteral("DayBooks"), reportout::reportWindow<frmNR_Daybooks>()});
    t.entries.push_back({QStringLiteral("Bank Reconciliation"), reportout::reportWindow<frmNR_BankRec>()});
    t.entries.push_back(
        {QStringLiteral("Saved Bank Reconciliation"), reportout::reportWindow<frmNR_SavedBankRec>()});
    t.entries.push_back({QStringLiteral("Reconciled Items"), reportout::reportWindow<frmNR_BankRecItems>()});
    t.entries.push_back(
        {QStringLiteral("Highest Value Bank Transactions"), reportout::reportWindow<frmNR_HighValue>()});
    t.entries.push_back({QStringLiteral("Bank Register"), reportout::reportWindow<frmNR_BankRegister>()});
    t.entries.push_back(
        {QStringLiteral("Client Balancing Statement"), reportout::reportWindow<frmNR_Balancing>()});
    t.entries.push_back({QStringLiteral("VAT Payments"), reportout::reportWindow<frmNR_VATPayments>()});
    t.openToAll = 2;
    // Read at each call, so the table follows the right held at that moment.
    t.holdsRight = common::UserRights.NomAllReports;
    t.withoutCsv = {VatReturnEntry};
    return t;
}

// The steps depend on each other: the chooser is shown first, its list then decides whether the
// entry may be run, and only then is the report window fetched, prepared, filled by the caller and
// run. A failure at one step ends the call before the next.
void frmNominalReports::printRecordReport(int entry,
                                          const std::function<void(reportout::ReportWindow &)> &fill)
{
    frmNominalReports *chooser = ui::Forms::instance<frmNominalReports>();
    // A child of the main window, as when the menu opens it, not a window of its own over the menu.
    if (!chooser->isVisible()) {
        // The cast gives null when the main form is absent or of another type, and the chooser is
        // then shown modeless on its own.
        auto *main = qobject_cast<ui::MdiMainForm *>(ui::Forms::mainForm());
        if (!(main ? main->showChild(chooser) : chooser->showModeless()))
            return;
    }
    // The record windows' own rights do not reach past the user's list.
    if (entry < 0 || entry >= chooser->lstRepList->count()) {
        // The entry was measured against the user's list, not the full table: with two reports
        // listed, 0 and 1 go on and 2 ends here.
        ui::MsgBox(QStringLiteral("You do not have the rights to run this report."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return;
    }
    const reportout::ChooserTable table = chooser->chooserTable();
    reportout::ReportWindow *report = table.entries.at(entry).window();
    if (!report)
        return;
    if (!chooser->prepareRecordReport(entry, *report)) {
        // The report window already exists at this point, so it is unloaded before leaving; fill
        // has not been called.
        report->unload();
        return;
    }
    // Filled after the preparation, so the caller's values are the last ones set before the report
    // runs.
    fill(*report);
    report->exec();
}

void frmNominalReports::printAccountTransactions(const QString &code)
{
    printRecordReport(NomTransEntry, [code](reportout::ReportWindow &window) {
        // The cast ties NomTransEntry to its window: if that entry led to another kind of report,
        // showAccount would be skipped and the report would run without the account.
        if (auto *report = qobject_cast<frmNR_NomTrans *>(&window))
            report->showAccount(code);
    });
}

} // namespace nominalreports
