// Supplier credit notes: the invoice batch with every side reversed ("SC").
#pragma once

#include "suppliers/windows/SupplierInvoiceBatch.h"

namespace suppliers {

class frmCreditorCredit : public SupplierInvoiceBatch
{
    Q_OBJECT
public:
    frmCreditorCredit();
};

} // namespace suppliers
