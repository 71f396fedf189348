/*
 * Prints the requests dated in the chosen range that have not been processed, one line each.
 * RequestReportWindow supplies the dates and the shared controls; the constructor adds only the
 * requester row before finish(). Build_Report writes the criteria and headings, then lets the
 * query pick dates and state and the loop pick the requester.
 */
#include "cheques/windows/frmRR_UnProcRequests.h"

#include "cheques/ChequeRecords.h"
#include "common/DataConnection.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"
#include "reportout/PageLayout.h"
#include "reportout/RepPrint.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"

#include <QLineEdit>

namespace cheques {

frmRR_UnProcRequests::frmRR_UnProcRequests() : RequestReportWindow(QStringLiteral("Requested from"))
{
    setWindowTitle(QStringLiteral("Unprocessed Cheque Requests"));
    txtRequestedBy =
        userRow(1, 3, "txtRequestedBy", "cmdUserList1", QStringLiteral("Requested  by"), &cmdUserList1);
    finish();
}

int frmRR_UnProcRequests::Build_Report()
{
    const QString requestedBy = txtRequestedBy->text();
    reportout::RepPrint rep;
    openReport(rep);
    reportout::ReportColumns criteriaLine{0, 100};
    criteriaLine.boldAt({0});
    criteriaLine.setUp(rep);
    criteriaLine.print(rep, {QStringLiteral("Requested from: ") + txtDate[0]->text() +
                             QStringLiteral("     to: ") + txtDate[1]->text() +
                             QStringLiteral("        Requested by: ") + requestedBy});
    // The nine figures after the 0 again add up to 100. There is no processor column here, so
    // Ledger and Type are numbered 2 and 4, one lower than in frmRR_ProcRequests; the Notes column
    // brings Reference back to 6.
    reportout::ReportColumns list{0, 10, 12, 10, 6, 7, 17, 10, 17, 11};
    list.headings({QStringLiteral("Date Req."), QStringLiteral("Requested By"), QStringLiteral("Ledger"),
                   QStringLiteral("Bank"), QStringLiteral("Type"), QStringLiteral("Notes"),
                   QStringLiteral("Reference"), QStringLiteral("Details"), QStringLiteral("Amount")});
    list.right({6});
    list.amounts({8}).whole({0}, reportout::WidestDate).whole({2}, reportout::WidestMatter);
    list.justify[4] = reportout::JustifyCentre;
    list.setUp(rep);
    rep.DoColumnHeader();
    // The columns are selected in the order they are printed, so value n goes to column n. Both
    // end dates are included, and CR_Ident orders requests made on the same day.
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT CR_DateRequested, CR_RequestedBy, CR_Account, CR_BankAc, CR_ChequeType, CR_Notes, "
            "CR_Reference, CR_Details, CR_Gross FROM ChequeRequest WHERE CR_DateRequested >= ? AND "
            "CR_DateRequested <= ? AND CR_ProcessedBy = ? ORDER BY CR_DateRequested, CR_Ident"),
        {fromDate(), toDate(), QStringLiteral("")});
    if (r.recordCount() > 0)
        reportout::Show_Progress(QStringLiteral("Creating Report"), r.recordCount());
    for (; !r.eof(); r.moveNext()) {
        // The total was counted before the requester filter, so each row has to step the progress,
        // printed or not.
        reportout::Step_Progress();
        if (!requestedBy.isEmpty() && r.value(1).toString() != requestedBy)
            continue;
        list.print(
            rep,
            {shownDate(r.value(0)), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
             r.value(4).toString() == kOfficeCheque ? QStringLiteral("Office") : QStringLiteral("Client"),
             r.value(5).toString(), r.value(6).toString(), r.value(7).toString(),
             platform::runtime::Format(platform::db::currencyOf(r.value(8)), QStringLiteral("0.00"))});
    }
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace cheques
