/*
 * Offers the time recording reports for choice. Form_Load first turns away a user without the time
 * recording right; for others the base class carries on with the loading. chooserTable supplies
 * the captions, each paired with the opener of its report window.
 */
#include "reports/time/windows/frmTimeReports.h"

#include "common/Globals.h"
#include "platform/ui/MessageBox.h"
#include "reports/time/windows/frmTR_BillingPerform.h"
#include "reports/time/windows/frmTR_FeeEarnerTime.h"
#include "reports/time/windows/frmTR_LastTimeInput.h"
#include "reports/time/windows/frmTR_MattersByRef.h"
#include "reports/time/windows/frmTR_TimeDisb.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "reports/time/windows/frmTR_TimeUtil.h"
#include "reports/time/windows/frmTR_WIP.h"

namespace timereports {

namespace ui = platform::ui;

frmTimeReports::frmTimeReports()
{
    setWindowTitle(QStringLiteral("Time Recording Reports"));
}

// The base class loads only if the right is held. Otherwise the window gives its message, discards
// itself and returns false. deleteLater is needed because this method is still running on the
// object, which may go only when control is back in the event loop.
bool frmTimeReports::Form_Load()
{
    // The openers do not check the right; the chooser does, and so does every report window it opens.
    if (!common::UserRights.TimeRec) {
        ui::MsgBox(QStringLiteral("You do not have the rights to run this task."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        deleteLater();
        return false;
    }
    return ReportChooser::Form_Load();
}

reportout::ChooserTable frmTimeReports::chooserTable() const
{
    using common::FeeEarnerTerm;
    reportout::ChooserTable t;
    // Captions take the words for matter, fee earner and disbursements from the common terms at
    // each call, so they follow the wording set there.
    t.entries = {
        {common::MatterTerm + QStringLiteral("s By Reference (inc. Time Balance)"),
         reportout::reportWindow<frmTR_MattersByRef>()},
        {QStringLiteral("Time Ledger"), reportout::reportWindow<frmTR_TimeLedger>()},
        {QStringLiteral("Last Time Input for ") + FeeEarnerTerm,
         reportout::reportWindow<frmTR_LastTimeInput>()},
        {QStringLiteral("Time Sheets by ") + FeeEarnerTerm, reportout::reportWindow<frmTR_TimeSheets>()},
        {QStringLiteral("Time Written Off by ") + FeeEarnerTerm,
         reportout::reportWindow<frmTR_TimeWrittenOff>()},
        {QStringLiteral("Time Utilisation"), reportout::reportWindow<frmTR_TimeUtil>()},
        {QStringLiteral("Time & ") + common::DisbursementsTerm + QStringLiteral(" Analysis"),
         reportout::reportWindow<frmTR_TimeDisb>()},
        {QStringLiteral("Work in Progress"), reportout::reportWindow<frmTR_WIP>()},
        {QStringLiteral("Working Capital"), reportout::reportWindow<frmTR_WorkingCap>()},
        {QStringLiteral("Time Billing Performance"), reportout::reportWindow<frmTR_BillingPerform>()},
    };
    // Taken from the size of the list, here 10, so a report added above is open to all without a
    // second change.
    t.openToAll = static_cast<int>(t.entries.size());
    return t;
}

} // namespace timereports
