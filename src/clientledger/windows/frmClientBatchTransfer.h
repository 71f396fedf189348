// "Batch Transfers (NB: Do not use to pay bills)": up to 50 transfers out of one bank account into another,
// each from one matter to one matter, entered into an entry batch (Matter the From matter, Reference the
// To matter, Gross the amount) and posted together, a transaction and a unit per row. The bank accounts,
// date, reference and details hold for the whole batch. Its grid and what a posting leaves in it are the
// batch-window kit's (posting/windows/BatchWindow.h); its frames are its own, as no other batch has two
// bank accounts and two matters a row.
#pragma once

#include "clientledger/windows/TransferWindow.h"
#include "platform/ui/ControlTypes.h"
#include "posting/EntryBatch.h"
#include "posting/RowPosting.h"
#include "posting/TransferPosting.h"

#include <optional>

namespace posting {
class BatchGridModel;
}

namespace clientledger {

class frmClientBatchTransfer : public TransferWindow
{
    Q_OBJECT
public:
    explicit frmClientBatchTransfer(QWidget *parent = nullptr);

    QGroupBox *Frame4;
    QLabel *labTransStatus;
    QPushButton *cmdInsert;
    QPushButton *cmdUpdate;
    QPushButton *cmdClear;
    QPushButton *cmdDelete;
    QTableView *DataGrid1;
    QLabel *Label8;
    QLabel *labTransferTotal;
    QPushButton *cmdUpdateLedgers;

    const posting::EntryBatch &batch() const { return Batch; }
    // What the last Update Ledgers posted and left.
    const std::optional<posting::BatchResult> &lastResult() const { return LastResult; }

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct BankSide
    {
        QLineEdit *bank;
        QLabel *accountName;
        QLabel *bankBalance;
        QLabel *balType;
        bool *ok;
        std::optional<posting::BankKind> *kind;
        std::optional<posting::BankKind> *lastKind;
    };
    BankSide bankSide(int side);

    void layoutFor(int height);
    void sizeGridColumns();
    void Show_Transfer_Status(bool newEntry);
    bool Check_Transfer_Line();
    bool Batch_Has_Entries();
    bool Check_Transfer_Batch();
    void Post_Batch_Transfers();
    void openBatch(QWidget *left);
    bool txtBankAccount_Validate(int side) override;
    bool txtTrans_Validate(int side) override;
    bool txtTransDate_Validate() override;
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void cmdUpdateLedgers_Click();
    void DataGrid1_DblClick();
    void gotFocus(QWidget *control);
    void saveRow();
    void refreshGrid();

    posting::EntryBatch Batch;
    posting::BatchGridModel *Model;
    bool FromBankOk = false;
    bool ToBankOk = false;
    std::optional<posting::BankKind> FromBankKind;
    std::optional<posting::BankKind> ToBankKind;
    // The kinds of the last valid bank accounts: their control accounts and sides post the batch.
    std::optional<posting::BankKind> FromKindUsed;
    std::optional<posting::BankKind> ToKindUsed;
    platform::runtime::Currency TransferTotal;
    bool NewEntry = true;
    bool InsertAllowed = true;
    std::optional<posting::BatchResult> LastResult;
    // The date an empty date box takes.
    QDate AcceptedDate;
};

} // namespace clientledger
