// Whether the time-entry windows use their reference, week-number and multiplier boxes: three practice-wide
// settings on the SystemSettings row.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace settings {

class frmTimeSettings : public platform::ui::Form
{
    Q_OBJECT
public:
    frmTimeSettings();

    QGroupBox *Frame1;
    QCheckBox *chkReference;
    QCheckBox *chkWeekNum;
    QCheckBox *chkMultiplier;
    QPushButton *cmdSave;
    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;

private:
    void cmdSave_Click();
    void cmdAbandon_Click();
};

} // namespace settings
