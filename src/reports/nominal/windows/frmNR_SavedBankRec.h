// The saved bank reconciliation: a bank account's statement as it stood when a reconciliation of it was
// kept, for one of the periods it was kept under.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

class QComboBox;

namespace nominalreports {

class frmNR_SavedBankRec : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_SavedBankRec();

    QLabel *labPeriod;
    QComboBox *cboPeriod;

protected:
    bool okChecks() override;
    int Build_Report() override;

private:
    bool Check_Account();
    void Load_Saved_Periods(const QString &code);
};

} // namespace nominalreports
