// The other computers that still have the main data file open, each with the user who last logged in
// from it; shown by the tasks that need the data files to themselves.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace shell {

class frmAttachedDevices : public platform::ui::Form
{
    Q_OBJECT
public:
    frmAttachedDevices();

    // The user whose latest login was made from the computer, or "Not known".
    static QString Find_Computer_User(const QString &computer);

    QLabel *Label1;
    QLabel *Label2;
    QListWidget *lstAttached;
    QPushButton *cmdContinue;

protected:
    bool Form_Load() override;

private:
    void cmdContinue_Click();
};

} // namespace shell
