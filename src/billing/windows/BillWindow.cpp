/*
 * Builds and wires what the windows on one bill have in common, in two layers. BillWindow makes
 * the matter and bill boxes, lays out their rows, tests the right to post at load and reports a
 * posting that failed. BillAllocationWindow adds the amount, the automatic allocation and the item
 * list, and passes the checks of its matter and bill boxes on to m_bill, which holds the bill's
 * state and its lock. A derived window must make its frame, then the boxes, then the list and the
 * unallocated figure, before it calls Wire_Bill_Boxes.
 */
#include "billing/windows/BillWindow.h"

#include "billing/windows/BillEntryKit.h"
#include "billing/windows/BillingControls.h"
#include "clients/windows/frmBillList.h"
#include "clients/windows/frmMatterList.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace billing {

namespace ui = platform::ui;

void BillWindow::Refresh_Bill_Balances()
{
    posting::Refresh_Matter_Balances(txtTrans, labOffBalance, labCliBalance);
}

bool BillWindow::Open_Bill_Window()
{
    // The right to post comes first: a refused window stops here undressed, and the false result
    // ends the load in the callers.
    if (Refuse_Client_Posting())
        return false;
    Dress_Bill_Window(*this, Label3, cmdMatterList);
    return true;
}

bool BillWindow::Bill_Posted(posting::BillOutcome outcome, bool committed, const QString &notDone,
                             const QString &reason)
{
    // No message here, since a fatal failure has already been reported; a second box would only
    // repeat it.
    if (outcome == posting::BillOutcome::Fatal)
        return false;
    if (!committed) {
        ui::MsgBox(notDone + platform::runtime::vbCrLf + reason, ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return false;
    }
    return true;
}

BillAllocationWindow::BillAllocationWindow(posting::BillProcess process) : m_bill(process) {}

void BillWindow::Make_Matter_Boxes(int figureWidth)
{
    // frame1 is the parent of all these controls, so the derived window must have made it before
    // this call.
    Label3 = widgets::label(frame1, "Label3", QStringLiteral("Matter"));
    txtTrans = widgets::lineBox(frame1, "txtTrans", 9);
    // The tip stays empty here because Dress_Bill_Window sets it with the practice's own word for
    // a matter.
    cmdMatterList = pickerButton(frame1, "cmdMatterList", {});
    labMatDetails = widgets::label(frame1, "labMatDetails");
    labOffBalance = figureLabel(frame1, "labOffBalance", figureWidth);
    labCliBalance = figureLabel(frame1, "labCliBalance", figureWidth);
    txtBillNumber = widgets::lineBox(frame1, "txtBillNumber", 5);
    cmdBillNumber = pickerButton(frame1, "cmdBillNumber", QStringLiteral("Select bill"));
    labBillDate = widgets::label(frame1, "labBillDate");
}

void BillWindow::Lay_Matter_Rows(QGridLayout *grid, int top, int figures)
{
    grid->addWidget(Label3, top, 0);
    grid->addLayout(boxWithPicker(txtTrans, cmdMatterList), top, 1);
    // The details span two rows, beside both balances, and fill the columns from 2 up to figures.
    // With figures = 4 they take columns 2 and 3, the balance captions column 4 and the balances
    // column 5.
    grid->addWidget(labMatDetails, top, 2, 2, figures - 2);
    grid->addWidget(new QLabel(QStringLiteral("Office Balance"), frame1), top, figures);
    grid->addWidget(labOffBalance, top, figures + 1);
    grid->addWidget(new QLabel(QStringLiteral("Client Balance"), frame1), top + 1, figures);
    grid->addWidget(labCliBalance, top + 1, figures + 1);
    grid->addWidget(new QLabel(QStringLiteral("Bill"), frame1), top + 2, 0);
    grid->addLayout(boxWithPicker(txtBillNumber, cmdBillNumber), top + 2, 1);
}

void BillAllocationWindow::Make_Bill_Boxes()
{
    // Qt's default tab order follows the order in which widgets are made, so moving a line here
    // also moves that box's place in the tab sequence.
    Make_Matter_Boxes(100);
    labBillDets = widgets::label(frame1, "labBillDets");
    labBillOutstand = figureLabel(frame1, "labBillOutstand");
    txtTransDate = widgets::lineBox(frame1, "txtTransDate", 10);
    cmdTransDate = pickerButton(frame1, "cmdTransDate", QStringLiteral("Select date"));
    txtTransRef = widgets::lineBox(frame1, "txtTransRef", 10);
    txtTransDetails = widgets::lineBox(frame1, "txtTransDetails", 40);
    cmdQuickDes = pickerButton(frame1, "cmdQuickDes", QStringLiteral("Recent details list"));
    txtTransGross = widgets::lineBox(frame1, "txtTransGross", 12);
    cmdAutoAlloc = widgets::button(frame1, "cmdAutoAlloc", QStringLiteral("Auto. Allocate"),
                                   QStringLiteral("Automatically allocate amount"));
}

void BillAllocationWindow::Wire_Bill_Boxes(const QString &detailsType)
{
    // The braces fill BillAllocation::Controls by position, so this order must match the order of
    // its fields; two labels exchanged would still compile. Binding comes before Set_Up_List and
    // Follow_Focus, which work on the bound controls.
    m_bill.Bind({txtTrans, labMatDetails, labOffBalance, labCliBalance, txtBillNumber, labBillDate,
                 labBillDets, labBillOutstand, txtTransDate, txtTransRef, txtTransDetails, txtTransGross,
                 labUnAllocated, lsvDisbList});
    txtTransGross->setAlignment(Qt::AlignRight);
    widgets::filterKeys(txtBillNumber, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtTransGross, widgets::KeyFilter::CurrencyOnly);
    filterMatterKeys(txtTrans, this);
    labMatDetails->setMinimumWidth(240);
    m_bill.Set_Up_List();

    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans, [this] { return txtTrans_Validate(); });
    model->setCheck(txtBillNumber, [this] { return txtBillNumber_Validate(); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtTransGross, [this] { return txtTransGross_Validate(); });
    model->attachPicker(txtTrans, cmdMatterList);
    model->attachPicker(txtBillNumber, cmdBillNumber);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Abandon is exempt from validation, so that a user with a half-filled or refused box can
    // still leave the window.
    ui::setCausesValidation(cmdAbandon, false);
    m_bill.Follow_Focus(*model, this);

    // The matter box is filled by its picker too: its check runs at every change.
    ui::onChange(txtTrans, this, [this] { txtTrans_Validate(); });
    // Qt sends itemChanged for ticks set by code as well as by the user; lsvDisbList_ItemCheck has
    // to tell the two apart.
    on(lsvDisbList, &QTreeWidget::itemChanged,
       [this](QTreeWidgetItem *item, int column) { m_bill.lsvDisbList_ItemCheck(item, column); });
    on(cmdMatterList, &QPushButton::clicked,
       [this] { clients::frmMatterList::open(txtTrans, widgets::PickAdjust::Less80); });
    on(cmdBillNumber, &QPushButton::clicked,
       [this] { clients::frmBillList::open(txtBillNumber, txtTrans, widgets::PickAdjust::Less80); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this, detailsType] { posting::frmQuickList::open(txtTransDetails, detailsType); });
    on(cmdAutoAlloc, &QPushButton::clicked, &BillAllocationWindow::cmdAutoAlloc_Click);
}

bool BillAllocationWindow::Form_Load()
{
    if (!Open_Bill_Window())
        return false;
    // Today's date is in place before Start_Entry, the step that each derived window supplies,
    // makes the empty entry.
    TransDate = platform::runtime::today();
    Start_Entry();
    // The columns are sized once now and again at each later resize of the list.
    m_bill.Set_Bill_List_Columns();
    Follow_List_Width(*lsvDisbList, [this] { m_bill.Set_Bill_List_Columns(); });
    return true;
}

void BillAllocationWindow::Form_Unload()
{
    // Closing the window gives the bill's lock back, so that the bill does not stay held by a
    // window that is gone.
    m_bill.Release();
}

bool BillAllocationWindow::txtTrans_Validate()
{
    return m_bill.Matter_Validate();
}

bool BillAllocationWindow::txtBillNumber_Validate()
{
    return m_bill.Bill_Validate();
}

bool BillAllocationWindow::txtTransDate_Validate()
{
    return widgets::Accept_Entry_Date(txtTransDate, TransDate, DateChecked);
}

void BillAllocationWindow::cmdAutoAlloc_Click()
{
    m_bill.Allocate_Automatically();
}

} // namespace billing
