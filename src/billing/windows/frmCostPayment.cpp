/*
 * Takes one client payment against one bill, checks it box by box and hands it to the posting
 * engine as a single entry. The base class and m_bill hold the matter, bill, amount and
 * allocation; the code here adds the office bank, the transfer from a client account and the
 * retention tax. The checks of the account boxes keep the flags Transfer and RetTax, of which at
 * most one stays set. Update Ledgers refreshes the balances, runs the final checks, fills the
 * entry by those flags and posts it. After a commit it releases the bill and starts a blank entry.
 */
#include "billing/windows/frmCostPayment.h"

#include "billing/windows/BillAllocation.h"
#include "billing/windows/BillEntryKit.h"
#include "billing/windows/BillingControls.h"
#include "clients/windows/frmBillList.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/BillLock.h"
#include "posting/BillPayments.h"
#include "posting/Codes.h"
#include "posting/CostPayment.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/WindowLinks.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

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
using platform::runtime::CCur;
using platform::runtime::CCurOrZero;
using platform::runtime::Format;
using platform::runtime::IsNumeric;
using posting::Side;
using namespace ui::boxes;

namespace {

const QString kPayMoney = QStringLiteral("0.00");
const QString kPaymentDetails = QStringLiteral("Cost Payment");
// The same key goes to Wire_Bill_Boxes and, after a posting, to Quick_Description, so the two
// calls must keep using one constant.
const QString kPaymentDetailsType = QStringLiteral("CLCP");
// The sections are for positive, negative and zero amounts: 1234.5 shows as 1,234.50 Dr and -20 as
// 20.00 Cr. The spaces after the zero stand where the others have Dr or Cr, which keeps the
// figures in line.
const QString kBalanceFormat = QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     ");

} // namespace

