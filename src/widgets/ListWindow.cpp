/*
 * Carries the shared working of windows over one list: it turns keys, clicks and mouse moves on
 * the grid into calls to the window's own handlers, and keeps rows, query, type-ahead and launcher
 * strip in step. Events come in through one event filter, which setUpGrid installs, so that call
 * must come before the grid is used. Rows are read by running the query into the shared recordset
 * and then resetting the grid's model. The type-ahead works on that same recordset and query
 * through pointers, which unloading clears.
 */
#include "widgets/ListWindow.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "common/modGeneralProcedures.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Form.h"
#include "widgets/KeyPress.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTableView>

namespace widgets {

namespace {

void setUpListGrid(QTableView *grid, QAbstractItemModel *model, QObject *filter, bool followMouse)
{
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->installEventFilter(filter);
    if (!followMouse)
        return;
    grid->setMouseTracking(true);
    // An item view receives mouse moves on its viewport, not on itself, so tracking and the filter
    // are needed there too.
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(filter);
}

void focusUnderMouse(QObject *watched, QEvent *event, QTableView *grid)
{
    if (event->type() != QEvent::MouseMove)
        return;
    // A move over the viewport gives the focus to the grid itself. A watched object that is no
    // widget gives null and is passed over.
    QWidget *control = watched == grid->viewport() ? grid : qobject_cast<QWidget *>(watched);
    const platform::ui::Form *main = platform::ui::Forms::mainForm();
    if (control && main && QApplication::activeWindow() == main->window() && control->isEnabled())
        control->setFocus(Qt::MouseFocusReason);
}

// The grid's own keys: Return or Enter runs `enter`; a typed character or Backspace runs `typed` with its
// key code, unless `narrows` refuses it (the key then goes to the grid). True when the key was used up.
bool listGridKey(QObject *where, QTableView *grid, QObject *watched, QEvent *event,
                 const std::function<void()> &enter, const std::function<void(int)> &typed,
                 const std::function<bool(int)> &narrows)
{
    if (watched != grid || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The key counts as used, so the grid does not act on Return as well.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        platform::ui::guarded(where, [&] { enter(); });
        return true;
    }
    // Stays 0 for keys that type nothing, such as the arrows, and for characters typed with Ctrl;
    // those are left to the grid.
    int keyAscii = 0;
    if (key->key() == Qt::Key_Backspace)
        keyAscii = KeyBackspace;
    else if (key->text().size() == 1 && key->text().at(0).isPrint() &&
             !(key->modifiers() & Qt::ControlModifier))
        keyAscii = key->text().at(0).unicode();
    if (keyAscii == 0 || (narrows && !narrows(keyAscii)))
        return false;
    platform::ui::guarded(where, [&] { typed(keyAscii); });
    return true;
}

} // namespace

ListWindow::ListWindow(int widthTwips, int heightTwips) : Form(nullptr), m_designed(widthTwips, heightTwips)
{
}

void ListWindow::setUpGrid(QTableView *grid, ListGridModel *model, const bool *active)
{
    // The flag is kept as a pointer and read at every event, so the window can switch the mouse
    // following on and off, and the flag must live as long as the window. Null leaves mouse
    // tracking off for the grid.
    m_grid = grid;
    m_gridModel = model;
    m_active = active;
    setUpListGrid(grid, model, this, active != nullptr);
    on(grid->horizontalHeader(), &QHeaderView::sectionClicked,
       [this](int column) { DataGrid1_HeadClick(column); });
    on(grid, &QTableView::doubleClicked, [this] { DataGrid1_DblClick(); });
}

QString ListWindow::heading(int column) const
{
    // Needs setUpGrid first, which supplies the model.
    return m_gridModel->heading(column);
}

QSize ListWindow::sizeHint() const
{
    return {pixelsFromTwipsX(this, m_designed.width()), pixelsFromTwipsY(this, m_designed.height())};
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // setUpGrid sets the grid before the flag, so the grid is there whenever the flag is. Moving
    // the focus does not use the event up; it goes on to the tests below.
    if (m_active && *m_active)
        focusUnderMouse(watched, event, m_grid);
    if (m_grid && listGridKey(
                      this, m_grid, watched, event, [this] { DataGrid1_DblClick(); },
                      [this](int keyAscii) { DataGrid1_KeyPress(keyAscii); },
                      [this](int keyAscii) { return narrowsBy(keyAscii); }))
        return true;
    return Form::eventFilter(watched, event);
}

void placeInTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(pixelsFromTwipsX(control, left), pixelsFromTwipsY(control, top),
                         pixelsFromTwipsX(control, width), pixelsFromTwipsY(control, height));
}

