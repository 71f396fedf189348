/*
 * Holds the behaviour two transfer windows have in common, over controls that the derived window
 * creates. That window must make its boxes, buttons and labels first and then call
 * Wire_Transfer_Boxes, because the pointers start as null and are used there unguarded. From then
 * on typing and leaving a box run the derived class's checks, which can call Show_Bank_Account to
 * fill the labels. Before a posting the Warn_ methods add their lines to one string, so that the
 * user sees the faults together. A side is 0 for From and 1 for To throughout.
 */
#include "clientledger/windows/TransferWindow.h"

#include "clientledger/windows/EntryKit.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/Codes.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/FreshBalances.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/frmMonthView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>
#include <utility>

namespace clientledger {

namespace rt = platform::runtime;
namespace ui = platform::ui;

namespace {

// The sections are for positive, negative and zero amounts: 1234.5 shows as "1,234.50 Dr", -20 as
// "20.00 Cr", and zero as "0.00" followed by spaces in place of the suffix.
const QString kBalanceFormat = QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     ");

// A bank account box's code passes the update check: flagged as a bank and within 7650 to 7999.
bool bankValid(const QString &code)
{
    // Codes are compared as text, so the band alone is not enough: "77" sorts between "7650" and
    // "7999" and passes here. The query then has to find that exact code flagged as a bank. An
    // empty code sorts below the band and is refused without a query.
    if (code < posting::BankBand::OfficeFrom || code > posting::BankBand::ClientTo)
        return false;
    return !common::DataConnection
                .query(QStringLiteral(
                           "SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE AND "
                           "BankAccount = ?"),
                       {code, true})
                .eof();
}

bool matterFound(const QString &matter)
{
    return !common::DataConnection
                .query(
                    QStringLiteral(
                        "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                    {matter})
                .eof();
}

QString sideName(int side)
{
    return side == 0 ? QStringLiteral("From") : QStringLiteral("To");
}

} // namespace

TransferWindow::TransferWindow(QWidget *parent) : BalancesWindow(parent) {}

void TransferWindow::Wire_Transfer_Boxes()
{
    ui::ValidationModel *model = validation();
    // The lambdas capture s by value, since they run long after the loop has ended.
    for (int s = 0; s < 2; ++s) {
        QLineEdit *bank = bankBox(s);
        QLineEdit *matter = s == 0 ? txtTrans1 : txtTrans2;
        widgets::filterKeys(bank, widgets::KeyFilter::NumberOnly);
        filterMatterKeys(matter, this);
        model->setCheck(bank, [this, s] { return txtBankAccount_Validate(s); });
        // The refusal message belongs to this check alone. The change handler below calls
        // txtTrans_Validate directly, so a half-typed number does not bring up a message at each
        // key.
        model->setCheck(matter, [this, s, matter] {
            if (txtTrans_Validate(s))
                return true;
            posting::Refuse_Unknown(matter, common::MatterTerm);
            return false;
        });
        ui::onChange(bank, this, [this, s] { txtBankAccount_Validate(s); });
        ui::onChange(matter, this, [this, s] { txtTrans_Validate(s); });
    }
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtTransGross, widgets::KeyFilter::CurrencyOnly);
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtTransGross, [this] { return txtTransGross_Validate(); });
    model->attachPicker(txtBankAccount1, cmdBankList1);
    model->attachPicker(txtBankAccount2, cmdBankList2);
    model->attachPicker(txtTrans1, cmdMatterList1);
    model->attachPicker(txtTrans2, cmdMatterList2);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Abandon must work while a box holds something its check would refuse.
    ui::setCausesValidation(cmdAbandon, false);

