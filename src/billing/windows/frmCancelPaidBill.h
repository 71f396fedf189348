// The Cancel Paid Bill window: one bill of a matter, paid in full and without outlays, is cancelled: the
// payments are refunded out of an office bank through a fee adjustment account, and what was paid out of
// client money is received back into a client bank. The posting is the engine's (posting/PaidBillCancel.h),
// which checks the bill again; the window closes after a commit and otherwise keeps the entry and says why.
#pragma once

#include "billing/windows/BillWindow.h"
#include "platform/ui/ControlTypes.h"
#include "posting/PaidBillCancel.h"

namespace billing {

class frmCancelPaidBill : public BillWindow
{
    Q_OBJECT
public:
    frmCancelPaidBill();

    QLabel *labBillRef;
    QLabel *labBillAmount;
    QLabel *labAmountPaid;
    QLabel *labAmountCredit;
    QLineEdit *txtOutstanding;
    QLabel *labClientAmount;
    QLabel *labGross;
    QLabel *labVatCode;
    QLabel *labVatAmount;
    QLabel *labNet;
    QGroupBox *Frame3;
    QLineEdit *txtOfficeBank;
    QPushButton *cmdOfficeBankList;
    QLabel *labOfficeDetails;
    QLineEdit *txtClientBank;
    QPushButton *cmdClientBankList;
    QLabel *labClientDetails;
    QLineEdit *txtFeeAdjust;
    QPushButton *cmdFeeAdjustList;
    QLabel *labFeeAdjustDetails;
    QPushButton *cmdCancelBill;

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool Check_Paid_Bill(const QString &matter, const QString &bill);
    bool Check_Paid_Bill_Entry();
    bool Post_Bill_Cancellation();
    bool txtTrans_Validate();
    bool txtBillNumber_Validate();
    bool txtTransDate_Validate();
    bool accountValidate(QLineEdit *box, QLabel *details, const QString &from, const QString &to, bool banks);
    void cmdCancelBill_Click();

    posting::PaidBillFigures m_figures;
    bool DateChanged = false;
    bool DateChecked = false;
    bool CancelDone = false;
};

} // namespace billing
