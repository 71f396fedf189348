// What the reports by client partner or by matter fee earner share: the "Report by" option pair, the
// range of codes with its label following the option, the criteria line, and the group column and
// bounds of their matter reads.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/time/windows/TimeReportWindow.h"

namespace timereports {

class GroupRangeWindow : public TimeReportWindow
{
public:
    QGroupBox *Frame1;
    QRadioButton *optRepType[2];
    QLabel *Label1[2];
    QLineEdit *txtFeeEarner[2];
    QAbstractButton *cmdFeeList[2];

protected:
    GroupRangeWindow();
    bool Form_Load() override;

    bool byPartner() const;
    // The group column of a read over Client_Details c and Matter_Details m, and the same as a key that
    // compares, orders and groups case-blind.
    QString groupColumn() const;
    QString groupKey() const;
    // From as typed, To or past every code.
    platform::db::Params bounds() const;
    void printCriteria(reportout::RepPrint &rep) const;

private:
    void optRepType_Click(int index);
};

} // namespace timereports
