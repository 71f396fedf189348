// Asks for the first password of the MANAGER user of a new practice, typed twice, before the initial
// data is written. Capitals and digits only, at most 10 characters, as the login takes them.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace shell {

class frmFirstPassword : public platform::ui::Form
{
    Q_OBJECT
public:
    frmFirstPassword();

    // The password agreed on; empty when the window was cancelled.
    QString Password;

    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtConfirm = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool Form_Load() override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
};

} // namespace shell
