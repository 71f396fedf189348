/*
 * Gathers a date range, a limit and a details choice for the payments to third parties report and
 * lays it out. The constructor wires a check to each input box, and Form_Load tests the right,
 * then presets the limit and the To date. OK compares the two dates once more and calls
 * Run_Report. Build_Report copies the controls into a ThirdPartyCriteria, adds the year start and
 * hands the whole to Print_S239_Return.
 */
#include "suppliers/windows/frmSR_S239Returns.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Validation.h"
#include "reportout/RepPrint.h"
#include "reportout/windows/ReportCriteria.h"
#include "suppliers/SupplierReports.h"
#include "suppliers/windows/ReportProgressWindow.h"
#include "suppliers/windows/SupplierWindows.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace suppliers {

namespace rt = platform::runtime;

frmSR_S239Returns::frmSR_S239Returns()
    : txtDate{widgets::lineBox(this, "txtDate_0", 10), widgets::lineBox(this, "txtDate_1", 10)},
      cmdDate{widgets::button(this, "cmdDate_0", QStringLiteral("...")),
              widgets::button(this, "cmdDate_1", QStringLiteral("..."))},
      txtLimit(widgets::lineBox(this, "txtLimit", 12)),
      chkIncTrans(widgets::named<QCheckBox>(this, "chkIncTrans", QStringLiteral("Include payment details"))),
      cmdOk(widgets::button(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::button(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Payments to Third Parties"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    grid->addWidget(txtDate[0], 0, 1);
    grid->addWidget(cmdDate[0], 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 0, 3);
    grid->addWidget(txtDate[1], 0, 4);
    grid->addWidget(cmdDate[1], 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Limit"), this), 1, 0);
    grid->addWidget(txtLimit, 1, 1);
    grid->addWidget(chkIncTrans, 2, 0, 1, 3);
    grid->addWidget(
        widgets::label(this, "Label2",
                       QStringLiteral("N.B.: Only data from the current financial year will be included.")),
        3, 0, 1, 6);
    grid->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}), 4, 0, 1, 6);
    // Both date boxes get the same wiring. The lambdas capture i by value because they run long
    // after the loop variable has gone.
    for (int i = 0; i < 2; ++i) {
        widgets::filterKeys(txtDate[i], widgets::KeyFilter::DateOnly);
        validation()->attachPicker(txtDate[i], cmdDate[i]);
        validation()->setCheck(txtDate[i], [this, i] { return txtDate_Validate(i); });
        on(cmdDate[i], &QPushButton::clicked, [this, i] { widgets::frmMonthView::open(txtDate[i]); });
    }
    widgets::filterKeys(txtLimit, widgets::KeyFilter::CurrencyOnly);
    // This check never refuses, it only tidies: 1500 becomes 1500.00, and text that does not parse
    // as an amount becomes 0.00.
    validation()->setCheck(txtLimit, [this] {
        const auto value = rt::parseCurrency(txtLimit->text());
        txtLimit->setText(rt::Format(value ? *value : rt::Currency(), QStringLiteral("0.00")));
        return true;
    });
    platform::ui::setCausesValidation(cmdCancel, false);
    validation()->setCancelButton(cmdCancel);
    on(cmdOk, &QPushButton::clicked, &frmSR_S239Returns::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

bool frmSR_S239Returns::Form_Load()
{
    if (refuseWithoutRight(common::UserRights.SupAllReports))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The limit starts from the value Get_S239_Limit supplies, and the user can overwrite it for
    // this run; nothing in this window writes it back.
    txtLimit->setText(rt::Format(Get_S239_Limit(common::DataConnection), QStringLiteral("0.00")));
    txtDate[0]->clear();
    txtDate[1]->setText(platform::os::today().toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

// Checks one box on its own, then the pair, so an inverted range is caught whichever of the two
// dates was edited last.
bool frmSR_S239Returns::txtDate_Validate(int index)
{
    if (txtDate[index]->text().isEmpty())
        return reportout::refuse(QStringLiteral("Enter a date."));
    if (!widgets::Check_Date_Format(txtDate[index]))
        return false;
    const auto from = rt::parseDate(txtDate[0]->text());
    const auto to = rt::parseDate(txtDate[1]->text());
    // The order is judged only when both dates parse, so the first date can be entered while the
    // other is still blank. Equal dates pass: from the 10th to the 10th is a one-day range, from
    // the 10th to the 9th is refused. refuseOutOfOrder is called only in that last case and
    // supplies the return value.
    return !(from && to && *to < *from) || reportout::refuseOutOfOrder();
}

void frmSR_S239Returns::cmdOk_Click()
{
    const auto from = rt::parseDate(txtDate[0]->text());
    const auto to = rt::parseDate(txtDate[1]->text());
    // An inverted range puts the focus on the To box and Run_Report is not reached.
    if (from && to && *to < *from) {
        txtDate[1]->setFocus();
        return;
    }
    Run_Report();
}

int frmSR_S239Returns::Build_Report()
{
    ThirdPartyCriteria c;
    c.fromText = txtDate[0]->text();
    c.toText = txtDate[1]->text();
    // Only a date that parses is copied; otherwise the member keeps the value it was constructed
    // with. The typed text travels alongside in either case.
    if (const auto from = rt::parseDate(c.fromText))
        c.from = *from;
    if (const auto to = rt::parseDate(c.toText))
        c.to = *to;
    const auto limit = rt::parseCurrency(txtLimit->text());
    // Same fallback as the check on the box: an amount that does not parse counts as zero.
    c.limit = limit ? *limit : rt::Currency();
    c.details = chkIncTrans->isChecked();
    // The window does not compare the dates with the year start itself; it passes the start on
    // with the range.
    c.yearStart = common::Get_Period_Start_Trans(0);
    reportout::RepPrint rep;
    startSupplierReport(rep, PrintObj(), windowTitle(), Orientation);
    Print_S239_Return(rep, common::DataConnection, c, windowProgress());
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace suppliers
