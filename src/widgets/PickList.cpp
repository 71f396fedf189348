/*
 * Opens a small pop-up grid under a text box and writes the chosen row's code into that box.
 * openUnder sets the target, loads the list, then turns the box's position chain into a corner in
 * twips and places the window there. bindRows has to fill m_rows and the grid before a row can be
 * chosen. A choice writes the box and unloads the list, and Form_Unload gives the focus back
 * unless Deactivated is set. The cursor of m_rows is separate from the grid's current index, so
 * code that reads a row sets the cursor first.
 */
#include "widgets/PickList.h"
#include "widgets/ColumnFit.h"

#include "common/Globals.h"
#include "platform/runtime/Error.h"
#include "platform/ui/MdiMainForm.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>

namespace widgets {

using platform::db::Recordset;
using platform::ui::Form;

namespace {

constexpr int ModalIndent = 50; // twips
constexpr int ChildIndent80 = 80;

Form *openerOf(const QLineEdit &box)
{
    // The walk starts at the parent and stops at the nearest Form, so a form nested in another
    // form counts as the opener.
    for (QWidget *w = box.parentWidget(); w; w = w->parentWidget())
        if (auto *form = qobject_cast<Form *>(w))
            return form;
    return nullptr;
}

} // namespace

// Adds up the chain, which must be in twips throughout. For an opener with its own window at left
// 1000 and a box at 200 the result is 1250, and the adjustment is ignored. For a child opener the
// main window's place and border are added as well, and Less80 then takes 80 off the left edge.
QPoint pickListPosition(const PickChain &c, PickAdjust adjust)
{
    if (!c.childOpener)
        return {c.openerLeft + c.boxLeft + ModalIndent,
                c.openerTop + c.boxTop + c.boxHeight + common::DialogBorderHeight};
    int shift = 0;
    if (adjust == PickAdjust::LessDialogBorder)
        shift = -common::DialogBorderWidth;
    else if (adjust == PickAdjust::Less80)
        shift = -ChildIndent80;
    return {c.mainLeft + common::MainBorderWidth + c.openerLeft + c.boxLeft + shift,
            c.mainTop + common::MainBorderHeight + c.openerTop + common::DialogBorderHeight + c.boxTop +
                c.boxHeight};
}

PickChain pickChainOf(const QLineEdit &box)
{
    PickChain c;
    Form *opener = openerOf(box);
    // mapTo needs an ancestor of the box, so a box with no Form above it is measured within its
    // top-level window.
    const QWidget *inner = opener ? static_cast<QWidget *>(opener) : box.window();
    const QPoint at = box.mapTo(inner, QPoint(0, 0));
    c.boxLeft = twipsFromPixelsX(&box, at.x());
    c.boxTop = twipsFromPixelsY(&box, at.y());
    c.boxHeight = twipsFromPixelsY(&box, box.height());
    auto *sub =
        opener && opener->isMdiChild() ? qobject_cast<QMdiSubWindow *>(opener->parentWidget()) : nullptr;
    if (sub) {
        c.childOpener = true;
        const QWidget *main = sub->window();
        c.mainLeft = twipsFromPixelsX(main, main->frameGeometry().x());
        c.mainTop = twipsFromPixelsY(main, main->frameGeometry().y());
        // A sub-window's x and y are relative to the area that holds it, which is why
        // pickListPosition adds the main window's place for a child opener.
        c.openerLeft = twipsFromPixelsX(sub, sub->x());
        c.openerTop = twipsFromPixelsY(sub, sub->y());
    } else {
        const QWidget *own = inner->window();
        c.openerLeft = twipsFromPixelsX(own, own->frameGeometry().x());
        c.openerTop = twipsFromPixelsY(own, own->frameGeometry().y());
    }
    return c;
}

const QStringList &codeListTables()
{
    static const QStringList tables = {QStringLiteral("ClientTypes"), QStringLiteral("CreditorTypes"),
                                       QStringLiteral("DBCodes"),     QStringLiteral("DeptCodes"),
                                       QStringLiteral("FeeEarners"),  QStringLiteral("GeneralCodes"),
                                       QStringLiteral("GradeCodes"),  QStringLiteral("LocalityCodes"),
                                       QStringLiteral("MatterTypes"), QStringLiteral("UndertakingTypes")};
    return tables;
}

QString codeListSql(const QString &table)
{
    // The name is joined into the statement as text, so only names from the fixed list may get
    // that far.
    if (!codeListTables().contains(table))
        throw platform::runtime::InvalidProcedureCall();
    // Case-blind, as the list's codes are found by what is typed.
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY Code COLLATE NOCASE");
}

QString codeListTableOf(const QString &sql)
{
    // Each statement is built again by codeListSql and compared whole, so the two functions stay
    // in step when the wording changes. A difference in case or spacing is no match.
    for (const QString &table : codeListTables())
        if (sql == codeListSql(table))
            return table;
    return {};
}

// The rows are held by reference and must outlive every use of the model. The columns are the
// model's own.
PickListModel::PickListModel(const Recordset &rows, QVector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(std::move(columns))
{
}

int PickListModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows.recordCount();
}

int PickListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Alignment is answered before the test below, which turns away every role but display.
    if (role == Qt::TextAlignmentRole && m_columns.at(index.column()).amount)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The rows' cursor belongs to the type-ahead; the grid reads a copy.
    Recordset row = m_rows;
    row.setPosition(index.row());
    const Column &column = m_columns.at(index.column());
    const QVariant value = row.value(column.field);
    // A null field shows as blank and never reaches the column's formatter.
    if (value.isNull())
        return QString();
    return column.shown ? column.shown(value) : value.toString();
}

