// The payee picker: the payee names in order; opens at the first name at or after what the box holds,
// jumps by a typed character and writes the chosen name into the box.
#pragma once

#include "widgets/KeyedPickList.h"

class QLineEdit;

namespace settings {

class frmPayeeList : public widgets::KeyedPickList
{
    Q_OBJECT
public:
    frmPayeeList();

    // PickTarget becomes the box and the picker opens under it: modeless from a child window of the main
    // window, else modally (returning once it has closed).
    static void open(QLineEdit *box, widgets::PickAdjust adjust = widgets::PickAdjust::None);

    // The first row whose name is at or after the text, apostrophes read as blanks and an empty text as one
    // blank; the first row when none is.
    static int startRow(const platform::db::Recordset &rows, const QString &boxText);

protected:
    bool Form_Load() override;
};

} // namespace settings
