// The aged supplier analysis window: a reference range, the base ageing date and the detailed choice.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reportout/windows/ReportWindow.h"

namespace suppliers {

class frmSR_AgedSupplier : public reportout::ReportWindow
{
    Q_OBJECT
public:
    frmSR_AgedSupplier();

    QLineEdit *txtSupAccount[2];
    QPushButton *cmdSupplierList[2];
    QLineEdit *txtAgeDate;
    QPushButton *cmdDate;
    QCheckBox *chkDetailed;
    QPushButton *cmdOk, *cmdCancel;

    void cmdOk_Click();

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    bool txtSupAccount_Validate(int index);
    bool txtAgeDate_Validate();
};

} // namespace suppliers
