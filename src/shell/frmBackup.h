// The exit reminder: take backups and run the balance verification; Exit goes on, Cancel stays.
#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace shell {

class frmBackup : public platform::ui::Form
{
    Q_OBJECT
public:
    frmBackup();

    // The answer the main window's exit acts on: true when the user chose to stay at the latest reminder.
    // Closing the reminder otherwise leaves it as the previous one set it (false before the first).
    static bool CancelExit;

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *cmdOkay;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    static void setCancelExit(bool cancel);
    void cmdOkay_Click();
    void cmdCancel_Click();
};

} // namespace shell