QVariant PickListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < m_columns.size())
        return m_columns.at(section).caption;
    return {};
}

PickList::PickList(int widthTwips, int heightTwips, QRect gridTwips)
    : Form(nullptr), dgdGridList(widgets::named<QTableView>(this, "dgdGridList")), m_width(widthTwips),
      m_height(heightTwips), m_grid(gridTwips)
{
    // openUnder passes these flags again with the new parent, because setParent without them would
    // turn the list into an embedded child widget.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    dgdGridList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgdGridList->setSelectionMode(QAbstractItemView::SingleSelection);
    dgdGridList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgdGridList->verticalHeader()->hide();
    // The filter sees the grid's keys before the grid does, so Enter and Escape can be taken from
    // it.
    dgdGridList->installEventFilter(this);
    on(dgdGridList, &QTableView::doubleClicked, &PickList::dgdGridList_DblClick);
}

void PickList::openUnder(PickList *list, QLineEdit *box, PickAdjust adjust)
{
    list->PickTarget = box;
    Form *opener = openerOf(*box);
    const bool child = opener && opener->isMdiChild();
    // The opener's window is its parent, so that it stays above it and goes with it.
    list->setParent(box->window(), list->windowFlags());
    if (!list->load())
        return;
    list->placeAt(pickListPosition(pickChainOf(*box), adjust), *box);
    if (!list->showModeless() || child)
        return;
    // From a window of its own the opener waits for the choice. A pop-up takes all input while it is
    // open, so the wait needs no modal session of its own.
    QEventLoop wait;
    // Connected before the test below. A list that has already unloaded by then would not end the
    // loop, so the loop starts only while the list is loaded.
    connect(list, &Form::unloaded, &wait, &QEventLoop::quit);
    if (list->isLoaded())
        wait.exec();
}

void PickList::placeAt(QPoint twips, const QLineEdit &box)
{
    // The size is fixed before the move because besideBox measures this window's frame to keep it
    // on the screen.
    setFixedSize(pixelsFromTwipsX(this, m_width), pixelsFromTwipsY(this, m_height));
    dgdGridList->setGeometry(pixelsFromTwipsX(this, m_grid.x()), pixelsFromTwipsY(this, m_grid.y()),
                             pixelsFromTwipsX(this, m_grid.width()), pixelsFromTwipsY(this, m_grid.height()));
    move(besideBox(*this, box, QPoint(pixelsFromTwipsX(this, twips.x()), pixelsFromTwipsY(this, twips.y()))));
}

