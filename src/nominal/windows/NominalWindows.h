// What the nominal windows share: opening a window of the module with its placement, and the check each
// window and handler makes of the user's rights and the period, whatever opened it.
#pragma once

#include "common/Globals.h"
#include "platform/ui/ControlTypes.h"

#include <QString>

#include <initializer_list>

namespace nominal {

struct PostingResult;

using Right = bool common::Rights::*;

// Opens the window by name as a child of the main window, its placement restored from `place` when given.
bool openNominalWindow(const QString &name, common::WindowPlace *place, const QString &what);

// False, after saying so, when the user holds none of `anyOf`; with postsEntries, also (with a beep) from
// period 13 on, when the year's twelve months are closed.
bool nominalTaskAllowed(std::initializer_list<Right> anyOf, bool postsEntries);

// The record and transactions windows: NomUpdateRec or NomViewRec.
bool nominalRecordAllowed();
// The bank reconciliation and the posting windows: NomTrans and a period still open.
bool nominalPostingAllowed();

// Whether a Nominal row has the code.
bool nominalCodeExists(const QString &code);
// After a single-entry posting that was not committed: a posting refused inside its unit (an account that
// no longer fits, or an error that rolled it back, with its reason) or stopped by a duplicate key is said,
// since nothing else says it; a Cancel the user chose
// or a program that is ending says nothing more. True when it was posted.
bool reportUnposted(const PostingResult &result, const QString &what);

// A code box as wide as its few characters, and the small "..." button of a picker or calendar.
QLineEdit *codeBox(QWidget *parent, const QString &name, int maxLength);
QPushButton *pickerButton(QWidget *parent, const QString &name, const QString &tip);

// A caption, a box and (when given) its picker button in a row of an entry frame's grid.
void addEntryRow(QGridLayout *grid, int row, QWidget *frame, const char *labelName, const QString &caption,
                 QWidget *box, QWidget *button = nullptr);

} // namespace nominal
