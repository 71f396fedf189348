// The archived matter picker of the deletion and the report windows: every archived matter by number, the
// client of the highlighted matter shown above the grid, opening at the first number at or after what the
// box holds; the whole matter number goes into the box. It reads through its opener's archive connection.
#pragma once

#include "archive/windows/ArchivePicker.h"
#include "clients/windows/MatterPickList.h"

namespace archive {

class frmArchMatterList1 : public ArchivePicker<clients::MatterPickList>
{
    Q_OBJECT
public:
    frmArchMatterList1();

    static void open(QLineEdit *box, platform::db::Connection &archive,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    bool Form_Load() override;
    void showListClient() override { Show_Arch_List_Client(); }

private:
    void Show_Arch_List_Client();
};

} // namespace archive
