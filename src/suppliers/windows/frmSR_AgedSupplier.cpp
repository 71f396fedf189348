/*
 * Gathers the criteria of the aged supplier analysis and lays the report out from them. The
 * constructor places the controls and wires their checks, Form_Load tests the user's right and
 * fills in the defaults, and OK runs the checks again before it calls Run_Report. The controls
 * themselves hold the criteria: Build_Report reads them directly and dereferences the parsed
 * ageing date, so it must be reached only after OK's checks have passed.
 */
#include "suppliers/windows/frmSR_AgedSupplier.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Validation.h"
#include "reportout/RepPrint.h"
#include "reportout/windows/ReportCriteria.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/SupplierReports.h"
#include "suppliers/windows/ReportProgressWindow.h"
#include "suppliers/windows/SupplierWindows.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/frmMonthView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace suppliers {

frmSR_AgedSupplier::frmSR_AgedSupplier()
    : txtSupAccount{widgets::lineBox(this, "txtSupAccount_0", 6),
                    widgets::lineBox(this, "txtSupAccount_1", 6)},
      cmdSupplierList{widgets::button(this, "cmdSupplierList_0", QStringLiteral("...")),
                      widgets::button(this, "cmdSupplierList_1", QStringLiteral("..."))},
      txtAgeDate(widgets::lineBox(this, "txtAgeDate", 10)),
      cmdDate(widgets::button(this, "cmdDate", QStringLiteral("..."))),
      chkDetailed(widgets::named<QCheckBox>(this, "chkDetailed", QStringLiteral("Detailed"))),
      cmdOk(widgets::button(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::button(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Aged Supplier Analysis"));
    auto *grid = new QGridLayout(this);
    supplierPairRow(grid, 0, txtSupAccount, cmdSupplierList);
    grid->addWidget(new QLabel(QStringLiteral("Base Ageing Date"), this), 1, 0);
    grid->addWidget(txtAgeDate, 1, 1);
    grid->addWidget(cmdDate, 1, 2);
    grid->addWidget(chkDetailed, 2, 0, 1, 3);
    grid->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}), 3, 0, 1, 6);
    supplierPair(*this, txtSupAccount, cmdSupplierList, [this](int i) { return txtSupAccount_Validate(i); });
    widgets::filterKeys(txtAgeDate, widgets::KeyFilter::DateOnly);
    validation()->attachPicker(txtAgeDate, cmdDate);
    // Cancel must not trigger the field checks, or a user with an empty date box could not leave
    // the window.
    platform::ui::setCausesValidation(cmdCancel, false);
    validation()->setCancelButton(cmdCancel);
    validation()->setCheck(txtAgeDate, [this] { return txtAgeDate_Validate(); });
    on(cmdDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtAgeDate); });
    on(cmdOk, &QPushButton::clicked, &frmSR_AgedSupplier::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

bool frmSR_AgedSupplier::Form_Load()
{
    // The right is tested first, so a refused user's window gets neither font nor defaults.
    if (refuseWithoutRight(common::UserRights.SupAllReports))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    chkDetailed->setChecked(true);
    txtAgeDate->setText(platform::os::today().toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

bool frmSR_AgedSupplier::txtSupAccount_Validate(int index)
{
    return supplierBoundAccepted(txtSupAccount, index);
}

// Serves both as the registered check of the box and as a step of cmdOk_Click. Trimming makes a
// box of blanks count as empty.
bool frmSR_AgedSupplier::txtAgeDate_Validate()
{
    // The items are aged against this date: an empty box is refused, not taken as no date.
    if (txtAgeDate->text().trimmed().isEmpty())
        return reportout::refuse(QStringLiteral("Enter the date to age the items against."));
    return widgets::Check_Date_Format(txtAgeDate);
}

void frmSR_AgedSupplier::cmdOk_Click()
{
    // Lower bound first: the first one refused takes the focus and ends the click, so one problem
    // is dealt with at a time.
    for (int i = 0; i < 2; ++i)
        if (!txtSupAccount_Validate(i)) {
            txtSupAccount[i]->setFocus();
            return;
        }
    // The second test guards Build_Report, which dereferences the result of the same parseDate
    // call without looking. Dropping it would make that dereference depend on Check_Date_Format
    // accepting exactly what parseDate can read.
    if (!txtAgeDate_Validate() || !platform::runtime::parseDate(txtAgeDate->text())) {
        txtAgeDate->setFocus();
        return;
    }
    Run_Report();
}

int frmSR_AgedSupplier::Build_Report()
{
    reportout::RepPrint rep;
    startSupplierReport(rep, PrintObj(), windowTitle(), Orientation);
    // The date goes in twice, as typed and as parsed.
    Print_Aged_Suppliers(rep, common::DataConnection, txtSupAccount[0]->text(), txtSupAccount[1]->text(),
                         txtAgeDate->text(), *platform::runtime::parseDate(txtAgeDate->text()),
                         chkDetailed->isChecked(), windowProgress());
    // The report is ended before its page count is read and returned.
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace suppliers
