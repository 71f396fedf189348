/*
 * Cancels a paid bill together with its payment, in a window that leads the user through fixed
 * stages. A matter and bill are chosen in frame1; Check_Paid_Bill reads the bill into m_figures,
 * shows it and decides whether it may be cancelled. An accepted bill opens Frame2 and Frame3 and
 * moves the focus to the date, which in turn closes frame1, so that m_figures goes on belonging to
 * the bill on view. The Cancel button then checks the whole entry, posts it with the amounts from
 * m_figures and unloads the window. CancelDone and the state of frame1 decide whether closing asks
 * for confirmation.
 */
#include "billing/windows/frmCancelPaidBill.h"

#include "billing/windows/BillAllocation.h"
#include "billing/windows/BillEntryKit.h"
#include "billing/windows/BillingControls.h"
#include "clients/windows/frmBillList1.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/Codes.h"
#include "posting/windows/AccountPanels.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace billing {

namespace ui = platform::ui;
using platform::runtime::Format;
using platform::runtime::vbCrLf;
using posting::BankBand::ClientFrom;
using posting::BankBand::ClientTo;
using posting::BankBand::OfficeFrom;
using posting::BankBand::OfficeTo;
using posting::BankBand::PettyCashFrom;
using posting::BankBand::PettyCashTo;
using namespace ui::boxes;

namespace {

// The limits are text and are compared as text. That gives the order of the numbers only because
// the codes all have four digits with leading zeros. The caption of the fee adjustment box repeats
// both limits and must change with them.
const QString kFeeAdjustFrom = QStringLiteral("0051");
const QString kFeeAdjustTo = QStringLiteral("0099");
const QString kCancelTitle = QStringLiteral("Cancel Paid Bill");

QLabel *billFigure(QWidget *parent, const char *name)
{
    return figureLabel(parent, name, 90);
}

} // namespace

