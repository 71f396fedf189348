// Time utilisation: each fee earner of a grade or a department, with the time put in and the time charged
// to clients in the current period and year, and the profit of the charge over the cost; grouped by grade
// or department with a sub-total each and a total.
#pragma once

#include "reports/time/windows/TimeReportWindow.h"

class QRadioButton;

namespace timereports {

class frmTR_TimeUtil : public TimeReportWindow
{
    Q_OBJECT
public:
    frmTR_TimeUtil();

    QRadioButton *optSort[2];
    QLabel *Label1[2];
    QLineEdit *txtFeeEarner[2];
    QAbstractButton *cmdFeeList[2];
    QLineEdit *txtGrade;
    QAbstractButton *cmdGradeList;
    QLineEdit *txtDepartment;
    QAbstractButton *cmdDeptList;

protected:
    int Build_Report() override;
};

} // namespace timereports
