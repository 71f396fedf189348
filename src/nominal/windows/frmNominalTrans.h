// The postings of one nominal account: date, number, reference, details, type and the amount in a debit or
// credit column, with the account's description and balance above and the totals below. Changes nothing.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace nominal {

class frmNominalTrans : public platform::ui::Form
{
    Q_OBJECT
public:
    frmNominalTrans();

    QLineEdit *txtNomAccount;
    QPushButton *cmdNominalList, *cmdRefresh, *cmdPrint;
    QLabel *labAccountName, *labNomBalance, *labTotDebit, *labTotCredit;
    QTreeWidget *lsvTransList;

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

private:
    bool txtNomAccount_Validate();
    void Load_Nominal_Transactions();
    void cmdPrint_Click();

    QString AccountTransType;
    QString LoadedCode;
};

} // namespace nominal
