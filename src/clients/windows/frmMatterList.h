// The matter picker of the entry, billing, time and report windows: every matter by number, the client of
// the highlighted matter shown above the grid, opening at the first number at or after what the box holds;
// the chosen matter's number goes into the box.
#pragma once

#include "clients/windows/MatterPickList.h"

class QLineEdit;

namespace clients {

class frmMatterList : public MatterPickList
{
    Q_OBJECT
public:
    frmMatterList();

    // What a matter list button does: PickTarget becomes the box and the picker opens under it, modeless
    // from a child window of the main window, else modally (returning once it closed).
    static void open(QLineEdit *box, widgets::PickAdjust adjust = widgets::PickAdjust::None);

    // The client of a matter as the label shows it: first name, last name, ", " and the first address
    // line, trimmed; empty for a client that is not there.
    static QString clientLabelOf(const QString &clientRef);

protected:
    bool Form_Load() override;
    void showListClient() override { Show_List_Client(); }

private:
    void Show_List_Client();
};

} // namespace clients
