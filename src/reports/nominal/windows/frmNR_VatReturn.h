// The VAT return of a range of periods: the costs, bank receipts, bank payments, petty cash and supplier
// sections and the summary by VAT code, or the summary alone.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

class QCheckBox;

namespace nominalreports {

class frmNR_VatReturn : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_VatReturn();

    QLineEdit *txtPeriod[2];
    QCheckBox *chkSummaryOnly;

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;

private:
    int PeriodLimit = 0;
};

} // namespace nominalreports
