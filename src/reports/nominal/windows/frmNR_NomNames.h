// The chart of accounts of a range of codes, two accounts to a line.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

namespace nominalreports {

class frmNR_NomNames : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_NomNames();

protected:
    int Build_Report() override;
};

} // namespace nominalreports
