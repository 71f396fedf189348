// The updater's one window: asks for the accounts program to be closed, and Start Update replaces the
// program files from the download site.
#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace updater {

class frmMain : public platform::ui::Form
{
    Q_OBJECT
public:
    frmMain();

    QLabel *Label1;
    QPushButton *cmdUpdate;
    QLabel *Label2;
    QProgressBar *ProgressBar;
    QLabel *Label3;

protected:
    bool Form_Load() override;

private:
    void cmdUpdate_Click();
    void Update_Program_Files();
};

} // namespace updater
