// The account panels of the entry windows: whose matter or nominal account a box holds, its balance, and
// whether it may take the entry. Called from the box's check, so that a "no" keeps the focus in the box.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/Codes.h"

#include <QString>

namespace posting {

// The caption of the second label chooses the balance shown: "Office Balance", "Client Balance" or
// "Time Balance" put that balance into balanceLabel; anything else shows the office balance there and the
// client balance in secondLabel itself. A yes when the box is empty or holds an open matter; a closed or
// archived matter is warned of and the box emptied. Works on DataConnection.
bool Show_Matter_Info(QLineEdit *matterBox, QLabel *nameLabel, QLabel *balanceLabel, QLabel *secondLabel,
                      const QString &separator);

// A yes when the box is empty, or holds an open account that takes `transType` typed in directly. Its
// messages (closed, or not for this type) are said once for the code the box holds: the look-up on every
// change says it as the code is completed, leaving the box again refuses it without a word.
bool Show_Nominal_Info(QLineEdit *nominalBox, QLabel *descriptionLabel, QLabel *balanceLabel,
                       TransType transType);

// The checks of the boxes on leaving: the panel, and when it refuses a code without a word of its own (not
// of the code's length, or not on file), "<the matter term> … does not exist." or "Nominal account … does
// not exist." through Refuse_Once. A panel's own message counts as said: it is not followed by another.
bool Check_Matter_Box(QLineEdit *matterBox, QLabel *nameLabel, QLabel *balanceLabel, QLabel *secondLabel,
                      const QString &separator);
bool Check_Nominal_Box(QLineEdit *nominalBox, QLabel *descriptionLabel, QLabel *balanceLabel,
                       TransType transType);

// The balances shown beside a box read again, as another workstation may have moved them since the box
// was checked: only the balance labels of the account the box holds, and only while they show one; nothing
// is said and nothing else changes. An entry window calls them when it is activated and before its
// posting's check. A nominal balance is shown in `format` where the window shows it otherwise than as
// "#,##0.00 Dr"; a supplier's as its ledger shows it. A box or label the window lacks (null) reads nothing.
void Refresh_Matter_Balances(QLineEdit *matterBox, QLabel *balanceLabel, QLabel *secondLabel);
void Refresh_Nominal_Balance(QLineEdit *nominalBox, QLabel *balanceLabel, const QString &format = QString());
void Refresh_Supplier_Balance(QLineEdit *supplierBox, QLabel *balanceLabel);

// The amount box's check: a number, shown as money.
bool amountBox_Validate(QLineEdit *box);

// Says why a box keeps the focus, once for what it holds: leaving it again, or a click on Save, is refused
// without a word until the box changes. An empty box is left alone (a panel that emptied it has spoken).
void Refuse_Once(QLineEdit *box, const QString &message, const QString &title = QStringLiteral("Warning!"));

// Refuse_Once of "<what> <the box's text> does not exist.".
void Refuse_Unknown(QLineEdit *box, const QString &what);

} // namespace posting