void PickList::bindRows(Recordset rows, QVector<PickListModel::Column> columns)
{
    // Cleared for each filling, otherwise a list once closed by a click elsewhere would not give
    // the focus back after a later choice.
    Deactivated = false;
    Apply_Font(*this, common::FontSize, common::FontName);
    m_rows = std::move(rows);
    // The model refers to the member, not to the parameter, which has been moved from and ends
    // with this call.
    auto *model = new PickListModel(m_rows, std::move(columns), this);
    dgdGridList->setModel(model);
    for (int i = 0; i < model->columnCount(); ++i)
        dgdGridList->setColumnWidth(i, pixelsFromTwipsX(this, model->columns().at(i).width));
    Keep_Columns_Fitted(*dgdGridList);
    // A disabled grid takes no focus or keys, so Escape on an empty list is handled by
    // keyPressEvent.
    dgdGridList->setEnabled(m_rows.recordCount() > 0);
    m_rows.moveFirst();
    // With no rows, -1 makes setCurrentRow return without touching the cursor or the grid.
    setCurrentRow(m_rows.recordCount() > 0 ? 0 : -1);
    if (dgdGridList->isEnabled())
        dgdGridList->setFocus(Qt::OtherFocusReason);
}

int PickList::currentRow() const
{
    const QModelIndex index = dgdGridList->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void PickList::setCurrentRow(int row)
{
    // A row out of range leaves both the cursor and the selection as they were.
    if (row < 0 || row >= m_rows.recordCount())
        return;
    m_rows.setPosition(row);
    const QModelIndex index = dgdGridList->model()->index(row, 0);
    dgdGridList->setCurrentIndex(index);
    dgdGridList->scrollTo(index);
}

void PickList::chooseCurrent(bool emptyFirst, const QString &field)
{
    // The row comes from the grid, since moving through it with the arrow keys does not move the
    // cursor of m_rows. With no current row nothing is written and the list stays open.
    const int row = currentRow();
    if (row < 0)
        return;
    m_rows.setPosition(row);
    const QString code = m_rows.text(field);
    // The pointer is null once the box has been destroyed, and then the list just closes.
    // QLineEdit signals no change when the new text equals the old: picking "AB" over "AB" is
    // silent, but emptied first it signals for "" and again for "AB".
    if (QLineEdit *box = PickTarget) {
        // The box's change handling runs on each write, as its window expects of a picker.
        if (emptyFirst)
            box->setText(QString());
        box->setText(code);
    }
    unload();
}

void PickList::dgdGridList_DblClick(const QModelIndex &index)
{
    if (index.isValid())
        setCurrentRow(index.row());
    choose();
}

bool PickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgdGridList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Stays true for Escape and Enter, which the grid therefore never sees. Only gridKey can
        // make it false, and the grid then handles the key itself, as with the arrows.
        bool taken = true;
        guarded(this, [&] {
            if (key->key() == Qt::Key_Escape)
                unload();
            else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                choose();
            else
                taken = gridKey(key);
        });
        return taken;
    }
    return Form::eventFilter(watched, event);
}

void PickList::keyPressEvent(QKeyEvent *event)
{
    // With an empty list the grid takes no keys: Escape still closes the window.
    if (event->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    Form::keyPressEvent(event);
}

void PickList::Form_QueryUnload(bool &, platform::ui::UnloadMode mode)
{
    // Qt closes a pop-up when the user clicks elsewhere or the program loses activation.
    if (mode == platform::ui::UnloadMode::CloseBox)
        Deactivated = true;
}

void PickList::Form_Unload()
{
    // Hidden first, so that the pop-up no longer holds the input when the box's window is
    // activated.
    hide();
    QLineEdit *box = PickTarget;
    // After a click elsewhere the focus stays where the user put it. A box that is gone, disabled
    // or hidden is left alone.
    if (!Deactivated && box && box->isEnabled() && box->isVisible()) {
        box->window()->activateWindow();
        box->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace widgets
