// The Issue Costs window: a bill on one matter, its fees with their VAT, the matter's unbilled outlays
// ticked in the list and its unbilled time picked in the Bill Time picker. The matter is locked for billing
// from the moment it is accepted, and an invoice number is held for the bill; both are given back when the
// bill is posted, cleared or abandoned. The posting is the engine's (posting/BillPosting.h); the window
// clears only after a bill committed and otherwise keeps the entry and says what failed.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QVector>

namespace billing {

using platform::runtime::Currency;

class frmIssueCosts : public platform::ui::Form
{
    Q_OBJECT
public:
    frmIssueCosts();

    QGroupBox *Frame1;
    QLabel *Label3;
    QLineEdit *txtTrans;
    QPushButton *cmdMatterList;
    QLabel *labUnder;
    QLabel *labMatDetails;
    QLabel *labOffBalance;
    QLabel *labCliBalance;
    QLabel *Label2;
    QPushButton *cmdRefresh;
    QTreeWidget *lsvDisbList;
    QGroupBox *Frame2;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef;
    QLineEdit *txtTransDetails;
    QPushButton *cmdQuickDes;
    QPushButton *cmdBillTime;
    QLabel *Label7;
    QLineEdit *txtTransNet;
    QLineEdit *txtVatCode;
    QPushButton *cmdVatList;
    QLineEdit *txtTransVat;
    QLabel *labTransGross;
    QLabel *labDisbNet;
    QLabel *labDisbVat;
    QLabel *labDisbGross;
    QLabel *labTotNet;
    QLabel *labTotVat;
    QLabel *labTotGross;
    QCheckBox *chkCreateInvoice;
    QPushButton *cmdClear;
    QPushButton *cmdUpdateLedgers;
    QPushButton *cmdAbandon;

    // The costs net of the bill; the Bill Time picker hands the value of the time picked back into it.
    Currency CostsNet;

    // The final check of the entry; true when the bill may be posted.
    bool Check_Entry();

    // The invoice number held for the bill in hand, 0 when none.
    qint32 reservedInvoiceNumber() const { return ReservedInvoiceNumber; }
    // The matter whose lock the window holds, empty when none.
    QString acceptedMatter() const { return m_lockedMatter; }

protected:
    bool Form_Load() override;
    // Another workstation may have moved the matter's balances meanwhile: they are read again.
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    void Clear_Bill_Entry();
    void Set_Disb_List_Columns();
    void Load_Unbilled_Disbursements();
    void Load_Unbilled_Time();
    void Show_Bill_Totals();
    void Show_Matter_Bill_Balances(const QString &matter);
    bool Lock_Matter_For_Billing();
    void Next_Invoice_Number();
    void Return_Invoice_Number();
    // After a bill committed: the held number counts as used only when the bill went out under it.
    void Return_Unused_Invoice_Number();
    QString Get_Matter_Fee_Earner(const QString &matter);
    int Get_Costs_Vat_Code();
    bool Get_Create_Invoice_Default();
    // Whether this user may enter a bill now: the transaction right and a period before the year end.
    bool Refuse_Bill_Entry();

    bool txtTrans_Validate();
    bool txtTransDate_Validate();
    bool txtTransNet_Validate();
    bool txtVatCode_Validate();
    bool txtTransVat_Validate();
    void txtTrans_Change();
    void lsvDisbList_ItemCheck(QTreeWidgetItem *item, int column);
    void cmdMatterList_Click();
    void cmdTransDate_Click();
    void cmdQuickDes_Click();
    void cmdVatList_Click();
    void cmdBillTime_Click();
    void cmdRefresh_Click();
    void cmdClear_Click();
    void cmdUpdateLedgers_Click();
    void cmdAbandon_Click();

    Currency CostsVat;
    Currency DisbNet;
    Currency DisbVat;
    Currency TimeNet;
    int TimeUnits = 0;
    Currency TimeCost;
    platform::db::Recordset rstDisbursements;
    platform::db::Recordset rstUnbilledTime;
    // The Bill Time picker's ticks, one beside each row of rstUnbilledTime; never written to the file.
    QVector<bool> m_timeChecked;
    QDate TransDate;
    bool DateChecked = false;
    bool ConfirmFigures = false;
    qint32 ReservedInvoiceNumber = 0;
    QString m_lockedMatter;
    // Ticks the window sets itself change no amounts.
    bool m_settingTicks = false;
};

} // namespace billing
