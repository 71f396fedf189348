// The exit reminder: take backups and run the balance verification; Exit goes on, Cancel stays.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace shell {

class frmBackup : public platform::ui::Form
{
    Q_OBJECT
public:
    frmBackup();

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *cmdOkay;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    // The main window's CancelExit, which its exit acts on: true to stay. Closing the reminder otherwise
    // leaves it as the previous reminder set it.
    static void setCancelExit(bool cancel);
    void cmdOkay_Click();
    void cmdCancel_Click();
};

} // namespace shell
