// The trial balance of the whole ledger on one of four bases: the current balances, the year's opening
// balances, the balances closed at the end of a period, or those made up from the lines dated up to a day.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/nominal/windows/NominalReportWindow.h"

namespace nominalreports {

class frmNR_TrialBalance : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_TrialBalance();

    QGroupBox *fraType;
    QRadioButton *optCurrent;
    QRadioButton *optOpening;
    QRadioButton *optPeriod;
    QRadioButton *optDate;
    QLineEdit *txtPeriod;
    QLineEdit *txtDate;
    QToolButton *cmdDate;

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;
    // Every basis reads its balances and its heading's period in one statement (a chart with no account
    // reads the period apart: there is no figure for it to disagree with).
    bool readsInOneStatement() const override { return true; }

private:
    void option_Click();
    int periodNumber() const;

    int currentPeriod = 0;
};

} // namespace nominalreports
