/*
 * Offers the supplier reports as a table of titles and window factories, which the ReportChooser
 * base displays. Form_Load lets in users with either report right, and chooserTable then separates
 * what the two rights may open.
 */
#include "suppliers/windows/frmCreditorReports.h"

#include "common/Globals.h"
#include "suppliers/windows/SupplierWindows.h"
#include "suppliers/windows/frmSR_AgedSupplier.h"
#include "suppliers/windows/frmSR_S239Returns.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"

namespace suppliers {

using platform::ui::Forms;

frmCreditorReports::frmCreditorReports()
{
    setWindowTitle(QStringLiteral("Supplier Reports"));
}

bool frmCreditorReports::Form_Load()
{
    if (refuseWithoutRight(common::UserRights.SupAllReports || common::UserRights.SupRecReports))
        return false;
    return ReportChooser::Form_Load();
}

reportout::ChooserTable frmCreditorReports::chooserTable() const
{
    reportout::ChooserTable t;
    // The order matters: frmCreditorTrans asks for the balances report by its index 0, and
    // openToAll counts from the top.
    t.entries = {
        {QStringLiteral("Supplier Balances/Transactions"),
         [] { return Forms::instance<frmSR_SupplierDetails>(); }},
        {QStringLiteral("Aged Supplier Analysis"), [] { return Forms::instance<frmSR_AgedSupplier>(); }},
        {QStringLiteral("Payments to Third Parties"), [] { return Forms::instance<frmSR_S239Returns>(); }},
    };
    // Only the first entry is open without SupAllReports.
    t.openToAll = 1;
    t.holdsRight = common::UserRights.SupAllReports;
    return t;
}

} // namespace suppliers
