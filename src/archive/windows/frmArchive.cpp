/*
 * Shows the archived clients in a grid, with buttons leading to the record, the reports and the
 * deletion window. Form_Load opens the archive; each activation reads the clients into m_all if
 * the archive's version has changed, then shows them by reference. Heading clicks and typed keys
 * run no query: they build a list of record numbers into m_all, sort it and hand it to the model.
 * Those numbers hold just for the m_all they were made from, so both must be renewed together.
 */
#include "archive/windows/frmArchive.h"

#include "archive/ArchiveReads.h"
#include "archive/windows/ArchiveWindows.h"
#include "archive/windows/frmArchiveDelete.h"
#include "archive/windows/frmArchiveDetails.h"
#include "archive/windows/frmArchiveReports.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/RecordLookups.h"
#include "common/modGeneralProcedures.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "widgets/Controls.h"
#include "widgets/KeyFind.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/ListWindow.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace archive {

using platform::db::Recordset;

namespace {
namespace archivewindow {

// In twips, like the other measures handed to placeInTwips.
constexpr int StripHeight = 910;
const char *const Headings[4] = {"Reference", "Last Name", "First Name", "Address"};
// Runs parallel to Headings: a grid column number indexes both, and the sort relies on 1 and 2
// being the two names.
const char *const Fields[4] = {"Reference", "Last_Name", "First_Name", "Address1"};

} // namespace archivewindow
} // namespace

// The rows read, shown through the order and narrowing of the moment.
class ArchiveGridModel : public widgets::ListGridModel
{
public:
    // Keeps a reference to the caller's rows, not a copy. The rows must outlive the model, and a
    // new read is seen here at once.
    ArchiveGridModel(const Recordset &rows, QObject *parent) : ListGridModel(4, parent), m_rows(rows) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(shown.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The grid row is translated through shown: with shown {4, 0, 2}, grid row 1 displays
        // record 0.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown.size())
            return {};
        return text(shown.at(index.row()), index.column());
    }
    // Takes a record number, not a grid row. Reading needs the position moved, so it is moved on a
    // copy and the shared rows stay as they are.
    QString text(int row, int column) const
    {
        Recordset r = m_rows;
        r.setPosition(row);
        return r.text(QLatin1String(archivewindow::Fields[column]));
    }
    // The reset makes the view forget its current cell, so callers that want one set it again
    // afterwards.
    void replace(QVector<int> rows)
    {
        beginResetModel();
        shown = std::move(rows);
        endResetModel();
    }
    // Rows ordered by the column: the names with the other name after them.
    void sort(QVector<int> &rows, int column, bool descending) const
    {
        // Last name falls back on first name and the reverse; reference and address have no second
        // key. Rows still equal keep the order they came in, which is reference order, because the
        // sort is stable.
        const int second = column == 1 ? 2 : column == 2 ? 1 : -1;
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            const int first = widgets::compareNoCase(text(a, column), text(b, column));
            // Descending uses a strict "greater" instead of negating "less": equal rows must
            // compare false both ways for the sort to be valid.
            if (first != 0)
                return descending ? first > 0 : first < 0;
            return second >= 0 && widgets::compareNoCase(text(a, second), text(b, second)) < 0;
        });
    }

    QVector<int> shown;

private:
    const Recordset &m_rows;
};

frmArchive::frmArchive()
    : ListWindow(11500, 6000), DataGrid1(new QTableView(this)), Picture1(new QWidget(this)),
      cmdRecord(widgets::named<QPushButton>(Picture1, "cmdRecord", QStringLiteral("Record"))),
      cmdReports(widgets::named<QPushButton>(Picture1, "cmdReports", QStringLiteral("Reports"))),
      cmdDelete(widgets::named<QPushButton>(Picture1, "cmdDelete", QStringLiteral("Delete"))),
      m_model(new ArchiveGridModel(m_all, this))
{
    setWindowTitle(QStringLiteral("Archive"));
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    setUpGrid(DataGrid1, m_model, nullptr);
    cmdRecord->setToolTip(QStringLiteral("Archived client record"));
    cmdReports->setToolTip(QStringLiteral("Archive reports"));
    resize(widgets::pixelsFromTwipsX(this, 11500), widgets::pixelsFromTwipsY(this, 6000));
    on(cmdRecord, &QPushButton::clicked, &frmArchive::cmdRecord_Click);
    on(cmdReports, &QPushButton::clicked, &frmArchive::cmdReports_Click);
    on(cmdDelete, &QPushButton::clicked, &frmArchive::cmdDelete_Click);
}

