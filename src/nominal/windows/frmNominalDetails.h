// The record window of one nominal account: code, description, status and balance, the twelve actual
// figures beside their budgets and last year's, a bank account's details, and the account's postings. The
// same window adds, saves and deletes accounts.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QString>

#include <array>

namespace nominal {

class frmNominalDetails : public platform::ui::Form
{
    Q_OBJECT
public:
    frmNominalDetails();

    // The description check: false, with the note in labInfo, when it is empty.
    bool Name_Okay();

    QTabWidget *SSTab1;
    QGroupBox *Frame1_1, *Frame1_0, *Frame2, *Frame3;
    QLineEdit *txtNomAccount, *txtAccountName;
    QPushButton *cmdNominalList;
    QComboBox *cboStatus;
    QLabel *labNomBalance, *labInfo;
    std::array<QLineEdit *, 12> txtActual{}, txtBudget{}, txtLastYear{};
    QLineEdit *txtBankBranch, *txtBankDesigin, *txtBIC, *txtIBAN;
    std::array<QLineEdit *, 2> txtDate{};
    std::array<QPushButton *, 2> cmdDate{};
    std::array<QLineEdit *, 5> txtBankSig{};
    QLabel *labNomAccount, *labAccountName, *labNomBalance1, *labTotDebit, *labTotCredit;
    QTreeWidget *lsvTransList;
    QPushButton *cmdRefresh;
    QPushButton *cmdSave, *cmdDelete, *cmdAbandon, *cmdNewNominal;

    bool AddMode = false;
    bool YearEndDone = false;
    QString LoadedTimeStamp;

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    void Set_Nominal_Mode();
    void Clear_Nominal();
    bool txtNomAccount_Validate();
    void Show_Account_Type(bool bankAccount);
    void Load_Bank_Details(const platform::db::Recordset &row);
    void Load_Period_Values(const platform::db::Recordset &row);
    void Set_Delete_Button(const platform::db::Recordset &row);
    void Apply_Nominal_Rights();
    bool Nominal_Changed() const;
    void SSTab1_Click(int tab);
    void Load_Account_Transactions();
    void cmdNewNominal_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    bool datesInOrder();

    bool CodeChanged = false;
    bool m_controlAccount = false;
    QString SavedDescription;
    std::array<QString, 12> SavedBudget, SavedPriorYear;
    QString AccountTransType;
};

} // namespace nominal
