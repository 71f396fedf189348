// The updater's one window: asks for the accounts program to be closed, and Start Update replaces the
// program files from the download site; Cancel, shown while it downloads, stops the attempt.
#pragma once

#include "platform/http/Http.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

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
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void Update_Program_Files();

    bool updating = false;
    platform::http::Cancel stopUpdate;
};

} // namespace updater
