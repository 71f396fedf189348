// The matter details report: for every matter of a reference range, its record and balances and, when
// asked, its transaction listing with running balances and an opening balance.
#pragma once

#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_Matters : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_Matters();

    // Set by the opener before it shows the window.
    QString FromReference;
    QString ToReference;
    bool IncludeTrans = true;
    bool ShowRunBalance = true;

    QLabel *Label1[5];
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QLineEdit *txtFeeEarner;
    QAbstractButton *cmdFeeList;
    QLineEdit *txtMatterType;
    QAbstractButton *cmdMatTypeList;
    QLineEdit *txtDate;
    QAbstractButton *cmdDate;
    QCheckBox *chkIncTransactions;
    QCheckBox *chkShowBalance;
    QCheckBox *chkExcludeNoTrans;
    QCheckBox *chkUndertaking;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void chkIncTransactions_Click();
};

} // namespace clientreports
