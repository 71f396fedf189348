// One nominal account over a range of periods: brought down at the start, its lines by type, by entry or
// in summary, carried down at the end, and the balance the ledger itself holds for the account then.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/nominal/windows/NominalReportWindow.h"

namespace nominalreports {

class frmNR_ControlAccs : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_ControlAccs();

    QLineEdit *txtNomAccount;
    QAbstractButton *cmdNominalList;
    QLineEdit *txtPeriod[2];
    QGroupBox *Frame1;
    QRadioButton *optRepType[3];
    QCheckBox *chkIncMatter;

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;

private:
    bool txtNomAccount_Validate();
    int periodLimit_ = 0;
};

// The caption of a transaction type in the summary; empty for a type without one.
QString typeCaption(const QString &type);

} // namespace nominalreports
