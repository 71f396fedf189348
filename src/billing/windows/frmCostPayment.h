// The Cost Payment window: a client's payment against one outstanding bill of a matter, into an office bank,
// out of the matter's client money, or less retention tax, allocated over the bill's items by ticking them
// or automatically. The bill on view is locked for paying while it is on view. The posting is the engine's
// (posting/CostPayment.h); the window clears only after a commit and otherwise keeps the entry and says
// what failed.
#pragma once

#include "billing/windows/BillWindow.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"

namespace billing {

using platform::runtime::Currency;

class frmCostPayment : public BillAllocationWindow
{
    Q_OBJECT
public:
    frmCostPayment();

    QLineEdit *txtNomAccount;
    QPushButton *cmdNominalList;
    QLabel *labAccountName;
    QLabel *labNomBalance;
    QLabel *labBalType;
    QGroupBox *Frame3;
    QLineEdit *txtTransferAc;
    QPushButton *cmdTransfer;
    QLabel *labTransferName;
    QLabel *labTransferBal;
    QLineEdit *txtRetTax;
    QPushButton *cmdRetTax;
    QLabel *labRetName;
    QLabel *labRetBalance;
    QLineEdit *txtRetAmount;

protected:
    void Start_Entry() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    // Another workstation may have moved the balances shown meanwhile: they are read again.
    void Form_Activate() override;

private:
    void Refresh_Balances();
    void Clear_Cost_Payment();
    bool Check_Cost_Payment();

    // Typing shows the account as it is found; only leaving the box says what is wrong with it.
    bool txtNomAccount_Validate(bool tell = true);
    bool txtTransGross_Validate() override;
    bool txtTransferAc_Validate();
    bool txtRetTax_Validate();
    bool txtRetAmount_Validate();
    void cmdUpdateLedgers_Click();
    void cmdAbandon_Click();

    QString OfficeBank;
    bool Transfer = false;
    bool RetTax = false;
};

} // namespace billing
