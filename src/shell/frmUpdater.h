// Check for updates: asks the download site for a newer version while it loads, shows what it found, and
// Update starts the downloaded updater (once its signature checks out) with "L1".
#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace shell {

class frmUpdater : public platform::ui::Form
{
    Q_OBJECT
public:
    frmUpdater();

    QPlainTextEdit *txtInfo;
    QPushButton *cmdUpdate;
    QPushButton *cmdCancel;
    QLabel *lblBackup;

protected:
    bool Form_Load() override;

private:
    void cmdUpdate_Click();
    void cmdCancel_Click();
};

} // namespace shell
