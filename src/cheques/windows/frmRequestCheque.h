// Cheque requests raised on one matter: every request of the matter, newest first, and an entry area for a
// new request or for changing or deleting one not yet processed.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>

namespace cheques {

struct RequestFields;

class frmRequestCheque : public platform::ui::Form
{
    Q_OBJECT
public:
    frmRequestCheque();

    // Set by the opener: 1 the client ledger (either type); 2 or 3 office only.
    int WhichLedger = 1;
    QString LedgerReference;
    QString LedgerDescription;

    bool Check_Request();
    bool Check_Client_Balance();

    QGroupBox *Frame1, *Frame2, *Frame3;
    QTreeWidget *DataGrid1;
    QRadioButton *optChequeType_0, *optChequeType_1;
    QLineEdit *txtBankAccount, *txtRequestDate, *txtTransRef, *txtTransGross, *txtTransDetails, *txtVatCode,
        *txtTransVat, *txtNotes, *txtPayee;
    QPushButton *cmdNominalList, *cmdRequestDate, *cmdVatList, *cmdPayee;
    QLabel *labAccountName, *labNomBalance, *labTransNet, *labPayee, *labTransStatus;
    QPushButton *cmdInsert, *cmdUpdate, *cmdClear, *cmdDelete, *cmdClose;

protected:
    bool Form_Load() override;
    void Form_Activate() override;

private:
    void Load_List();
    void Read_List_Again();
    void Clear_Entry();
    void Show_Request_Mode();
    void setType(const QString &type);
    RequestFields fields() const;
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void DataGrid1_DblClick();
    bool dateCheck();

    QString RequestType = QStringLiteral("C");
    bool NewRequest = true;
    QDate LastRequestDate;
    qint64 editing_ = 0;
};

} // namespace cheques
