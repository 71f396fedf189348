/*
 * Runs the payments and receipts batch windows from one shared class, told apart by a setup record
 * and a direction fixed at construction. Account_Check accepts the batch's bank or petty cash
 * account and sets PostType from it. lineAccountCheck then tests a line's account against that
 * type, and postBatch passes the same type to the poster. The batch account therefore comes first,
 * and lockAccountWithRows holds it fixed while the batch has rows.
 */
#include "nominal/windows/frmNominalPayments.h"

#include "common/DataConnection.h"
#include "common/RecordLookups.h"
#include "nominal/Chart.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "posting/NominalBatchPoster.h"
#include "posting/windows/AccountPanels.h"
#include "settings/windows/frmPayeeList.h"
#include "widgets/frmNominalList.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace nominal {

using posting::TransType;

namespace {

posting::PickerOpener nominalRange(const QString &from, const QString &to)
{
    return [from, to](QLineEdit *box) { widgets::frmNominalList::open(box, {from, to, false}); };
}

posting::BatchWindowSetup nominalSetup(bool payments)
{
    posting::BatchWindowSetup s;
    s.caption = payments ? QStringLiteral("Nominal Payments ") : QStringLiteral("Nominal Receipts ");
    s.accountLabel = QStringLiteral("Bank/Petty Cash Account");
    s.quickCode = payments ? QStringLiteral("NMPY") : QStringLiteral("NMRE");
    s.place = payments ? &common::NominalPaymentsPlace : &common::NominalReceiptsPlace;
    s.width = 10500;
    s.height = 6135;
    s.right = &common::Rights::NomTrans;
    s.entryAccountLength = 4;
    s.entryAccountCaption = QStringLiteral("Nominal");
    s.payee = payments;
    s.nextReference = payments;
    s.converter = true;
    // The range only bounds what the picker is asked to show. A code typed by hand is judged in
    // Account_Check.
    s.accountList = nominalRange(QStringLiteral("7650"), QStringLiteral("7810"));
    s.entryAccountList = nominalRange(kFirstCode, kLastCode);
    if (payments)
        s.payeeList = [](QLineEdit *box) { settings::frmPayeeList::open(box); };
    return s;
}

} // namespace

NominalBatchWindow::NominalBatchWindow(Direction direction, posting::BatchWindowSetup setup)
    : BatchWindow([this, setup]() mutable {
          // The base constructor needs the complete setup, so the callback is added by a lambda
          // run inside the initialiser; it is mutable because it changes its own copy of the
          // setup. Way is initialised after the base class, so the callback must not run during
          // base construction.
          setup.entryPanel = [this](QLineEdit *box, QLabel *name, QLabel *balance, QLabel *) {
              return lineAccountCheck(box, name, balance);
          };
          return setup;
      }()),
      Way(direction)
{
    // The lock is worked out afresh at each model reset, in both directions: a batch emptied of
    // its rows frees the account again.
    connect(DataGrid1->model(), &QAbstractItemModel::modelReset, this, [this] { lockAccountWithRows(); });
}

frmNominalPayments::frmNominalPayments() : NominalBatchWindow(Direction::Payments, nominalSetup(true)) {}

frmNominalReceipts::frmNominalReceipts() : NominalBatchWindow(Direction::Receipts, nominalSetup(false)) {}

bool NominalBatchWindow::Form_Load()
{
    // The permission test comes first, so a refusal skips the base load altogether.
    if (!nominalPostingAllowed() || !BatchWindow::Form_Load())
        return false;
    labBalType->setText(QStringLiteral("Balance"));
    txtNomAccount->setText(common::Get_Default_Office_Bank());
    return true;
}

void NominalBatchWindow::lockAccountWithRows()
{
    const bool rows = posting::Batch_First_Row_Used(Batch);
    txtNomAccount->setEnabled(!rows);
    if (cmdNominalList)
        cmdNominalList->setEnabled(!rows);
}

// The suffix doubles as the acceptance flag. It stays empty when no record is found, or when the
// code is neither office bank nor petty cash, and the account is then refused.
bool NominalBatchWindow::Account_Check()
{
    const QString code = accountCodeTyped();
    if (code.isEmpty())
        return false;
    const platform::db::Recordset account = openNominalAccount(code);
    const bool payments = Way == Direction::Payments;
    const bool printing = payments && common::ChequePrintingOn;
    QString suffix;
    if (!account.eof()) {
        labAccountName->setText(account.text(QStringLiteral("Description")));
        labNomBalance->setText(balanceText(account.currency(QStringLiteral("Balance"))));
        if (isOfficeBankCode(code)) {
            suffix = QStringLiteral("(Office Account)");
            PostType = payments ? TransType::BankPayment : TransType::BankReceipt;
            DefaultDetails = payments ? QStringLiteral("Bank Payment") : QStringLiteral("Bank Receipt");
            if (printing && !OneCheque) {
                txtPayee->setEnabled(true);
                cmdPayee->setEnabled(true);
            }
        } else if (isPettyCashCode(code)) {
            suffix = QStringLiteral("(Petty Cash Account)");
            PostType = payments ? TransType::PettyCashPayment : TransType::PettyCashReceipt;
            DefaultDetails =
                payments ? QStringLiteral("Petty Cash Payment") : QStringLiteral("Petty Cash Receipt");
            if (printing) {
                txtPayee->clear();
                txtPayee->setEnabled(false);
                cmdPayee->setEnabled(false);
                // The flag is cleared as well as the box because postBatch reads the flag. Left
                // set, it would request a single cheque for a petty cash batch.
                OneCheque = false;
                chkOneCheque->setChecked(false);
                chkOneCheque->setEnabled(false);
            }
        }
    }
    if (suffix.isEmpty())
        return refuseAccount(QStringLiteral("(Invalid or Closed Account)"));
    ControlCode = posting::FixedNominal::OfficeControl;
    setCaptionSuffix(suffix);
    txtTransDetails->setText(DefaultDetails);
    return true;
}

// VAT is locked for the two VAT accounts in both directions, but for petty cash codes only in
// payments: a receipt line against petty cash keeps its VAT fields.
bool NominalBatchWindow::lineAccountCheck(QLineEdit *box, QLabel *name, QLabel *balance)
{
    const QString code = box->text();
    const bool noVat = code == posting::FixedNominal::VatControl ||
                       code == posting::FixedNominal::VatSuspense ||
                       (Way == Direction::Payments && isPettyCashCode(code));
    lockVat(noVat);
    // PostType may still be unset when the box is empty, so a fixed type fills the argument.
    if (code.isEmpty())
        return posting::Show_Nominal_Info(box, name, balance, TransType::BankPayment);
    // No batch type until the batch's account is accepted: no line may be taken before it.
    if (!PostType) {
        name->clear();
        balance->clear();
        return false;
    }
    return posting::Show_Nominal_Info(box, name, balance, *PostType);
}

posting::BatchResult NominalBatchWindow::postBatch()
{
    // For payments exactly one of the two flags is true; for receipts both are false, so no cheque
    // is requested.
    const bool perEntry = Way == Direction::Payments && !OneCheque;
    const bool oneForBatch = Way == Direction::Payments && OneCheque;
    // PostType is dereferenced without a test, so this relies on Account_Check having accepted an
    // account first.
    return posting::Post_Nominal_Batch(Batch, *PostType, posting::FixedNominal::OfficeControl,
                                       txtNomAccount->text(),
                                       {.perEntry = perEntry, .oneForBatch = oneForBatch});
}

} // namespace nominal
