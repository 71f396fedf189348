// The reconciled items of one bank account, chosen by the date entered, the date reconciled or the
// period reconciled.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

class QRadioButton;

namespace nominalreports {

class frmNR_BankRecItems : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_BankRecItems();

    QRadioButton *optSort[3];
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtRecDate[2];
    QAbstractButton *cmdRecDate[2];
    QLineEdit *txtPeriod[2];

    void optSort_Click();

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;

private:
    int Build_Reconciled_Items();

    int PeriodLimit = 0;
};

} // namespace nominalreports
