// The Cost Payment window: a client's payment against one outstanding bill of a matter, into an office bank,
// out of the matter's client money, or less retention tax, allocated over the bill's items by ticking them
// or automatically. The bill on view is locked for paying while it is on view. The posting is the engine's
// (posting/CostPayment.h); the window clears only after a commit and otherwise keeps the entry and says
// what failed.
#pragma once

#include "billing/windows/BillAllocation.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/Form.h"

#include <QDate>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace billing {

using platform::runtime::Currency;

class frmCostPayment : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCostPayment();

    QGroupBox *frame1;
    QLineEdit *txtNomAccount;
    QPushButton *cmdNominalList;
    QLabel *labAccountName;
    QLabel *labNomBalance;
    QLabel *Label3;
    QLineEdit *txtTrans;
    QPushButton *cmdMatterList;
    QLabel *labMatDetails;
    QLabel *labOffBalance;
    QLabel *labCliBalance;
    QLineEdit *txtBillNumber;
    QPushButton *cmdBillNumber;
    QLabel *labBillDate;
    QLabel *labBillDets;
    QLabel *labBillOutstand;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef;
    QLineEdit *txtTransDetails;
    QPushButton *cmdQuickDes;
    QLineEdit *txtTransGross;
    QPushButton *cmdAutoAlloc;
    QGroupBox *Frame2;
    QTreeWidget *lsvDisbList;
    QLabel *labUnAllocated;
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
    QPushButton *cmdUpdateLedgers;
    QPushButton *cmdAbandon;

    // Whether the window holds the lock of the bill on view.
    bool billLocked() const { return m_bill.locked(); }

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    void Clear_Cost_Payment();
    bool Check_Cost_Payment();

    // Typing shows the account as it is found; only leaving the box says what is wrong with it.
    bool txtNomAccount_Validate(bool tell = true);
    bool txtTrans_Validate();
    bool txtBillNumber_Validate();
    bool txtTransDate_Validate();
    bool txtTransGross_Validate();
    bool txtTransferAc_Validate();
    bool txtRetTax_Validate();
    bool txtRetAmount_Validate();
    void cmdAutoAlloc_Click();
    void cmdUpdateLedgers_Click();
    void cmdAbandon_Click();

    BillAllocation m_bill;
    QDate TransDate;
    QString OfficeBank;
    bool Transfer = false;
    bool RetTax = false;
    bool DateChecked = false;
};

} // namespace billing
