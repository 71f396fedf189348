// What the supplier ledger's single-entry windows (memo, pay and allocate, cancel or refund) share: the
// supplier and payment account boxes shown by their codes and the abandon question; the amount box's check,
// the warnings and what follows every Update Ledgers are every entry window's (posting/windows).
#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"

#include <QString>
#include <functional>

namespace suppliers {

using BalanceShown = std::function<QString(platform::runtime::Currency)>;

// The supplier of a full six-character code: name and balance shown (cleared first); false when none.
bool Show_Supplier(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown);
// The open nominal account of a full four-digit code: description and balance shown (cleared first); false
// when the code is short, or (after a beep) when the account is closed or not there.
bool Show_Payment_Account(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown);
// The same on leaving the box: a refusal is said once, "Supplier … does not exist." or "Nominal account …
// is invalid or closed.".
bool Check_Supplier(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown);
bool Check_Payment_Account(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown);

// True when the user answers No to abandoning the entry.
bool Keep_Entry(const QString &question);

} // namespace suppliers
