// "Client Memo": a memo line (type "MM", no amount) on a matter's office side, one at a time, the window
// cleared for the next after each one that was posted.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"

#include <QDate>

namespace clientledger {

class frmClientMemo : public posting::BalancesWindow
{
    Q_OBJECT
public:
    explicit frmClientMemo(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label3;
    QLineEdit *txtTrans1;
    QPushButton *cmdMatterList1;
    QLabel *Label1;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLabel *Label2;
    QLineEdit *txtTransRef;
    QLabel *Label4;
    QLineEdit *txtTransDetails;
    QPushButton *cmdQuickDes;
    QLabel *labMatDetails1;
    QLabel *labBalType1[2];
    QLabel *labOfficeBalance;
    QLabel *labClientbalance;
    QPushButton *cmdUpdateLedgers;
    QPushButton *cmdAbandon;

    bool Check_Entry();

protected:
    bool Form_Load() override;
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    void Post_Client_Memo();
    void Clear_Memo_Entry();
    bool txtTrans1_Validate();
    bool txtTransDate_Validate();
    void cmdUpdateLedgers_Click();
    void gotFocus(QWidget *control);

    QDate RememberedDate;
};

} // namespace clientledger
