/*
 * Lists the descriptions of one type code in a pop-up grid and puts the chosen one into the box
 * that opened it. open sets the target and the type code before load, since the query in Form_Load
 * needs the code. Keys typed in the grid pass through eventFilter, which chooses, searches or
 * closes. closingByCode and lostFocus tell a close by the form itself from the user going
 * elsewhere, and Form_Unload returns the focus only in the first case.
 */
#include "posting/windows/frmQuickList.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Hourglass.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace posting {

using platform::ui::Form;

frmQuickList::frmQuickList()
    : Form(nullptr), DataGrid1(widgets::named<QTableView>(this, "DataGrid1")),
      model(new QStandardItemModel(this))
{
    setWindowFlags(Qt::Popup);
    DataGrid1->setModel(model);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->verticalHeader()->hide();
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    // The grid has the focus and would handle keys itself, so Escape, Enter and typed characters
    // are caught before they reach it.
    DataGrid1->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DataGrid1);
    resize(300, 180);
    on(DataGrid1, &QTableView::doubleClicked, &frmQuickList::DataGrid1_DblClick);
}

void frmQuickList::open(QLineEdit *box, const QString &typeCode)
{
    auto *list = platform::ui::Forms::instance<frmQuickList>();
    list->PickTarget = box;
    // Its opener's window is its parent, so that it belongs to the opener's modal session and goes with it.
    list->setParent(box->window(), list->windowFlags());
    list->TypeCode = typeCode;
    if (!list->load())
        return;
    list->placeUnder(box);
    list->showModeless();
}

bool frmQuickList::Form_Load()
{
    platform::ui::Hourglass busy;
    // Before the settings file is read there is no font of the user's to apply.
    if (common::FontSize > 0)
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The order by description suits the ">=" search made while typing; QDNumber settles the order
    // of equal descriptions.
    rstDescriptions = common::DataConnection.query(
        QStringLiteral("SELECT QDDescription FROM QuickDes WHERE QDType = ? AND QDDescription <> ? "
                       "ORDER BY QDDescription, QDNumber"),
        {TypeCode, QStringLiteral("")});
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("Description")});
    for (rstDescriptions.moveFirst(); !rstDescriptions.eof(); rstDescriptions.moveNext())
        model->appendRow(new QStandardItem(rstDescriptions.text(QStringLiteral("QDDescription"))));
    // The loop left the recordset at its end. It goes back to the first record to agree with row
    // 0, which is selected below.
    rstDescriptions.moveFirst();
    if (rstDescriptions.recordCount() == 0) {
        DataGrid1->setEnabled(false);
    } else {
        DataGrid1->setCurrentIndex(model->index(0, 0));
        DataGrid1->setFocus(Qt::PopupFocusReason);
    }
    // The search keeps plain pointers to members of this form, so Form_Unload has to clear them.
    kfSearch.rstSearchSet = &rstDescriptions;
    kfSearch.dgdGridList = DataGrid1;
    return true;
}

void frmQuickList::placeUnder(const QLineEdit *box)
{
    // The anchor is the box's lower left corner: for a box 20 pixels high, the point (0, 20) in
    // its own coordinates.
    move(widgets::besideBox(*this, *box, box->mapToGlobal(QPoint(0, box->height()))));
}

void frmQuickList::choose()
{
    if (rstDescriptions.recordCount() == 0)
        return;
    const QModelIndex current = DataGrid1->currentIndex();
    // Row 0 is a sound fallback when no row is current, as an empty list has already returned
    // above.
    const int row = current.isValid() ? current.row() : 0;
    if (QLineEdit *box = PickTarget) {
        // Change runs for each of the two, as the boxes' handlers expect of a picker.
        box->setText(QString());
        box->setText(model->item(row, 0)->text());
    }
    closeByCode();
}

void frmQuickList::DataGrid1_DblClick()
{
    choose();
}

// Takes character codes: 13 chooses the current row, and any other, such as 109 for "m", goes to
// the search over the records.
void frmQuickList::DataGrid1_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13) {
        choose();
        return;
    }
    QString criterion = QStringLiteral("QDDescription >= ");
    kfSearch.JumpList(criterion, KeyAscii);
}

bool frmQuickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            platform::ui::guarded(this, [this] { closeByCode(); });
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::ui::guarded(this, [this] { DataGrid1_KeyPress(13); });
            return true;
        }
        const QString text = key->text();
        // Arrow keys carry no text and so still move the selection, and Ctrl combinations are left
        // to the grid.
        if (text.size() == 1 && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
            platform::ui::guarded(this, [this, c = text.at(0).unicode()] { DataGrid1_KeyPress(c); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// Serves Escape when the grid does not have the focus, as with an empty list, where it is
// disabled.
void frmQuickList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeByCode();
        return;
    }
    Form::keyPressEvent(event);
}

void frmQuickList::closeByCode()
{
    // Set before unload, so that a close or deactivation brought on by it is not taken for the
    // user leaving.
    closingByCode = true;
    unload();
}

void frmQuickList::closeEvent(QCloseEvent *event)
{
    // Not closed by its own code: the user went elsewhere (Qt closes a pop-up that loses activation).
    if (!closingByCode && isLoaded())
        lostFocus = true;
    Form::closeEvent(event);
}

bool frmQuickList::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isLoaded() && !closingByCode) {
        // Set before unload because Form_Unload reads it to decide about the focus.
        lostFocus = true;
        unload();
        return true;
    }
    return Form::event(event);
}

void frmQuickList::Form_Unload()
{
    // The search lets go of the recordset and the grid before the recordset is replaced by an
    // empty one.
    kfSearch.rstSearchSet = nullptr;
    kfSearch.dgdGridList = nullptr;
    rstDescriptions = platform::db::Recordset();
    hide();
    // The user has already gone to another place, and setting the focus on the box would pull them
    // back.
    if (lostFocus)
        return;
    QLineEdit *box = PickTarget;
    if (box && box->isEnabled() && box->isVisible())
        box->setFocus(Qt::OtherFocusReason);
}

} // namespace posting
