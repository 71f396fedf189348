// The matters of a range of clients with their office, time and client balances and one total row; the
// matters with three zero balances only when asked for.
#pragma once

#include "reports/time/windows/TimeReportWindow.h"

namespace timereports {

class frmTR_MattersByRef : public TimeReportWindow
{
    Q_OBJECT
public:
    frmTR_MattersByRef();

    QLabel *Label1[2];
    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];
    QCheckBox *chkZeroBal;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace timereports
