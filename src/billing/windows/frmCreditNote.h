// The Credit Note window: credits all or part of an outstanding bill of a matter, spread over the bill's
// items by ticking them or automatically, or cancels a bill of the current period that is still wholly
// unpaid. The bill on view is locked for crediting while it is on view. The posting is the engine's
// (posting/CreditNote.h); the window clears only after a commit and otherwise keeps the entry and says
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

namespace billing {

class frmCreditNote : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCreditNote();

    // The final check of the entry; says what is missing when it is false.
    bool Check_Entry();

    QGroupBox *frame1;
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
    QLabel *labUnAllocated;
    QGroupBox *Frame2;
    QTreeWidget *lsvDisbList;
    QPushButton *cmdCancelBill;
    QPushButton *cmdUpdateLedgers;
    QPushButton *cmdAbandon;

    bool billLocked() const { return m_bill.locked(); }
    bool canCancelBill() const { return CanCancelBill; }

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void Clear_Credit_Note();
    void Post_Credit_Note();
    bool txtTrans_Validate();
    bool txtBillNumber_Validate();
    bool txtTransDate_Validate();
    bool txtTransGross_Validate();
    void cmdAutoAlloc_Click();
    void cmdUpdateLedgers_Click();
    void cmdCancelBill_Click();

    BillAllocation m_bill;
    QDate TransDate;
    bool CancellingBill = false;
    bool CanCancelBill = false;
    bool DateChecked = false;
    bool m_posted = false;
};

} // namespace billing
