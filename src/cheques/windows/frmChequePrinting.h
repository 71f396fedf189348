// The cheque queue of one bank account and its print runs: every unprinted cheque, the ticked ones, or a test
// cheque to line up the stationery, in one of the four formats, on the printer chosen before each run.
#pragma once

#include "cheques/ChequePrintRun.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace platform::db {
class ChangeNotices;
}

namespace cheques {

class frmChequePrinting : public platform::ui::Form
{
    Q_OBJECT
public:
    frmChequePrinting();

    void Load_Cheque_List(const QString &account);

    QLineEdit *txtBankAccount;
    QPushButton *cmdBankList;
    QLabel *labAccountName;
    QComboBox *cboChequeType;
    QCheckBox *chkCopyDetails;
    QPushButton *cmdCalibrate;
    QGroupBox *Frame1;
    QRadioButton *optListType_0, *optListType_1;
    QTreeWidget *lsvChequeList;
    QPushButton *cmdPriUnprinted, *cmdPriSelected, *cmdAlign, *cmdAbandon;

protected:
    bool Form_Load() override;
    // The list read again, as another workstation may have written cheques meanwhile.
    void Form_Activate() override;
    void Form_Unload() override;

private:
    bool bankCheck();
    void cboChequeType_Click();
    // The run over the cheques given; the list is loaded again afterwards.
    void printRun(const QString &info, const QVector<QueuedCheque> &cheques);
    void cmdPriUnprinted_Click();
    void cmdPriSelected_Click();
    void cmdAlign_Click();

    // The account's cheques read again, the ticks kept on the cheques still listed.
    void Read_List_Again();

    QVector<QueuedCheque> snapshot_;
    QString listedAccount_;
    platform::db::ChangeNotices *notices_ = nullptr;
};

} // namespace cheques
