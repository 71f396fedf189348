/*
 * Feeds the shared report chooser with a table that ties each archive report's caption to the
 * window it opens, turns away users without archive access before the base class loads, and can
 * open the matter report directly for a given matter.
 */
#include "archive/windows/frmArchiveReports.h"

#include "archive/windows/ArchiveWindows.h"
#include "archive/windows/frmAR_AuditTrail.h"
#include "archive/windows/frmAR_Clients.h"
#include "archive/windows/frmAR_Matters.h"
#include "archive/windows/frmAR_MattersByFE.h"
#include "archive/windows/frmAR_MattersDate.h"
#include "archive/windows/frmAR_Undertakings.h"
#include "common/Globals.h"

namespace archive {

namespace ui = platform::ui;

frmArchiveReports::frmArchiveReports()
{
    setWindowTitle(QStringLiteral("Archive Reports"));
}

bool frmArchiveReports::Form_Load()
{
    // The check comes before the base load, so a refused user never gets that far. deleteLater is
    // used because this method is still running on the window.
    if (!archiveAllowed()) {
        deleteLater();
        return false;
    }
    return ReportChooser::Form_Load();
}

reportout::ChooserTable frmArchiveReports::Fill_Archive_Report_List()
{
    const QString archived = QStringLiteral("Archived ") + common::MatterTerm + QStringLiteral("s");
    reportout::ChooserTable t;
    t.entries = {{QStringLiteral("Archived Clients"), reportout::reportWindow<frmAR_Clients>()},
                 {archived, reportout::reportWindow<frmAR_Matters>()},
                 {archived + QStringLiteral(" by ") + common::FeeEarnerTerm,
                  reportout::reportWindow<frmAR_MattersByFE>()},
                 {archived + QStringLiteral(" by Date Opened"), reportout::reportWindow<frmAR_MattersDate>()},
                 {QStringLiteral("Archived Audit Trail"), reportout::reportWindow<frmAR_AuditTrail>()},
                 {QStringLiteral("Archived Undertakings"), reportout::reportWindow<frmAR_Undertakings>()}};
    t.openToAll = int(t.entries.size());
    t.holdsRight = true;
    // These are positions in the entries above, as is MatterDetailsEntry, so reordering the list
    // means changing both.
    t.withoutCsv = {0, 1};
    return t;
}

void frmArchiveReports::printMatterDetails(const QString &matter)
{
    frmArchiveReports *chooser = ui::Forms::instance<frmArchiveReports>();
    // A null report means there is nothing to show, and no preview opens.
    if (frmAR_Matters *report = chooser->prepareMatterReport<frmAR_Matters>(MatterDetailsEntry, matter))
        report->exec();
}

} // namespace archive
