/*
 * Takes the details of a supplier payment to be cancelled or refunded, checks them and hands them
 * to Post_Cancellation. The constructor builds the boxes and ties the supplier and account boxes
 * to two checks: a light one while the text changes and a full one when the box is left. The
 * update button runs Check_Entry over the whole entry before posting, since an account can change
 * while the window is open. A posted entry is wiped by Clear_Cancellation for the next one; a
 * refused one stays in the boxes. EntryDate, set in Form_Load, supplies the default date.
 */
#include "suppliers/windows/frmCancelCreditorPayment.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/EntryBatch.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/PostingAllowed.h"
#include "suppliers/SupplierPayments.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/windows/SupplierEntry.h"
#include "suppliers/windows/SupplierWindows.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace suppliers {

namespace rt = platform::runtime;
namespace ui = platform::ui;
using namespace ui::boxes;

namespace {

const QString kShortBalance = QStringLiteral("0.00 Dr;0.00 Cr;0.00     ");
const QString kBankDetails = QStringLiteral("Cancel\\Refund Supplier Bank Payment");
// One character longer than may be typed: the box keeps it whole all the same.
const QString kPettyCashDetails = QStringLiteral("Cancel\\Refund Supplier Petty Cash Payment");
constexpr int kDetailsLength = 40;

// A function as well as a format, because the account panels take a callback while followBalances
// passes the format itself for the nominal account.
QString shortBalance(platform::runtime::Currency balance)
{
    return platform::runtime::Format(balance, kShortBalance);
}

} // namespace

frmCancelCreditorPayment::frmCancelCreditorPayment() : BalancesWindow(nullptr)
{
    using widgets::button;
    using widgets::lineBox;
    using widgets::panelLabel;
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Supplier/Bank Details"));
    // std::tie assigns in the order the helper returns, so the members here must keep that order.
    // The layout and the checks below use these pointers and have to come after.
    std::tie(txtTrans, cmdCreditorList, labSupplierName, labBalance) = Make_Supplier_Boxes(Frame1);
    std::tie(txtNomAccount, cmdNominalList, labAccountName, labNomBalance) =
        Make_Payment_Account_Boxes(Frame1);
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Cancellation Details"));
    std::tie(txtTransDate, cmdTransDate, txtTransRef, txtTransDetails) =
        Make_Entry_Details(Frame2, kDetailsLength);
    txtTransGross = lineBox(Frame2, "txtTransGross", 12);
    cmdUpdateLedgers = button(this, "cmdUpdateLedgers", QStringLiteral("&Update Ledgers"),
                              QStringLiteral("Update supplier and bank A/c"));
    cmdAbandon =
        button(this, "cmdAbandon", QStringLiteral("&Abandon"), QStringLiteral("Dont update and exit"));
    setWindowTitle(QStringLiteral("Cancel\\Refund Supplier Payment"));
    txtTransGross->setAlignment(Qt::AlignRight);

    auto *g = new QGridLayout(Frame1);
    // The supplier's and the bank's rows: caption, box, picker, name and balance.
    const auto accountRow = [&](int row, const QString &caption, QWidget *box, QWidget *list, QWidget *name,
                                QWidget *balance) {
        g->addWidget(new QLabel(caption, Frame1), row, 0);
        g->addWidget(box, row, 1);
        g->addWidget(list, row, 2);
        g->addWidget(name, row, 3);
        g->addWidget(new QLabel(QStringLiteral("Balance"), Frame1), row, 4);
        g->addWidget(balance, row, 5);
    };
    accountRow(0, QStringLiteral("Supplier A/c"), txtTrans, cmdCreditorList, labSupplierName, labBalance);
    accountRow(1, QStringLiteral("Bank/Petty Cash A/c"), txtNomAccount, cmdNominalList, labAccountName,
               labNomBalance);
    g->setColumnStretch(3, 1);
    labSupplierName->setMinimumWidth(220);
    labBalance->setMinimumWidth(110);
    auto *d = new QGridLayout(Frame2);
    Place_Entry_Details(d, 0, txtTransDate, cmdTransDate, txtTransRef, txtTransDetails);
    d->addWidget(new QLabel(QStringLiteral("Amount"), Frame2), 3, 0);
    d->addWidget(txtTransGross, 3, 1);
    d->setColumnStretch(3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));

    widgets::filterKeys(txtTransGross, widgets::KeyFilter::CurrencyOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans,
                    [this] { return Check_Supplier(txtTrans, labSupplierName, labBalance, shortBalance); });
    model->setCheck(txtNomAccount, [this] { return txtNomAccount_Validate(true); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtTransGross, [this] { return txtTransGross_Validate(); });
    model->attachPicker(txtTrans, cmdCreditorList);
    model->attachPicker(txtNomAccount, cmdNominalList);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Without this, a box holding a refused value could keep the focus and Abandon would be hard
    // to reach.
    ui::setCausesValidation(cmdAbandon, false);
    model->setCancelButton(cmdAbandon);
    // While the text changes the account is merely shown and the answer is dropped; the checks set
    // above decide whether the box may be left.
    ui::onChange(txtTrans, this, [this] { txtTrans_Validate(); });
    ui::onChange(txtNomAccount, this, [this] { txtNomAccount_Validate(); });
    on(cmdCreditorList, &QPushButton::clicked, [this] { frmCreditorList::open(txtTrans); });
    on(cmdNominalList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtNomAccount, {QStringLiteral("7650"), QStringLiteral("7810"), false});
    });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    // Typing is held to the box's length again once a longer default text is shortened.
    on(txtTransDetails, &QLineEdit::textEdited, [this](const QString &text) {
        // setMaxLength cuts the text in the box, so the limit waits until the text fits: with the
        // 41-character petty cash text it comes back once one character is deleted.
        if (text.size() <= kDetailsLength)
            txtTransDetails->setMaxLength(kDetailsLength);
    });
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmCancelCreditorPayment::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmCancelCreditorPayment::mayPost() const
{
    // Whatever opened it (the task list or the Tools menu), the window checks the right and the period.
    return mayPostSupplierEntry();
}