// Widgets are made first, then filtered and wired, laid out, and last given their checks, because
// each step uses pointers set by the steps before it.
frmCostPayment::frmCostPayment() : BillAllocationWindow(posting::BillProcess::Paying)
{
    frame1 = widgets::named<QGroupBox>(this, "frame1", QStringLiteral("Payment Details"));
    txtNomAccount = widgets::lineBox(frame1, "txtNomAccount", 4);
    cmdNominalList = pickerButton(frame1, "cmdNominalList", QStringLiteral("Select office bank account"));
    labAccountName = widgets::label(frame1, "labAccountName");
    labNomBalance = figureLabel(frame1, "labNomBalance");
    // The wiring and layout below use boxes that this constructor does not make itself, such as
    // txtTrans and txtBillNumber, so this call has to stay ahead of them.
    Make_Bill_Boxes();
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Allocate"));
    lsvDisbList = widgets::named<QTreeWidget>(Frame2, "lsvDisbList");
    labUnAllocated = figureLabel(Frame2, "labUnAllocated");
    labBalType = widgets::label(Frame2, "labBalType");
    Frame3 = widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Transfer or Retention Tax"));
    txtTransferAc = widgets::lineBox(Frame3, "txtTransferAc", 4);
    cmdTransfer = pickerButton(Frame3, "cmdTransfer", QStringLiteral("Select client bank account"));
    labTransferName = widgets::label(Frame3, "labTransferName");
    labTransferBal = figureLabel(Frame3, "labTransferBal");
    txtRetTax = widgets::lineBox(Frame3, "txtRetTax", 4);
    cmdRetTax = pickerButton(Frame3, "cmdRetTax", QStringLiteral("Select retention tax nominal account"));
    labRetName = widgets::label(Frame3, "labRetName");
    labRetBalance = figureLabel(Frame3, "labRetBalance");
    txtRetAmount = widgets::lineBox(Frame3, "txtRetAmount", 12);
    cmdUpdateLedgers = widgets::button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                                       QStringLiteral("Update ledgers with transaction"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledgers and exit"));

    setWindowTitle(QStringLiteral("Cost Payment"));
    txtRetAmount->setAlignment(Qt::AlignRight);
    for (QLineEdit *box : {txtNomAccount, txtTransferAc, txtRetTax})
        widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtRetAmount, widgets::KeyFilter::CurrencyOnly);
    Wire_Bill_Boxes(kPaymentDetailsType);

    auto *f1 = new QGridLayout(frame1);
    // Puts a caption in column 0 and a box with its picker in column 1. The picker may be null, as
    // for the reference, which has nothing to pick from.
    const auto row = [&](int r, const QString &caption, QLineEdit *box, QPushButton *picker) {
        f1->addWidget(new QLabel(caption, frame1), r, 0);
        f1->addLayout(boxWithPicker(box, picker), r, 1);
    };
    row(0, QStringLiteral("Office Bank Account"), txtNomAccount, cmdNominalList);
    f1->addWidget(labAccountName, 0, 2);
    f1->addWidget(labNomBalance, 0, 4);
    f1->addWidget(Label3, 1, 0);
    f1->addLayout(widgets::sideBySide({txtTrans, cmdMatterList}), 1, 1);
    // The matter's details span two rows, so that they stand beside both the office and the client
    // balance.
    f1->addWidget(labMatDetails, 1, 2, 2, 1);
    f1->addWidget(new QLabel(QStringLiteral("Office Balance"), frame1), 1, 3);
    f1->addWidget(labOffBalance, 1, 4);
    f1->addWidget(new QLabel(QStringLiteral("Client Balance"), frame1), 2, 3);
    f1->addWidget(labCliBalance, 2, 4);
    row(3, QStringLiteral("Bill"), txtBillNumber, cmdBillNumber);
    f1->addWidget(labBillDate, 3, 2);
    f1->addWidget(labBillDets, 4, 2);
    f1->addWidget(new QLabel(QStringLiteral("Outstanding"), frame1), 3, 3);
    f1->addWidget(labBillOutstand, 3, 4);
    row(5, QStringLiteral("Date"), txtTransDate, cmdTransDate);
    row(6, QStringLiteral("Reference"), txtTransRef, nullptr);
    f1->addWidget(new QLabel(QStringLiteral("Details"), frame1), 7, 0);
    auto *details = new QHBoxLayout;
    details->addWidget(txtTransDetails, 1);
    details->addWidget(cmdQuickDes);
    f1->addLayout(details, 7, 1, 1, 2);
    f1->addWidget(widgets::label(frame1, "labAmount", QStringLiteral("Amount")), 8, 0);
    auto *amount = new QHBoxLayout;
    amount->addWidget(txtTransGross);
    amount->addWidget(cmdAutoAlloc);
    amount->addStretch();
    f1->addLayout(amount, 8, 1, 1, 2);
    f1->setColumnStretch(2, 1);
    // Nine rows of boxes: with the usual spacing the window at the large font is taller than the area of a
    // main window on a 1024 x 768 screen.
    f1->setVerticalSpacing(2);

    auto *f2 = new QGridLayout(Frame2);
    f2->addWidget(lsvDisbList, 0, 0, 1, 4);
    f2->addWidget(labBalType, 1, 0);
    f2->addWidget(new QLabel(QStringLiteral("Unallocated"), Frame2), 1, 2, Qt::AlignRight);
    f2->addWidget(labUnAllocated, 1, 3);
    f2->setColumnStretch(1, 1);

    auto *f3 = new QGridLayout(Frame3);
    f3->addWidget(new QLabel(QStringLiteral("Transfer from Client A/c"), Frame3), 0, 0);
    f3->addLayout(widgets::sideBySide({txtTransferAc, cmdTransfer}), 0, 1);
    f3->addWidget(labTransferName, 0, 2);
    f3->addWidget(labTransferBal, 0, 3);
    f3->addWidget(new QLabel(QStringLiteral("Less Retention Tax"), Frame3), 1, 0);
    f3->addLayout(widgets::sideBySide({txtRetTax, cmdRetTax}), 1, 1);
    f3->addWidget(labRetName, 1, 2);
    f3->addWidget(labRetBalance, 1, 3);
    f3->addWidget(new QLabel(QStringLiteral("Amount"), Frame3), 2, 0);
    f3->addWidget(txtRetAmount, 2, 1);
    f3->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    // Only the allocation frame has a stretch factor, so extra window height goes to the list of
    // items.
    layout->addWidget(Frame2, 1);
    layout->addWidget(Frame3);
    layout->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));
    // Without a focus policy a click on Abandon leaves the focus in the box being typed in, and
    // Tab passes the button by.
    cmdAbandon->setFocusPolicy(Qt::NoFocus);

    ui::ValidationModel *model = validation();
    model->setCheck(txtNomAccount, [this] { return txtNomAccount_Validate(); });
    model->setCheck(txtTransferAc, [this] { return txtTransferAc_Validate(); });
    model->setCheck(txtRetTax, [this] { return txtRetTax_Validate(); });
    model->setCheck(txtRetAmount, [this] { return txtRetAmount_Validate(); });
    model->attachPicker(txtNomAccount, cmdNominalList);
    model->attachPicker(txtTransferAc, cmdTransfer);
    model->attachPicker(txtRetTax, cmdRetTax);

    // Boxes a picker fills run their check at every change; a refusal there holds nothing.
    ui::onChange(txtNomAccount, this, [this] { txtNomAccount_Validate(false); });
    // The transfer is off from the first keystroke and comes back only when the check finds a
    // complete client account. A half-typed code can therefore never be posted as a transfer.
    ui::onChange(txtTransferAc, this, [this] {
        Transfer = false;
        txtTransferAc_Validate();
    });
    ui::onChange(txtRetTax, this, [this] { txtRetTax_Validate(); });
    on(cmdNominalList, &QPushButton::clicked, [this] {
        // The picker is limited to the same band of codes that txtNomAccount_Validate accepts;
        // change one and the other must follow.
        widgets::frmNominalList::open(txtNomAccount,
                                      {posting::BankBand::OfficeFrom, posting::BankBand::OfficeTo},
                                      widgets::PickAdjust::Less80);
    });
    on(cmdTransfer, &QPushButton::clicked, [this] {
        // The band matches the one tested in txtTransferAc_Validate.
        widgets::frmNominalList::open(txtTransferAc,
                                      {posting::BankBand::ClientFrom, posting::BankBand::ClientTo, true},
                                      widgets::PickAdjust::Less80);
    });
    on(cmdRetTax, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtRetTax, {QStringLiteral("0000"), QStringLiteral("9999")},
                                      widgets::PickAdjust::Less80);
    });
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmCostPayment::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmCostPayment::cmdAbandon_Click);
}

