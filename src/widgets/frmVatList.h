// The VAT code picker: lists the VAT codes with their details and rates, lowest code first, and writes
// the chosen code into the box.
#pragma once

#include "widgets/PickList.h"

class QLineEdit;

namespace widgets {

class frmVatList : public PickList
{
    Q_OBJECT
public:
    frmVatList();

    // What a VAT code button does: PickTarget becomes the box and the picker opens under it, modeless
    // from a child window of the main window, else modally (returning once it closed).
    static void open(QLineEdit *box, PickAdjust adjust = PickAdjust::None);

protected:
    bool Form_Load() override;
};

} // namespace widgets
