// What the module windows over one list share (clients, suppliers, nominal, archive): a grid of rows whose
// headings the window sets, sorted by a click on a heading and narrowed by a typed character, a strip of
// launcher buttons above it, and the focus following the mouse while the main window is the active one.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "widgets/KeyFind.h"
#include "widgets/Toolbar.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPushButton>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

class QEvent;
class QKeyEvent;
class QResizeEvent;

namespace widgets {

class ListGridModel;

// The base of the module windows over one list: its designed size, and its grid's heading clicks, double
// clicks, Return and typed keys going to the window's handlers.
class ListWindow : public platform::ui::Form
{
    Q_OBJECT
public:
    // The heading the grid shows over `column`, with its sort mark.
    QString heading(int column) const;

protected:
    // The designed size, in twips, which a new child window opens at.
    ListWindow(int widthTwips, int heightTwips);

    // Sets the grid up (read-only, a whole row selected at a time, clickable headings, no row numbers) and
    // connects it to the handlers; while `*active` holds (none: never), the focus follows the mouse over the
    // grid and every control that follows it (followMouse), only while the main window is the program's
    // active window, as a pop-up over it is not.
    void setUpGrid(QTableView *grid, ListGridModel *model, const bool *active);

    virtual void DataGrid1_HeadClick(int column) = 0;
    // A typed character or Backspace (KeyBackspace).
    virtual void DataGrid1_KeyPress(int keyAscii) = 0;
    // A double click, Return or Enter.
    virtual void DataGrid1_DblClick() = 0;
    // False: the key is not one the list narrows by, and goes to the grid.
    virtual bool narrowsBy(int) const { return true; }

    QSize sizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTableView *m_grid = nullptr;
    ListGridModel *m_gridModel = nullptr;

private:
    QSize m_designed;
    const bool *m_active = nullptr;
};

// A list window whose rows a statement reads, narrowed by typing through that statement, under a strip of
// launcher buttons; its placement is kept at unload.
class QueryListWindow : public ListWindow
{
    Q_OBJECT
public:
    const platform::db::Recordset &rows() const { return m_rows; }

protected:
    QueryListWindow(int widthTwips, int heightTwips, common::WindowPlace &place);

    // The rows read again through the query; the grid shows them.
    void requery();
    // The type-ahead narrows the rows through the query; the grid then stands on the first.
    void narrowInGrid();
    void Form_Unload() override;

    // Until the first activation fills it, the list holds the rows of a blank reference: none.
    void startEmpty(const QString &baseSql);
    // The rows read again by `commandText`, in the order of the first column: its heading marked so, the
    // others back to their `headings`.
    void readInFirstOrder(const char *const *headings, const QString &commandText,
                          platform::db::Params params = {});
    // The grid moved to `current`: the rows stand on it and `value` takes its `field`. Not while the window
    // fills the list (`filling`), nor without rows.
    void followCurrentRow(const QModelIndex &current, bool filling, const QString &field, QString &value);

    // The launcher strip: the buttons in their order, and their count, width (twips) and arrows.
    virtual QList<QWidget *> launcherButtons() const = 0;
    void setUpStrip(int buttons, int buttonWidthTwips, QPushButton *left, QPushButton *right);
    // The arrows: move by `step` buttons and show those in view.
    void scrollLaunchers(int step);
    // The strip fitted again to the window's width.
    void fitLaunchers();

    // A resize of a loaded window, not minimized, whose strip is set up, runs `resizeList` under the error
    // guard.
    void resizeEvent(QResizeEvent *event) final;
    virtual void resizeList() = 0;