// The default bank from the settings is read once per start of the window. Later entries begin
// with the account last found, because txtNomAccount_Validate overwrites OfficeBank.
void frmCostPayment::Start_Entry()
{
    OfficeBank =
        common::DataConnection.scalar(QStringLiteral("SELECT DefaultOffice FROM Settings1")).toString();
    Clear_Cost_Payment();
}

// Starts a blank entry, both when the window opens and after a posting. It does not release the
// bill's lock, so a caller that holds one unlocks first.
void frmCostPayment::Clear_Cost_Payment()
{
    txtNomAccount->setText(OfficeBank);
    // Setting a box to the text it already holds raises no change in Qt, so the check is called
    // outright to show the name and balance. It also tells the user when the account has been
    // closed.
    txtNomAccount_Validate();
    m_bill.Clear_Entry(TransDate, kPaymentDetails);
    labOffBalance->setStyleSheet(QString());
    labCliBalance->setStyleSheet(QString());
    // When these boxes hold text, clearing them runs their change checks, which blank the labels
    // beside them.
    txtTransferAc->clear();
    txtRetTax->clear();
    txtRetAmount->setText(kPayMoney);
    txtRetAmount->setEnabled(false);
    // The flags are reset by hand as well, since clearing a box that is already empty raises no
    // change.
    DateChecked = RetTax = Transfer = false;
}

// Shows the account's name and balance and answers whether it can take the payment. Both labels
// are emptied first, so a code of another length than four characters, or one not found, never
// stands beside the figures of the previous account.
bool frmCostPayment::txtNomAccount_Validate(bool tell)
{
    labAccountName->clear();
    labNomBalance->clear();
    const QString code = txtNomAccount->text();
    if (code.size() != 4)
        return false;
    // An account without a status counts as open. COALESCE is needed for that, because in SQL a
    // null compared with C is neither equal nor unequal and the row would drop out.
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Code, Description, Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
                       "NOCASE AND COALESCE(Status, '') <> ?"),
        {code, QStringLiteral("C")});
    if (rs.eof()) {
        if (tell)
            MsgBox(QStringLiteral("Nominal account ") + code + QStringLiteral(" is invalid or closed."),
                   MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning !!!"));
        return false;
    }
    // Kept for the next entry. Emptying the box later does not lose it, because a code that is not
    // four characters long returns before this point.
    OfficeBank = code;
    labAccountName->setText(rs.text(QStringLiteral("Description")));
    labNomBalance->setText(Format(rs.currency(QStringLiteral("Balance")), kBalanceFormat));
    // An open account outside the office band shows its name and balance but is still refused. The
    // codes are compared as text, which ranks four-digit codes as numbers would: 0999 comes before
    // 1000.
    return code >= posting::BankBand::OfficeFrom && code <= posting::BankBand::OfficeTo;
}