void followMouse(QWidget *control, QObject *filter)
{
    control->setMouseTracking(true);
    control->installEventFilter(filter);
}

void watchDeactivation(platform::ui::Form &window, bool &watching, std::function<void()> deactivated)
{
    // A window that is not a child yet leaves the flag unset, so a later call can still connect.
    // Once set, the flag stops a second connection, which would run the handler twice.
    if (watching || !window.isMdiChild())
        return;
    watching = true;
    auto *sub = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    // The window is the connection's context, so the connection ends with it. The area sends null
    // when no child is active any more, which also counts as deactivation.
    QObject::connect(sub->mdiArea(), &QMdiArea::subWindowActivated, &window,
                     [sub, deactivated = std::move(deactivated)](QMdiSubWindow *now) {
                         if (now != sub)
                             deactivated();
                     });
}

void restartListQuery(ListQuery &query, const QString &commandText, platform::db::Params params)
{
    query.commandText = commandText;
    query.params = std::move(params);
    // A prefix left from earlier typing would go on narrowing the new statement. The connection is
    // kept as it was.
    query.prefix.clear();
    query.prefixColumn.clear();
}

QueryListWindow::QueryListWindow(int widthTwips, int heightTwips, common::WindowPlace &place)
    : ListWindow(widthTwips, heightTwips), m_place(place)
{
}

void QueryListWindow::requery()
{
    // The rows are replaced before the model is told, so the views ask again and find the new
    // ones.
    m_rows = m_query.run();
    m_gridModel->rowsReplaced();
}

void QueryListWindow::narrowInGrid()
{
    // Pointers to the members, so the search narrows the window's own rows and query in place.
    m_keyFind.rstSearchSet = &m_rows;
    m_keyFind.cmdQueryCmd = &m_query;
    m_keyFind.dgdGridList = m_grid;
    // Runs after the search has changed the rows. Without rows there is no first index to stand
    // on.
    m_keyFind.rowsChanged = [this] {
        m_gridModel->rowsReplaced();
        if (m_rows.recordCount() > 0)
            m_grid->setCurrentIndex(m_gridModel->index(0, 0));
    };
}

void QueryListWindow::Form_Unload()
{
    // The place is saved first, while the window still has it. Clearing the search then drops its
    // pointers and the callback that holds this window.
    Save_Window_Place(*this, m_place);
    m_rows = {};
    m_keyFind = {};
}

void QueryListWindow::startEmpty(const QString &baseSql)
{
    // Starting from a blank query also drops the connection, so it is set again next. Nothing is
    // read here; the rows come with the next requery.
    m_query = {};
    m_query.connection = &common::DataConnection;
    m_query.commandText = baseSql + QStringLiteral(" WHERE Reference = ? ORDER BY Reference");
    m_query.params = {QString()};
}

void QueryListWindow::readInFirstOrder(const char *const *headings, const QString &commandText,
                                       platform::db::Params params)
{
    // All captions go back first, which removes the sort mark from whichever column had it; then
    // "Name" in the first column would become "Name >". The array needs an entry for every column.
    m_gridModel->setHeadings(headings);
    m_gridModel->setHeading(0, QLatin1String(headings[0]) + QStringLiteral(" >"));
    restartListQuery(m_query, commandText, std::move(params));
    requery();
}

void QueryListWindow::followCurrentRow(const QModelIndex &current, bool filling, const QString &field,
                                       QString &value)
{
    // While the list is being filled the grid's current row can change by itself, and that must
    // not overwrite the value the caller holds.
    if (filling || m_rows.recordCount() == 0 || !current.isValid())
        return;
    m_rows.setPosition(current.row());
    value = m_rows.text(field);
}

