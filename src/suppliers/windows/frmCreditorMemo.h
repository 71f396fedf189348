// The supplier memo: a dated memo line with a reference and details on one supplier's account, posted
// through Post_Memo; the window clears itself for the next one.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>

namespace posting {
class FreshBalances;
}

namespace suppliers {

class frmCreditorMemo : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCreditorMemo();

    QGroupBox *Frame1;
    QLineEdit *txtTrans;
    QPushButton *cmdCreditorList;
    QLabel *labSupplierName, *labBalance;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef, *txtTransDetails;
    QPushButton *cmdQuickDes;
    QPushButton *cmdUpdateLedgers, *cmdAbandon;

    bool Check_Entry();
    QDate EntryDate;

protected:
    bool Form_Load() override;
    // The supplier's balance read again, and as a change notice names the supplier the box holds.
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool txtTrans_Validate();
    bool txtTransDate_Validate();
    void cmdUpdateLedgers_Click();
    void Clear_Memo_Entry();
    bool mayPost() const;

    posting::FreshBalances *balances = nullptr;
};

} // namespace suppliers
