// Cancel or refund a supplier payment: one "BR" entry that credits the supplier and "9000" and debits the
// office bank or petty-cash account receiving the money, posted by Post_Cancellation; the window clears
// itself for the next one.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"

#include <QDate>

namespace suppliers {

class frmCancelCreditorPayment : public posting::BalancesWindow
{
    Q_OBJECT
public:
    frmCancelCreditorPayment();

    QGroupBox *Frame1;
    QLineEdit *txtTrans;
    QPushButton *cmdCreditorList;
    QLineEdit *txtNomAccount;
    QPushButton *cmdNominalList;
    QLabel *labSupplierName, *labBalance, *labAccountName, *labNomBalance;
    QGroupBox *Frame2;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef, *txtTransDetails, *txtTransGross;
    QPushButton *cmdUpdateLedgers, *cmdAbandon;

    bool Check_Entry();

protected:
    bool Form_Load() override;
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool mayPost() const;
    bool txtTrans_Validate();
    // Leaving the box says why it is refused; a change only shows the account.
    bool txtNomAccount_Validate(bool leaving = false);
    bool txtTransDate_Validate();
    bool txtTransGross_Validate();
    void cmdUpdateLedgers_Click();
    void Clear_Cancellation();
    void showDetails(const QString &text);

    QDate EntryDate;
    QString DefaultDetails;
    bool DateChecked = false;
};

} // namespace suppliers
