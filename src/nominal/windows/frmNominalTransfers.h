// A transfer between two office bank accounts. The window keeps the last accepted date for the next entry
// and clears the entry once it is posted.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"

#include <QDate>

namespace nominal {

class frmNominalTransfers : public posting::BalancesWindow
{
    Q_OBJECT
public:
    frmNominalTransfers();

    bool Check_Entry();

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLineEdit *txtBankAccount1, *txtBankAccount2, *txtTransDate, *txtTransRef, *txtTransDetails,
        *txtTransGross;
    QPushButton *cmdBankList1, *cmdBankList2, *cmdTransDate, *cmdQuickDes, *cmdUpdateLedgers, *cmdAbandon;
    QLabel *labAccountName1, *labBankBalance1, *labAccountName2, *labBankBalance2;

protected:
    bool Form_Load() override;
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool bankAccount_Validate(QLineEdit *box, QLabel *name, QLabel *balance);
    bool txtTransDate_Validate();
    void cmdUpdateLedgers_Click();
    void Clear_Transfer();
    void Refresh_Balances();

    QDate LastTransDate;
    bool DateChecked = false;
};

} // namespace nominal
