/*
 * Feeds the general report chooser with the client reports and decides who may open it. Form_Load
 * checks the rights, chooserTable lists the captions with the windows they start, and
 * printMatterDetails goes straight to one report for one matter. The flag forMatterRecord links
 * the last of these to the next Form_Load, which uses it once and clears it. Entries are known by
 * their position in the list, so its order is part of the rules here.
 */
#include "reports/client/windows/frmClientReports.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/MessageBox.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_ClientsDB.h"
#include "reports/client/windows/frmCR_Interest.h"
#include "reports/client/windows/frmCR_MatterLabels.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "reports/client/windows/frmCR_MatterStat.h"
#include "reports/client/windows/frmCR_Matters.h"
#include "reports/client/windows/frmCR_MattersBatch.h"
#include "reports/client/windows/frmCR_NamesAddresses.h"
#include "reports/client/windows/frmCR_RefCodes.h"
#include "reports/client/windows/frmCR_Undertakings.h"

namespace clientreports {

using common::MatterTerm;
namespace ui = platform::ui;

frmClientReports::frmClientReports()
{
    // A provisional title. Form_Load replaces it with one that uses the configured word for a
    // matter.
    setWindowTitle(QStringLiteral("Client/Matter Reports"));
}

bool frmClientReports::Form_Load()
{
    const common::Rights &r = common::UserRights;
    // Either report right is enough to enter. Rights to update or view a record count only while
    // forMatterRecord is set, that is, when printMatterDetails is opening the chooser.
    const bool held =
        r.CliAllReports || r.CliRecReports || (forMatterRecord && (r.CliUpdateRec || r.CliViewRec));
    // Cleared before the refusal below can return, so the exception covers a single load. If it
    // stayed set, a later opening from elsewhere would also pass on record rights alone.
    forMatterRecord = false;
    if (common::Refuse_Without_Right(held))
        return false;
    setWindowTitle(QStringLiteral("Client\\") + MatterTerm + QStringLiteral(" Reports"));
    return ReportChooser::Form_Load();
}

reportout::ChooserTable frmClientReports::chooserTable() const
{
    // The spaces and dots make an entry read as a continuation of the full caption above it. Such
    // an entry only makes sense below its own group and has to move with it.
    const QString by = QStringLiteral("       ...... By ");
    const QString fe = common::FeeEarnerTerm;
    const QString mt = common::MatterTypeTerm;
    const QString cost = common::CostTerm;
    reportout::ChooserTable t;
    t.entries.push_back({QStringLiteral("Client Details"), reportout::reportWindow<frmCR_Clients>()});
    t.entries.push_back(
        {QStringLiteral("Client Names and Addresses"), reportout::reportWindow<frmCR_NamesAddresses>()});
    t.entries.push_back(
        {QStringLiteral("Client Details By Database Codes"), reportout::reportWindow<frmCR_ClientsDB>()});
    // This is position 3, the value of MatterDetailsEntry. Adding or removing an entry above it
    // shifts that constant as well as the positions in withoutCsv and the group counted by
    // openToAll.
    t.entries.push_back({MatterTerm + QStringLiteral(" Details"), reportout::reportWindow<frmCR_Matters>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Details Batch"), reportout::reportWindow<frmCR_MattersBatch>()});
    t.entries.push_back({MatterTerm + QStringLiteral(" Balances to Period/Date"),
                         reportout::reportWindow<frmCR_MattersPeriod>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral("s By Reference"), reportout::reportWindow<frmCR_MattersByRef>()});
    t.entries.push_back({by + fe, reportout::reportWindow<frmCR_MattersByFE>()});
    t.entries.push_back({by + mt, reportout::reportWindow<frmCR_MattersByMT>()});
    t.entries.push_back(
        {QStringLiteral("       ...... By Date Opened"), reportout::reportWindow<frmCR_MattersDate>()});
    t.entries.push_back(
        {QStringLiteral("       ...... By Status"), reportout::reportWindow<frmCR_MatterStatus>()});
    t.entries.push_back({QStringLiteral("       ...... By Client ") + common::PartnerTerm,
                         reportout::reportWindow<frmCR_MatterByCP>()});
    t.entries.push_back({by + common::LimitationTerm, reportout::reportWindow<frmCR_MattersLimit>()});
    t.entries.push_back(
        {QStringLiteral("       ...... By Diary Date"), reportout::reportWindow<frmCR_MattersDiary>()});
    t.entries.push_back({QStringLiteral("       ...... By Property/Loan/Settlement Value"),
                         reportout::reportWindow<frmCR_MattersValue>()});
    t.entries.push_back({QStringLiteral("       ...... Having Had Negative Balances"),
                         reportout::reportWindow<frmCR_MattersNeg>()});
    t.entries.push_back(
        {QStringLiteral("Interest On Client Accounts"), reportout::reportWindow<frmCR_InterestClient>()});
    t.entries.push_back(
        {QStringLiteral("Interest On Account"), reportout::reportWindow<frmCR_InterestAccount>()});
    t.entries.push_back({QStringLiteral("Dormant ") + MatterTerm + QStringLiteral("s"),
                         reportout::reportWindow<frmCR_MattersDormant>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Labels"), reportout::reportWindow<frmCR_MatterLabels>()});
    t.entries.push_back(
        {QStringLiteral("Unbilled ") + common::DisbursementsTerm, reportout::reportWindow<frmCR_Unbilled>()});
    t.entries.push_back({QStringLiteral("Outstanding Bills"), reportout::reportWindow<frmCR_Outstanding>()});
    t.entries.push_back(
        {QStringLiteral("Top Billed Clients"), reportout::reportWindow<frmCR_TopBilledClients>()});
    t.entries.push_back(
        {QStringLiteral("All Bills By ") + fe, reportout::reportWindow<frmCR_BillsFeeEarner>()});
    // This caption is the same text as the one for matters further up, but here it continues the
    // bills and starts a different window. Captions are therefore not unique, and an entry can't
    // be found by its text.
    t.entries.push_back({by + mt, reportout::reportWindow<frmCR_BillsMatType>()});
    t.entries.push_back(
        {QStringLiteral("       ...... By Client Type"), reportout::reportWindow<frmCR_BillsClientType>()});
    t.entries.push_back(
        {cost + QStringLiteral(" Payments By ") + fe, reportout::reportWindow<frmCR_CostPaymentsFE>()});
    t.entries.push_back(
        {cost + QStringLiteral(" Payments By ") + mt, reportout::reportWindow<frmCR_CostPaymentsMT>()});
    t.entries.push_back(
        {QStringLiteral("Bills Issued To Client"), reportout::reportWindow<frmCR_BillsToClient>()});
    t.entries.push_back({QStringLiteral("Statements"), reportout::reportWindow<frmCR_Statements>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Ledger Statements"), reportout::reportWindow<frmCR_MatterStat>()});
    t.entries.push_back({QStringLiteral("Reference Codes"), reportout::reportWindow<frmCR_RefCodes>()});
    t.entries.push_back({QStringLiteral("Undertakings"), reportout::reportWindow<frmCR_Undertakings>()});
    // Counts from the top of the list: positions 0 to 4, from Client Details to the batch of
    // matter details, are the ones left to a user without the right to all reports.
    t.openToAll = 5;
    t.holdsRight = common::UserRights.CliAllReports;
    // List positions again: Client Details, the details by database codes, the matter details and
    // their batch. Position 1, the names and addresses, isn't among them.
    t.withoutCsv = {0, 2, 3, 4};
    return t;
}

void frmClientReports::printMatterDetails(const QString &matter, bool runningBalance)
{
    frmClientReports *chooser = ui::Forms::instance<frmClientReports>();
    // The flag is raised only when the chooser is not loaded yet, because Form_Load is what clears
    // it. On a chooser that is already open no load follows, and the flag would linger until some
    // later one.
    chooser->forMatterRecord = !chooser->isLoaded();
    // A null result means that no report window could be prepared, and the call ends without
    // printing.
    frmCR_Matters *report = chooser->prepareMatterReport<frmCR_Matters>(MatterDetailsEntry, matter);
    if (!report)
        return;
    // Has to be set before exec, which runs the report window with the options it holds by then.
    report->ShowRunBalance = runningBalance;
    report->exec();
}

} // namespace clientreports
