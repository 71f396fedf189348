/*
 * Lists matters with the office, time and client balances stored on their records, without adding
 * up any transactions. The constructor builds the client range and the zero-balance tick box,
 * Form_Load puts MatterTerm into the window title, and Build_Report makes one pass over the query,
 * printing rows and summing the three balances as it goes. One total row closes the report.
 */
#include "reports/time/windows/frmTR_MattersByRef.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/time/TimeReportFormats.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace timereports {

using common::MatterTerm;
using platform::runtime::Currency;

frmTR_MattersByRef::frmTR_MattersByRef()
{
    setWindowTitle(QStringLiteral("Matters By Reference"));
    clientPair(0, txtCliRef, cmdClientList, QStringLiteral("Client list"), Label1);
    chkZeroBal = checkRow(1, "chkZeroBal", QStringLiteral("Include zero balances"));
    finish();
}

bool frmTR_MattersByRef::Form_Load()
{
    if (!TimeReportWindow::Form_Load())
        return false;
    setWindowTitle(MatterTerm + QStringLiteral("s By Reference (inc. Time)"));
    return true;
}

int frmTR_MattersByRef::Build_Report()
{
    reportout::RepPrint rep;
    openTimeReport(rep, windowTitle() + QStringLiteral(" (inc. Time Bal.)"));
    reportout::printBoldLine(rep, QStringLiteral("From Reference: ") + txtCliRef[0]->text() +
                                      QStringLiteral("     To Reference: ") + txtCliRef[1]->text());
    reportout::ReportColumns cols{0, 11, 21, 24, 7, 11, 11, 11};
    cols.headings({MatterTerm + QStringLiteral(" Ref."), QStringLiteral("Client Name"),
                   QStringLiteral("Description"), QStringLiteral("FE"), QStringLiteral("Office Bal."),
                   QStringLiteral("Time Bal."), QStringLiteral("Client Bal.")});
    // Indexes count the headings from 0, so 4, 5 and 6 are the three balances; the total row must
    // fill the same seven cells in this order.
    cols.amounts({4, 5, 6}).whole({0}, reportout::WidestMatter).whole({3}, reportout::WidestListCode);
    cols.setUp(rep);
    rep.DoColumnHeader();

    const bool zeros = chkZeroBal->isChecked();
    // The range is on the client reference but the rows come in matter number order, so the
    // matters of one client need not stand together. The inner join leaves out a matter whose
    // client record is not found.
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(
            R"(SELECT m.Number, m.Description, m.Fee_Earner, m.Office_Bal, m.Client_Bal, m.Time_Bal,
       c.First_Name, c.Last_Name
FROM Matter_Details m JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE
WHERE m.Reference COLLATE NOCASE >= ? COLLATE NOCASE AND m.Reference COLLATE NOCASE <= ? COLLATE NOCASE
ORDER BY m.Number COLLATE NOCASE)"),
        {txtCliRef[0]->text(), reportout::clientTo(txtCliRef[1]->text())});
    Currency office;
    Currency time;
    Currency client;
    if (rs.recordCount() > 0)
        reportout::Show_Progress(QStringLiteral("Creating Report"), rs.recordCount());
    for (platform::db::Recordset &r = rs; !r.eof(); r.moveNext()) {
        // Stepped before the zero test, because the progress maximum also counts the matters that
        // are then skipped.
        reportout::Step_Progress();
        const Currency o = r.currency(QStringLiteral("Office_Bal"));
        const Currency t = r.currency(QStringLiteral("Time_Bal"));
        const Currency c = r.currency(QStringLiteral("Client_Bal"));
        // All three must be zero for a skip: balances of 0, 25.00 and 0 still print.
        if (!zeros && o.isZero() && t.isZero() && c.isZero())
            continue;
        cols.print(rep,
                   {r.text(QStringLiteral("Number")),
                    clientName(r.text(QStringLiteral("First_Name")), r.text(QStringLiteral("Last_Name"))),
                    r.text(QStringLiteral("Description")), r.text(QStringLiteral("Fee_Earner")), money(o),
                    money(t), money(c)});
        office += o;
        time += t;
        client += c;
    }
    reportout::Close_Progress();
    // Printed even when no matter was, then with three zero sums.
    total(rep, cols,
          {QString(), QString(), QString(), QStringLiteral("Total:"), money(office), money(time),
           money(client)});
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace timereports