frmCancelPaidBill::frmCancelPaidBill()
{
    frame1 = widgets::named<QGroupBox>(this, "frame1", QStringLiteral("Select paid bill to cancel"));
    // Needs frame1, made just above, as the parent of its boxes.
    Make_Matter_Boxes(90);
    labBillRef = widgets::label(frame1, "labBillRef");
    labBillDets = widgets::label(frame1, "labBillDets");
    labBillAmount = billFigure(frame1, "labBillAmount");
    labAmountPaid = billFigure(frame1, "labAmountPaid");
    labAmountCredit = billFigure(frame1, "labAmountCredit");
    txtOutstanding = widgets::lineBox(frame1, "txtOutstanding", 12);
    labClientAmount = billFigure(frame1, "labClientAmount");
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Cancellation details"));
    txtTransDate = widgets::lineBox(Frame2, "txtTransDate", 10);
    cmdTransDate = pickerButton(Frame2, "cmdTransDate", QStringLiteral("Select Date"));
    txtTransRef = widgets::lineBox(Frame2, "txtTransRef", 10);
    txtTransDetails = widgets::lineBox(Frame2, "txtTransDetails", 40);
    labGross = billFigure(Frame2, "labGross");
    labVatCode = billFigure(Frame2, "labVatCode");
    labVatAmount = billFigure(Frame2, "labVatAmount");
    labNet = billFigure(Frame2, "labNet");
    Frame3 = widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Bank and nominal details"));
    txtOfficeBank = widgets::lineBox(Frame3, "txtOfficeBank", 4);
    cmdOfficeBankList =
        pickerButton(Frame3, "cmdOfficeBankList", QStringLiteral("Select office bank account"));
    labOfficeDetails = widgets::label(Frame3, "labOfficeDetails");
    txtClientBank = widgets::lineBox(Frame3, "txtClientBank", 4);
    cmdClientBankList =
        pickerButton(Frame3, "cmdClientBankList", QStringLiteral("Select client bank account"));
    labClientDetails = widgets::label(Frame3, "labClientDetails");
    txtFeeAdjust = widgets::lineBox(Frame3, "txtFeeAdjust", 4);
    cmdFeeAdjustList =
        pickerButton(Frame3, "cmdFeeAdjustList", QStringLiteral("Select fee adjustment account"));
    labFeeAdjustDetails = widgets::label(Frame3, "labFeeAdjustDetails");
    cmdCancelBill = widgets::button(this, "cmdCancelBill", QStringLiteral("&Cancel Bill"),
                                    QStringLiteral("Cancel bill and payment"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont cancel and exit"));

    setWindowTitle(QStringLiteral("Cancel Paid Bill (No Outlays)"));
    for (QLineEdit *box : {txtBillNumber, txtOfficeBank, txtClientBank, txtFeeAdjust})
        widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    filterMatterKeys(txtTrans, this);
    // The outstanding amount is a line box rather than a label because it has to be able to take
    // the focus; the gotFocus handler below relies on that.
    txtOutstanding->setReadOnly(true);
    txtOutstanding->setAlignment(Qt::AlignRight);
    labMatDetails->setMinimumWidth(240);

    const auto boxWith = boxWithPicker;
    auto *f1 = new QGridLayout(frame1);
    Lay_Matter_Rows(f1, 0, 4);
    f1->addWidget(labBillDate, 2, 2);
    f1->addWidget(labBillRef, 2, 3);
    f1->addWidget(labBillDets, 3, 2, 1, 2);
    // Puts a caption in column c and its figure in the column to the right, so the bill's figures
    // line up under the two balances in columns 4 and 5.
    const auto figure = [&](int r, int c, const QString &caption, QWidget *w) {
        f1->addWidget(new QLabel(caption, frame1), r, c);
        f1->addWidget(w, r, c + 1);
    };
    figure(2, 4, QStringLiteral("Amount"), labBillAmount);
    figure(3, 4, QStringLiteral("Amt. Paid"), labAmountPaid);
    figure(4, 4, QStringLiteral("Amt. Credited"), labAmountCredit);
    figure(5, 4, QStringLiteral("Outstanding"), txtOutstanding);
    figure(6, 4, QStringLiteral("From Cli."), labClientAmount);
    f1->setColumnStretch(3, 1);

    auto *f2 = new QGridLayout(Frame2);
    f2->addWidget(new QLabel(QStringLiteral("Date"), Frame2), 0, 0);
    f2->addLayout(boxWith(txtTransDate, cmdTransDate), 0, 1);
    f2->addWidget(new QLabel(QStringLiteral("Reference"), Frame2), 1, 0);
    f2->addWidget(txtTransRef, 1, 1);
    f2->addWidget(new QLabel(QStringLiteral("Details"), Frame2), 2, 0);
    f2->addWidget(txtTransDetails, 2, 1, 1, 3);
    // Despite its name, col counts rows here: it starts at 4 and col - 4 is the row, so Gross
    // stands in row 0, VAT Code in 1, Vat in 2 and Net in 3, with captions in column 4 and figures
    // in column 5.
    int col = 4;
    for (const auto &[caption, w] :
         {std::pair{QStringLiteral("Gross"), labGross}, std::pair{QStringLiteral("VAT Code"), labVatCode},
          std::pair{QStringLiteral("Vat"), labVatAmount}, std::pair{QStringLiteral("Net"), labNet}}) {
        f2->addWidget(new QLabel(caption, Frame2), col - 4, 4);
        f2->addWidget(w, col - 4, 5);
        ++col;
    }
    f2->setColumnStretch(3, 1);

    auto *f3 = new QGridLayout(Frame3);
    const auto account = [&](int r, const QString &caption, QLineEdit *box, QPushButton *picker,
                             QLabel *details) {
        f3->addWidget(new QLabel(caption, Frame3), r, 0);
        f3->addLayout(boxWith(box, picker), r, 1);
        f3->addWidget(details, r, 2);
    };
    account(0, QStringLiteral("Office bank account to take payment from"), txtOfficeBank, cmdOfficeBankList,
            labOfficeDetails);
    account(1, QStringLiteral("Client bank account to receipt to"), txtClientBank, cmdClientBankList,
            labClientDetails);
    account(2, QStringLiteral("Nominal fee adjustment account (0051 - 0099)"), txtFeeAdjust, cmdFeeAdjustList,
            labFeeAdjustDetails);
    f3->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3);
    layout->addLayout(widgets::buttonRow({}, {cmdCancelBill, cmdAbandon}));
    // The pickers take no focus, so Tab goes from box to box and a click on a picker leaves the
    // focus in the box it serves.
    for (QPushButton *b :
         {cmdMatterList, cmdBillNumber, cmdTransDate, cmdOfficeBankList, cmdClientBankList, cmdFeeAdjustList})
        b->setFocusPolicy(Qt::NoFocus);

    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans, [this] { return txtTrans_Validate(); });
    model->setCheck(txtBillNumber, [this] { return txtBillNumber_Validate(); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    // The last argument asks for accounts marked as bank accounts only; of the three account
    // boxes, just the client bank sets it.
    model->setCheck(txtOfficeBank, [this] {
        return accountValidate(txtOfficeBank, labOfficeDetails, OfficeFrom, OfficeTo, false);
    });
    model->setCheck(txtClientBank, [this] {
        return accountValidate(txtClientBank, labClientDetails, ClientFrom, ClientTo, true);
    });
    model->setCheck(txtFeeAdjust, [this] {
        return accountValidate(txtFeeAdjust, labFeeAdjustDetails, kFeeAdjustFrom, kFeeAdjustTo, false);
    });
    model->attachPicker(txtTrans, cmdMatterList);
    model->attachPicker(txtBillNumber, cmdBillNumber);
    model->attachPicker(txtTransDate, cmdTransDate);
    model->attachPicker(txtOfficeBank, cmdOfficeBankList);
    model->attachPicker(txtClientBank, cmdClientBankList);
    model->attachPicker(txtFeeAdjust, cmdFeeAdjustList);
    // The window can be abandoned even while the box in use fails its check.
    ui::setCausesValidation(cmdAbandon, false);
    connect(model, &ui::ValidationModel::gotFocus, this, [this](QWidget *w) {
        // The outstanding box is a stepping stone for the focus. It is enabled when the bill box
        // is reached and disabled again as soon as it gets the focus itself. While Frame2, Frame3
        // and the Cancel button are still disabled, it gives Tab a stop after the bill box other
        // than Abandon, which causes no validation.
        if (w == txtBillNumber)
            txtOutstanding->setEnabled(true);
        if (w == txtOutstanding) {
            txtOutstanding->setEnabled(false);
            return;
        }
        // Reaching the date fixes the matter and bill: frame1 is closed, so the figures read for
        // the posting can't part from the boxes. Form_QueryUnload later takes the closed frame as
        // the sign that an entry has been started.
        if (w == txtTransDate) {
            frame1->setEnabled(false);
            cmdCancelBill->setEnabled(true);
        }
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->selectAll();
    });

    ui::onChange(txtTrans, this, [this] { txtTrans_Validate(); });
    // The date that Check_Paid_Bill puts in the box counts as a change too, so it is checked like
    // a typed one.
    ui::onChange(txtTransDate, this, [this] { DateChanged = true; });
    // The account checks run while the user types, so the description follows the box. An
    // incomplete code fails quietly; the beep can come only once four characters are there.
    ui::onChange(txtOfficeBank, this,
                 [this] { accountValidate(txtOfficeBank, labOfficeDetails, OfficeFrom, OfficeTo, false); });
    ui::onChange(txtClientBank, this,
                 [this] { accountValidate(txtClientBank, labClientDetails, ClientFrom, ClientTo, true); });
    ui::onChange(txtFeeAdjust, this, [this] {
        accountValidate(txtFeeAdjust, labFeeAdjustDetails, kFeeAdjustFrom, kFeeAdjustTo, false);
    });
    on(cmdMatterList, &QPushButton::clicked,
       [this] { clients::frmMatterList::open(txtTrans, widgets::PickAdjust::LessDialogBorder); });
    on(cmdBillNumber, &QPushButton::clicked, [this] {
        clients::frmBillList1::open(txtBillNumber, txtTrans, widgets::PickAdjust::LessDialogBorder);
    });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdOfficeBankList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtOfficeBank, {OfficeFrom, OfficeTo},
                                      widgets::PickAdjust::LessDialogBorder);
    });
    on(cmdClientBankList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtClientBank, {ClientFrom, ClientTo, true},
                                      widgets::PickAdjust::LessDialogBorder);
    });
    on(cmdFeeAdjustList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtFeeAdjust, {kFeeAdjustFrom, kFeeAdjustTo},
                                      widgets::PickAdjust::LessDialogBorder);
    });
    on(cmdCancelBill, &QPushButton::clicked, &frmCancelPaidBill::cmdCancelBill_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(ui::UnloadMode::Code); });
}

