// The supplier balances report window: the criteria (reference range, type, balances, transactions with
// their options) and OK, which lays the report out and sends it to the chooser's output.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reportout/windows/ReportWindow.h"
#include "suppliers/SupplierReports.h"

namespace suppliers {

class frmSR_SupplierDetails : public reportout::ReportWindow
{
    Q_OBJECT
public:
    frmSR_SupplierDetails();

    QLineEdit *txtSupAccount[2];
    QPushButton *cmdSupplierList[2];
    QLineEdit *txtType;
    QPushButton *cmdTypeList;
    QCheckBox *chkZeroBal, *chkCreditBal, *chkIncTrans, *chkGroupTrans, *chkMatterRef, *chkShowBalance;
    QLabel *lblOBDate;
    QLineEdit *txtOBDate;
    QPushButton *cmdDate;
    QPushButton *cmdOk, *cmdCancel;

    BalancesCriteria criteria() const;
    void cmdOk_Click();

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    bool txtSupAccount_Validate(int index);
    void chkIncTrans_Click();
};

} // namespace suppliers
