/*
 * Decides whether cheque printing may be used and whether a typed bank code fits a request. The
 * bank check reads the Nominal table, fills the name and balance labels beside the box, and
 * reports one of three results so that the caller knows whether the user has already been told.
 */
#include "cheques/windows/ChequeWindows.h"

#include "cheques/ChequeRecords.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>

namespace cheques {

namespace ui = platform::ui;

// True means the caller must stop. The user's right is tested before the practice's setting, so
// someone without the right does not get the message about the setting.
bool Refuse_Cheque_Printing()
{
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return true;
    if (common::ChequePrintingOn)
        return false;
    ui::MsgBox(QStringLiteral("Cheque printing is switched off for the practice."), ui::MsgButtons::vbOKOnly,
               ui::MsgIcon::vbInformation, QStringLiteral("Warning !!!"));
    return true;
}

BankCheck Check_Request_Bank(QLineEdit *box, QLabel *name, QLabel *balance, const QString &chequeType)
{
    // The labels are cleared before any early return, so a refused or empty code never stands
    // beside the name and balance of the previous one.
    name->clear();
    balance->clear();
    const QString code = box->text();
    if (code.isEmpty())
        return BankCheck::Accepted;
    if (code.size() != 4)
        return BankCheck::Refused;
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT Description, Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE "
            "AND BankAccount = 1"),
        {code});
    if (r.eof())
        return BankCheck::Refused;
    name->setText(r.value(0).toString());
    // The format's sections are for positive, negative and zero amounts: 125.5 shows as 125.50 Dr
    // and -125.5 as 125.50 Cr.
    balance->setText(platform::runtime::Format(platform::db::currencyOf(r.value(1)),
                                               QStringLiteral("0.00 Dr;0.00 Cr;0.00     ")));
    // Any type other than "O" is checked as a client cheque. The codes compare as text, which
    // follows number order because they are all four characters long. For a client cheque 7799 and
    // 7811 pass, while 7805 falls in the excluded block and is emptied.
    const bool office = chequeType == kOfficeCheque;
    const bool suits = office ? code >= QLatin1String("7650") && code <= QLatin1String("7699")
                              : code >= QLatin1String("7700") && code <= QLatin1String("7999") &&
                                    !(code >= QLatin1String("7800") && code <= QLatin1String("7810"));
    if (suits)
        return BankCheck::Accepted;
    ui::Beep();
    ui::MsgBox(code + (office ? QStringLiteral(" is not a valid Office Bank Account code")
                              : QStringLiteral(" is not a valid Client Bank Account code")),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Warning"));
    box->clear();
    name->clear();
    balance->clear();
    return BankCheck::Emptied;
}

} // namespace cheques
