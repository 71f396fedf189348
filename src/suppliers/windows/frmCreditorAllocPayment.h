// Supplier payment and allocation: pays one supplier from an office bank or petty-cash account and
// allocates amounts against its open items, posted together by Post_Allocation. While a supplier is worked
// on the window holds its mark (CreditorLocked), released only by this user.
#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "suppliers/SupplierPayments.h"

#include <QDate>

class QAbstractTableModel;

namespace suppliers {

class OpenItemsModel;

class frmCreditorAllocPayment : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCreditorAllocPayment();
    ~frmCreditorAllocPayment() override;

    QGroupBox *Frame1;
    QLineEdit *txtNomAccount;
    QPushButton *cmdNominalList;
    QLabel *labAccountName, *labNomBalance;
    QLineEdit *txtTrans;
    QPushButton *cmdCreditorList;
    QLabel *labDetails, *labBalance;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef, *txtTransDetails;
    QPushButton *cmdQuickDes;
    QLabel *labPayee;
    QLineEdit *txtPayee;
    QPushButton *cmdPayee;
    QLineEdit *txtTransGross;
    QGroupBox *Frame2;
    QTableView *DataGrid1;
    QLabel *labAmtAllocated, *labUnallocatedAmt;
    QGroupBox *Frame3;
    QLabel *labUnDate, *labUnRef, *labUnDetails, *labUnType, *labUnOs;
    QLineEdit *txtUnPay;
    QPushButton *cmdPayFull, *cmdUpdate;
    QPushButton *cmdUpdateLedgers, *cmdAbandon;

    bool Check_Entry();
    const QVector<OpenItem> &openItems() const { return Items; }
    QString lockedSupplier() const { return LockedSupplier; }
    // Opens the list's line (0-based) in "Allocate", as a double click does.
    void openLine(int row);

protected:
    bool Form_Load() override;
    // Another workstation may have moved the balances shown meanwhile: they are read again.
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    bool mayPost() const;
    bool txtNomAccount_Validate();
    // `tell`: say why a supplier is refused (the leaving check does; the check at every change does not).
    bool txtTrans_Validate(bool tell = true);
    bool txtTransDate_Validate();
    bool txtTransGross_Validate();
    bool txtUnPay_Validate();
    void cmdPayFull_Click();
    void cmdUpdate_Click();
    void Refresh_Balances();
    void cmdUpdateLedgers_Click();
    void DataGrid1_DblClick();
    bool loadUnallocated(const QString &supplier);
    void Lock_Supplier(const QString &supplier, const QString &heldBy);
    void Unlock_Supplier();
    void Clear_Allocation();
    void Reset_Payment();
    // The payment's boxes, totals and open items emptied (Reset_Payment and Clear_Allocation).
    void Clear_Payment_Fields();
    void Clear_Allocation_Line();
    void showTotals();
    void refreshGrid();

    OpenItemsModel *Model;
    QVector<OpenItem> Items;
    int CurrentLine = -1;
    QString LockedSupplier;
    std::optional<posting::TransType> PaymentType;
    QString DefaultDetails;
    QDate EntryDate;
    bool DateChecked = false;
    platform::runtime::Currency PaymentAmount;
    platform::runtime::Currency AllocatedTotal;
    platform::runtime::Currency UnallocatedAmount;
};

} // namespace suppliers
