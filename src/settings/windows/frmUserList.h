// The user picker: every user name with its full name; opens at the first name at or after what the box
// holds, jumps by a typed character and writes the chosen name into the box. Each opening is a new window.
#pragma once

#include "widgets/KeyedPickList.h"

class QLineEdit;

namespace settings {

class frmUserList : public widgets::KeyedPickList
{
    Q_OBJECT
public:
    frmUserList();

    // PickTarget becomes the box and the picker opens under it; returns once it has closed.
    static void open(QLineEdit *box, widgets::PickAdjust adjust = widgets::PickAdjust::None);

    // The first row whose name is at or after the text (apostrophes read as blanks); else the first row.
    static int startRow(const platform::db::Recordset &rows, const QString &boxText);

protected:
    bool Form_Load() override;
};

} // namespace settings
