// The matter picker of one client, by old reference: the matters of the client whose reference the client
// box (PickTarget2) holds, in old-reference order, opening at the first old reference at or after what the
// box (PickTarget) holds; the chosen matter's old reference goes into the box and its counter into the
// counter box (PickTarget3).
#pragma once

#include "clients/windows/frmClientListBase.h"

class QLineEdit;

namespace clients {

class frmMatterListOld : public ClientsPickList
{
    Q_OBJECT
public:
    frmMatterListOld();

    static void open(QLineEdit *oldRefBox, QLineEdit *clientBox, QLineEdit *counterBox,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    bool Form_Load() override;
    void choose() override;
    bool gridKey(QKeyEvent *event) override;
};

} // namespace clients
