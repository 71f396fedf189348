// The login of every run: user name and password against Users, the refusal while MANAGER runs a task
// that needs the data files to itself, and the user's rights into the shared state.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QVariant>

namespace platform::db {
class Recordset;
}

namespace shell {

class frmLogin : public platform::ui::Form
{
    Q_OBJECT
public:
    frmLogin();

    // True when the login of UserName must be refused because MANAGER runs a task, after the refusal;
    // true without a message when there is no MANAGER row at all.
    static bool Check_Manager_Process(const QString &UserName);
    // The two questions of a login under a name a program elsewhere is logged in under: true when both
    // are answered Yes.
    static bool Logon_Anyway();
    // The 25 rights of the user's row into UserRights. The main window applies them to its own controls.
    static void Load_User_Rights(const platform::db::Recordset &userRow);
    // Whether a typed password opens a stored Users.Password: a salted hash, or the clear text (an empty
    // one included) that data files of earlier versions keep; a row without any value admits nobody.
    static bool passwordAdmits(const QVariant &stored, const QString &typed);

    QLabel *lblUserName;
    QLineEdit *txtUserName;
    QLabel *lblPassword;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
};

} // namespace shell