frmArchive::~frmArchive() = default;

bool frmArchive::Form_Load()
{
    // Refused, it was never loaded, so nothing else would delete it.
    if (!archiveAllowed() || !openArchive(m_archive)) {
        deleteLater();
        return false;
    }
    platform::ui::Hourglass wait;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    cmdDelete->setToolTip(QStringLiteral("Delete Archived ") + common::MatterTerm + QStringLiteral("s"));
    // Deletion is open to manager users alone; the other two buttons stay enabled.
    cmdDelete->setEnabled(common::Is_Manager_User());
    SearchColumn = 0;
    m_model->setHeadings(archivewindow::Headings);
    placeControls();
    return true;
}

void frmArchive::placeControls()
{
    // With the toolbar shown at the left, the button strip is hidden and the grid starts at 0
    // instead of 910.
    const bool stripHidden = common::ToolbarLeft && common::ToolbarShown;
    Picture1->setVisible(!stripHidden);
    const int top = stripHidden ? 0 : archivewindow::StripHeight;
    const int width = widgets::twipsFromPixelsX(this, this->width());
    const int height = widgets::twipsFromPixelsY(this, this->height());
    using widgets::placeInTwips;
    placeInTwips(Picture1, 0, 0, width, archivewindow::StripHeight);
    int left = 60;
    // The step of 1155 is the button width of 1095 plus a gap of 60, which puts the buttons at 60,
    // 1215 and 2370.
    for (QPushButton *b : {cmdRecord, cmdReports, cmdDelete}) {
        placeInTwips(b, left, 150, 1095, 615);
        left += 1155;
    }
    // A window lower than the strip would give a negative height, hence the floor of 0.
    placeInTwips(DataGrid1, 0, top, width, std::max(0, height - top));
}

void frmArchive::readIfChanged()
{
    // The version is taken before the rows. A change made between the two leaves the older version
    // stored, so the next activation reads again. The m_reads test forces the first read whatever
    // the version is.
    const QString version = archiveVersion(m_archive);
    if (version == m_version && m_reads > 0)
        return;
    m_all = m_archive.query(QStringLiteral("SELECT Reference,Last_Name,First_Name,Address1 FROM "
                                           "ArchiveClients ORDER BY Reference COLLATE NOCASE"));
    m_version = version;
    ++m_reads;
}

// Every row, ordered by the column: the names with the other name after them, always ascending.
void frmArchive::showAll(int column, bool descending)
{
    // Starts from the record numbers 0 to n - 1, so any narrowing by a typed key is lifted.
    QVector<int> rows(m_all.recordCount());
    std::iota(rows.begin(), rows.end(), 0);
    m_model->sort(rows, column, descending);
    m_model->replace(rows);
    if (!rows.isEmpty())
        DataGrid1->setCurrentIndex(m_model->index(0, 0));
}

void frmArchive::Form_Activate()
{
    {
        // The inner block ends the hourglass before the session check runs.
        platform::ui::Hourglass wait;
        placeControls();
        readIfChanged();
        m_model->setHeadings(archivewindow::Headings);
        m_model->setHeading(0, QStringLiteral("Reference >"));
        // Each activation returns to all rows in reference order, whatever order or narrowing was
        // shown before.
        showAll(0, false);
        if (!isMinimized() && DataGrid1->isEnabled())
            DataGrid1->setFocus(Qt::OtherFocusReason);
    }
    widgets::checkSessionAfterActivation();
}

void frmArchive::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::ArchivePlace);
    // The model is emptied before the rows are let go, since its record numbers point into them.
    m_model->replace({});
    m_all = {};
    m_archive.close();
}

