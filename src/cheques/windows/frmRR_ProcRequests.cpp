/*
 * Prints the cheque requests processed between two dates, either as a table or with a page for
 * each request. The window's common parts come from RequestReportWindow; the constructor adds its
 * rows to the base's grid and then calls finish(). okAllowed refuses a choice with neither account
 * type ticked, and Build_Report relies on that. The query narrows by date and processed state,
 * while users and account types are sifted in the loop, and both layouts are fed from the same
 * row.
 */
#include "cheques/windows/frmRR_ProcRequests.h"

#include "cheques/ChequeRecords.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "reportout/PageLayout.h"
#include "reportout/RepPrint.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace cheques {

namespace ui = platform::ui;

frmRR_ProcRequests::frmRR_ProcRequests() : RequestReportWindow(QStringLiteral("Processed from"))
{
    setWindowTitle(QStringLiteral("Processed Cheque Requests"));
    txtProcessedBy =
        userRow(1, 2, "txtProcessedBy", "cmdUserList", QStringLiteral("Processed by"), &cmdUserList);
    txtRequestedBy =
        userRow(2, 3, "txtRequestedBy", "cmdUserList1", QStringLiteral("Requested  by"), &cmdUserList1);
    chkClient = widgets::named<QCheckBox>(this, "chkClient", QStringLiteral("Client account"));
    chkOffice = widgets::named<QCheckBox>(this, "chkOffice", QStringLiteral("Office account"));
    chkOnePerPage = widgets::named<QCheckBox>(this, "chkOnePerPage", QStringLiteral("One request per page"));
    grid->addWidget(chkClient, 3, 0, 1, 6, Qt::AlignLeft);
    grid->addWidget(chkOffice, 4, 0, 1, 6, Qt::AlignLeft);
    grid->addWidget(chkOnePerPage, 5, 0, 1, 6, Qt::AlignLeft);
    finish();
}

bool frmRR_ProcRequests::Form_Load()
{
    if (!RequestReportWindow::Form_Load())
        return false;
    // Both types start ticked, so the untouched form leaves out neither and passes okAllowed.
    chkClient->setChecked(true);
    chkOffice->setChecked(true);
    return true;
}