void QueryListWindow::setUpStrip(int buttons, int buttonWidthTwips, QPushButton *left, QPushButton *right)
{
    m_toolbar.TotButtons = buttons;
    m_toolbar.ButtonWidth = buttonWidthTwips;
    m_toolbar.LeftButton = left;
    m_toolbar.RightButton = right;
}

void QueryListWindow::scrollLaunchers(int step)
{
    scrollStrip(m_toolbar, step, launcherButtons());
}

void QueryListWindow::fitLaunchers()
{
    // The strip gets the window's width less 500 twips. The reset comes before the refresh, so the
    // buttons are shown by the new width.
    m_toolbar.Reset(twipsFromPixelsX(this, width()) - 500);
    m_toolbar.Refresh(launcherButtons());
}

void QueryListWindow::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // Resize events can arrive while the window is still being built. A button width of 0 means
    // setUpStrip has not run yet.
    if (!isLoaded() || isMinimized() || m_toolbar.ButtonWidth == 0)
        return;
    platform::ui::guarded(this, [this] { resizeList(); });
}

int showFirstAtOrAfter(QTableView *grid, platform::db::Recordset &rows, const QString &field,
                       const QString &key)
{
    // Takes the first match in row order, so the rows should be sorted by the field. With A10, B20
    // and C30, the key "b" finds row 1 and "z" falls back to row 0.
    int found = -1;
    for (int row = 0; row < rows.recordCount() && found < 0; ++row) {
        rows.setPosition(row);
        if (compareNoCase(rows.text(field), key) >= 0)
            found = row;
    }
    if (found < 0 && rows.recordCount() > 0)
        found = 0;
    if (found >= 0) {
        // Needed for the fallback, where the search has left the rows standing on the last one.
        rows.setPosition(found);
        const QModelIndex index = grid->model()->index(found, 0);
        grid->setCurrentIndex(index);
        grid->scrollTo(index);
    }
    return found;
}

void checkSessionAfterActivation()
{
    common::Check_New_Messages();
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

ListGridModel::ListGridModel(int columns, QObject *parent) : QAbstractTableModel(parent)
{
    // The number of headings set here is the grid's column count from then on.
    for (int c = 0; c < columns; ++c)
        m_headings << QString();
}

int ListGridModel::columnCount(const QModelIndex &parent) const
{
    // A cell of a table has no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
        section < m_headings.size())
        return m_headings.at(section);
    return {};
}

void ListGridModel::setHeading(int column, const QString &text)
{
    m_headings[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListGridModel::setHeadings(const char *const *captions)
{
    for (int c = 0; c < m_headings.size(); ++c)
        setHeading(c, QLatin1String(captions[c]));
}

void ListGridModel::rowsReplaced()
{
    // The rows live outside the model, so there is nothing to change between the two calls. The
    // reset makes the views ask for everything again, and they lose their current row and
    // selection.
    beginResetModel();
    endResetModel();
}

bool holdsAnyOf(const std::vector<Right> &anyOf)
{
    const common::Rights &rights = common::UserRights;
    // An empty list gives false, so greyWithoutRights greys a launcher that names no right at all.
    return std::any_of(anyOf.begin(), anyOf.end(), [&](Right right) { return rights.*right; });
}

void widenToWidest(const QList<QWidget *> &buttons)
{
    // The widest caption must be known before the first button is changed, hence two passes.
    // Buttons are widened but not narrowed: with hints of 80 and 120, one now 100 wide becomes 120
    // and one of 150 stays.
    int widest = 0;
    for (QWidget *button : buttons)
        widest = std::max(widest, button->sizeHint().width());
    for (QWidget *button : buttons)
        if (button->width() < widest)
            button->resize(widest, button->height());
}

bool pastTheYear()
{
    return common::Get_Current_Period() > 12;
}

void scrollStrip(Toolbar &toolbar, int step, const QList<QWidget *> &buttons)
{
    // The position moves first, so the refresh shows the buttons now in view.
    toolbar.Scroll(step);
    toolbar.Refresh(buttons);
}

} // namespace widgets
