// The users grid: every user with full name and whether logged on, read again each time the window becomes
// active; a row opens the user's record.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QTableView;

namespace settings {

class frmUsers : public platform::ui::Form
{
    Q_OBJECT
public:
    frmUsers();

    QTableView *dgdUsers;

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refresh_Users();
    void dgdUsers_DblClick();

    platform::db::Recordset m_rows;
};

} // namespace settings
