/*
 * Prints the bank reconciliation statement for a range of bank accounts. The constructor builds
 * one From/To pair of account boxes; Build_Report passes straight on to Build_Bank_Rec_Statement,
 * which reads the statements for those boxes, opens the report and hands both to
 * Print_Bank_Rec_Statement with three progress callbacks. printStatementOf reaches the same path
 * from outside by filling both boxes with one code.
 */
#include "reports/nominal/windows/frmNR_BankRec.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/BankRecReports.h"
#include "reports/nominal/windows/frmNominalReports.h"

#include <QLineEdit>

namespace nominalreports {

frmNR_BankRec::frmNR_BankRec() : NominalReportWindow(ReportRight::AllReports)
{
    setWindowTitle(QStringLiteral("Bank Reconciliation"));
    nominalPair(0, QStringLiteral("From Bank Account"), QStringLiteral("Select bank account"),
                reportout::BoxKind::Bank);
    finish();
}

QString frmNR_BankRec::reportTitle() const
{
    // Accounts 1200 to 1210 in period 5 give "Bank Reconciliation 1200 - 1210  Period 5".
    return windowTitle() + QStringLiteral(" ") + txtNomAccount[0]->text() + QStringLiteral(" - ") +
           txtNomAccount[1]->text() + QStringLiteral("  Period ") +
           QString::number(common::Get_Current_Period());
}

int frmNR_BankRec::Build_Report()
{
    return Build_Bank_Rec_Statement();
}

int frmNR_BankRec::Build_Bank_Rec_Statement()
{
    const int period = common::Get_Current_Period();
    const QVector<BankStatement> statements =
        bankStatements(common::DataConnection, txtNomAccount[0]->text(), txtNomAccount[1]->text());
    reportout::RepPrint rep;
    Heading heading;
    heading.untitled = true;
    openReport(rep, heading);
    Print_Bank_Rec_Statement(rep, statements, period,
                             {[](int n) { reportout::Show_Progress(QStringLiteral("Creating Report"), n); },
                              [] { reportout::Step_Progress(); }, [] { reportout::Close_Progress(); }});
    rep.EndPrint();
    return rep.MaxPage;
}

void frmNR_BankRec::printStatementOf(const QString &bankCode)
{
    frmNominalReports::printRecordReport(frmNominalReports::BankRecEntry,
                                         [bankCode](reportout::ReportWindow &w) {
                                             // The cast holds only while BankRecEntry opens a
                                             // frmNR_BankRec. bankCode is captured by copy, so the
                                             // callback does not depend on the caller's string.
                                             auto &report = static_cast<frmNR_BankRec &>(w);
                                             report.txtNomAccount[0]->setText(bankCode);
                                             report.txtNomAccount[1]->setText(bankCode);
                                         });
}

} // namespace nominalreports
