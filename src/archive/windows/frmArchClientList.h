// The archived client picker: every archived client by reference, opening at the first reference at or
// after what the box holds; the choice goes into the box. It reads through its opener's archive connection.
#pragma once

#include "archive/windows/ArchivePicker.h"
#include "clients/windows/frmClientListBase.h"

namespace archive {

class frmArchClientList : public ArchivePicker<clients::ClientsPickList>
{
    Q_OBJECT
public:
    frmArchClientList();

    static void open(QLineEdit *box, platform::db::Connection &archive,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    bool Form_Load() override;
    void choose() override;
    bool gridKey(QKeyEvent *event) override;
};

} // namespace archive