    platform::db::Recordset m_rows;
    ListQuery m_query;
    KeyFind m_keyFind;
    Toolbar m_toolbar;
    bool m_watchingArea = false;

private:
    common::WindowPlace &m_place;
};

// Sets a control's place, given in twips.
void placeInTwips(QWidget *control, int left, int top, int width, int height);

// The mouse moving over the control reaches `filter` (a list window, whose focus follows the mouse).
void followMouse(QWidget *control, QObject *filter);

// `deactivated` runs whenever another child window of the main window becomes the active one; set up once.
void watchDeactivation(platform::ui::Form &window, bool &watching, std::function<void()> deactivated);

// The query runs `commandText` over `params` again, not narrowed.
void restartListQuery(ListQuery &query, const QString &commandText, platform::db::Params params = {});

// Makes current (and scrolls to) the first row whose `field` is at or after `key` (case folded), else the
// first row; the rows stand on it. -1 for no rows.
int showFirstAtOrAfter(QTableView *grid, platform::db::Recordset &rows, const QString &field,
                       const QString &key);

// After a list window was activated: the new-message notice, and the program closes when this login's
// stamp was taken over.
void checkSessionAfterActivation();

// The headings of a list's grid, set by its window.
class ListGridModel : public QAbstractTableModel
{
public:
    ListGridModel(int columns, QObject *parent);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void setHeading(int column, const QString &text);
    // Every heading back to its caption.
    void setHeadings(const char *const *captions);
    QString heading(int column) const { return m_headings.at(column); }
    // The rows were read again.
    void rowsReplaced();

private:
    QStringList m_headings;
};

// A grid over the window's rows, row for row.
class RecordsetGridModel : public ListGridModel
{
public:
    RecordsetGridModel(const platform::db::Recordset &rows, int columns, QObject *parent)
        : ListGridModel(columns, parent), m_rows(rows)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows.recordCount();
    }

protected:
    // The rows, standing on `row`.
    platform::db::Recordset rowAt(int row) const
    {
        platform::db::Recordset at = m_rows;
        at.setPosition(row);
        return at;
    }

private:
    const platform::db::Recordset &m_rows;
};

// A grid that shows in each column its field of the row, as text.
class FieldsGridModel : public RecordsetGridModel
{
public:
    FieldsGridModel(const platform::db::Recordset &rows, const char *const *fields, int columns,
                    QObject *parent)
        : RecordsetGridModel(rows, columns, parent), m_fields(fields)
    {
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return rowAt(index.row()).text(QLatin1String(m_fields[index.column()]));
    }

private:
    const char *const *m_fields;
};

// The launcher strip: each window's table of launchers names its button by a member pointer.
using Right = bool common::Rights::*;
// True when the user holds one of the rights.
bool holdsAnyOf(const std::vector<Right> &anyOf);

template <class Window, class Launcher>
QList<QWidget *> launcherButtonsOf(const Window *window, const std::vector<Launcher> &rows)
{
    QList<QWidget *> buttons;
    for (const Launcher &row : rows)
        buttons << window->*row.button;
    return buttons;
}

// True from the year end's period (13) on.
bool pastTheYear();

// Greys each launcher that the year end's period greys.
template <class Window, class Launcher>
void greyPastTheYear(Window *window, const std::vector<Launcher> &rows)
{
    if (!pastTheYear())
        return;
    for (const Launcher &row : rows)
        if (row.greyFromYearEnd)
            (window->*row.button)->setEnabled(false);
}

// Greys each launcher whose rights the user holds none of.
template <class Window, class Launcher>
void greyWithoutRights(Window *window, const std::vector<Launcher> &rows)
{
    for (const Launcher &row : rows)
        if (!holdsAnyOf(row.anyOf))
            (window->*row.button)->setEnabled(false);
}

// Each launcher that names a window opens it through `launch`; the others have handlers of their own.
template <class Window, class Launcher, class Launch>
void connectLaunchers(Window *window, const std::vector<Launcher> &rows, Launch launch)
{
    for (const Launcher &row : rows)
        if (row.window)
            window->on(window->*row.button, &QPushButton::clicked, [launch, &row] { launch(row); });
}

// The strip's buttons share one width, wide enough for the longest caption in the user's font.
void widenToWidest(const QList<QWidget *> &buttons);
// The arrows of the strip: move by `step` buttons and show those in view.
void scrollStrip(Toolbar &toolbar, int step, const QList<QWidget *> &buttons);

} // namespace widgets