    on(cmdAbandon, &QPushButton::clicked, [this] { unload(ui::UnloadMode::Code); });
    on(cmdBankList1, &QPushButton::clicked, [this] { Pick_Bank_Account(txtBankAccount1); });
    on(cmdBankList2, &QPushButton::clicked, [this] { Pick_Bank_Account(txtBankAccount2); });
    on(cmdMatterList1, &QPushButton::clicked, [this] { clients::frmMatterList::open(txtTrans1); });
    on(cmdMatterList2, &QPushButton::clicked, [this] { clients::frmMatterList::open(txtTrans2); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
}

void TransferWindow::selectOnFocus(QWidget *control)
{
    if (control == txtTransRef || control == txtTransDetails)
        return;
    // The cast gives null for buttons and other controls, which are left alone.
    if (auto *box = qobject_cast<QLineEdit *>(control))
        box->selectAll();
}

bool TransferWindow::txtTransGross_Validate()
{
    return posting::amountBox_Validate(txtTransGross);
}

void TransferWindow::followBalances(posting::FreshBalances &balances)
{
    // A pair whose box or balance label is still null is skipped, so this can be called before the
    // derived window has made its controls.
    for (const auto &[box, balance] :
         {std::pair{txtBankAccount1, labBankBalance1}, std::pair{txtBankAccount2, labBankBalance2}})
        if (box && balance)
            balances.nominal(box, balance, kBalanceFormat);
    for (const auto &[box, balance, type] : {std::tuple{txtTrans1, labMatBalance1, labBalType1},
                                             std::tuple{txtTrans2, labMatBalance2, labBalType2}})
        if (box && balance)
            balances.matter(box, balance, type);
}

void TransferWindow::Refresh_Balances()
{
    // Unlike followBalances this has no null tests, so it may be called only once the controls
    // exist.
    posting::Refresh_Nominal_Balance(txtBankAccount1, labBankBalance1, kBalanceFormat);
    posting::Refresh_Nominal_Balance(txtBankAccount2, labBankBalance2, kBalanceFormat);
    posting::Refresh_Matter_Balances(txtTrans1, labMatBalance1, labBalType1);
    posting::Refresh_Matter_Balances(txtTrans2, labMatBalance2, labBalType2);
}

std::optional<posting::BankAccountInfo> TransferWindow::Show_Bank_Account(int side)
{
    QLabel *name = side == 0 ? labAccountName1 : labAccountName2;
    QLabel *balance = side == 0 ? labBankBalance1 : labBankBalance2;
    // Both labels are emptied before the lookup, so the name and balance of the former account
    // cannot stay beside a changed code.
    name->clear();
    balance->clear();
    const QString code = bankBox(side)->text();
    // This runs at each change of the box, so a code still being typed, such as "765", ends here
    // quietly. The lookup and the beep wait for the fourth character.
    if (code.size() != 4)
        return std::nullopt;
    std::optional<posting::BankAccountInfo> bank = posting::Find_Bank_Account(code);
    if (!bank) {
        ui::Beep();
        name->setText(QStringLiteral("Invalid or Closed Account"));
        return std::nullopt;
    }
    name->setText(bank->description);
    balance->setText(rt::Format(bank->balance, kBalanceFormat));
    return bank;
}

void TransferWindow::Warn_Bank(QString &warnings, int side) const
{
    // The account is looked up again here instead of relying on what the box's own check found
    // earlier.
    if (!bankValid(bankBox(side)->text()))
        warnings += QStringLiteral("     You have not entered a valid ") + sideName(side) +
                    QStringLiteral(" Bank Account.") + rt::vbCrLf;
}

void TransferWindow::Warn_Matter(QString &warnings, int side) const
{
    if (!matterFound((side == 0 ? txtTrans1 : txtTrans2)->text()))
        warnings += QStringLiteral("     You have not entered a valid ") + sideName(side) +
                    QStringLiteral(" ") + common::MatterTerm + QStringLiteral(" Reference.") + rt::vbCrLf;
}

void TransferWindow::Warn_Date(QString &warnings) const
{
    if (txtTransDate->text().isEmpty()) {
        warnings += QStringLiteral("    You have not entered a transaction date.") + rt::vbCrLf;
    } else if (!DateChecked) {
        // Reached when DateChecked is not set. Text that does not parse is warned of straight
        // away, and Check_Trans_Date is not called because it needs a real date.
        const std::optional<QDate> date = rt::parseDate(txtTransDate->text());
        if (!date || !widgets::Check_Trans_Date(txtTransDate, *date))
            warnings += QStringLiteral("    Transaction date warning.") + rt::vbCrLf;
    }
}

void TransferWindow::Warn_Amount(QString &warnings)
{
    // An empty box is filled with 0.00, which then fails the test below, so leaving the amount out
    // gives the same warning as entering zero.
    if (txtTransGross->text().isEmpty())
        txtTransGross->setText(QStringLiteral("0.00"));
    // IsNumeric comes first so that CCur is not given text it cannot convert; "-5" passes the
    // first test and is caught by the second.
    if (!rt::IsNumeric(txtTransGross->text()) || rt::CCur(txtTransGross->text()) <= rt::Currency())
        warnings += QStringLiteral("    Invalid transaction amount, must be greater than zero.") + rt::vbCrLf;
}

} // namespace clientledger
