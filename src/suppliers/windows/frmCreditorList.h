// The supplier picker: every supplier by reference and name; opens at the first reference at or after what
// the box holds, jumps by a typed character and writes the chosen reference into the box, emptied first.
#pragma once

#include "widgets/KeyedPickList.h"

class QLineEdit;

namespace suppliers {

class frmCreditorList : public widgets::KeyedPickList
{
    Q_OBJECT
public:
    frmCreditorList();

    // PickTarget becomes the box and the picker opens under it: modeless from a child window of the main
    // window, else modally (returning once it has closed).
    static void open(QLineEdit *box, widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    bool Form_Load() override;
};

} // namespace suppliers
