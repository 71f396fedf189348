// The time ledger: for each matter of a range, the client, the matter with its three balances, and its
// time lines in date order; with an opening balance date the lines up to it are one "Balance at" line.
#pragma once

#include "reports/time/windows/TimeReportWindow.h"

namespace timereports {

class frmTR_TimeLedger : public TimeReportWindow
{
    Q_OBJECT
public:
    frmTR_TimeLedger();

    QLabel *Label1[2];
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QLineEdit *txtDate;
    QAbstractButton *cmdDate;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace timereports
