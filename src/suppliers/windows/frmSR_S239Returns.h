// The payments to third parties return window: the date range within the current financial year, the
// limit and whether the payments are listed.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reportout/windows/ReportWindow.h"

namespace suppliers {

class frmSR_S239Returns : public reportout::ReportWindow
{
    Q_OBJECT
public:
    frmSR_S239Returns();

    QLineEdit *txtDate[2];
    QPushButton *cmdDate[2];
    QLineEdit *txtLimit;
    QCheckBox *chkIncTrans;
    QPushButton *cmdOk, *cmdCancel;

    void cmdOk_Click();

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    bool txtDate_Validate(int index);
};

} // namespace suppliers
