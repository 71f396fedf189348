// What one matter has not billed yet: its unbilled office items with their total, then its unbilled time
// (by fee earner with their sub-totals when asked for) with its total, and the matter's total of both.
#pragma once

#include "reports/time/windows/TimeReportWindow.h"

namespace timereports {

class frmTR_TimeDisb : public TimeReportWindow
{
    Q_OBJECT
public:
    frmTR_TimeDisb();

    QLabel *Label1[1];
    QLineEdit *txtMatterRef;
    QAbstractButton *cmdMatterList;
    QCheckBox *chkFeeSub;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace timereports
