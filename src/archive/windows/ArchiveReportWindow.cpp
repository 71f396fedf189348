/*
 * Gives the archive's report windows a connection that lives from load to unload, and turns raw
 * row values into dates, amounts and names. The reference boxes are wired up during construction,
 * before the connection member exists, and ask the window for it at each use.
 */
#include "archive/windows/ArchiveReportWindow.h"

#include "archive/windows/ArchiveWindows.h"
#include "archive/windows/frmArchClientList.h"
#include "archive/windows/frmArchMatterList1.h"
#include "common/Globals.h"
#include "reports/client/MatterPrint.h"

namespace archive {

namespace {
namespace archivereport {

// The boxes reach the connection only when they are used, once the window has opened it.
reportout::ReferencePickers pickersOf(ArchiveReportWindow *w)
{
    return {[w](QLineEdit *box) { frmArchClientList::open(box, w->archiveConnection()); },
            [w](QLineEdit *box) { frmArchMatterList1::open(box, w->archiveConnection()); },
            [w](const QString &reference) { return isArchivedClient(w->archiveConnection(), reference); },
            [w](const QString &number) { return isArchivedMatter(w->archiveConnection(), number); }};
}

} // namespace archivereport
} // namespace

ArchiveReportWindow::ArchiveReportWindow() : CriteriaWindow(archivereport::pickersOf(this))
{
    requireRight(&common::Rights::Archive);
    openingDateText = QStringLiteral("n/a");
}

// The frame loads first, and its refusal ends the load before the archive is opened. openArchive
// has already told the user of a failure, so the window only has itself deleted, later, because
// its own method is still running.
bool ArchiveReportWindow::Form_Load()
{
    if (!CriteriaWindow::Form_Load())
        return false;
    if (!openArchive(m_archive)) {
        deleteLater();
        return false;
    }
    return true;
}

void ArchiveReportWindow::Form_Unload()
{
    // The frame unloads while the connection is still open; closing comes last.
    CriteriaWindow::Form_Unload();
    m_archive.close();
}

// Keeps only the date part: "2024-03-15 10:30:00" is cut to "2024-03-15". A Null or unreadable
// value gives an invalid date.
QDate dateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// A Null counts as a raw value of 0, so it prints as a zero amount and not as a missing one.
platform::runtime::Currency moneyOf(const QVariant &value)
{
    return platform::runtime::Currency::fromRaw(value.toLongLong());
}

QString nameOf(const QVariant &first, const QVariant &last)
{
    return nameOf(first.toString(), last.toString());
}

QString nameOf(const QString &first, const QString &last)
{
    return clientreports::personName(first, last);
}

} // namespace archive