QStringList frmArchive::shownReferences() const
{
    QStringList refs;
    // Follows the grid as it stands, with its present order and narrowing.
    for (int row : m_model->shown)
        refs << m_model->text(row, 0);
    return refs;
}

void frmArchive::DataGrid1_HeadClick(int column)
{
    if (column < 0 || column > 3)
        return;
    platform::ui::Hourglass wait;
    SearchColumn = column;
    m_model->setHeadings(archivewindow::Headings);
    // Each column remembers its own direction, and every click on its heading turns it round. ">"
    // marks ascending and "<" descending.
    bool &ascending = m_ascending.at(size_t(column));
    ascending = !ascending;
    m_model->setHeading(column, QLatin1String(archivewindow::Headings[column]) +
                                    (ascending ? QStringLiteral(" >") : QStringLiteral(" <")));
    showAll(column, !ascending);
}

void frmArchive::DataGrid1_KeyPress(int keyAscii)
{
    widgets::KeyPress &keys = widgets::KeyPress::shared();
    keys.MakeCaps(keyAscii);
    keys.CapsOnly(keyAscii);
    if (keyAscii == 0)
        return;
    // Each key narrows to the rows that begin with it alone; Backspace begins none.
    const QString key = QString(QChar(char16_t(keyAscii)));
    // The search runs over all records, not those shown, so keys do not add up: S then M lists the
    // names in M, not in SM. A key without a match leaves the grid empty.
    QVector<int> rows;
    for (int row = 0; row < m_all.recordCount(); ++row)
        if (m_model->text(row, SearchColumn).startsWith(key, Qt::CaseInsensitive))
            rows << row;
    // Narrowed rows are sorted ascending, whichever way the heading was last clicked.
    m_model->sort(rows, SearchColumn, false);
    m_model->replace(rows);
    if (!rows.isEmpty())
        DataGrid1->setCurrentIndex(m_model->index(0, 0));
}

void frmArchive::DataGrid1_DblClick()
{
    if (cmdRecord->isEnabled())
        cmdRecord_Click();
}

void frmArchive::cmdRecord_Click()
{
    const QModelIndex current = DataGrid1->currentIndex();
    // After a key without a match there is no row to open.
    if (m_model->shown.isEmpty() || !current.isValid())
        return;
    // The current row is a grid row and has to go through shown to reach its record.
    const QString reference = m_model->text(m_model->shown.at(current.row()), 0);
    auto *details = platform::ui::Forms::instance<frmArchiveDetails>();
    // The reference is handed over just before a first load; a details window already open keeps
    // its own selection and is merely shown again.
    if (!details->isLoaded())
        details->SelectedArch = reference;
    if (auto *main = qobject_cast<platform::ui::MdiMainForm *>(platform::ui::Forms::mainForm()))
        widgets::showPlaced(*main, *details, common::ArchiveDetailsPlace);
    else
        details->showModeless();
}

void frmArchive::cmdReports_Click()
{
    auto *chooser = platform::ui::Forms::instance<frmArchiveReports>();
    // A minimized chooser is restored first, then shown and given the focus.
    if (chooser->isMinimized())
        chooser->showNormal();
    chooser->showModeless();
    chooser->setFocus(Qt::OtherFocusReason);
}

void frmArchive::cmdDelete_Click()
{
    // Unloading comes first so that Form_Unload closes this window's archive connection before the
    // deletion window runs. If either check below then stops the deletion, the list stays closed.
    unload();
    if (common::Check_No_Other_Windows(true, 1))
        return;
    if (common::Check_Other_Users_Active(common::CurrentUser))
        return;
    platform::ui::Forms::instance<frmArchiveDelete>()->exec();
}

void frmArchive::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // The constructor already resizes the window, so sizes that arrive before loading are ignored,
    // as are those of a minimized window.
    if (!isLoaded() || isMinimized())
        return;
    guarded(this, [this] {
        placeControls();
        // The four shares, one for each column, add up to 100. The controls are placed again
        // afterwards to fit the size the window has by then.
        widgets::Resize_List_Window(*this, 3, {12, 30, 25, 33}, 11500, DataGrid1, nullptr);
        placeControls();
    });
}

} // namespace archive
