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

namespace {
namespace archivechooser {

template <class T> std::function<reportout::ReportWindow *()> window()
{
    return [] { return ui::Forms::instance<T>(); };
}

} // namespace archivechooser
} // namespace

frmArchiveReports::frmArchiveReports()
{
    setWindowTitle(QStringLiteral("Archive Reports"));
}

bool frmArchiveReports::Form_Load()
{
    if (!archiveAllowed()) {
        deleteLater();
        return false;
    }
    return ReportChooser::Form_Load();
}

reportout::ChooserTable frmArchiveReports::Fill_Archive_Report_List()
{
    using archivechooser::window;
    const QString archived = QStringLiteral("Archived ") + common::MatterTerm + QStringLiteral("s");
    reportout::ChooserTable t;
    t.entries = {{QStringLiteral("Archived Clients"), window<frmAR_Clients>()},
                 {archived, window<frmAR_Matters>()},
                 {archived + QStringLiteral(" by ") + common::FeeEarnerTerm, window<frmAR_MattersByFE>()},
                 {archived + QStringLiteral(" by Date Opened"), window<frmAR_MattersDate>()},
                 {QStringLiteral("Archived Audit Trail"), window<frmAR_AuditTrail>()},
                 {QStringLiteral("Archived Undertakings"), window<frmAR_Undertakings>()}};
    t.openToAll = int(t.entries.size());
    t.holdsRight = true;
    t.withoutCsv = {0, 1};
    return t;
}

void frmArchiveReports::printMatterDetails(const QString &matter)
{
    frmArchiveReports *chooser = ui::Forms::instance<frmArchiveReports>();
    if (!chooser->isVisible() && !chooser->showModeless())
        return;
    frmAR_Matters *report = ui::Forms::instance<frmAR_Matters>();
    if (!chooser->prepareRecordReport(MatterDetailsEntry, *report)) {
        report->unload();
        return;
    }
    if (matter.size() == 9) {
        report->FromReference = matter;
        report->ToReference = matter;
    }
    report->IncludeTrans = true;
    report->exec();
}

} // namespace archive
