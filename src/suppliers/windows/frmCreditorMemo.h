// The supplier memo: a dated memo line with a reference and details on one supplier's account, posted
// through Post_Memo; the window clears itself for the next one.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"

#include <QDate>

namespace suppliers {

class frmCreditorMemo : public posting::BalancesWindow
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
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool txtTrans_Validate();
    bool txtTransDate_Validate();
    void cmdUpdateLedgers_Click();
    void Clear_Memo_Entry();
    bool mayPost() const;
};

} // namespace suppliers
