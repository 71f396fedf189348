// What the supplier ledger's single-entry windows (memo, pay and allocate, cancel or refund) share: the
// supplier and payment account boxes made, placed and shown by their codes; the amount box's check, the
// warnings, the abandon question and what follows every Update Ledgers are every entry window's
// (posting/windows).
#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"

#include <QString>
#include <functional>
#include <tuple>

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

// The boxes the single-entry windows name alike, made on `frame` in their tab order; the pickers take no
// tab stop.
// The supplier's: code box (capitals and digits, six at most), picker, name (`nameLabel`) and balance.
std::tuple<QLineEdit *, QPushButton *, QLabel *, QLabel *>
Make_Supplier_Boxes(QWidget *frame, const char *nameLabel = "labSupplierName");
// The bank or petty cash account's: code box (digits), picker, description and balance.
std::tuple<QLineEdit *, QPushButton *, QLabel *, QLabel *> Make_Payment_Account_Boxes(QWidget *frame);
// The date box (dates only) and its picker, the reference and the details.
std::tuple<QLineEdit *, QPushButton *, QLineEdit *, QLineEdit *> Make_Entry_Details(QWidget *frame,
                                                                                    int detailsLength = 40);
// Those three as rows `row` to `row + 2` of `grid`, captioned Date, Reference and Details.
void Place_Entry_Details(QGridLayout *grid, int row, QLineEdit *date, QPushButton *dateList, QLineEdit *ref,
                         QLineEdit *details);

} // namespace suppliers