bool frmCancelPaidBill::Form_Load()
{
    // A user who may not post is turned away before any box is touched.
    if (!Open_Bill_Window())
        return false;
    txtTrans->clear();
    txtBillNumber->clear();
    // Everything after the bill choice starts closed. txtBillNumber_Validate opens the two frames,
    // and the gotFocus handler opens the outstanding box and the Cancel button. The list type is
    // spelled out because the controls are of different classes.
    for (QWidget *w : std::initializer_list<QWidget *>{Frame2, Frame3, txtOutstanding, cmdCancelBill})
        w->setEnabled(false);
    CancelDone = false;
    return true;
}

bool frmCancelPaidBill::txtTrans_Validate()
{
    // Fails without touching the bill when the matter is not accepted.
    if (!posting::Show_Matter_Info(txtTrans, labMatDetails, labOffBalance, labCliBalance,
                                   QStringLiteral("\n")))
        return false;
    // A bill number has meaning only within its matter, so a newly accepted matter starts with no
    // bill.
    txtBillNumber->clear();
    labBillDate->clear();
    labBillDets->clear();
    return true;
}

// True means refused, the opposite of the Validate methods, which turn it round. It also leaves
// m_figures filled for the rest of the window: the client bank box, the cancellation details and
// the posting all draw on it.
bool frmCancelPaidBill::Check_Paid_Bill(const QString &matter, const QString &bill)
{
    m_figures = posting::Read_Paid_Bill(matter, billNumberOf(bill));
    // A bill that is not found is refused without a message, and before any label is changed.
    if (!m_figures.found)
        return true;
    labBillDate->setText(Format(m_figures.date, platform::runtime::ShortDate));
    labBillRef->setText(m_figures.reference);
    labBillDets->setText(m_figures.details);
    labBillAmount->setText(allocationMoney(m_figures.billAmount));
    // The payment figures of a bill looked at earlier are emptied first, since a bill that fails
    // the test below does not fill them again.
    labAmountPaid->clear();
    labAmountCredit->clear();
    txtOutstanding->clear();
    // The refusal is worked out now but said only at the end, so that the user sees the bill's
    // figures behind the message.
    const QString refusal = posting::Paid_Bill_Refusal(m_figures);
    // The payments are shown once the bill has passed the checks of its state, a bill without payments
    // too, before it is refused.
    if (m_figures.outstanding.isZero() && !m_figures.canceled && m_figures.billNumber >= 1 &&
        m_figures.outlays.isZero()) {
        labAmountPaid->setText(allocationMoney(m_figures.amountPaid));
        labAmountCredit->setText(allocationMoney(m_figures.amountCredit));
        // Payments and credits both reduce the bill: 1200.00 with 1000.00 paid and 200.00 credited
        // leaves 0.00.
        txtOutstanding->setText(
            allocationMoney(m_figures.billAmount - (m_figures.amountPaid + m_figures.amountCredit)));
        labClientAmount->setText(allocationMoney(m_figures.clientAmount));
        // The cancellation is offered the date of the last payment; 01/01/0001 stands in when the
        // bill has no valid one.
        txtTransDate->setText(m_figures.lastPaymentDate.isValid()
                                  ? Format(m_figures.lastPaymentDate, platform::runtime::ShortDate)
                                  : QStringLiteral("01/01/0001"));
        labVatCode->setText(m_figures.vatCode);
        // The gross is what was paid, not the amount of the bill, so credited amounts are left
        // out. With 1200.00 paid, of which 200.00 is VAT, the net shows 1000.00.
        labGross->setText(allocationMoney(m_figures.amountPaid));
        labVatAmount->setText(allocationMoney(m_figures.paymentVat));
        labNet->setText(allocationMoney(m_figures.amountPaid - m_figures.paymentVat));
    }
    if (refusal.isEmpty())
        return false;
    MsgBox(refusal, MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Cannot Cancel."));
    return true;
}

bool frmCancelPaidBill::txtBillNumber_Validate()
{
    labBillDate->clear();
    labBillDets->clear();
    // An empty box fails the check without a message and without reading a bill.
    if (txtBillNumber->text().isEmpty())
        return false;
    if (Check_Paid_Bill(txtTrans->text(), txtBillNumber->text()))
        return false;
    // The frames must be open before the focus is sent to the date box at the end, because Qt
    // gives no focus to a control in a disabled frame.
    Frame2->setEnabled(true);
    Frame3->setEnabled(true);
    // The reference comes from the label that Check_Paid_Bill has just filled. Reference R12 on
    // matter ABC000001, bill 345, gives "Cancel paid bill - R12  ABC000001/345".
    txtTransDetails->setText(QStringLiteral("Cancel paid bill - ") + labBillRef->text() +
                             QStringLiteral("  ") + txtTrans->text() + QStringLiteral("/") +
                             txtBillNumber->text());
    // A client bank is needed only if some of the payment came from client money. The enabled
    // state of the box carries this decision on: the entry check and the posting both read it
    // instead of the amount.
    const bool fromClient = !m_figures.clientAmount.isZero();
    txtClientBank->setEnabled(fromClient);
    cmdClientBankList->setEnabled(fromClient);
    const QString shade = fromClient ? QString() : QStringLiteral("background-color: palette(window);");
    txtClientBank->setStyleSheet(shade);
    labClientDetails->setStyleSheet(shade);
    // This focus change sets off the gotFocus handler, which closes frame1 and enables the Cancel
    // button.
    validation()->setFocusTo(txtTransDate);
    return true;
}

bool frmCancelPaidBill::txtTransDate_Validate()
{
    // A date already accepted and not altered since is passed without asking the user again.
    if (!DateChanged)
        return true;
    if (!widgets::Check_Date_Format(txtTransDate))
        return false;
    const std::optional<QDate> date = platform::runtime::parseDate(txtTransDate->text());
    if (!date)
        return false;
    // Until the answer comes, the posting's check asks itself.
    DateChecked = false;
    // Yes marks the date as accepted and unchanged, so neither this check nor the posting asks
    // again. After No, DateChanged stays set and the next check of the box asks once more.
    return widgets::Accept_Trans_Date(txtTransDate, *date, [this](bool yes) {
        DateChecked = yes;
        if (yes)
            DateChanged = false;
    });
}

bool frmCancelPaidBill::accountValidate(QLineEdit *box, QLabel *details, const QString &from,
                                        const QString &to, bool banks)
{
    // Cleared first, so that a code which fails does not keep the description of the one before
    // it.
    details->clear();
    const QString code = box->text();
    if (code.size() != 4)
        return false;
    // Both queries leave out accounts with status C. COALESCE is needed because in SQL a null
    // Status compared with <> is neither true nor false, and the account would drop out of the
    // result. The code is bound as a parameter, not joined into the statement.
    const platform::db::Recordset rs =
        banks ? common::DataConnection.query(
                    QStringLiteral("SELECT Code,Description FROM Nominal WHERE Code COLLATE NOCASE = ? "
                                   "COLLATE NOCASE AND COALESCE(Status, '') "
                                   "<> ? AND BankAccount = ?"),
                    {code, QStringLiteral("C"), true})
              : common::DataConnection.query(
                    QStringLiteral("SELECT Code,Description FROM Nominal WHERE Code COLLATE NOCASE = ? "
                                   "COLLATE NOCASE AND COALESCE(Status, '') <> ?"),
                    {code, QStringLiteral("C")});
    if (rs.eof()) {
        ui::Beep();
        return false;
    }
    // The description is shown before the range is tested, so an existing account outside the
    // range is named and then refused with a beep.
    details->setText(rs.text(QStringLiteral("Description")));
    // Both limits belong to the range: for the fee adjustment 0051 and 0099 pass, while 0050 and
    // 0100 are refused.
    if (code < from || code > to) {
        ui::Beep();
        return false;
    }
    return true;
}

// Runs all its tests without stopping at the first failure, so that one message lists everything
// to be put right.
bool frmCancelPaidBill::Check_Paid_Bill_Entry()
{
    BillWarnings warnings;
    const auto warn = [&](const QString &line) { warnings.warn(line); };
    warnings.Matter_And_Bill(txtTrans, txtBillNumber);
    warnings.Valid_Date(txtTransDate, DateChecked);
    const QString office = txtOfficeBank->text();
    // An empty box is caught here as well, since empty text sorts before every code.
    if (office > OfficeTo || office < OfficeFrom)
        warn(QStringLiteral("You have not entered a valid Office Bank Account."));
    const QString client = txtClientBank->text();
    // The client bank counts only when txtBillNumber_Validate has enabled it. Petty cash codes are
    // refused separately, because the test of the two outer limits alone would not exclude them.
    if (txtClientBank->isEnabled() &&
        (client > ClientTo || client < ClientFrom || (client >= PettyCashFrom && client <= PettyCashTo)))
        warn(QStringLiteral("You have not entered a valid Client Bank Account."));
    const QString fee = txtFeeAdjust->text();
    if (fee > kFeeAdjustTo || fee < kFeeAdjustFrom)
        warn(QStringLiteral("You have not entered a valid Fee Adjustment Account."));
    return warnings.none();
}

bool frmCancelPaidBill::Post_Bill_Cancellation()
{
    posting::PaidBillCancelEntry entry;
    Fill_Bill_Entry(entry);
    entry.officeBank = txtOfficeBank->text();
    // For a bill paid without client money the entry keeps its default client bank, even if the
    // disabled box holds text.
    if (txtClientBank->isEnabled())
        entry.clientBank = txtClientBank->text();
    entry.feeAdjust = txtFeeAdjust->text();
    // The amounts come from the figures read with the bill, not from the labels, so nothing is
    // converted back from formatted text.
    entry.amountPaid = m_figures.amountPaid;
    entry.paymentVat = m_figures.paymentVat;
    entry.clientAmount = m_figures.clientAmount;
    posting::PaidBillCancelResult result;
    {
        // The inner block ends the hourglass before any message box opens; the result is declared
        // outside it so that it outlives the block.
        ui::Hourglass wait;
        result = posting::Post_Bill_Cancellation(entry);
    }
    // The failure has been reported by the time this returns, so the caller only has to stop.
    if (!Bill_Posted(result, QStringLiteral("The bill was not cancelled.")))
        return false;
    MsgBox(QStringLiteral("Bill number ") + txtBillNumber->text() + QStringLiteral(" canceled on ") +
               txtTrans->text() + vbCrLf + vbCrLf + vbCrLf +
               QStringLiteral(
                   "NB: If retention tax was deducted from this bill you should put through a nominal "
                   "bank receipt to ") +
               txtOfficeBank->text() +
               QStringLiteral(" from your retention tax account in the nominal ledger."),
           MsgButtons::vbOKOnly, MsgIcon::vbInformation, kCancelTitle);
    return true;
}

void frmCancelPaidBill::cmdCancelBill_Click()
{
    // Asked again although the load asked already, because the window may have stood open while
    // the right to post changed.
    if (Refuse_Client_Posting())
        return;
    Refresh_Bill_Balances();
    if (!Check_Paid_Bill_Entry())
        return;
    // After a failed check or posting the window stays open with its entry, so the user can
    // correct it or try again.
    if (!Post_Bill_Cancellation())
        return;
    // Must be set before the unload, or Form_QueryUnload would ask whether to abandon a
    // cancellation that is already posted.
    CancelDone = true;
    unload(ui::UnloadMode::Code);
}

void frmCancelPaidBill::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // No question when the program is quitting, when the cancellation is done, or while frame1 is
    // still open, which means that the date was not reached and nothing has been entered beyond
    // the choice of bill.
    if (common::QuitRequested || CancelDone || frame1->isEnabled())
        return;
    // Brings the window to the front first, so that the user can see which entry the question is
    // about.
    activateWindow();
    if (MsgBox(QStringLiteral("Are you sure you want to abandon?"), MsgButtons::vbYesNo, MsgIcon::vbQuestion,
               kCancelTitle) == MsgResult::vbNo)
        cancel = true;
}

} // namespace billing
