// A note on one nominal account, with a date, reference and details but no amount. The window keeps the last
// accepted date for the next memo and clears the entry once it is posted.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"

#include <QDate>

namespace nominal {

class frmNominalMemo : public posting::BalancesWindow
{
    Q_OBJECT
public:
    frmNominalMemo();

    bool Check_Entry();

    QGroupBox *Frame1;
    QLineEdit *txtTrans, *txtTransDate, *txtTransRef, *txtTransDetails;
    QPushButton *cmdNominalList, *cmdTransDate, *cmdQuickDes, *cmdUpdateLedgers, *cmdAbandon;
    QLabel *labNominalName, *labBalance;

protected:
    bool Form_Load() override;
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool txtTransDate_Validate();
    void cmdUpdateLedgers_Click();
    void Clear_Memo_Entry();

    QDate LastTransDate;
};

} // namespace nominal
