// The matter picker of one client, by matter number: the matters of the client whose reference the client
// box (PickTarget2) holds, opening at that client's matter whose counter the box (PickTarget) holds, or the
// next one after it; the chosen matter's counter goes into the box.
#pragma once

#include "clients/windows/frmClientListBase.h"

class QLineEdit;

namespace clients {

class frmMatterList1 : public ClientsPickList
{
    Q_OBJECT
public:
    frmMatterList1();

    // What the record window's matter list button does: PickTarget becomes the counter box, PickTarget2
    // the client box, and the picker opens under the counter box (modeless from a child window).
    static void open(QLineEdit *counterBox, QLineEdit *clientBox,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    bool Form_Load() override;
    void choose() override;
    bool gridKey(QKeyEvent *event) override;
};

// Characters 7 to 9 of a matter number: its counter.
QString matterCounterOf(const QString &matterNumber);

} // namespace clients
