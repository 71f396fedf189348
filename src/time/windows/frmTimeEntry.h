// The single time entry: one entry at a time for one fee earner, posted straight to the ledgers as time
// charged. An entry that is not posted stays on the window, and the user is told why.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "time/windows/TimeEntryFields.h"

#include <memory>

namespace timerec {

class frmTimeEntry : public platform::ui::Form
{
    Q_OBJECT
public:
    frmTimeEntry();
    ~frmTimeEntry() override;

    QGroupBox *Frame1, *Frame2;
    std::unique_ptr<TimeEntryFields> fields;
    QPushButton *cmdUpdateLedgers, *cmdAbandon;
    // Set once the fee-earner box is left with a known code: every later entry is that fee earner's.
    bool FeeEarnerLocked = false;

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    void Clear_Time_Entry();
    void cmdUpdateLedgers_Click();
    void cmdAbandon_Click();

    QString rememberedDetails;
};

} // namespace timerec
