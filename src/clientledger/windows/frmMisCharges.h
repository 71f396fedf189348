// Miscellaneous charges: a batch of up to 30 charges to matters, each an office debit balanced by one
// revenue account of the batch and the office control account, posted as "MC".
#pragma once

#include "posting/windows/BatchWindow.h"

namespace clientledger {

class frmMisCharges : public posting::BatchWindow
{
    Q_OBJECT
public:
    frmMisCharges();

protected:
    bool Form_Load() override;
    bool Account_Check() override;
    posting::BatchResult postBatch() override;
};

} // namespace clientledger
