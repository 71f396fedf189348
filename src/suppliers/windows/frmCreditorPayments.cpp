/*
 * Sets up and runs the batch window for paying suppliers. paymentsSetup describes the window to
 * the shared BatchWindow base, and the constructor adds the supplier panel, which needs the
 * instance. Account_Check accepts the paying account and derives PostType and DefaultDetails from
 * it; postBatch later reads PostType, so an account must have been accepted before a batch is
 * posted. The cheque printing setting ties the parts together: it decides whether the payee box
 * follows the account, whether it is filled from the supplier, and how the batch is posted.
 */
#include "suppliers/windows/frmCreditorPayments.h"

#include "common/DataConnection.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "posting/SupplierBatchPoster.h"
#include "settings/windows/frmPayeeList.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/SupplierPayments.h"
#include "suppliers/windows/SupplierWindows.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/frmNominalList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace suppliers {

using posting::GridField;
using posting::TransType;

namespace {

posting::BatchWindowSetup paymentsSetup()
{
    posting::BatchWindowSetup s;
    s.caption = QStringLiteral("Supplier Payments ");
    s.accountLabel = QStringLiteral("Bank/Petty Cash Account");
    // postBatch sends one account and one PostType for the whole batch, so rows entered under
    // different accounts could not be told apart.
    s.accountFixedWithRows = true;
    s.accountTip = QStringLiteral("Select account");
    s.quickCode = QStringLiteral("SLPY");
    s.place = &common::CreditorPaymentsPlace;
    s.height = 6135;
    s.right = &common::Rights::SupTrans;
    // Must agree with the length test in supplierPanel, which refuses codes that are not six
    // characters long.
    s.entryAccountLength = 6;
    s.entryAccountCaption = QStringLiteral("Supplier");
    s.entryAccountListName = "cmdCreditorList";
    s.payee = true;
    s.nextReference = true;
    s.vat = false;
    s.amountCaption = QStringLiteral("Amount");
    // The supplier code travels in the grid's Matter field; only the heading says Supplier.
    s.columns = {{GridField::EntryNumber, QString()},
                 {GridField::Matter, QStringLiteral("Supplier")},
                 {GridField::Date, QStringLiteral("Date")},
                 {GridField::Reference, QStringLiteral("Reference")},
                 {GridField::Details, QStringLiteral("Details")},
                 {GridField::Net, QStringLiteral("Amount")}};
    s.accountList = [](QLineEdit *box) {
        widgets::frmNominalList::open(box, {QStringLiteral("7650"), QStringLiteral("7810"), false});
    };
    s.entryAccountList = [](QLineEdit *box) { frmCreditorList::open(box); };
    s.payeeList = [](QLineEdit *box) { settings::frmPayeeList::open(box); };
    return s;
}

} // namespace

frmCreditorPayments::frmCreditorPayments() : BatchWindow(paymentsSetup())
{
    // Set here and not in paymentsSetup because the lambda captures this. The fourth label has no
    // use for suppliers and is ignored.
    Setup.entryPanel = [this](QLineEdit *box, QLabel *name, QLabel *balance, QLabel *) {
        return supplierPanel(box, name, balance);
    };
    widgets::filterKeys(txtTrans, widgets::KeyFilter::MakeCapsCapsOnly);
    cmdMatterList->setToolTip(QStringLiteral("Select supplier account"));
}

bool frmCreditorPayments::Form_Load()
{
    if (!BatchWindow::Form_Load())
        return false;
    // The choice is not offered here: postBatch takes perEntry from the cheque printing setting
    // alone. The pointer may be null, hence the test.
    if (chkOneCheque)
        chkOneCheque->hide();
    labBalType->setText(QStringLiteral("Balance"));
    txtNomAccount->setText(common::Get_Default_Office_Bank());
    return true;
}

// Looks up the typed supplier and shows its name and balance. An empty box is accepted with blank
// labels; a wrong length or an unknown code returns false, also with blank labels.
bool frmCreditorPayments::supplierPanel(QLineEdit *box, QLabel *name, QLabel *balance)
{
    name->clear();
    balance->clear();
    const QString code = box->text();
    if (code.isEmpty())
        return true;
    if (code.size() != 6)
        return false;
    const platform::db::Recordset found = common::DataConnection.query(
        QStringLiteral(
            "SELECT Reference,Name,Balance FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (found.eof())
        return false;
    name->setText(found.text(QStringLiteral("Name")));
    balance->setText(balanceText(found.currency(QStringLiteral("Balance"))));
    // Only a new entry takes the supplier's name as payee, so that an existing entry keeps the
    // payee it has. The box is disabled for petty cash, which has no cheque.
    if (common::ChequePrintingOn && NewEntry && txtPayee->isEnabled())
        txtPayee->setText(found.text(QStringLiteral("Name")));
    return true;
}

bool frmCreditorPayments::Account_Check()
{
    const QString code = accountCodeTyped();
    if (code.isEmpty())
        return false;
    const platform::db::Recordset account = openNominalAccount(code);
    if (account.eof())
        return refuseAccount(QStringLiteral("(Invalid or Closed Account)"));
    labAccountName->setText(account.text(QStringLiteral("Description")));
    labNomBalance->setText(balanceText(account.currency(QStringLiteral("Balance"))));
    // An account can exist and be open yet be neither an office bank nor petty cash; such an
    // account is refused here.
    const PaymentAccount kind = paymentAccountOf(code);
    if (kind == PaymentAccount::None)
        return refuseAccount(QStringLiteral("(Invalid Account)"));
    const bool bank = kind == PaymentAccount::OfficeBank;
    PostType = bank ? TransType::BankPayment : TransType::PettyCashPayment;
    DefaultDetails =
        bank ? QStringLiteral("Bank Payment Supplier") : QStringLiteral("Petty Cash Payment Supplier");
    // A petty cash account clears and locks the payee, and a bank account unlocks it again.
    // supplierPanel relies on this enabled state.
    if (common::ChequePrintingOn) {
        if (!bank)
            txtPayee->clear();
        txtPayee->setEnabled(bank);
        cmdPayee->setEnabled(bank);
    }
    txtTransDetails->setText(DefaultDetails);
    return true;
}

// PostType is dereferenced, so it must hold the value that a successful Account_Check gave it.
posting::BatchResult frmCreditorPayments::postBatch()
{
    return posting::Post_Supplier_Batch(Batch, *PostType, txtNomAccount->text(), posting::kSupplierPayments,
                                        {.perEntry = common::ChequePrintingOn});
}

} // namespace suppliers
