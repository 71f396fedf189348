// The account panels of the entry windows: whose matter or nominal account a box holds, its balance, and
// whether it may take the entry. Called from the box's check, so that a "no" keeps the focus in the box.
#pragma once

#include "posting/Codes.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace posting {

// The caption of the second label chooses the balance shown: "Office Balance", "Client Balance" or
// "Time Balance" put that balance into balanceLabel; anything else shows the office balance there and the
// client balance in secondLabel itself. A yes when the box is empty or holds an open matter; a closed or
// archived matter is warned of and the box emptied. Works on DataConnection.
bool Show_Matter_Info(QLineEdit *matterBox, QLabel *nameLabel, QLabel *balanceLabel, QLabel *secondLabel,
                      const QString &separator);

// A yes when the box is empty, or holds an open account that takes `transType` typed in directly.
bool Show_Nominal_Info(QLineEdit *nominalBox, QLabel *descriptionLabel, QLabel *balanceLabel,
                       TransType transType);

} // namespace posting
