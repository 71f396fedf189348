// The matter statements: for every matter of a range (one matter type or all), a statement on a page of
// its own with the letterhead (or the space of headed paper), the client's name and address, an opening
// balance at a date, the matter's lines in office and client money columns, and the closing balance.
#pragma once

#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_MatterStat : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MatterStat();

    QLabel *Label1[2];
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QLineEdit *txtMatterType;
    QAbstractButton *cmdMatTypeList;
    QLineEdit *txtDate;
    QAbstractButton *cmdDate;
    QCheckBox *chkHeader;
    QLineEdit *txtDepth;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void chkHeader_Click();
    bool txtDepth_Validate();
};

} // namespace clientreports
