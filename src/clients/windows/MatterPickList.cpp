/*
 * Fills a paged grid with the matters of one table and opens it at the row that fits the text
 * already in the target box. The constructor only styles the controls; loadMatters must follow,
 * since it places the labels, binds the rows and connects the row-change signal. After that each
 * move in the grid asks the derived class to refresh the client label, and choosing a row writes
 * its number to the box and closes the window.
 */
#include "clients/windows/MatterPickList.h"

#include "widgets/Controls.h"
#include "widgets/Twips.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace clients {

MatterPickList::MatterPickList()
    : ClientsPickList(4515, 2820, QRect(15, 375, 4485, 2415), true),
      Label1(widgets::named<QLabel>(this, "Label1", QStringLiteral("Client"))),
      labClientDetails(widgets::named<QLabel>(this, "labClientDetails"))
{
    labClientDetails->setFrameShape(QFrame::Box);
    labClientDetails->setAutoFillBackground(true);
    labClientDetails->setBackgroundRole(QPalette::Base);
}

bool MatterPickList::loadMatters(platform::db::Connection &connection, const QString &table)
{
    using widgets::pixelsFromTwipsX;
    using widgets::pixelsFromTwipsY;
    Label1->setGeometry(pixelsFromTwipsX(this, 60), pixelsFromTwipsY(this, 75), pixelsFromTwipsX(this, 540),
                        pixelsFromTwipsY(this, 255));
    labClientDetails->setGeometry(pixelsFromTwipsX(this, 615), pixelsFromTwipsY(this, 45),
                                  pixelsFromTwipsX(this, 3870), pixelsFromTwipsY(this, 285));
    labClientDetails->clear();
    bindPaged(
        new PagedRows(connection, table,
                      {QStringLiteral("Reference"), QStringLiteral("Number"), QStringLiteral("Description")},
                      {QStringLiteral("Number COLLATE NOCASE")},
                      {{QStringLiteral("Reference"), QStringLiteral("Number"), 1230},
                       {QStringLiteral("Description"), QStringLiteral("Description"), 3000}},
                      this));
    // An empty table still counts as loaded; with no row to stand on, the signal stays
    // unconnected.
    if (paged()->rowCount() == 0)
        return true;
    showRow(paged()->firstAtOrAfter(startText(PickTarget ? PickTarget->text() : QString())));
    showListClient();
    on(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged,
       &MatterPickList::DataGrid1_RowColChange);
    return true;
}

void MatterPickList::DataGrid1_RowColChange(const QModelIndex &, const QModelIndex &)
{
    showListClient();
}

// With no current row this returns false and leaves clientRef as the caller passed it.
bool MatterPickList::highlightedClient(QString &clientRef) const
{
    const int row = currentRow();
    if (row < 0)
        return false;
    clientRef = paged()->text(row, QStringLiteral("Reference"));
    return true;
}

void MatterPickList::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Without a target box nothing is written, yet the window still closes.
    if (QLineEdit *box = PickTarget)
        box->setText(paged()->text(row, QStringLiteral("Number")));
    unload();
}

bool MatterPickList::gridKey(QKeyEvent *event)
{
    // A key that keyAsciiOf turns into 0 is handed back as not handled.
    const int key = keyAsciiOf(event);
    if (key == 0)
        return false;
    jumpPaged(key);
    return true;
}

bool MatterPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataGrid1 && event->type() == QEvent::KeyRelease)
        guarded(this, [this] { showListClient(); });
    return ClientsPickList::eventFilter(watched, event);
}

} // namespace clients
