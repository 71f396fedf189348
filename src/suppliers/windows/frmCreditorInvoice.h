// Supplier invoices: a batch of up to 30 invoices of one supplier ("SI"), each charged to a matter or a
// nominal account.
#pragma once

#include "suppliers/windows/SupplierInvoiceBatch.h"

namespace suppliers {

class frmCreditorInvoice : public SupplierInvoiceBatch
{
    Q_OBJECT
public:
    frmCreditorInvoice();
};

} // namespace suppliers
