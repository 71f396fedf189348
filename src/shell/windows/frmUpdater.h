// Check for updates: asks the download site for a newer version as it opens, shows what it found, and
// Update starts the downloaded updater (once it is the one the signed release lists) with "L1". Cancel
// stops a check that is still downloading.
#pragma once

#include "platform/http/Http.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QByteArray>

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
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void checkOnce();

    bool checked = false;
    bool checking = false;
    platform::http::Cancel stopCheck;
    QByteArray updaterDigest; // of the updater the check wrote, from the signed release
};

} // namespace shell
