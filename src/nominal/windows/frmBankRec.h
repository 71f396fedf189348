// The bank reconciliation: a bank account's unreconciled lodgements and cheques ticked as on the statement
// (or its reconciled items ticked to return them), the statement balance they imply, and the update that
// marks them, optionally keeping a saved copy for the period. While the items are open the account carries
// the user's bank-rec lock.
#pragma once

#include "nominal/NominalRecords.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QVector>

class QResizeEvent;

namespace nominal {

class frmBankRec : public platform::ui::Form
{
    Q_OBJECT
public:
    frmBankRec();

    // Set by the save prompt when it closes.
    bool SaveBankRec = false;
    int SavePeriod = 0;

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLineEdit *txtBankAccount, *txtTransRef;
    QPushButton *cmdBankList, *cmdFind, *cmdClear, *cmdUpdate, *cmdAbandon;
    QLabel *labAccountName, *Label3, *labNomBalance, *labOutCheque, *labOutLodge, *labStatBalance;
    QComboBox *cboRecType;
    QTreeWidget *lsvBankRec, *lsvBankDetails;

    bool accountAccepted() const { return m_accepted; }
    bool lockHeld() const { return m_lockHeld; }

    // True to go on: no lock, or the user chose to continue past another's.
    bool Check_Bank_Rec_Lock(const QString &code);
    void Clear_Bank_Rec();
    // Process 1 takes the account's lock for the user (true when the user holds it); 0 frees the user's own.
    bool Set_Bank_Rec_Lock(const QString &code, const QString &user, int process);

protected:
    bool Form_Load() override;
    void resizeEvent(QResizeEvent *event) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    bool txtBankAccount_Validate();
    bool cboRecType_Validate();
    void Load_Bank_Rec_Items();
    // While the mode is still to be chosen, the accepted account's items of the mode the box shows, or
    // none without an account.
    void Show_Mode_Items();
    void Calc_Rec_Totals();
    void Layout_Bank_Rec_Lists();
    void Load_Bank_Rec_Details(qint64 link);
    void showItemDetails(QTreeWidgetItem *item);
    void lsvBankRec_ItemCheck(QTreeWidgetItem *item);
    void cmdFind_Click();
    void cmdUpdate_Click();
    // False when the update was rolled back.
    bool Update_Bank_Rec();

    struct Item
    {
        RecItem rec;
        qint64 detailLink = 0;
    };
    QVector<Item> m_items;
    int m_loadedMode = 0;
    Currency m_nominalBalance;
    Currency m_outCheques;
    Currency m_outLodges;
    int m_ticked = 0;
    bool m_accepted = false;
    // What the account check found of the box's code: an account, and a bank account.
    bool m_found = false;
    bool m_bankCode = false;
    bool m_lockHeld = false;
    bool m_loading = false;
};

} // namespace nominal
