/*
 * Gathers the criteria of the supplier balances report and lays it out. The constructor wires the
 * checks, the pickers and the dependencies between the tick boxes; Form_Load tests the rights and
 * brings the dependent controls into their starting state. The transaction options follow
 * chkIncTrans: chkIncTrans_Click enables them, or disables and empties them. OK checks the
 * supplier range and calls Run_Report, and Build_Report takes its input from criteria(), which
 * turns the controls into one BalancesCriteria.
 */
#include "suppliers/windows/frmSR_SupplierDetails.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Validation.h"
#include "reportout/RepPrint.h"
#include "reportout/windows/ReportCriteria.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/windows/ReportProgressWindow.h"
#include "suppliers/windows/SupplierWindows.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmCodeList.h"
#include "widgets/frmMonthView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace suppliers {

frmSR_SupplierDetails::frmSR_SupplierDetails()
    : txtSupAccount{widgets::lineBox(this, "txtSupAccount_0", 6),
                    widgets::lineBox(this, "txtSupAccount_1", 6)},
      cmdSupplierList{widgets::button(this, "cmdSupplierList_0", QStringLiteral("..."),
                                      QStringLiteral("Select supplier account")),
                      widgets::button(this, "cmdSupplierList_1", QStringLiteral("..."),
                                      QStringLiteral("Select supplier account"))},
      txtType(widgets::lineBox(this, "txtType", 2)),
      cmdTypeList(widgets::button(this, "cmdTypeList", QStringLiteral("..."),
                                  QStringLiteral("Select supplier type"))),
      chkZeroBal(widgets::named<QCheckBox>(this, "chkZeroBal", QStringLiteral("Include zero balances"))),
      chkCreditBal(widgets::named<QCheckBox>(this, "chkCreditBal", QStringLiteral("Credit balances only"))),
      chkIncTrans(widgets::named<QCheckBox>(this, "chkIncTrans", QStringLiteral("Include transactions"))),
      chkGroupTrans(widgets::named<QCheckBox>(this, "chkGroupTrans", QStringLiteral("Group transactions"))),
      chkMatterRef(widgets::named<QCheckBox>(this, "chkMatterRef")),
      chkShowBalance(
          widgets::named<QCheckBox>(this, "chkShowBalance", QStringLiteral("Show running balance"))),
      lblOBDate(widgets::label(this, "lblOBDate", QStringLiteral("Opening balance date"))),
      txtOBDate(widgets::lineBox(this, "txtOBDate", 10)),
      cmdDate(widgets::button(this, "cmdDate", QStringLiteral("..."),
                              QStringLiteral("Select opening balance date"))),
      cmdOk(widgets::button(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::button(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Supplier Balances"));
    chkGroupTrans->setToolTip(QStringLiteral("Group transactions with same date and ref."));
    auto *grid = new QGridLayout(this);
    supplierPairRow(grid, 0, txtSupAccount, cmdSupplierList);
    grid->addWidget(new QLabel(QStringLiteral("Type"), this), 1, 0);
    grid->addWidget(txtType, 1, 1);
    grid->addWidget(cmdTypeList, 1, 2);
    grid->addWidget(chkZeroBal, 2, 0, 1, 3);
    grid->addWidget(chkCreditBal, 2, 3, 1, 3);
    grid->addWidget(chkIncTrans, 3, 0, 1, 3);
    grid->addWidget(chkGroupTrans, 3, 3, 1, 3);
    grid->addWidget(chkMatterRef, 4, 0, 1, 3);
    grid->addWidget(chkShowBalance, 4, 3, 1, 3);
    grid->addWidget(lblOBDate, 5, 0);
    grid->addWidget(txtOBDate, 5, 1);
    grid->addWidget(cmdDate, 5, 2);
    grid->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}), 6, 0, 1, 6);

    supplierPair(*this, txtSupAccount, cmdSupplierList, [this](int i) { return txtSupAccount_Validate(i); });
    widgets::filterKeys(txtType, widgets::KeyFilter::MakeCapsCapsOnly);
    widgets::filterKeys(txtOBDate, widgets::KeyFilter::DateOnly);
    validation()->attachPicker(txtType, cmdTypeList);
    validation()->attachPicker(txtOBDate, cmdDate);
    platform::ui::setCausesValidation(cmdCancel, false);
    validation()->setCancelButton(cmdCancel);
    // A type is accepted when CreditorTypes holds a description for it. The message of
    // refuseUnknown is reached only when the description comes back empty, and its result then
    // becomes the answer.
    validation()->setCheck(txtType, [this] {
        return !common::Get_Code_Description(txtType->text(), QStringLiteral("CreditorTypes")).isEmpty() ||
               reportout::refuseUnknown(QStringLiteral("Supplier type"), txtType->text());
    });
    validation()->setCheck(txtOBDate, [this] { return widgets::Check_Date_Format(txtOBDate); });
    on(cmdTypeList, &QPushButton::clicked,
       [this] { widgets::frmCodeList::open(txtType, QStringLiteral("CreditorTypes")); });
    on(cmdDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtOBDate); });
    // toggled also fires when code changes the box, not just on a user's click, so the dependent
    // options follow either way.
    on(chkIncTrans, &QCheckBox::toggled, [this] { chkIncTrans_Click(); });
    // This handler and the next make the two balance choices exclude each other. Each acts only on
    // being ticked: ticking one unticks the other, whose own handler then sees false and does
    // nothing, so the signals do not chase each other. Both may be off together.
    on(chkZeroBal, &QCheckBox::toggled, [this](bool on) {
        if (on)
            chkCreditBal->setChecked(false);
    });
    on(chkCreditBal, &QCheckBox::toggled, [this](bool on) {
        if (on)
            chkZeroBal->setChecked(false);
    });
    on(cmdOk, &QPushButton::clicked, &frmSR_SupplierDetails::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

bool frmSR_SupplierDetails::Form_Load()
{
    // Either of the two rights is enough here.
    if (refuseWithoutRight(common::UserRights.SupAllReports || common::UserRights.SupRecReports))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The caption is set here rather than in the constructor because it contains the configurable
    // MatterTerm, put in lower case to sit inside the phrase.
    chkMatterRef->setText(QStringLiteral("Show ") + common::MatterTerm.toLower() +
                          QStringLiteral(" reference"));
    // No toggled signal comes from merely opening the window, so the dependent controls are set
    // once by hand. Without this call they would stay enabled while transactions are switched off.
    chkIncTrans_Click();
    return true;
}

void frmSR_SupplierDetails::chkIncTrans_Click()
{
    const bool on = chkIncTrans->isChecked();
    // The casts give the list a single element type; the controls are of four different classes
    // and the loop could not deduce one.
    for (QWidget *w : {static_cast<QWidget *>(chkGroupTrans), static_cast<QWidget *>(chkShowBalance),
                       static_cast<QWidget *>(chkMatterRef), static_cast<QWidget *>(txtOBDate),
                       static_cast<QWidget *>(cmdDate), static_cast<QWidget *>(lblOBDate)})
        w->setEnabled(on);
    // Disabled controls still keep their values and criteria() reads them without asking whether
    // they are enabled. Emptying them ensures that a report without transactions carries no
    // grouping, running balance, reference or opening date. Ticking the box again enables the
    // options but does not bring the earlier choices back.
    if (!on) {
        chkGroupTrans->setChecked(false);
        chkShowBalance->setChecked(false);
        chkMatterRef->setChecked(false);
        txtOBDate->clear();
    }
}

bool frmSR_SupplierDetails::txtSupAccount_Validate(int index)
{
    return supplierBoundAccepted(txtSupAccount, index);
}

// Reads the controls afresh on each call and keeps nothing, so the result matches the window at
// that moment.
BalancesCriteria frmSR_SupplierDetails::criteria() const
{
    BalancesCriteria c;
    c.from = txtSupAccount[0]->text();
    c.to = txtSupAccount[1]->text();
    // Trimmed so that a box holding only blanks gives an empty type.
    c.type = txtType->text().trimmed();
    c.zeroBalances = chkZeroBal->isChecked();
    c.creditOnly = chkCreditBal->isChecked();
    c.withTransactions = chkIncTrans->isChecked();
    c.grouped = chkGroupTrans->isChecked();
    c.withMatter = chkMatterRef->isChecked();
    c.runningBalance = chkShowBalance->isChecked();
    // The parsed date is set only when the text can be read, while the text itself is always
    // passed on. With an empty box the date keeps its initial value.
    if (const auto date = platform::runtime::parseDate(txtOBDate->text()))
        c.openingBalanceDate = *date;
    c.openingBalanceText = txtOBDate->text();
    return c;
}

void frmSR_SupplierDetails::cmdOk_Click()
{
    // Stops at the first refused bound and puts the focus there, so Run_Report starts only with
    // both bounds accepted.
    for (int i = 0; i < 2; ++i)
        if (!txtSupAccount_Validate(i)) {
            txtSupAccount[i]->setFocus();
            return;
        }
    Run_Report();
}

int frmSR_SupplierDetails::Build_Report()
{
    reportout::RepPrint rep;
    startSupplierReport(rep, PrintObj(), windowTitle(), Orientation);
    // The criteria are taken here, when the report is laid out, not when OK was pressed.
    Print_Supplier_Balances(rep, common::DataConnection, criteria(), windowProgress());
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace suppliers
