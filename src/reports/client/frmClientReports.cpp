/*
 * Builds the menu of client and matter reports, pairing each entry's text with a function that
 * fetches its window, and offers a direct way to print one matter's details. The base chooser
 * receives the table from chooserTable and works from it. Entries are known by their position, so
 * the order of the list is tied to the numbers at its end and to MatterDetailsEntry. The wording
 * follows the configurable terms for matter, fee earner, cost and the like, which are read when
 * the table is built.
 */
#include "reports/client/frmClientReports.h"

#include "common/Globals.h"
#include "platform/ui/MessageBox.h"
#include "reports/client/frmCR_Bills.h"
#include "reports/client/frmCR_Clients.h"
#include "reports/client/frmCR_ClientsDB.h"
#include "reports/client/frmCR_Interest.h"
#include "reports/client/frmCR_MatterLabels.h"
#include "reports/client/frmCR_MatterLists.h"
#include "reports/client/frmCR_MatterStat.h"
#include "reports/client/frmCR_Matters.h"
#include "reports/client/frmCR_MattersBatch.h"
#include "reports/client/frmCR_NamesAddresses.h"
#include "reports/client/frmCR_RefCodes.h"
#include "reports/client/frmCR_Undertakings.h"

namespace clientreports {

using common::MatterTerm;
namespace ui = platform::ui;

namespace {
namespace chooser {

// Returns a function rather than a window: the form's instance is asked for when the entry is
// used, so building the table does not create the windows it lists.
template <class T> std::function<reportout::ReportWindow *()> window()
{
    return [] { return ui::Forms::instance<T>(); };
}

} // namespace chooser
} // namespace

frmClientReports::frmClientReports()
{
    setWindowTitle(QStringLiteral("Client/Matter Reports"));
}

// Replaces the constructor's fixed title with one that uses the configured word for a matter, then
// lets the base class load.
bool frmClientReports::Form_Load()
{
    setWindowTitle(QStringLiteral("Client\\") + MatterTerm + QStringLiteral(" Reports"));
    return ReportChooser::Form_Load();
}

// An entry inserted or moved shifts those after it, so openToAll, withoutCsv and
// MatterDetailsEntry must be checked with it.
reportout::ChooserTable frmClientReports::chooserTable() const
{
    // The blanks and dots make an entry read as a continuation of the full title above it, so
    // these entries must stay below the title they belong to.
    const QString by = QStringLiteral("       ...... By ");
    const QString fe = common::FeeEarnerTerm;
    const QString mt = common::MatterTypeTerm;
    const QString cost = common::CostTerm;
    reportout::ChooserTable t;
    t.entries.push_back({QStringLiteral("Client Details"), chooser::window<frmCR_Clients>()});
    t.entries.push_back(
        {QStringLiteral("Client Names and Addresses"), chooser::window<frmCR_NamesAddresses>()});
    t.entries.push_back(
        {QStringLiteral("Client Details By Database Codes"), chooser::window<frmCR_ClientsDB>()});
    t.entries.push_back({MatterTerm + QStringLiteral(" Details"), chooser::window<frmCR_Matters>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Details Batch"), chooser::window<frmCR_MattersBatch>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Balances to Period/Date"), chooser::window<frmCR_MattersPeriod>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral("s By Reference"), chooser::window<frmCR_MattersByRef>()});
    t.entries.push_back({by + fe, chooser::window<frmCR_MattersByFE>()});
    t.entries.push_back({by + mt, chooser::window<frmCR_MattersByMT>()});
    t.entries.push_back(
        {QStringLiteral("       ...... By Date Opened"), chooser::window<frmCR_MattersDate>()});
    t.entries.push_back({QStringLiteral("       ...... By Status"), chooser::window<frmCR_MatterStatus>()});
    t.entries.push_back({QStringLiteral("       ...... By Client ") + common::PartnerTerm,
                         chooser::window<frmCR_MatterByCP>()});
    t.entries.push_back({by + common::LimitationTerm, chooser::window<frmCR_MattersLimit>()});
    t.entries.push_back(
        {QStringLiteral("       ...... By Diary Date"), chooser::window<frmCR_MattersDiary>()});
    t.entries.push_back({QStringLiteral("       ...... By Property/Loan/Settlement Value"),
                         chooser::window<frmCR_MattersValue>()});
    t.entries.push_back(
        {QStringLiteral("       ...... Having Had Negative Balances"), chooser::window<frmCR_MattersNeg>()});
    t.entries.push_back(
        {QStringLiteral("Interest On Client Accounts"), chooser::window<frmCR_InterestClient>()});
    t.entries.push_back({QStringLiteral("Interest On Account"), chooser::window<frmCR_InterestAccount>()});
    t.entries.push_back({QStringLiteral("Dormant ") + MatterTerm + QStringLiteral("s"),
                         chooser::window<frmCR_MattersDormant>()});
    t.entries.push_back({MatterTerm + QStringLiteral(" Labels"), chooser::window<frmCR_MatterLabels>()});
    t.entries.push_back(
        {QStringLiteral("Unbilled ") + common::DisbursementsTerm, chooser::window<frmCR_Unbilled>()});
    t.entries.push_back({QStringLiteral("Outstanding Bills"), chooser::window<frmCR_Outstanding>()});
    t.entries.push_back({QStringLiteral("Top Billed Clients"), chooser::window<frmCR_TopBilledClients>()});
    t.entries.push_back({QStringLiteral("All Bills By ") + fe, chooser::window<frmCR_BillsFeeEarner>()});
    // The same text as the matter type entry further up, but here it continues "All Bills By" and
    // opens a bills report; the text alone does not identify an entry.
    t.entries.push_back({by + mt, chooser::window<frmCR_BillsMatType>()});
    t.entries.push_back(
        {QStringLiteral("       ...... By Client Type"), chooser::window<frmCR_BillsClientType>()});
    t.entries.push_back(
        {cost + QStringLiteral(" Payments By ") + fe, chooser::window<frmCR_CostPaymentsFE>()});
    t.entries.push_back(
        {cost + QStringLiteral(" Payments By ") + mt, chooser::window<frmCR_CostPaymentsMT>()});
    t.entries.push_back({QStringLiteral("Bills Issued To Client"), chooser::window<frmCR_BillsToClient>()});
    t.entries.push_back({QStringLiteral("Statements"), chooser::window<frmCR_Statements>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Ledger Statements"), chooser::window<frmCR_MatterStat>()});
    t.entries.push_back({QStringLiteral("Reference Codes"), chooser::window<frmCR_RefCodes>()});
    t.entries.push_back({QStringLiteral("Undertakings"), chooser::window<frmCR_Undertakings>()});
    // The five are the entries at 0 to 4, from the client details to the matter details batch.
    t.openToAll = 5;
    // The user's right is copied in as it stands when the table is built.
    t.holdsRight = common::UserRights.CliAllReports;
    // Positions count from 0: the client details, the client details by database codes, the matter
    // details and their batch. Names and addresses, at 1, is not among them.
    t.withoutCsv = {0, 2, 3, 4};
    return t;
}

// Runs the matter details report for one matter without a choice from the menu. The chooser has to
// be on screen first because it prepares the report as it would for its own entry.
void frmClientReports::printMatterDetails(const QString &matter, bool runningBalance)
{
    frmClientReports *chooser = ui::Forms::instance<frmClientReports>();
    // showModeless is called only if the chooser is not already visible; if it cannot be shown,
    // nothing is printed.
    if (!chooser->isVisible() && !chooser->showModeless())
        return;
    frmCR_Matters *report = ui::Forms::instance<frmCR_Matters>();
    if (!chooser->prepareRecordReport(MatterDetailsEntry, *report)) {
        // The instance was fetched before the preparation failed, so it is unloaded rather than
        // left behind unused.
        report->unload();
        return;
    }
    // The same reference at both ends narrows the range to this one matter. A text of any other
    // length leaves the window's range as it is, and the report still runs.
    if (matter.size() == 9) {
        report->FromReference = matter;
        report->ToReference = matter;
    }
    // These are set after the preparation and before exec, so that the window opens with them.
    report->IncludeTrans = true;
    report->ShowRunBalance = runningBalance;
    report->exec();
}

} // namespace clientreports
