// Nominal payments and receipts: batches of up to 30 lines paid out of or received into one office bank
// or petty-cash account straight against nominal accounts, posted by the nominal batch poster ("BP", "PP",
// "BR", "PR"); payments may queue cheques. The two windows are twins on the batch-window kit.
#pragma once

#include "posting/windows/BatchWindow.h"

namespace nominal {

class NominalBatchWindow : public posting::BatchWindow
{
    Q_OBJECT
protected:
    enum class Direction { Payments, Receipts };
    NominalBatchWindow(Direction direction, posting::BatchWindowSetup setup);

    bool Form_Load() override;
    bool Account_Check() override;
    posting::BatchResult postBatch() override;

private:
    // The line account's check for the batch's type, with the VAT fields of the accounts that take none.
    bool lineAccountCheck(QLineEdit *box, QLabel *name, QLabel *balance);
    // The batch's account cannot change under rows already entered: it decides their type.
    void lockAccountWithRows();

    const Direction Way;
};

class frmNominalPayments : public NominalBatchWindow
{
    Q_OBJECT
public:
    frmNominalPayments();
};

class frmNominalReceipts : public NominalBatchWindow
{
    Q_OBJECT
public:
    frmNominalReceipts();
};

} // namespace nominal
