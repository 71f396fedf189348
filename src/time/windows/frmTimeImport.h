// The import of time from another system: a folder box and nothing behind it; Cancel closes it.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace timerec {

class frmTimeImport : public platform::ui::Form
{
    Q_OBJECT
public:
    frmTimeImport();

    QLineEdit *txtPath;
    QPushButton *cmdBrowse, *cmdCancel;

protected:
    bool Form_Load() override;
};

} // namespace timerec
