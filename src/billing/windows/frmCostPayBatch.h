// The Batch Bill Payment window: the bills issued in a range of dates that still have something
// outstanding, beside the bank accounts, date, reference, details and amounts of a batch payment. Nothing
// is posted or locked: the list takes no clicks and the payment buttons do nothing.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>

namespace billing {

class frmCostPayBatch : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCostPayBatch();

    QGroupBox *Frame1;
    QLineEdit *txtDate_0;
    QPushButton *cmdDate_0;
    QLineEdit *txtDate_1;
    QPushButton *cmdDate_1;
    QGroupBox *Frame2;
    QLineEdit *txtBankAccount1;
    QPushButton *cmdBankList1;
    QLabel *labAccountName1;
    QLineEdit *txtBankAccount2;
    QPushButton *cmdBankList2;
    QLabel *labAccountName2;
    QGroupBox *Frame3;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef;
    QLineEdit *txtTransDetails;
    QLineEdit *txtTotal;
    QGroupBox *Frame4;
    QTreeWidget *lsvBillList;
    QLabel *labTotInput;
    QGroupBox *Frame5;
    QLabel *labMatRef;
    QLabel *labMatterRef;
    QLabel *labClientMatter;
    QLabel *labOffBalance;
    QLabel *labCliBalance;
    QLabel *labBillDate;
    QLabel *labBillRef;
    QLabel *labDetails;
    QLabel *labOutstanding;
    QLineEdit *txtAmountPaid;
    QPushButton *cmdPIF;
    QPushButton *cmdUpdateList;
    QPushButton *cmdUpdateLedgers;
    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    // Tab stays within the window (widgets/TabCycle.h).
    bool focusNextPrevChild(bool next) override;

private:
    void Set_Batch_Bill_Columns();
    void Load_Outstanding_Bills();
    void Read_Bills_Again();
    bool txtDate_Validate(int index);
    bool bankValidate(QLineEdit *box, QLabel *name, const QString &from, const QString &to, bool optional);
    bool txtTransDate_Validate();

    QDate TransDate;
    bool BillsRead = false;
};

} // namespace billing
