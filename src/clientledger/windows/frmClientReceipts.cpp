/*
 * Adapts the shared batch window to receipts into an office or client bank account. Account_Check
 * accepts the account and sets ControlCode from its code range, and overdrawSide and postBatch
 * then work from that value. The transaction type is the same for every account, so it is fixed
 * when the window is built.
 */
#include "clientledger/windows/frmClientReceipts.h"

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
using posting::Side;
using posting::TransType;

namespace {

// The account list spans 7650 to 7999, the outer limits of the ranges in Account_Check. It
// includes the petty-cash codes, which are turned down there.
posting::BatchWindowSetup receiptsSetup()
{
    posting::BatchWindowSetup s;
    s.caption = QStringLiteral("Client Receipts ");
    s.accountLabel = QStringLiteral("Bank Account");
    s.quickCode = QStringLiteral("CLRE");
    s.defaultDetails = QStringLiteral("Bank Receipt");
    s.place = &common::ClientReceiptsPlace;
    s.converter = true;
    s.accountList = nominalPicker(QStringLiteral("7650"), QStringLiteral("7999"), true);
    s.entryAccountList = matterPicker();
    return s;
}

// Petty cash takes no receipts, flagged as a bank or not.
bool pettyCash(const QString &code)
{
    return code >= QLatin1String("7800") && code <= QLatin1String("7810");
}

} // namespace

// The default details and type do not depend on the account, so they are set once and
// Account_Check leaves them alone. In the format, -20 shows as 20.00 Cr.
frmClientReceipts::frmClientReceipts() : BatchWindow(receiptsSetup())
{
    PostType = TransType::BankReceipt;
    AccountBalanceFormat = QStringLiteral("0.00 Dr;0.00 Cr;0.00     ");
}

// Accepts an account only if it is open, flagged as a bank and in a receipt range. Every other
// non-empty code ends in the same refusal.
bool frmClientReceipts::Account_Check()
{
    labBalType->clear();
    const QString code = accountCodeTyped();
    if (code.isEmpty())
        return false;
    lockVat(false);
    // The bank flag is part of the query, so an account without it looks the same as one that does
    // not exist.
    const platform::db::Recordset account = common::DataConnection.query(
        QStringLiteral(
            "SELECT Code,Description,Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE AND "
            "Status <> ? AND "
            "BankAccount = ?"),
        {code, QStringLiteral("C"), true});
    QString suffix;
    if (!account.eof()) {
        labAccountName->setText(account.value(QStringLiteral("Description")).toString());
        labNomBalance->setText(
            platform::runtime::Format(account.currency(QStringLiteral("Balance")), AccountBalanceFormat));
        if (code >= QLatin1String("7650") && code <= QLatin1String("7699")) {
            suffix = QStringLiteral("(Office Account)");
            labBalType->setText(QStringLiteral("Office Balance"));
            ControlCode = FixedNominal::OfficeControl;
        } else if (code >= QLatin1String("7700") && code <= QLatin1String("7999") && !pettyCash(code)) {
            suffix = QStringLiteral("(Client Account)");
            labBalType->setText(QStringLiteral("Client Balance"));
            ControlCode = FixedNominal::ClientControl;
            // Client accounts take no VAT: entry is locked, and VAT rows entered under an earlier
            // office account are removed.
            lockVat(true);
            removeVatRows();
        }
    }
    if (suffix.isEmpty())
        return refuseAccount(QStringLiteral("(Invalid or Closed Account)"));
    setCaptionSuffix(suffix);
    return true;
}

// Only receipts into an office account name a side to watch for overdrawing; for client accounts
// there is none.
std::optional<Side> frmClientReceipts::overdrawSide() const
{
    if (ControlCode == FixedNominal::OfficeControl)
        return Side::OfficeCredit;
    return std::nullopt;
}

// Relies on the ControlCode of the last accepted account. The empty braces leave the cheque
// options at their defaults, as receipts set none.
posting::BatchResult frmClientReceipts::postBatch()
{
    return posting::Post_Client_Batch(Batch, TransType::BankReceipt, ControlCode, txtNomAccount->text(), {});
}

} // namespace clientledger
