// Journal entries: a batch of up to 30 debit and credit lines on nominal accounts, posted as one journal
// once both columns agree. Standard, auditor (added to the opening balances), reversing (undone by the next
// month end) and standing journals (30 lines kept for reuse).
#pragma once

#include "nominal/JournalPosting.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "posting/EntryBatch.h"
#include "posting/windows/FreshBalances.h"

#include <array>
#include <optional>

namespace posting {
class BatchGridModel;
}

namespace nominal {

class frmJournalEntries : public posting::BalancesWindow
{
    Q_OBJECT
public:
    frmJournalEntries();

    QGroupBox *Frame1;
    std::array<QRadioButton *, 4> optType;
    QGroupBox *Frame2;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef;
    QGroupBox *Frame3;
    QLineEdit *txtTrans;
    QPushButton *cmdNomList;
    QLabel *labNomDetails;
    QLabel *labBalType;
    QLabel *labNomBalance;
    QLineEdit *txtTransDetails;
    QPushButton *cmdQuickDes;
    QLineEdit *txtDebit;
    QLineEdit *txtCredit;
    QLabel *labTransStatus;
    QPushButton *cmdInsert;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClear;
    QTableView *DataGrid1;
    QLabel *Label4;
    QLabel *labDebitTotal;
    QLabel *labCreditTotal;
    QPushButton *cmdUpdateLedgers;
    QPushButton *cmdSaveStand;
    QPushButton *cmdAbandon;

    const posting::EntryBatch &batch() const { return Batch; }
    JournalType journalType() const { return Type; }
    const std::optional<JournalResult> &lastResult() const { return LastResult; }

protected:
    bool Form_Load() override;
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    void optType_Click(int index);
    bool txtTrans_Validate();
    bool amount_Validate(QLineEdit *box, QLineEdit *other);
    bool txtTransDate_Validate();
    bool Check_Journal_Line();
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void cmdUpdateLedgers_Click();
    void cmdSaveStand_Click();
    void cmdAbandon_Click();
    void DataGrid1_DblClick();
    void Show_Entry_Status();
    // Asks "Do you want to save your Standing Journals?" for a standing journal; Yes saves.
    void offerStandingSave();
    bool saveStanding();
    void writeLine();
    void showTotals();
    void refreshGrid();

    posting::EntryBatch Batch;
    posting::BatchGridModel *Model;
    JournalType Type = JournalType::Standard;
    JournalType PreviousType = JournalType::Standard;
    bool NewEntry = true;
    bool InsertAllowed = true;
    platform::runtime::Currency DebitTotal;
    platform::runtime::Currency CreditTotal;
    QString LastDetails;
    std::optional<JournalResult> LastResult;
};

} // namespace nominal
