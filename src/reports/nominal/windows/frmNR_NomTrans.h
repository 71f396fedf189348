// The balances of a range of nominal accounts and, on request, each account's ledger: brought forward at a
// date, the later lines, and the account ruled off with its balance carried down and brought down.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"

namespace reportout {
class ReportColumns;
}

namespace nominalreports {

class frmNR_NomTrans : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_NomTrans();

    QLineEdit *txtDate;
    QToolButton *cmdDate;
    QCheckBox *chkIncTrans;
    QCheckBox *chkIncMatter;
    QCheckBox *chkRunningBal;
    QCheckBox *chkZeroBal;

    // The nominal transactions window's shortcut: the one account, its lines and a zero balance included.
    void showAccount(const QString &code);

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;

private:
    void chkIncTrans_Click();
    void Print_Account_Transactions(reportout::RepPrint &rep, const QString &code);
};

} // namespace nominalreports
