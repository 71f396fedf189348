/*
 * Turns the general supplier batch into the invoice window by passing its base one fixed settings
 * value.
 */
#include "suppliers/windows/frmCreditorInvoice.h"

namespace suppliers {

frmCreditorInvoice::frmCreditorInvoice()
    : SupplierInvoiceBatch({posting::TransType::SupplierInvoice, QStringLiteral("Invoice"),
                            QStringLiteral("SLIN"), &common::CreditorInvoicePlace, true})
{
}

} // namespace suppliers
