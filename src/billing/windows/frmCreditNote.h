// The Credit Note window: credits all or part of an outstanding bill of a matter, spread over the bill's
// items by ticking them or automatically, or cancels a bill of the current period that is still wholly
// unpaid. The bill on view is locked for crediting while it is on view. The posting is the engine's
// (posting/CreditNote.h); the window clears only after a commit and otherwise keeps the entry and says
// what failed.
#pragma once

#include "billing/windows/BillWindow.h"

class QPushButton;

namespace billing {

class frmCreditNote : public BillAllocationWindow
{
    Q_OBJECT
public:
    frmCreditNote();

    // The final check of the entry; says what is missing when it is false.
    bool Check_Entry();

    QPushButton *cmdCancelBill;

    bool canCancelBill() const { return CanCancelBill; }

protected:
    void Start_Entry() override;

private:
    void Clear_Credit_Note();
    void Post_Credit_Note();
    bool txtTransGross_Validate() override;
    void cmdUpdateLedgers_Click();
    void cmdCancelBill_Click();
    // Update Ledgers posts the credit note; Cancel Bill, once agreed, the whole bill's cancellation.
    void Credit_Or_Cancel(bool cancelling);

    bool CancellingBill = false;
    bool CanCancelBill = false;
    bool m_posted = false;
};

} // namespace billing
