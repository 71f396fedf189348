// A dated note on a matter's time ledger, with a reference and details and no amount. A memo that is not
// posted stays on the window and the user is told.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"

#include <QDate>

namespace timerec {

class frmTimeMemo : public posting::BalancesWindow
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
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    void Clear_Memo_Entry();
    void cmdUpdateLedgers_Click();
    bool dateCheck();

    QDate memoDate;
};

} // namespace timerec