bool frmRR_ProcRequests::okAllowed()
{
    if (chkClient->isChecked() || chkOffice->isChecked())
        return true;
    ui::MsgBox(QStringLiteral("You must specify as least one cheque type you want included in the report!"),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
    chkClient->setFocus();
    return false;
}

int frmRR_ProcRequests::Build_Report()
{
    const bool office = chkOffice->isChecked();
    const bool client = chkClient->isChecked();
    const bool onePerPage = chkOnePerPage->isChecked();
    const QString processedBy = txtProcessedBy->text();
    const QString requestedBy = txtRequestedBy->text();
    reportout::RepPrint rep;
    openReport(rep);
    // The last case means Office only because okAllowed has ruled out neither box being ticked.
    const QString account = office && client ? QStringLiteral("Client/Office A/c")
                            : client         ? QStringLiteral("Client A/c")
                                             : QStringLiteral("Office A/c");
    reportout::ReportColumns criteriaLine{0, 100};
    criteriaLine.boldAt({0});
    criteriaLine.setUp(rep);
    criteriaLine.print(rep, {account + QStringLiteral("   Processed from: ") + txtDate[0]->text() +
                             QStringLiteral("     to: ") + txtDate[1]->text() +
                             QStringLiteral("      Processed by: ") + processedBy +
                             QStringLiteral("        Requested by: ") + requestedBy});

    // The nine figures after the leading 0 match the nine headings and add up to 100, the figure
    // of the criteria line's single column. The column numbers below count from 0, so 3 is Ledger,
    // 5 is Type and 8 is Amount; a column put in between shifts them, and the values given to
    // list.print too.
    reportout::ReportColumns list{0, 10, 11, 12, 10, 6, 7, 10, 23, 11};
    list.headings({QStringLiteral("Date Proc."), QStringLiteral("Procssed By"),
                   QStringLiteral("Requested By"), QStringLiteral("Ledger"), QStringLiteral("Bank"),
                   QStringLiteral("Type"), QStringLiteral("Reference"), QStringLiteral("Details"),
                   QStringLiteral("Amount")});
    list.right({6});
    list.amounts({8}).whole({0}, reportout::WidestDate).whole({3}, reportout::WidestMatter);
    list.justify[5] = reportout::JustifyCentre;
    reportout::ReportColumns page{0, 15, 79};
    page.headings({QStringLiteral("Cheque Request"), QString()});
    page.boldAt({0});
    // A reference, so the layout set up here is the one printed through in the loop. The heading
    // goes out before the query and so appears even on a report without requests.
    reportout::ReportColumns &layout = onePerPage ? page : list;
    layout.setUp(rep);
    rep.DoColumnHeader();

    // The loop reads columns by position, so new ones belong at the end. The matter description is
    // a subquery rather than an inner join, so a request whose account matches no matter is still
    // reported. CR_Ident settles the order of requests processed on the same date.
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral("SELECT CR_DateProcessed, CR_ProcessedBy, CR_RequestedBy, CR_Account, CR_BankAc, "
                       "CR_ChequeType, CR_Reference, CR_Details, CR_Gross, CR_DateRequested, CR_Notes, "
                       "(SELECT Description FROM Matter_Details WHERE Number COLLATE NOCASE = CR_Account "
                       "COLLATE NOCASE) "
                       "FROM ChequeRequest WHERE CR_DateProcessed >= ? AND CR_DateProcessed <= ? AND "
                       "CR_ProcessedBy <> ? ORDER BY CR_DateProcessed, CR_Ident"),
        {fromDate(), toDate(), QStringLiteral("")});
    if (r.recordCount() > 0)
        reportout::Show_Progress(QStringLiteral("Creating Report"), r.recordCount());
    bool first = true;
    for (; !r.eof(); r.moveNext()) {
        // Stepped before the filter, since the total given to Show_Progress counts the rows that
        // are about to be skipped as well.
        reportout::Step_Progress();
        const QString type = r.value(5).toString();
        // An empty user box lets every user through; otherwise the name must match exactly, case
        // included.
        if ((!processedBy.isEmpty() && r.value(1).toString() != processedBy) ||
            (!requestedBy.isEmpty() && r.value(2).toString() != requestedBy) ||
            (type == kOfficeCheque && !office) || (type == kClientCheque && !client))
            continue;
        const QString amount =
            platform::runtime::Format(platform::db::currencyOf(r.value(8)), QStringLiteral("0.00"));
        const QString typeText = type == kOfficeCheque ? QStringLiteral("Office") : QStringLiteral("Client");
        if (!onePerPage) {
            list.print(rep, {shownDate(r.value(0)), r.value(1).toString(), r.value(2).toString(),
                             r.value(3).toString(), r.value(4).toString(), typeText, r.value(6).toString(),
                             r.value(7).toString(), amount});
            continue;
        }
        // The first request uses the heading already printed above, so three requests make two
        // page changes. The flag is cleared only after the filter, so skipped rows cause no empty
        // page.
        if (!first) {
            rep.DoPageNumber();
            rep.DoColumnHeader();
        }
        first = false;
        const QStringList rows[] = {
            {common::MatterTerm + QStringLiteral(":"),
             r.value(3).toString() + QStringLiteral(" - ") + r.value(11).toString()},
            {QStringLiteral("Date requested:"), shownDate(r.value(9))},
            {QStringLiteral("Requested by:"), r.value(2).toString()},
            {QStringLiteral("Date processed:"), shownDate(r.value(0))},
            {QStringLiteral("Processed by:"), r.value(1).toString()},
            {QStringLiteral("Account:"), typeText + QStringLiteral(" ") + r.value(4).toString()},
            {QStringLiteral("Reference:"), r.value(6).toString()},
            {QStringLiteral("Details:"), r.value(7).toString()},
            {QStringLiteral("Notes:"), r.value(10).toString()},
            {QStringLiteral("Amount:"), amount}};
        for (const QStringList &row : rows)
            page.print(rep, row);
    }
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace cheques
