#include "reports/nominal/windows/NominalReportWindow.h"

#include "common/Globals.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/runtime/Format.h"
#include "reportout/ReportColumns.h"
#include "reportout/ReportTexts.h"

namespace nominalreports {

bool mayRunReport(ReportRight right)
{
    if (right == ReportRight::AllReports)
        return nominal::nominalTaskAllowed({&common::Rights::NomAllReports}, false);
    return nominal::nominalTaskAllowed({&common::Rights::NomAllReports, &common::Rights::NomRecReports},
                                       false);
}

NominalReportWindow::NominalReportWindow(ReportRight right) : CriteriaWindow({}), right_(right)
{
    // The nominal windows' boxes are narrower than the other reports'.
    boxMinimumWidth = 70;
}

bool NominalReportWindow::Form_Load()
{
    if (!mayRunReport(right_)) {
        // Refused, it was never loaded, so nothing else would delete it.
        deleteLater();
        return false;
    }
    return ReportWindow::Form_Load();
}

void NominalReportWindow::cmdOk_Click()
{
    // Rights may have changed since the window opened (another user's edit is read at the next log-in,
    // but a test or the shortcut of a record window may open it under others).
    if (!mayRunReport(right_))
        return;
    if (!okChecks())
        return;
    Run_Report();
}

void NominalReportWindow::nominalPair(int row, const QString &fromLabel, const QString &tip,
                                      reportout::BoxKind kind)
{
    txtNomAccount[0] = boxRow(row, 0, "lblNomAccount_0", fromLabel, "txtNomAccount_0", "cmdNominalList_0",
                              tip, nullptr, &cmdNominalList[0]);
    txtNomAccount[1] = boxRow(row, 1, "lblNomAccount_1", QStringLiteral("To"), "txtNomAccount_1",
                              "cmdNominalList_1", tip, nullptr, &cmdNominalList[1]);
    criteria.pair(txtNomAccount[0], cmdNominalList[0], txtNomAccount[1], cmdNominalList[1], kind);
}

QString codeFrom(const QString &text, const QString &widest)
{
    return text.size() == 4 ? text : widest;
}

QString codeTo(const QString &text, const QString &widest)
{
    return text.size() == 4 ? text : widest;
}

QString money(platform::runtime::Currency amount)
{
    return reportout::moneyText(amount);
}

QString moneyGrouped(platform::runtime::Currency amount)
{
    return reportout::moneyTextGrouped(amount);
}

} // namespace nominalreports
