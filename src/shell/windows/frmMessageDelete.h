// Deleting, for the logged-in user, every message of the inbox or the outbox sent before a date.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace shell {

class frmMessageDelete : public platform::ui::Form
{
    Q_OBJECT
public:
    enum : int { InBox = 0, OutBox = 1 };

    frmMessageDelete();

    int WhichBox = InBox; // set before it is shown

    QLabel *Label1;
    QLineEdit *txtDate;
    QPushButton *cmdDate;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void txtDate_GotFocus(QWidget *control);
    bool txtDate_Validate();
    void cmdDate_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    QString boxWord() const;
};

} // namespace shell
