// Tools > Transaction Numbers: where each period of the open year ends, as the month ends recorded it.
// Reads only; shows the numbers as they stood when it opened.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <array>

namespace periodend {

class frmTransNums : public platform::ui::Form
{
    Q_OBJECT
public:
    frmTransNums();

    std::array<QLabel *, 13> labTrans{};
    QPushButton *cmdOk;

protected:
    bool Form_Load() override;

private:
    void cmdOk_Click();
};

} // namespace periodend
