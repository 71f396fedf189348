// The last time input: each fee earner of a range with their grade, department and the date of the latest
// time line posted under their code.
#pragma once

#include "reports/time/windows/TimeReportWindow.h"

namespace timereports {

class frmTR_LastTimeInput : public TimeReportWindow
{
    Q_OBJECT
public:
    frmTR_LastTimeInput();

    QLabel *Label1[2];
    QLineEdit *txtFeeEarner[2];
    QAbstractButton *cmdFeeList[2];

protected:
    int Build_Report() override;
};

} // namespace timereports
