#include "reports/nominal/windows/frmNR_NomNames.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"

#include <QLineEdit>

#include <cmath>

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
    reportout::ReportColumns c{0, 6, 43, 6, 43};
    c.headings({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Code"),
                QStringLiteral("Description")});
    c.whole({0, 2}, WidestCode);
    c.setUp(rep);
    rep.DoColumnHeader();
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Code,Description FROM Nominal WHERE Code >= ? AND Code <= ? ORDER BY Code"),
        {codeFrom(txtNomAccount[0]->text()), codeTo(txtNomAccount[1]->text())});
    QStringList cells;
    for (; !rs.eof(); rs.moveNext())
        cells << rs.text(QStringLiteral("Code")) << rs.text(QStringLiteral("Description"));
    const int n = static_cast<int>(cells.size() / 2);
    if (n > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"),
                                 n < 2 ? n : static_cast<int>(std::nearbyint(n / 2.0)));
        // Across, then down: an odd last account stands alone on the left.
        for (int i = 0; i < cells.size(); i += 4) {
            reportout::Step_Progress();
            c.print(rep, cells.mid(i, 4));
        }
        reportout::Close_Progress();
    }
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
