// The matter details batch report: up to ten matters named one by one, each on a page of its own with its
// record and, chosen per matter, its transaction listing with or without running balances.
#pragma once

#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_MattersBatch : public ClientReportWindow
{
    Q_OBJECT
public:
    static constexpr int Rows = 10;
    frmCR_MattersBatch();

    QLabel *Label1[5];
    QLineEdit *txtMatterRef[Rows];
    QAbstractButton *cmdMatterList[Rows];
    QLabel *labClientName[Rows];
    QLabel *labMatterDets[Rows];
    QCheckBox *chkTrans[Rows];
    QCheckBox *chkBalance[Rows];

    // OK: with no whole matter number in any row the window just closes.
    void cmdOk_Click() override;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    bool txtMatterRef_Validate(int row);
    // A number of no matter, said once; false, the check's answer.
    bool refuseMatter(int row);
    void chkTrans_Click(int row);
    void chkBalance_Click(int row);
};

} // namespace clientreports
