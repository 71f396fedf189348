// A note on one nominal account, with a date, reference and details but no amount. The window keeps the last
// accepted date for the next memo and clears the entry once it is posted.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>

namespace posting {
class FreshBalances;
}

namespace nominal {

class frmNominalMemo : public platform::ui::Form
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
    // The account's balances read again, as another workstation may have posted meanwhile.
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    posting::FreshBalances *balances = nullptr;
    bool txtTransDate_Validate();
    void cmdUpdateLedgers_Click();
    void Clear_Memo_Entry();

    QDate LastTransDate;
};

} // namespace nominal
