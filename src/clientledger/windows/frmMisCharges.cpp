/*
 * Adapts the shared batch window to charges posted to a revenue account. The constructor passes
 * the base its captions, defaults and pickers and sets the posting type and control account. The
 * overrides then word the balance caption, vet the typed account and hand the finished batch to
 * the poster.
 */
#include "clientledger/windows/frmMisCharges.h"

#include "clientledger/windows/BatchPickers.h"
#include "common/DataConnection.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "posting/ClientBatchPoster.h"

#include <QLabel>
#include <QLineEdit>

namespace clientledger {

namespace FixedNominal = posting::FixedNominal;
using posting::TransType;

namespace {

posting::BatchWindowSetup chargesSetup()
{
    posting::BatchWindowSetup s;
    s.caption = QStringLiteral("Miscellaneous Charges ");
    s.accountLabel = QStringLiteral("Revenue Account");
    s.quickCode = QStringLiteral("CLMC");
    s.defaultDetails = QStringLiteral("Miscellaneous Charge");
    s.place = &common::MisChargesPlace;
    s.width = 10485;
    s.emptyTotal = QStringLiteral("0");
    s.accountTip = QStringLiteral("Select nominal account");
    s.quickTip = QStringLiteral("Recent Details List");
    s.accountList = nominalPicker(QStringLiteral("0000"), QStringLiteral("4998"), false);
    s.entryAccountList = matterPicker();
    return s;
}

} // namespace

frmMisCharges::frmMisCharges() : BatchWindow(chargesSetup())
{
    PostType = TransType::MiscCharge;
    ControlCode = FixedNominal::OfficeControl;
    AccountBalanceFormat = QStringLiteral("0.00 Dr;0.00 Cr;0.00     ");
}

bool frmMisCharges::Form_Load()
{
    // The base must load first; if it refuses, the window is not opened and the caption stays
    // unset.
    if (!BatchWindow::Form_Load())
        return false;
    labBalType->setText(QStringLiteral("Office Balance"));
    return true;
}

bool frmMisCharges::Account_Check()
{
    const QString code = accountCodeTyped();
    if (code.isEmpty())
        return false;
    const platform::db::Recordset account = openNominalAccount(code);
    if (!account.eof()) {
        labAccountName->setText(account.value(QStringLiteral("Description")).toString());
        labNomBalance->setText(
            platform::runtime::Format(account.currency(QStringLiteral("Balance")), AccountBalanceFormat));
    }
    // Codes compare as text, so "4998" can pass while "4999" and "5000" are refused. The name and
    // balance are already on show by then, even for an account refused for its code.
    if (account.eof() || code >= QLatin1String("4999") || code == FixedNominal::CostsControl)
        return refuseAccount(QStringLiteral("(Invalid or Closed Account)"));
    return true;
}

posting::BatchResult frmMisCharges::postBatch()
{
    // The type and control account repeat those set in the constructor; change both places
    // together.
    return posting::Post_Client_Batch(Batch, TransType::MiscCharge, FixedNominal::OfficeControl,
                                      txtNomAccount->text(), {});
}

} // namespace clientledger
