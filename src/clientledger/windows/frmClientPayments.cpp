/*
 * Adapts the shared batch window to payments out of a bank or petty-cash account. The setup
 * switches on the payee, supplier and reference features, and Account_Check then sorts the chosen
 * nominal account into office, petty cash or client by its code. That choice sets ControlCode and
 * PostType, which overdrawSide and postBatch read later, so an account must have passed the check
 * before a batch is posted.
 */
#include "clientledger/windows/frmClientPayments.h"

#include "clientledger/windows/BatchPickers.h"
#include "common/DataConnection.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "posting/ClientBatchPoster.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace clientledger {

namespace FixedNominal = posting::FixedNominal;
using posting::Side;
using posting::TransType;

namespace {

// The account list runs from 7650 to 7999, the lowest and highest codes that Account_Check can
// accept; change both together. The place is passed as the address of a common variable, so it is
// not tied to this window's lifetime.
posting::BatchWindowSetup paymentsSetup()
{
    posting::BatchWindowSetup s;
    s.caption = QStringLiteral("Client Payments ");
    s.accountLabel = QStringLiteral("Bank/Petty Cash Account");
    s.quickCode = QStringLiteral("CLPY");
    s.place = &common::ClientPaymentsPlace;
    s.payee = true;
    s.supplier = true;
    s.nextReference = true;
    s.converter = true;
    s.accountList = nominalPicker(QStringLiteral("7650"), QStringLiteral("7999"), false);
    s.entryAccountList = matterPicker();
    s.payeeList = payeePicker();
    s.supplierList = supplierPicker();
    return s;
}

} // namespace

frmClientPayments::frmClientPayments() : BatchWindow(paymentsSetup()) {}

// Looks up the typed account, shows its name and balance, and sets the window up for its kind.
// Codes are compared as text. 7650 to 7699 is office, 7800 to 7810 petty cash, and the rest of
// 7700 to 7999 client, if flagged as a bank.
bool frmClientPayments::Account_Check()
{
    labBalType->clear();
    const QString code = accountCodeTyped();
    if (code.isEmpty())
        return false;
    // Unlocked for every code first, so a lock left by an earlier client account does not stay on
    // for an office one.
    lockVat(false);
    const platform::db::Recordset account = common::DataConnection.query(
        QStringLiteral(
            "SELECT Code,Description,Balance,BankAccount FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
            "NOCASE AND Status <> ?"),
        {code, QStringLiteral("C")});
    if (account.eof()) {
        setCaptionSuffix(QStringLiteral("(Invalid Account Code)"));
        return false;
    }
    labAccountName->setText(account.value(QStringLiteral("Description")).toString());
    // The three parts of the format are for positive, negative and zero: 1234.5 shows as 1,234.50
    // Dr and -20 as 20.00 Cr.
    labNomBalance->setText(platform::runtime::Format(account.currency(QStringLiteral("Balance")),
                                                     QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     ")));
    const bool bank = account.value(QStringLiteral("BankAccount")).toBool();
    const bool printing = common::ChequePrintingOn;
    QString suffix;
    if (code >= QLatin1String("7650") && code <= QLatin1String("7699")) {
        suffix = QStringLiteral("(Office Account)");
        labBalType->setText(QStringLiteral("Office Balance"));
        ControlCode = FixedNominal::OfficeControl;
        PostType = TransType::BankPayment;
        DefaultDetails = QStringLiteral("Bank Payment");
        // The payee boxes open only while each payment has its own cheque; with one cheque for the
        // batch they are left as they are.
        if (printing && !OneCheque) {
            txtPayee->setEnabled(true);
            cmdPayee->setEnabled(true);
        }
    } else if (code >= QLatin1String("7800") && code <= QLatin1String("7810")) {
        suffix = QStringLiteral("(Petty Cash Account)");
        labBalType->setText(QStringLiteral("Office Balance"));
        ControlCode = FixedNominal::OfficeControl;
        PostType = TransType::PettyCashPayment;
        DefaultDetails = QStringLiteral("Petty Cash Payment");
        if (printing) {
            txtPayee->setEnabled(false);
            txtPayee->clear();
            cmdPayee->setEnabled(false);
            OneCheque = false;
            chkOneCheque->setChecked(false);
            chkOneCheque->setEnabled(false);
        }
    } else if (code >= QLatin1String("7700") && code <= QLatin1String("7999") && bank) {
        suffix = QStringLiteral("(Client Account)");
        labBalType->setText(QStringLiteral("Client Balance"));
        ControlCode = FixedNominal::ClientControl;
        PostType = TransType::BankPayment;
        DefaultDetails = QStringLiteral("Bank Payment");
        lockVat(true);
        if (printing && !OneCheque) {
            txtPayee->setEnabled(true);
            cmdPayee->setEnabled(true);
        }
        // Locking VAT only affects later entry, so rows already in the batch with VAT are dealt
        // with separately here.
        removeVatRows();
    }
    setCaptionSuffix(suffix);
    // The supplier choice starts afresh with each account found, and the details box takes that
    // account's default text, replacing anything typed there.
    chkTPP->setChecked(false);
    txtSupplier->setEnabled(false);
    txtSupplier->clear();
    cmdCreditorList->setEnabled(false);
    txtTransDetails->setText(DefaultDetails);
    // An empty suffix means that no range matched, as for 7900 without the bank flag.
    if (suffix.isEmpty())
        return refuseAccount(QStringLiteral("(Invalid or Closed Account)"));
    return true;
}

// Only client money has a side to watch for overdrawing here; office and petty-cash payments
// return none.
std::optional<Side> frmClientPayments::overdrawSide() const
{
    if (ControlCode == FixedNominal::ClientControl)
        return Side::ClientDebit;
    return std::nullopt;
}

// PostType is dereferenced, so Account_Check must have set it. The two cheque options are
// opposites of OneCheque, so exactly one of them is true.
posting::BatchResult frmClientPayments::postBatch()
{
    return posting::Post_Client_Batch(Batch, *PostType, ControlCode, txtNomAccount->text(),
                                      {.perEntry = !OneCheque, .oneForBatch = OneCheque});
}

} // namespace clientledger
