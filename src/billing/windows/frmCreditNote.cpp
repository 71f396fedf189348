#include "billing/windows/frmCreditNote.h"

#include "billing/windows/BillEntryKit.h"
#include "billing/windows/BillingControls.h"
#include "clients/windows/frmBillList.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataErrors.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/CreditNote.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace billing {

namespace ui = platform::ui;
using platform::runtime::vbCrLf;

namespace {

const QString kCreditDetails = QStringLiteral("Credit Note");
const QString kCreditDetailsType = QStringLiteral("CLCN");

} // namespace

frmCreditNote::frmCreditNote()
    : Form(nullptr), frame1(widgets::named<QGroupBox>(this, "frame1", QStringLiteral("Credit Note Details"))),
      Label3(widgets::label(frame1, "Label3", QStringLiteral("Matter"))),
      txtTrans(widgets::lineBox(frame1, "txtTrans", 9)),
      cmdMatterList(pickerButton(frame1, "cmdMatterList", {})),
      labMatDetails(widgets::label(frame1, "labMatDetails")),
      labOffBalance(figureLabel(frame1, "labOffBalance")),
      labCliBalance(figureLabel(frame1, "labCliBalance")),
      txtBillNumber(widgets::lineBox(frame1, "txtBillNumber", 5)),
      cmdBillNumber(pickerButton(frame1, "cmdBillNumber", QStringLiteral("Select bill"))),
      labBillDate(widgets::label(frame1, "labBillDate")), labBillDets(widgets::label(frame1, "labBillDets")),
      labBillOutstand(figureLabel(frame1, "labBillOutstand")),
      txtTransDate(widgets::lineBox(frame1, "txtTransDate", 10)),
      cmdTransDate(pickerButton(frame1, "cmdTransDate", QStringLiteral("Select date"))),
      txtTransRef(widgets::lineBox(frame1, "txtTransRef", 10)),
      txtTransDetails(widgets::lineBox(frame1, "txtTransDetails", 40)),
      cmdQuickDes(pickerButton(frame1, "cmdQuickDes", QStringLiteral("Recent details list"))),
      txtTransGross(widgets::lineBox(frame1, "txtTransGross", 12)),
      cmdAutoAlloc(widgets::button(frame1, "cmdAutoAlloc", QStringLiteral("Auto. Allocate"),
                                   QStringLiteral("Automatically allocate amount"))),
      labUnAllocated(figureLabel(frame1, "labUnAllocated")),
      Frame2(widgets::named<QGroupBox>(frame1, "Frame2", QStringLiteral("Allocate"))),
      lsvDisbList(widgets::named<QTreeWidget>(Frame2, "lsvDisbList")),
      cmdCancelBill(widgets::button(frame1, "cmdCancelBill", QStringLiteral("&Cancel Bill"),
                                    QStringLiteral("Cancel bill"))),
      cmdUpdateLedgers(widgets::button(frame1, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                                       QStringLiteral("Update ledger with credit note"))),
      cmdAbandon(widgets::button(frame1, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledger and exit"))),
      m_bill({txtTrans, labMatDetails, labOffBalance, labCliBalance, txtBillNumber, labBillDate, labBillDets,
              labBillOutstand, txtTransDate, txtTransRef, txtTransDetails, txtTransGross, labUnAllocated,
              lsvDisbList},
             posting::BillProcess::Crediting)
{
    setWindowTitle(QStringLiteral("Credit Note"));
    txtTransGross->setAlignment(Qt::AlignRight);
    widgets::filterKeys(txtBillNumber, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtTransGross, widgets::KeyFilter::CurrencyOnly);
    filterMatterKeys(txtTrans, this);
    labMatDetails->setMinimumWidth(240);
    m_bill.Set_Up_List();
    m_bill.billShown = [this](qint16 bill, Currency) {
        CanCancelBill = posting::Can_Cancel_Bill(txtTrans->text(), bill);
        cmdCancelBill->setEnabled(CanCancelBill);
    };

    auto *f1 = new QGridLayout(frame1);
    const auto boxWith = boxWithPicker;
    f1->addWidget(Label3, 0, 0);
    f1->addLayout(boxWith(txtTrans, cmdMatterList), 0, 1);
    f1->addWidget(labMatDetails, 0, 2, 2, 1);
    f1->addWidget(new QLabel(QStringLiteral("Office Balance"), frame1), 0, 3);
    f1->addWidget(labOffBalance, 0, 4);
    f1->addWidget(new QLabel(QStringLiteral("Client Balance"), frame1), 1, 3);
    f1->addWidget(labCliBalance, 1, 4);
    f1->addWidget(new QLabel(QStringLiteral("Bill"), frame1), 2, 0);
    f1->addLayout(boxWith(txtBillNumber, cmdBillNumber), 2, 1);
    auto *billLine = new QHBoxLayout;
    billLine->addWidget(labBillDate);
    billLine->addWidget(labBillDets, 1);
    f1->addLayout(billLine, 2, 2);
    f1->addWidget(new QLabel(QStringLiteral("Outstanding"), frame1), 2, 3);
    f1->addWidget(labBillOutstand, 2, 4);
    f1->addWidget(new QLabel(QStringLiteral("Date"), frame1), 3, 0);
    f1->addLayout(boxWith(txtTransDate, cmdTransDate), 3, 1);
    auto *refLine = new QHBoxLayout;
    refLine->addWidget(new QLabel(QStringLiteral("Reference"), frame1));
    refLine->addWidget(txtTransRef);
    refLine->addWidget(new QLabel(QStringLiteral("Details"), frame1));
    refLine->addWidget(txtTransDetails, 1);
    refLine->addWidget(cmdQuickDes);
    f1->addLayout(refLine, 3, 2, 1, 3);
    f1->addWidget(new QLabel(QStringLiteral("Amount"), frame1), 4, 0);
    f1->addLayout(boxWith(txtTransGross, cmdAutoAlloc), 4, 1, 1, 2);
    f1->addWidget(new QLabel(QStringLiteral("Unallocated"), frame1), 4, 3);
    f1->addWidget(labUnAllocated, 4, 4);
    auto *f2 = new QVBoxLayout(Frame2);
    f2->addWidget(lsvDisbList);
    f1->addWidget(Frame2, 5, 0, 1, 5);
    f1->setRowStretch(5, 1);
    f1->setColumnStretch(2, 1);
    f1->addLayout(widgets::buttonRow({cmdCancelBill}, {cmdUpdateLedgers, cmdAbandon}), 6, 0, 1, 5);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    for (QPushButton *b : {cmdAbandon, cmdMatterList, cmdBillNumber, cmdTransDate})
        b->setFocusPolicy(Qt::NoFocus);
    setTabOrder(txtTrans, txtBillNumber);
    setTabOrder(txtBillNumber, txtTransDate);
    setTabOrder(txtTransDate, txtTransRef);
    setTabOrder(txtTransRef, txtTransDetails);
    setTabOrder(txtTransDetails, cmdQuickDes);
    setTabOrder(cmdQuickDes, txtTransGross);
    setTabOrder(txtTransGross, cmdAutoAlloc);
    setTabOrder(cmdAutoAlloc, lsvDisbList);
    setTabOrder(lsvDisbList, cmdUpdateLedgers);
    setTabOrder(cmdUpdateLedgers, cmdCancelBill);

    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans, [this] { return txtTrans_Validate(); });
    model->setCheck(txtBillNumber, [this] { return txtBillNumber_Validate(); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtTransGross, [this] { return txtTransGross_Validate(); });
    model->attachPicker(txtTrans, cmdMatterList);
    model->attachPicker(txtBillNumber, cmdBillNumber);
    model->attachPicker(txtTransDate, cmdTransDate);
    ui::setCausesValidation(cmdAbandon, false);
    m_bill.Follow_Focus(*model, this);

    ui::onChange(txtTrans, this, [this] { txtTrans_Validate(); });
    on(lsvDisbList, &QTreeWidget::itemChanged,
       [this](QTreeWidgetItem *item, int column) { m_bill.lsvDisbList_ItemCheck(item, column); });
    on(cmdMatterList, &QPushButton::clicked,
       [this] { clients::frmMatterList::open(txtTrans, widgets::PickAdjust::Less80); });
    on(cmdBillNumber, &QPushButton::clicked,
       [this] { clients::frmBillList::open(txtBillNumber, txtTrans, widgets::PickAdjust::Less80); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, kCreditDetailsType); });
    on(cmdAutoAlloc, &QPushButton::clicked, &frmCreditNote::cmdAutoAlloc_Click);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmCreditNote::cmdUpdateLedgers_Click);
    on(cmdCancelBill, &QPushButton::clicked, &frmCreditNote::cmdCancelBill_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(ui::UnloadMode::Code); });
}