bool frmCancelCreditorPayment::Form_Load()
{
    if (!mayPost())
        return false;
    // Set before Clear_Cancellation below, which writes this date into the date box.
    EntryDate = platform::os::today();
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Wide enough to show the longer default text whole.
    txtTransDetails->setMinimumWidth(txtTransDetails->fontMetrics().horizontalAdvance(kPettyCashDetails) +
                                     txtTransDetails->fontMetrics().averageCharWidth() * 3);
    // Sized after the font and the minimum width are set, as both feed into sizeHint.
    resize(sizeHint());
    Clear_Cancellation();
    return true;
}

void frmCancelCreditorPayment::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // Asks when either reference is complete: an account of four characters or a supplier of six.
    // "SMI00" with no account closes without a question, and so does quitting the program.
    if (common::QuitRequested || (txtNomAccount->text().size() != 4 && txtTrans->text().size() != 6))
        return;
    cancel = posting::Keep_Entry(*this, QStringLiteral("Are you sure you want to abandon this?"));
}

bool frmCancelCreditorPayment::txtTrans_Validate()
{
    return Show_Supplier(txtTrans, labSupplierName, labBalance, shortBalance);
}

bool frmCancelCreditorPayment::txtNomAccount_Validate(bool leaving)
{
    // The two helpers are called with the same arguments, so the flag simply picks one. On a
    // refusal the details and DefaultDetails stay as they were.
    if (!(leaving ? Check_Payment_Account : Show_Payment_Account)(txtNomAccount, labAccountName,
                                                                  labNomBalance, shortBalance))
        return false;
    const QString code = txtNomAccount->text();
    bool accepted = true;
    switch (paymentAccountOf(code)) {
    case PaymentAccount::OfficeBank:
        DefaultDetails = kBankDetails;
        break;
    case PaymentAccount::PettyCash:
        DefaultDetails = kPettyCashDetails;
        break;
    // The account passed the helper but is neither an office bank nor petty cash, so the name just
    // shown is replaced by the refusal.
    case PaymentAccount::None:
        ui::Beep();
        labAccountName->setText(QStringLiteral("Invalid Account"));
        labNomBalance->clear();
        accepted = false;
        break;
    }
    showDetails(DefaultDetails);
    return accepted;
}

bool frmCancelCreditorPayment::txtTransDate_Validate()
{
    return widgets::Accept_Entry_Date(txtTransDate, EntryDate, DateChecked);
}

bool frmCancelCreditorPayment::txtTransGross_Validate()
{
    return posting::amountBox_Validate(txtTransGross);
}

