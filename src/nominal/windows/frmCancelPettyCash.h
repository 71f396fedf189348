// Takes back a payment made from an office bank into petty cash: the amount goes out of the petty-cash
// account and back into the office bank as one bank receipt. The window keeps the last accepted date and
// clears the entry once it is posted.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"

#include <QDate>

namespace nominal {

class frmCancelPettyCash : public posting::BalancesWindow
{
    Q_OBJECT
public:
    frmCancelPettyCash();

    bool Check_Entry();

    QGroupBox *Frame1, *Frame2;
    QLineEdit *txtPettyCash, *txtNomAccount, *txtPettyCashDate, *txtPettyCashRef, *txtPettyCashDetails,
        *txtPettyCashGross;
    QPushButton *cmdPettyCashList, *cmdNominalList, *cmdTransDate, *cmdUpdateLedgers, *cmdAbandon;
    QLabel *labPettyCashName, *labPettyCashBalance, *labAccountName, *labNomBalance;

protected:
    bool Form_Load() override;
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool pettyCash_Validate();
    bool officeBank_Validate();
    bool txtPettyCashDate_Validate();
    void cmdUpdateLedgers_Click();
    void Clear_Petty_Cash_Cancel();

    QDate LastTransDate;
    bool DateChecked = false;
};

} // namespace nominal
