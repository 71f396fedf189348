/*
 * Prints one row per fee earner in a code range with the newest date among their time lines. The
 * constructor lays out the two code boxes; Build_Report turns their text into bounds, prints the
 * range line and the column headings, runs one grouped query and writes a row per result. It
 * returns the printer's MaxPage.
 */
#include "reports/time/windows/frmTR_LastTimeInput.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/windows/frmProgress.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace timereports {

using common::FeeEarnerTerm;

frmTR_LastTimeInput::frmTR_LastTimeInput()
{
    setWindowTitle(QStringLiteral("Last Time Input"));
    feeEarnerPair(0, Label1, txtFeeEarner, cmdFeeList);
    finish();
}

int frmTR_LastTimeInput::Build_Report()
{
    // codeFrom and codeTo turn the two boxes into the inclusive bounds of the query, while the
    // bold range line is built from the boxes themselves.
    const QString from = codeFrom(txtFeeEarner[0]->text());
    const QString to = codeTo(txtFeeEarner[1]->text());
    reportout::RepPrint rep;
    openTimeReport(rep);
    reportout::printBoldLine(rep, feeEarnerRange(txtFeeEarner));
    reportout::ReportColumns cols{0, 6, 43, 6, 6, 14};
    cols.headings({QStringLiteral("Code"), FeeEarnerTerm, QStringLiteral("Grade"), QStringLiteral("Dept."),
                   QStringLiteral("Last Time Input")});
    cols.setUp(rep);
    rep.DoColumnHeader();

    // Every time line under the code counts, whatever its type, side or status.
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(R"(SELECT f.Code, f.Description, f.Grade, f.Dept, MAX(t.Date) AS LastDate
FROM FeeEarners f
LEFT JOIN TimeTrans tt ON tt.FeeEarner COLLATE NOCASE = f.Code COLLATE NOCASE
LEFT JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink
WHERE f.Code COLLATE NOCASE >= ? COLLATE NOCASE AND f.Code COLLATE NOCASE <= ? COLLATE NOCASE
GROUP BY f.Code, f.Description, f.Grade, f.Dept
ORDER BY f.Code COLLATE NOCASE)"),
        {from, to});
    if (rs.recordCount() > 0)
        reportout::Show_Progress(QStringLiteral("Creating Report"), rs.recordCount());
    // The left joins keep a fee earner without time lines: MAX then has nothing to work on,
    // LastDate is null and the row still prints.
    for (platform::db::Recordset &r = rs; !r.eof(); r.moveNext()) {
        reportout::Step_Progress();
        cols.print(rep, {r.text(QStringLiteral("Code")), r.text(QStringLiteral("Description")),
                         r.text(QStringLiteral("Grade")), r.text(QStringLiteral("Dept")),
                         dayText(r.date(QStringLiteral("LastDate")))});
    }
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace timereports
