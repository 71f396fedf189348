// The archived matter picker of the deletion and the report windows: every archived matter by number, the
// client of the highlighted matter shown above the grid, opening at the first number at or after what the
// box holds; the whole matter number goes into the box. It reads through its opener's archive connection.
#pragma once

#include "clients/windows/frmClientListBase.h"

class QLabel;

namespace archive {

class frmArchMatterList1 : public clients::ClientsPickList
{
    Q_OBJECT
public:
    frmArchMatterList1();

    platform::db::Connection *ArchConnection = nullptr;
    QLabel *Label1;
    QLabel *labClientDetails;

    static void open(QLineEdit *box, platform::db::Connection &archive,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void choose() override;
    bool gridKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Show_Arch_List_Client();
};

} // namespace archive
