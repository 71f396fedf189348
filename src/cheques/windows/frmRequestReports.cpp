/*
 * Offers two cheque request reports in a chooser and loads only for a user who may process cheque
 * requests. Each entry holds a lambda, so its report window is asked for only when that lambda is
 * run.
 */
#include "cheques/windows/frmRequestReports.h"

#include "cheques/windows/ChequeWindows.h"
#include "cheques/windows/frmRR_ProcRequests.h"
#include "cheques/windows/frmRR_UnProcRequests.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"

namespace cheques {

frmRequestReports::frmRequestReports()
{
    setWindowTitle(QStringLiteral("Cheque Request Reports"));
}

bool frmRequestReports::Form_Load()
{
    // The right is tested before the base class loads, so after a refusal none of the base loading
    // runs.
    if (common::Refuse_Without_Right(common::UserRights.ProcessChequeReq))
        return false;
    return ReportChooser::Form_Load();
}

reportout::ChooserTable frmRequestReports::chooserTable() const
{
    reportout::ChooserTable t;
    t.entries.push_back({QStringLiteral("Processed Cheque Requests"),
                         [] { return platform::ui::Forms::instance<frmRR_ProcRequests>(); }});
    t.entries.push_back({QStringLiteral("Unprocessed Cheque Requests"),
                         [] { return platform::ui::Forms::instance<frmRR_UnProcRequests>(); }});
    t.openToAll = 2;
    return t;
}

} // namespace cheques