bool frmCreditNote::Form_Load()
{
    if (Refuse_Client_Posting())
        return false;
    Dress_Bill_Window(*this, Label3, cmdMatterList);
    TransDate = platform::runtime::today();
    Clear_Credit_Note();
    m_bill.Set_Bill_List_Columns();
    Follow_List_Width(*lsvDisbList, [this] { m_bill.Set_Bill_List_Columns(); });
    return true;
}

void frmCreditNote::Clear_Credit_Note()
{
    m_bill.Clear_Entry(TransDate, kCreditDetails);
    CanCancelBill = false;
    cmdCancelBill->setEnabled(false);
    DateChecked = false;
}

bool frmCreditNote::txtTrans_Validate()
{
    return m_bill.Matter_Validate();
}

bool frmCreditNote::txtBillNumber_Validate()
{
    return m_bill.Bill_Validate();
}

bool frmCreditNote::txtTransDate_Validate()
{
    return widgets::Check_Entry_Date(txtTransDate, TransDate, DateChecked);
}

bool frmCreditNote::txtTransGross_Validate()
{
    if (!m_bill.Read_Amount())
        return false;
    bool ok = m_bill.Gross >= Currency();
    if (ok && m_bill.Over_Outstanding())
        ok = false;
    m_bill.Reload_For_Amount();
    cmdCancelBill->setEnabled(m_bill.Gross.isZero() && CanCancelBill);
    return ok;
}

