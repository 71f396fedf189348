// Tools > Edit Transactions: corrects the date, reference and details of a posted transaction of the open
// year (and a bank payment's supplier code on its matter lines) through periodend/TransactionEdits.h,
// which keeps a record of every change. MANAGER's; the manager's process code is 7 while it is open.
#pragma once

#include "platform/db/Office.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace periodend {

class frmEditTransaction : public platform::ui::Form
{
    Q_OBJECT
public:
    frmEditTransaction();

    bool Load_Edit_Transaction(qint32 number);
    void Clear_Edit_Transaction();
    bool Check_Edit_Date();

    QLineEdit *txtTransNumber;
    QLabel *labDate;
    QLabel *labReference;
    QLabel *labDetails;
    QLabel *labType;
    QLabel *labNet;
    QLabel *labVat;
    QLabel *labGross;
    QLabel *labMatters;
    QLabel *labNominal;
    QLabel *labSupplier;
    QLabel *labTTP;
    QLabel *labInfo;
    QGroupBox *Frame2;
    QLineEdit *txtTransDate;
    QLineEdit *txtTransRef;
    QLineEdit *txtTransDetails;
    QLineEdit *txtSupplier;
    QPushButton *cmdCreditorList;
    QPushButton *cmdUpdate;
    QPushButton *cmdClear;
    QPushButton *cmdExit;

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void txtTransNumber_Change();
    bool txtTransNumber_Validate();
    bool txtTransDate_Validate();
    bool txtSupplier_Validate();
    void cmdCreditorList_Click();
    void cmdUpdate_Click();
    void cmdClear_Click();
    void cmdExit_Click();

    qint16 firstLine = 0;
    bool processMarked = false;
    // The practice to this window alone while it is open.
    std::unique_ptr<platform::db::PracticeHold> alone;
};

} // namespace periodend
