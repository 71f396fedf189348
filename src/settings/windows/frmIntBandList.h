// The band picker: the ten interest bands with the amount each applies above (blank when out of use);
// opens at the first band and writes the chosen band number into the box.
#pragma once

#include "widgets/PickList.h"

class QLineEdit;

namespace settings {

class frmIntBandList : public widgets::PickList
{
    Q_OBJECT
public:
    frmIntBandList();

    // PickTarget becomes the box and the picker opens under it: modeless from a child window of the main
    // window, else modally (returning once it has closed).
    static void open(QLineEdit *box, widgets::PickAdjust adjust = widgets::PickAdjust::None);

    // An amount as the picker shows it: whole units, blank when negative.
    static QString amountText(const QVariant &stored);

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void choose() override;
};

} // namespace settings
