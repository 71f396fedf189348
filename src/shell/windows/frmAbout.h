// Help > About: the program's name and version, where its data and program live, the user and computer.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace shell {

class frmAbout : public platform::ui::Form
{
    Q_OBJECT
public:
    frmAbout();

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *labDataPath;
    QLabel *labAppPath;
    QLabel *labUserName;
    QLabel *labComputerName;
    QPushButton *cmdOK;

protected:
    bool Form_Load() override;

private:
    void cmdOK_Click();
};

} // namespace shell
