// Client receipts: a batch of up to 30 receipts into one office or client bank account, each credited to a
// matter, posted as "BR"; no payees, cheques or suppliers.
#pragma once

#include "posting/windows/BatchWindow.h"

namespace clientledger {

class frmClientReceipts : public posting::BatchWindow
{
    Q_OBJECT
public:
    frmClientReceipts();

protected:
    bool Account_Check() override;
    std::optional<posting::Side> overdrawSide() const override;
    posting::BatchResult postBatch() override;
};

} // namespace clientledger