void frmCreditNote::cmdAutoAlloc_Click()
{
    m_bill.Allocate_Automatically();
}

bool frmCreditNote::Check_Entry()
{
    BillWarnings warnings;
    warnings.Matter_And_Bill(txtTrans, txtBillNumber);
    if (txtTransDate->text().isEmpty()) {
        warnings.warn(QStringLiteral("You have not entered a transaction date."));
    } else if (!DateChecked) {
        const std::optional<QDate> date =
            platform::runtime::parseDate(txtTransDate->text(), platform::runtime::DateFloor::From1753);
        if (!date || !common::Check_Trans_Date(*date))
            warnings.warn(QStringLiteral("Transaction date warning."));
    }
    if (!CancellingBill && m_bill.Gross.isZero())
        warnings.warn(QStringLiteral("You have not entered an amount for the credit note."));
    if (!CancellingBill && !m_bill.Unallocated.isZero())
        warnings.warn(QStringLiteral("There is still money unallocated."));
    return warnings.none();
}

void frmCreditNote::Post_Credit_Note()
{
    m_posted = false;
    posting::CreditNoteEntry entry;
    entry.matter = txtTrans->text();
    entry.billNumber = billNumberOf(txtBillNumber->text());
    entry.date = platform::runtime::parseDate(txtTransDate->text()).value_or(QDate());
    entry.reference = txtTransRef->text();
    entry.details = txtTransDetails->text();
    entry.cancelling = CancellingBill;
    if (!CancellingBill)
        entry.items = m_bill.allocations();
    posting::CreditNoteResult result;
    {
        ui::Hourglass wait;
        result = posting::Post_Credit_Note(entry);
    }
    if (result.outcome == posting::BillOutcome::Fatal)
        return;
    if (!result.committed()) {
        ui::MsgBox((CancellingBill ? QStringLiteral("The bill was not cancelled.")
                                   : QStringLiteral("The credit note was not posted.")) +
                       vbCrLf + result.reason,
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return;
    }
    // The lock goes with the bill's number as it now stands: a cancelled bill's is negative.
    m_bill.Renumber_Locked_Bill(result.billNumber);
    m_bill.Unlock_Bill();
    m_posted = true;
}

void frmCreditNote::cmdUpdateLedgers_Click()
{
    CancellingBill = false;
    if (Refuse_Client_Posting())
        return;
    if (Check_Entry()) {
        Post_Credit_Note();
        if (m_posted) {
            posting::Quick_Description(kCreditDetailsType, txtTransDetails->text());
            Clear_Credit_Note();
        }
    } else {
        validation()->setFocusTo(txtTrans);
    }
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

void frmCreditNote::cmdCancelBill_Click()
{
    CancellingBill = true;
    if (Refuse_Client_Posting())
        return;
    if (Check_Entry()) {
        if (ui::MsgBox(QStringLiteral("Are you sure you want to cancel this bill"), ui::MsgButtons::vbYesNo,
                       ui::MsgIcon::vbQuestion) == ui::MsgResult::vbYes) {
            Post_Credit_Note();
            if (m_posted)
                Clear_Credit_Note();
        }
    } else {
        validation()->setFocusTo(txtTrans);
    }
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

void frmCreditNote::Form_Unload()
{
    m_bill.Release();
}

} // namespace billing