bool frmCancelCreditorPayment::Check_Entry()
{
    // The failures are gathered into one text so that the user sees them together, and the answer
    // of No_Entry_Warnings decides whether the entry passes.
    QString warnings;
    if (!supplierExists(common::DataConnection, txtTrans->text()))
        warnings += QStringLiteral("    You have not entered a valid Supplier Reference.\r\n");
    // Read afresh from the table: an account closed after its box was left gives no row and is
    // refused here.
    const QString code = txtNomAccount->text();
    const bool open =
        !common::DataConnection
             .query(QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
                                   "NOCASE AND Status <> ?"),
                    {code, QStringLiteral("C")})
             .eof();
    if (!open || paymentAccountOf(code) == PaymentAccount::None)
        warnings += QStringLiteral("     You have not entered a valid Bank/Petty Cash account.\r\n");
    const std::optional<QDate> date = rt::parseDate(txtTransDate->text(), rt::DateFloor::From1753);
    // The test for a missing date stands first, so the branch below can use *date. With
    // DateChecked set, the date is not put through Check_Trans_Date again.
    if (txtTransDate->text().isEmpty() || !date)
        warnings += QStringLiteral("     You have not entered a transaction date.\r\n");
    else if (!DateChecked && !common::Check_Trans_Date(*date))
        warnings += QStringLiteral("     Transaction date warning.\r\n");
    const QString amount = txtTransGross->text();
    // IsNumeric guards the conversion behind it; the "0.00" the window starts with fails the
    // second test.
    if (!rt::IsNumeric(amount) || rt::CCur(amount) <= platform::runtime::Currency())
        warnings += QStringLiteral("     Invalid amount, must be greater than zero.\r\n");
    return posting::No_Entry_Warnings(warnings);
}

void frmCancelCreditorPayment::cmdUpdateLedgers_Click()
{
    if (!mayPost())
        return;
    if (Check_Entry()) {
        SupplierPostingResult result;
        {
            ui::Hourglass wait;
            result = Post_Cancellation({txtTrans->text(), txtNomAccount->text(),
                                        rt::parseDate(txtTransDate->text()).value_or(EntryDate),
                                        txtTransRef->text(), txtTransDetails->text(),
                                        rt::CCur(txtTransGross->text())});
        }
        // A fatal outcome leaves at once: no message here, no clearing and no Entry_Done.
        if (result.outcome == SupplierPostingOutcome::Fatal)
            return;
        if (result.posted()) {
            Clear_Cancellation();
        } else {
            // Not posted: the entry stays for another try, and the user is told.
            MsgBox(QStringLiteral("The cancellation has not been posted.") +
                       (result.reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + result.reason),
                   MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        }
    }
    // Reached after a failed check, a refused posting and a completed one alike.
    posting::Entry_Done(txtTrans);
}

// The limit follows the text: an empty or the 35-character bank text gives 40, the 41-character
// petty cash text gives 41. It has to be raised before setText, or the last letter would be lost.
void frmCancelCreditorPayment::showDetails(const QString &text)
{
    // A line edit cuts a text set beyond its length: a default text longer than may be typed is kept whole.
    txtTransDetails->setMaxLength(std::max(kDetailsLength, int(text.size())));
    txtTransDetails->setText(text);
}

void frmCancelCreditorPayment::Clear_Cancellation()
{
    // Emptying the two reference boxes can set off their change handlers, which may write names,
    // balances and details; the details and labels are therefore cleared after them.
    txtTrans->clear();
    txtNomAccount->clear();
    txtTransRef->clear();
    showDetails(QString());
    for (QLabel *l : {labSupplierName, labBalance, labAccountName, labNomBalance})
        l->clear();
    txtTransDate->setText(rt::CStr(EntryDate));
    txtTransGross->setText(QStringLiteral("0.00"));
    // Makes the next entry's date go through the date check again.
    DateChecked = false;
}

void frmCancelCreditorPayment::followBalances(posting::FreshBalances &balances)
{
    // The refreshed balances use the same pattern as those shown on typing, so a label keeps its
    // look when the figure is read again.
    balances.supplier(txtTrans, labBalance, shortBalance);
    balances.nominal(txtNomAccount, labNomBalance, kShortBalance);
}

} // namespace suppliers
