// The names that go on cheques: a list to pick from, with a box to add, rename or delete one.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "widgets/KeyFind.h"

namespace settings {

class frmPayeeNames : public platform::ui::Form
{
    Q_OBJECT
public:
    frmPayeeNames();

    // Trims the name box in place; false, with the message, when nothing is left.
    bool Description_Okay();

    QTableView *dgdPayees;
    QLineEdit *txtDescription;
    QLabel *labInfo;
    QPushButton *cmdSave;
    QPushButton *cmdDelete;
    QPushButton *cmdNew;
    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { New, Edit };
    void Set_Payee_Mode(Mode mode);
    void Refresh_Payees();
    void dgdPayees_DblClick();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdNew_Click();
    void cmdAbandon_Click();

    platform::db::Recordset m_rows;
    widgets::KeyFind m_keyFind;
    Mode m_mode = Mode::New;
    qint64 m_payeeId = 0;
};

} // namespace settings
