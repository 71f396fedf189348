// The change of the logged-in user's own password: the current one proved, the new one typed twice and
// stored as a fresh salted hash.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QVariant>

namespace shell {

class frmPassword : public platform::ui::Form
{
    Q_OBJECT
public:
    frmPassword();

    QGroupBox *Frame1;
    QLabel *lblCurrentPass;
    QLineEdit *txtCurrentPass;
    QLabel *lblNewPass;
    QLineEdit *txtNewPass;
    QLabel *lblConfirmPass;
    QLineEdit *txtConfirmPass;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    bool currentCorrect() const;
    bool txtCurrentPass_Validate();
    bool txtConfirmPass_Validate();
    void cmdOK_Click();
    void cmdCancel_Click();

    // As read at opening: another workstation's change meanwhile does not count here.
    QVariant storedPassword_;
};

} // namespace shell
