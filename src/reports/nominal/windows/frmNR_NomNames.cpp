/*
 * Prints the codes and names between two boxes of a nominal range. The constructor sets up the
 * pair of boxes, and Build_Report turns their text into bounds for one query, whose rows
 * Print_Codes_Two_Across lays out.
 */
#include "reports/nominal/windows/frmNR_NomNames.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/windows/frmProgress.h"

#include <QLineEdit>

namespace nominalreports {

frmNR_NomNames::frmNR_NomNames() : NominalReportWindow(ReportRight::AnyReports)
{
    setWindowTitle(QStringLiteral("Nominal Account Names"));
    nominalPair(0, QStringLiteral("From Nominal"), QStringLiteral("Select nominal account"),
                reportout::BoxKind::Nominal);
    finish();
}

int frmNR_NomNames::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);
    reportout::printBoldLine(rep, QStringLiteral("From Code: ") + txtNomAccount[0]->text() +
                                      QStringLiteral("     To Code: ") + txtNomAccount[1]->text());
    // Bounds and order both ignore case, so that the range picks the same accounts as the printed
    // sequence suggests.
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(
            "SELECT Code,Description FROM Nominal WHERE Code COLLATE NOCASE >= ? COLLATE NOCASE AND "
            "Code COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Code COLLATE NOCASE"),
        {codeFrom(txtNomAccount[0]->text()), codeTo(txtNomAccount[1]->text())});
    // The progress window is closed on a true result alone.
    if (reportout::Print_Codes_Two_Across(rep, rs, WidestCode))
        reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
