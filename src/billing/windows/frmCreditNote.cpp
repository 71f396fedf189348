/*
 * Credits part or all of one bill, or cancels the bill outright, through one shared path. The base
 * class and m_bill hold the matter, the bill, the amount and its allocation; when a bill comes on
 * view, a callback finds out whether it may be cancelled. Both buttons lead to Credit_Or_Cancel,
 * which records the choice in CancellingBill before anything reads it, then checks, asks if need
 * be, posts and clears. The amount decides which way is open: cancelling needs zero, crediting
 * needs a figure that is fully allocated.
 */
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

namespace {

const QString kCreditDetails = QStringLiteral("Credit Note");
// Used for wiring the details box and for Quick_Description after a posting; both have to name the
// same key.
const QString kCreditDetailsType = QStringLiteral("CLCN");

} // namespace

// Frame2 sits inside frame1 here, so the allocation list is part of the one large frame and takes
// its spare height through row 5.
frmCreditNote::frmCreditNote() : BillAllocationWindow(posting::BillProcess::Crediting)
{
    frame1 = widgets::named<QGroupBox>(this, "frame1", QStringLiteral("Credit Note Details"));
    Make_Bill_Boxes();
    labUnAllocated = figureLabel(frame1, "labUnAllocated");
    Frame2 = widgets::named<QGroupBox>(frame1, "Frame2", QStringLiteral("Allocate"));
    lsvDisbList = widgets::named<QTreeWidget>(Frame2, "lsvDisbList");
    widgets::buttons(
        frame1, {{cmdCancelBill, "cmdCancelBill", "&Cancel Bill", "Cancel bill"},
                 {cmdUpdateLedgers, "cmdUpdateLedgers", "Update &Ledgers", "Update ledger with credit note"},
                 {cmdAbandon, "cmdAbandon", "&Abandon", "Dont update ledger and exit"}});

    setWindowTitle(QStringLiteral("Credit Note"));
    Wire_Bill_Boxes(kCreditDetailsType);
    // Runs when m_bill reports a bill on view. The answer is kept in CanCancelBill because
    // txtTransGross_Validate needs it again each time the amount changes.
    m_bill.billShown = [this](qint16 bill, Currency) {
        CanCancelBill = posting::Can_Cancel_Bill(txtTrans->text(), bill);
        cmdCancelBill->setEnabled(CanCancelBill);
    };

    auto *f1 = new QGridLayout(frame1);
    const auto boxWith = boxWithPicker;
    Lay_Matter_Rows(f1, 0, 3);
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
    cmdAbandon->setFocusPolicy(Qt::NoFocus);
    // Qt builds the tab round from these pairs one after another, so each must start where the
    // last one ended. The round ends on Cancel Bill, after Update Ledgers.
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

    on(cmdUpdateLedgers, &QPushButton::clicked, &frmCreditNote::cmdUpdateLedgers_Click);
    on(cmdCancelBill, &QPushButton::clicked, &frmCreditNote::cmdCancelBill_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(ui::UnloadMode::Code); });
}

void frmCreditNote::Start_Entry()
{
    Clear_Credit_Note();
}

// Cancelling stays disabled until the next bill on view has been found fit for it. The bill's lock
// is not released here; Post_Credit_Note has done that by the time a posted entry is cleared.
void frmCreditNote::Clear_Credit_Note()
{
    m_bill.Clear_Entry(TransDate, kCreditDetails);
    CanCancelBill = false;
    cmdCancelBill->setEnabled(false);
    DateChecked = false;
}

// Zero is accepted here, because a bill is cancelled with no amount entered; Check_Entry refuses
// it later for an ordinary credit note. Negative amounts and amounts over the outstanding figure
// are refused.
bool frmCreditNote::txtTransGross_Validate()
{
    if (!m_bill.Read_Amount())
        return false;
    bool ok = m_bill.Gross >= Currency();
    if (ok && m_bill.Over_Outstanding())
        ok = false;
    m_bill.Reload_For_Amount();
    // Cancel Bill is open only while the amount is zero. Typing 50.00 on a bill that may be
    // cancelled disables the button, and going back to 0.00 enables it again.
    cmdCancelBill->setEnabled(m_bill.Gross.isZero() && CanCancelBill);
    return ok;
}

// What is demanded depends on CancellingBill, so that flag must be set before the call. A
// cancellation skips the tests of amount and allocation, since it concerns the whole bill.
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

// Posts the entry and reports success through m_posted. The flag is lowered first, so the success
// of an earlier posting cannot be taken for this one and clear the window.
void frmCreditNote::Post_Credit_Note()
{
    m_posted = false;
    posting::CreditNoteEntry entry;
    Fill_Bill_Entry(entry);
    entry.cancelling = CancellingBill;
    // A cancellation is sent without items.
    if (!CancellingBill)
        entry.items = m_bill.allocations();
    posting::CreditNoteResult result;
    {
        ui::Hourglass wait;
        result = posting::Post_Credit_Note(entry);
    }
    // On failure the window keeps both the entry and the lock, and the message names the action
    // that failed.
    if (!Bill_Posted(result, CancellingBill ? QStringLiteral("The bill was not cancelled.")
                                            : QStringLiteral("The credit note was not posted.")))
        return;
    // The lock goes with the bill's number as it now stands: a cancelled bill's is negative.
    m_bill.Renumber_Locked_Bill(result.billNumber);
    m_bill.Unlock_Bill();
    m_posted = true;
}

void frmCreditNote::cmdUpdateLedgers_Click()
{
    Credit_Or_Cancel(false);
}

void frmCreditNote::cmdCancelBill_Click()
{
    Credit_Or_Cancel(true);
}

// The one path for both buttons. Refused posting rights end it before any check; a failed check
// sends the focus back to the matter.
void frmCreditNote::Credit_Or_Cancel(bool cancelling)
{
    CancellingBill = cancelling;
    if (Refuse_Client_Posting())
        return;
    // The checks and the question below should go by the balances as they now stand, not as they
    // were when the bill was chosen.
    Refresh_Bill_Balances();
    if (Check_Entry()) {
        // Only a cancellation asks for confirmation. Answering No leaves the entry as it is.
        const bool go = !cancelling ||
                        ui::MsgBox(QStringLiteral("Are you sure you want to cancel this bill"),
                                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion) == ui::MsgResult::vbYes;
        if (go)
            Post_Credit_Note();
        if (go && m_posted) {
            // The details are remembered for credit notes only, and before the clearing puts the
            // standard text back.
            if (!cancelling)
                posting::Quick_Description(kCreditDetailsType, txtTransDetails->text());
            Clear_Credit_Note();
        }
    } else {
        validation()->setFocusTo(txtTrans);
    }
    // Reached after every attempt that got past the first refusal, whether it posted, failed or
    // was declined. A true answer ends the program.
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

} // namespace billing