// Accepts an amount above zero that does not exceed what is outstanding on the bill. An amount
// that cannot be read returns at once and leaves the allocation as it was.
bool frmCostPayment::txtTransGross_Validate()
{
    if (!m_bill.Read_Amount())
        return false;
    bool ok = m_bill.Gross > Currency();
    if (m_bill.Over_Outstanding())
        ok = false;
    // Runs for a refused amount too, so the allocation follows the figure that Read_Amount has
    // just taken and not the one before it.
    m_bill.Reload_For_Amount();
    return ok;
}

// Decides whether the payment comes out of client money. An empty box is valid and means no
// transfer; a code of another length than four is refused without a message, because this also
// runs while the user types.
bool frmCostPayment::txtTransferAc_Validate()
{
    labTransferName->clear();
    labTransferBal->clear();
    Transfer = false;
    const QString code = txtTransferAc->text();
    if (code.isEmpty())
        return true;
    if (code.size() != 4)
        return false;
    // Besides being open, the account must be marked as a bank account; otherwise it is reported
    // like one that does not exist.
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Code, Description, Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
                       "NOCASE AND COALESCE(Status, '') <> ? "
                       "AND BankAccount = ?"),
        {code, QStringLiteral("C"), true});
    if (rs.eof()) {
        MsgBox(QStringLiteral("Nominal account ") + code + QStringLiteral(" is invalid or closed."),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning !!!"));
        return false;
    }
    labTransferName->setText(rs.text(QStringLiteral("Description")));
    labTransferBal->setText(Format(rs.currency(QStringLiteral("Balance")), kBalanceFormat));
    // A bank account outside the client band keeps its name and balance on view, but Transfer
    // stays false and the box is refused.
    if (code < posting::BankBand::ClientFrom || code > posting::BankBand::ClientTo)
        return false;
    Transfer = true;
    // The newest choice wins: a valid client account removes the retention tax. Clearing txtRetTax
    // runs its own check, which finds an empty box, sets the retention amount to 0.00 and disables
    // it. That check returns before it looks at Transfer, so the two cannot clear each other in
    // turn.
    if (RetTax) {
        MsgBox(QStringLiteral(
                   "You cannot have retention tax and pay by client transfer.  Retention tax field will "
                   "be cleared."),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Tolvane Law"));
        RetTax = false;
        txtRetTax->clear();
    }
    return true;
}

// Opens the retention amount only while a complete, known account stands in the box. In other
// cases the amount goes back to 0.00 and is disabled, so no retention is left over from an account
// since removed.
bool frmCostPayment::txtRetTax_Validate()
{
    RetTax = false;
    const bool shown =
        posting::Show_Nominal_Info(txtRetTax, labRetName, labRetBalance, posting::TransType::CostPayment);
    if (txtRetTax->text().size() != 4 || !shown) {
        txtRetAmount->setText(kPayMoney);
        txtRetAmount->setEnabled(false);
        return shown;
    }
    txtRetAmount->setEnabled(true);
    RetTax = true;
    // The mirror of the test in txtTransferAc_Validate. The flag drops before the box is cleared,
    // and the check that the clearing sets off accepts an empty box without touching RetTax.
    if (Transfer) {
        MsgBox(QStringLiteral(
                   "You cannot pay by client transfer and have retention tax.  Client bank account field "
                   "will be cleared."),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Tolvane Law"));
        Transfer = false;
        txtTransferAc->clear();
    }
    return true;
}

bool frmCostPayment::txtRetAmount_Validate()
{
    if (!IsNumeric(txtRetAmount->text()))
        return false;
    const Currency amount = CCur(txtRetAmount->text());
    // The box is rewritten in the money format before the comparison, so the user sees the figure
    // that was judged.
    txtRetAmount->setText(allocationMoney(amount));
    if (amount > m_bill.Gross) {
        platform::ui::Beep();
        MsgBox(QStringLiteral("Amount of retention tax is greater than the payment amount."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !"));
        return false;
    }
    return true;
}

// Runs through all its tests before answering, so one attempt can bring up several warnings.
bool frmCostPayment::Check_Cost_Payment()
{
    BillWarnings warnings;
    warnings.Matter_And_Bill(txtTrans, txtBillNumber);
    warnings.Valid_Date(txtTransDate, DateChecked);
    if (m_bill.Gross.isZero())
        warnings.warn(QStringLiteral("You have not entered a payment amount."));
    if (!m_bill.Unallocated.isZero())
        warnings.warn(QStringLiteral("There is still money unallocated."));
    // Tested again because the payment may have been lowered after the retention was accepted:
    // 30.00 was fine against 50.00, but not once the payment is 20.00. Text that is not a number
    // counts as zero.
    if (CCurOrZero(txtRetAmount->text()) > m_bill.Gross)
        warnings.warn(QStringLiteral("Amount of retention tax is greater than the payment amount."));
    return warnings.none();
}

void frmCostPayment::Form_Activate()
{
    Refresh_Balances();
}

void frmCostPayment::Refresh_Balances()
{
    posting::Refresh_Matter_Balances(txtTrans, labOffBalance, labCliBalance);
    posting::Refresh_Nominal_Balance(txtNomAccount, labNomBalance);
    posting::Refresh_Nominal_Balance(txtTransferAc, labTransferBal);
    posting::Refresh_Nominal_Balance(txtRetTax, labRetBalance);
}

// Posts the entry on view. Each refusal on the way returns with the entry untouched, so the user
// can correct it and try again.
void frmCostPayment::cmdUpdateLedgers_Click()
{
    if (Refuse_Client_Posting())
        return;
    // The checks and questions that follow go by the balances as they stand now.
    Refresh_Balances();
    if (!Check_Cost_Payment()) {
        validation()->setFocusTo(txtTrans);
        return;
    }
    // The overdraw question concerns client money, so it is put only when the payment is a
    // transfer.
    if (Transfer &&
        !posting::Check_Overdraw_Warning(txtTrans->text(), m_bill.Gross, Side::ClientDebit, nullptr, 0))
        return;
    posting::CostPaymentEntry entry;
    Fill_Bill_Entry(entry);
    entry.officeBank = txtNomAccount->text();
    // The account codes are copied by the flags and not by what the boxes contain, so a code that
    // failed its check does not reach the entry.
    if (Transfer)
        entry.transferAccount = txtTransferAc->text();
    if (RetTax) {
        entry.retentionAccount = txtRetTax->text();
        entry.retention = CCurOrZero(txtRetAmount->text());
    }
    entry.items = m_bill.allocations();
    posting::CostPaymentResult result;
    {
        // The braces end the hourglass before Bill_Posted is called, so it does not last beyond
        // the posting itself.
        ui::Hourglass wait;
        result = posting::Post_Cost_Payment(entry);
    }
    if (!Bill_Posted(result, QStringLiteral("The payment was not posted.")))
        return;
    // Released only after a commit. On a failed posting the return above keeps the bill locked
    // along with the entry still on view.
    m_bill.Unlock_Bill();
    // Must come before the clearing below, which puts the standard details back into the box.
    posting::Quick_Description(kPaymentDetailsType, txtTransDetails->text());
    txtNomAccount->clear();
    Clear_Cost_Payment();
    validation()->setFocusTo(txtNomAccount);
}

void frmCostPayment::cmdAbandon_Click()
{
    unload(ui::UnloadMode::Code);
}

// Asks before an entry is thrown away. A matter number has nine characters, so anything shorter
// counts as nothing entered and the window closes without a question. While the program is
// quitting the question is skipped, so that no window can hold the quit up.
void frmCostPayment::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    if (common::QuitRequested || txtTrans->text().size() != 9)
        return;
    activateWindow();
    if (MsgBox(QStringLiteral("Are you sure you want to abandon this cost payment?"), MsgButtons::vbYesNo,
               MsgIcon::vbExclamation, QStringLiteral("Warning!")) == MsgResult::vbNo)
        cancel = true;
}

} // namespace billing
