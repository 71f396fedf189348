/*
 * Gives the client report windows their common ground: the pick lists behind the reference boxes,
 * the check of a header depth, the reading of stored dates, the criteria line and the rights a
 * window asks for. A window starts with the stricter right from the constructor and may then widen
 * it with offerToEveryUser.
 */
#include "reports/client/windows/ClientReportWindow.h"

#include "clients/windows/frmClientList.h"
#include "clients/windows/frmMatterList.h"
#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportColumns.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace clientreports {

reportout::ReferencePickers clientPickers()
{
    // The places stand for the reference kinds: clients, then matters; the last two have no pick
    // list.
    return {[](QLineEdit *box) { clients::frmClientList::open(box, box, 1); },
            [](QLineEdit *box) { clients::frmMatterList::open(box); },
            {},
            {}};
}

// The range is tested before rounding: 2.54 is written back as one decimal, while 9.04 is refused
// and the box keeps what was typed.
bool Check_Header_Depth(QLineEdit *box)
{
    const QString typed = box->text();
    if (!platform::runtime::IsNumeric(typed)) {
        box->setText(QStringLiteral("0.0"));
        return true;
    }
    const double depth = platform::runtime::CDbl(typed);
    if (depth < 0 || depth > 9)
        return false;
    box->setText(platform::runtime::Format(depth, QStringLiteral("0.0")));
    return true;
}

QDate storedDateOf(const QVariant &v)
{
    return platform::db::dateOfStored(v.toString());
}

void printCriteria(reportout::RepPrint &rep, const QString &text)
{
    reportout::printBoldLine(rep, text);
    rep.DoLineBreak();
}

// Every client report asks for the right to all client reports, but for the few that the record reports'
// right (or a record right) also opens, which say so themselves.
ClientReportWindow::ClientReportWindow() : CriteriaWindow(clientPickers())
{
    requireRight(&common::Rights::CliAllReports);
}

void ClientReportWindow::offerToEveryUser()
{
    // No right is demanded outright; either of the two in the second list is enough.
    requireRights({}, {&common::Rights::CliAllReports, &common::Rights::CliRecReports});
}

} // namespace clientreports
