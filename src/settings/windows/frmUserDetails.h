// One user's record: name, password, full name, fee earner and the 25 access rights, with the rule that
// a right of a ledger's group needs the ledger's own right. Only MANAGER keeps users, and MANAGER itself
// keeps its name, its rights and its row.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "settings/UserRecords.h"

#include <array>

namespace settings {

class frmUserDetails : public platform::ui::Form
{
    Q_OBJECT
public:
    frmUserDetails();

    QGroupBox *fraDetails;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLineEdit *txtFullName;
    QLineEdit *txtFeeEarner;
    QPushButton *cmdFeeList;
    QLabel *labFeeName;
    QLabel *labInfo;
    QGroupBox *fraAccess;
    QGroupBox *fraLedgers;
    QGroupBox *fraMisc;
    QGroupBox *fraCheques;
    std::array<QCheckBox *, kRightCount> chkRights{};
    QPushButton *cmdSave;
    QPushButton *cmdAbandon;
    QPushButton *cmdDelete;
    QPushButton *cmdNew;

protected:
    bool Form_Load() override;

private:
    void Set_User_Mode();
    void Load_User();
    void Clear_User_Fields();
    // The name box's check: at least 3 characters and no other user with the name.
    bool Name_Okay();
    bool txtFeeEarner_Validate();
    void chkRight_Click(int right, bool ticked);
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdNew_Click();
    void cmdAbandon_Click();
    void cmdFeeList_Click();
    void closeAndShowGrid();

    // The Number of the user on show, 0 while adding; fixed from filling to closing.
    qint32 m_number = 0;
    bool m_passwordEdited = false;
};

} // namespace settings
