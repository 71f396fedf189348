// The supplier transaction enquiry: every ledger line of one supplier with the part not yet allocated, the
// debit and credit totals and, grouped, the total of the lines of one date, reference and side. It only
// reads; its print button previews the balances report for the one supplier.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace suppliers {

class frmCreditorTrans : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCreditorTrans();

    QLineEdit *txtAccount;
    QPushButton *cmdAccountList;
    QLabel *labAccountName, *labBalance;
    QCheckBox *chkGroupTrans;
    QPushButton *cmdRefresh, *cmdPrint;
    QTreeWidget *lsvTransList;
    QLabel *labTotDebit, *labTotCredit;

    void Load_Supplier_Trans_List();

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    QSize sizeHint() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool txtAccount_Validate();
    void cmdPrint_Click();
    void setColumnWidths();
};

} // namespace suppliers
