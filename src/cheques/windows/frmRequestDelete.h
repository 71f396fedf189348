// Old cheque requests deleted in bulk: the processed ones, the unprocessed ones or both, requested before a
// day.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace cheques {

class frmRequestDelete : public platform::ui::Form
{
    Q_OBJECT
public:
    frmRequestDelete();

    QLineEdit *txtDate;
    QPushButton *cmdDate;
    QCheckBox *chkProcessedCheques, *chkUnprocessedCHeques;
    QPushButton *cmdOk, *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void cmdOk_Click();
};

} // namespace cheques
