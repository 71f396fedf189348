#include "suppliers/windows/frmCreditorCredit.h"

namespace suppliers {

frmCreditorCredit::frmCreditorCredit()
    : SupplierInvoiceBatch({posting::TransType::SupplierCredit, QStringLiteral("Credit Note"),
                            QStringLiteral("SLCN"), &common::CreditorCreditPlace, false})
{
}

} // namespace suppliers
