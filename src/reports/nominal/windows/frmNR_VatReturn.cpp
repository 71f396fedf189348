/*
 * Prints the VAT return for a range of periods, or its summary page alone. Form_Load works out the
 * highest period allowed and offers the widest range, okChecks holds both boxes to that limit and
 * to ascending order, and Build_Report turns them into a range of transactions for
 * Print_Vat_Return. PeriodLimit links the steps: it is 0 until Form_Load sets it, and okChecks
 * then passes nothing.
 */
#include "reports/nominal/windows/frmNR_VatReturn.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/ui/MessageBox.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/NominalReportRun.h"
#include "reports/nominal/VatReturn.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace nominalreports {

namespace ui = platform::ui;

frmNR_VatReturn::frmNR_VatReturn() : NominalReportWindow(ReportRight::AllReports)
{
    setWindowTitle(QStringLiteral("Vat Return"));
    txtPeriod[0] = boxRow(0, 0, "lblPeriod_0", QStringLiteral("From Period"), "txtPeriod_0", nullptr, {});
    txtPeriod[1] = boxRow(0, 1, "lblPeriod_1", QStringLiteral("To Period"), "txtPeriod_1", nullptr, {});
    chkSummaryOnly = checkRow(1, "chkSummaryOnly", QStringLiteral("Summary page only"));
    finish();
}

bool frmNR_VatReturn::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    // 13 after the last month end, 14 in a year end; 0 without a settings row, which no period passes.
    PeriodLimit = std::clamp(common::Get_Current_Period(), 0, 12);
    criteria.periods(txtPeriod[0], txtPeriod[1], PeriodLimit);
    txtPeriod[0]->setText(QStringLiteral("1"));
    txtPeriod[1]->setText(QString::number(PeriodLimit));
    return true;
}

bool frmNR_VatReturn::okChecks()
{
    // Without a settings row the limit is 0 and no period passes.
    for (QLineEdit *box : txtPeriod) {
        const QString text = box->text().trimmed();
        // Text that is no number counts as 0 and fails the range test below, as does 2.5, because
        // toInt takes whole numbers only. With a limit of 7, the periods 1 to 7 pass and 8 is
        // refused.
        const int period = platform::runtime::IsNumeric(text) ? text.toInt() : 0;
        if (period < 1 || period > PeriodLimit) {
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Equal periods are allowed: 3 to 3 is a single period, while 5 to 3 sends the user back to
    // the second box.
    if (txtPeriod[1]->text().toInt() < txtPeriod[0]->text().toInt()) {
        txtPeriod[1]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

int frmNR_VatReturn::Build_Report()
{
    const TransRange range =
        periodRange(txtPeriod[0]->text().toInt(), txtPeriod[1]->text().toInt(), YearStart::WithOpening);
    reportout::RepPrint rep;
    Heading heading;
    heading.title = QStringLiteral("Vat Analysis");
    openReport(rep, heading);
    VatReturnCriteria c;
    c.fromText = txtPeriod[0]->text();
    c.toText = txtPeriod[1]->text();
    c.startTrans = range.from;
    c.endTrans = range.to;
    c.vatType = common::SystemVatType;
    c.summaryOnly = chkSummaryOnly->isChecked();
    c.matterTerm = common::MatterTerm;
    // The three callbacks tie the printing to the progress window: open it with a line count, move
    // it on, close it.
    const VatTables tables = Print_Vat_Return(
        rep, common::DataConnection, c,
        {[](int lines) { reportout::Show_Progress(QStringLiteral("Creating Report"), lines); },
         [] { reportout::Step_Progress(); }, [] { reportout::Close_Progress(); }});
    rep.EndPrint();
    // Asked after EndPrint, so the message does not interrupt a report that is still being
    // printed.
    if (tables.hasOtherCodes())
        ui::MsgBox(QStringLiteral("Some transactions carry a VAT code outside 0 to 15. Their amounts are "
                                  "shown on the rows \"Other codes\"; please check their VAT codes."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, windowTitle());
    return rep.MaxPage;
}

} // namespace nominalreports
