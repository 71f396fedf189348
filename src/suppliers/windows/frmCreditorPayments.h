// Supplier payments: a batch of up to 30 payments to suppliers out of one office bank ("BP") or petty-cash
// account ("PP"); with cheque printing on, each payment with a payee queues its cheque. The account cannot
// change while the batch holds rows.
#pragma once

#include "posting/windows/BatchWindow.h"

namespace suppliers {

class frmCreditorPayments : public posting::BatchWindow
{
    Q_OBJECT
public:
    frmCreditorPayments();

protected:
    bool Form_Load() override;
    bool Account_Check() override;
    posting::BatchResult postBatch() override;

private:
    bool supplierPanel(QLineEdit *box, QLabel *name, QLabel *balance);
};

} // namespace suppliers
