// Offers a new practice the nominal chart and matter types shipped beside the program; the first-run
// set-up shows it once, after the practice details. Both loads only add what is missing.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace setup {

class frmDefaultCodes : public platform::ui::Form
{
    Q_OBJECT
public:
    frmDefaultCodes();

    QGroupBox *Frame1;
    QCheckBox *chkNominal;
    QCheckBox *chkMatter;
    QPushButton *cmdContinue;

protected:
    bool Form_Load() override;

private:
    void cmdContinue_Click();
};

} // namespace setup
