// Cheque requests of every matter turned into bank payments: the unprocessed (or processed) requests, newest
// first; a chosen unprocessed request is checked, adjusted and posted, and either kind can be deleted.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>

namespace cheques {

class frmRequestProcess : public platform::ui::Form
{
    Q_OBJECT
public:
    frmRequestProcess();

    bool Check_Request_Entry();
    bool Warn_Client_Debit();

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QRadioButton *optDisplayType_0, *optDisplayType_1;
    QTreeWidget *DataGrid1;
    QLabel *labAccount, *labChequeType, *labRequestDate, *labRequestedBy, *labBalance, *labNotes;
    QLineEdit *txtBankAccount, *txtTransDate, *txtTransRef, *txtTransGross, *txtTransDetails, *txtVatCode,
        *txtTransVat, *txtSupplier, *txtPayee;
    QPushButton *cmdNominalList, *cmdTransDate, *cmdVatList, *cmdCreditorList, *cmdPayee;
    QCheckBox *chkTPP;
    QLabel *labAccountName, *labNomBalance, *labTransNet, *labPayee;
    QPushButton *cmdUpdate, *cmdClear, *cmdDelete, *cmdClose;

protected:
    bool Form_Load() override;
    void Form_Activate() override;

private:
    void Load_List();
    void Read_List_Again();
    void switchList(bool unprocessed);
    // Re-reads the list; true when the request is in it (and made current).
    bool findRequest(qint64 ident);
    bool Request_Still_Open(qint64 ident);
    void Show_Request();
    void Enable_Request_Fields(bool enabled);
    void Clear_Request();
    void DataGrid1_DblClick();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    bool dateCheck();
    bool supplierCheck();

    bool ShowingUnprocessed = true;
    QString RequestChequeType;
    QDate LastTransDate;
    bool DateChecked = false;
    qint64 shown_ = 0;
};

} // namespace cheques
