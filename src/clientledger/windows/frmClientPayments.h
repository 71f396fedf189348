// Client payments: a batch of up to 30 payments out of one office bank, client bank or petty-cash account,
// each charged to a matter, posted as "BP" or "PP"; with cheque printing on, the payments can be queued as a
// cheque each or together on one cheque.
#pragma once

#include "posting/windows/BatchWindow.h"

namespace clientledger {

class frmClientPayments : public posting::BatchWindow
{
    Q_OBJECT
public:
    frmClientPayments();

protected:
    bool Account_Check() override;
    std::optional<posting::Side> overdrawSide() const override;
    posting::BatchResult postBatch() override;
};

} // namespace clientledger
