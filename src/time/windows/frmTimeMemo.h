// A dated note on a matter's time ledger, with a reference and details and no amount. A memo that is not
// posted stays on the window and the user is told.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>

namespace posting {
class FreshBalances;
}

namespace timerec {

class frmTimeMemo : public platform::ui::Form
{
    Q_OBJECT
public:
    frmTimeMemo();

    // True when the memo may be posted; otherwise the warnings are shown.
    bool Check_Entry();

    QGroupBox *Frame1;
    QLineEdit *txtTrans1;
    QPushButton *cmdMatterList1;
    QLabel *labMatDetails1, *labBalType, *labOfficeBalance;
    QLineEdit *txtTransDate, *txtTransRef, *txtTransDetails;
    QPushButton *cmdTransDate, *cmdQuickDes, *cmdUpdateLedgers, *cmdAbandon;

protected:
    bool Form_Load() override;
    // The account's balances read again, as another workstation may have posted meanwhile.
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    posting::FreshBalances *balances = nullptr;
    void Clear_Memo_Entry();
    void cmdUpdateLedgers_Click();
    bool dateCheck();

    QDate memoDate;
};

} // namespace timerec
