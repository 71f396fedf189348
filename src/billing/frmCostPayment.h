// The Cost Payment window: a client's payment against one outstanding bill of a matter, into an office bank,
// out of the matter's client money, or less retention tax, allocated over the bill's items by ticking them
// or automatically. The bill on view is locked for paying while it is on view. The posting is the engine's
// (posting/CostPayment.h); the window clears only after a commit and otherwise keeps the entry and says
// what failed.
#pragma once

#include "platform/db/Recordset.h"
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
    bool billLocked() const { return BillLocked; }

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    void Clear_Cost_Payment();
    bool Find_Outstanding_Bill();
    bool Show_Bill_Details(const QString &matter, const QString &bill);
    void Load_Bill_Items();
    void Set_Bill_List_Columns();
    void Auto_Allocate_Payment();
    void Lock_Bill();
    void Unlock_Bill(const QString &matter, const QString &bill);
    bool Check_Cost_Payment();
    void emptyList();
    void showUnallocated();

    bool txtNomAccount_Validate();
    bool txtTrans_Validate();
    bool txtBillNumber_Validate();
    bool txtTransDate_Validate();
    bool txtTransGross_Validate();
    bool txtTransferAc_Validate();
    bool txtRetTax_Validate();
    bool txtRetAmount_Validate();
    void lsvDisbList_ItemCheck(QTreeWidgetItem *item, int column);
    void cmdAutoAlloc_Click();
    void cmdUpdateLedgers_Click();
    void cmdAbandon_Click();

    platform::db::Recordset rstBillItems;
    QDate TransDate;
    QString CurrentMatter;
    QString CurrentBill = QStringLiteral("0");
    QString OfficeBank;
    Currency PaymentAmount;
    Currency LastGross;
    Currency Unallocated;
    bool BillLocked = false;
    QString m_lockedMatter;
    qint16 m_lockedBill = 0;
    bool Transfer = false;
    bool RetTax = false;
    bool DateChecked = false;
    bool m_settingTicks = false;
};

} // namespace billing
