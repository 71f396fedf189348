// What the supplier windows share: opening a window of the catalogue with its placement, the supplier
// reference box (six capitals or digits, the picker button beside it opening from an incomplete entry), and
// what the single-entry payment windows check: the right and the period, the open account.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"

#include <QString>

#include <functional>

namespace platform::ui {
class Form;
}

namespace suppliers {

// Opens the window by name as a child of the main window with its placement restored; false when it is not
// there yet (after saying so) or refused to load.
bool openPlacedSupplierWindow(const QString &name, common::WindowPlace &place, const QString &what);

// Capitals and digits only, at most six; the picker button does not check the box while it has the focus.
void makeSupplierBox(QLineEdit *box, QWidget *pickerButton);

// A report's From and To supplier boxes (`boxes`, their pickers `buttons`), checked on leaving by `check`
// with the box's index.
void supplierPair(platform::ui::Form &window, QLineEdit *const boxes[2], QPushButton *const buttons[2],
                  const std::function<bool(int)> &check);
// Lays the pair out on the grid's `row`: "From Supplier", the From box and its picker, "To", the To box and
// its picker.
void supplierPairRow(QGridLayout *grid, int row, QLineEdit *const boxes[2], QPushButton *const buttons[2]);
// The check of such a box: nothing, or a whole reference of a supplier on file, the To box not before the
// From box; a refusal says why.
bool supplierBoundAccepted(QLineEdit *const boxes[2], int index);

// Refuses, with the message of the main window, a user who lacks the right; true when refused.
bool refuseWithoutRight(bool held);

// The right to supplier entries and a period of at most 12, checked on opening and before posting; false
// after saying why.
bool mayPostSupplierEntry();

// Code, description and balance of the nominal account `code` unless it is closed (no row then).
platform::db::Recordset openNominalAccount(const QString &code);

} // namespace suppliers
