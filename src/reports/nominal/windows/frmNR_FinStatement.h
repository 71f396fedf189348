// The financial statement from the chart's bands: income and expenditure, the partners' capital and the
// balance sheet, each line this month and to date against budget and last year, with the check that the
// net assets equal the capital employed; optionally every account under its section.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"

namespace nominalreports {

class frmNR_FinStatement : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_FinStatement();

    QGroupBox *Frame1;
    QRadioButton *optCurrent;
    QRadioButton *optPeriod;
    QLineEdit *txtPeriod;
    QCheckBox *chkIncNomBalances;

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;

private:
    int OpenPeriod = 0;
};

// The variance of an actual figure from its budget in percent, "0.0"; "******" beyond a thousand either way;
// empty without a budget.
QString Variance_Percent(platform::runtime::Currency actual, platform::runtime::Currency budget);

} // namespace nominalreports
