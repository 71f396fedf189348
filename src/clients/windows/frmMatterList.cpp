#include "clients/windows/frmMatterList.h"

#include "common/Globals.h"
#include "platform/ui/Hourglass.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace clients {

frmMatterList::frmMatterList()
    : ClientsPickList(4515, 2820, QRect(15, 375, 4485, 2415), true),
      Label1(widgets::named<QLabel>(this, "Label1", QStringLiteral("Client"))),
      labClientDetails(widgets::named<QLabel>(this, "labClientDetails"))
{
    labClientDetails->setFrameShape(QFrame::Box);
    labClientDetails->setAutoFillBackground(true);
    labClientDetails->setBackgroundRole(QPalette::Base);
}

void frmMatterList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    openUnder(platform::ui::Forms::instance<frmMatterList>(), box, adjust);
}

QString frmMatterList::clientLabelOf(const QString &clientRef)
{
    const platform::db::Recordset client = common::DataConnection.query(
        QStringLiteral("SELECT First_Name,Last_Name,Address1 FROM Client_Details WHERE Reference = ?"),
        {clientRef});
    if (client.eof())
        return {};
    return (client.text(QStringLiteral("First_Name")) + QLatin1Char(' ') +
            client.text(QStringLiteral("Last_Name")) + QStringLiteral(", ") +
            client.text(QStringLiteral("Address1")))
        .trimmed();
}

bool frmMatterList::Form_Load()
{
    platform::ui::Hourglass wait;
    using widgets::pixelsFromTwipsX;
    using widgets::pixelsFromTwipsY;
    Label1->setGeometry(pixelsFromTwipsX(this, 60), pixelsFromTwipsY(this, 75), pixelsFromTwipsX(this, 540),
                        pixelsFromTwipsY(this, 255));
    labClientDetails->setGeometry(pixelsFromTwipsX(this, 615), pixelsFromTwipsY(this, 45),
                                  pixelsFromTwipsX(this, 3870), pixelsFromTwipsY(this, 285));
    labClientDetails->clear();
    bindPaged(
        new PagedRows(common::DataConnection, QStringLiteral("Matter_Details"),
                      {QStringLiteral("Reference"), QStringLiteral("Number"), QStringLiteral("Description")},
                      {QStringLiteral("Number")},
                      {{QStringLiteral("Reference"), QStringLiteral("Number"), 1230},
                       {QStringLiteral("Description"), QStringLiteral("Description"), 3000}},
                      this));
    if (paged()->rowCount() == 0)
        return true;
    showRow(paged()->firstAtOrAfter(startText(PickTarget ? PickTarget->text() : QString())));
    Show_List_Client();
    on(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged,
       &frmMatterList::DataGrid1_RowColChange);
    return true;
}

void frmMatterList::DataGrid1_RowColChange(const QModelIndex &, const QModelIndex &)
{
    Show_List_Client();
}

void frmMatterList::Show_List_Client()
{
    const int row = currentRow();
    if (row < 0)
        return;
    labClientDetails->setText(clientLabelOf(paged()->text(row, QStringLiteral("Reference"))));
}

void frmMatterList::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (QLineEdit *box = PickTarget)
        box->setText(paged()->text(row, QStringLiteral("Number")));
    unload();
}

bool frmMatterList::gridKey(QKeyEvent *event)
{
    const int key = keyAsciiOf(event);
    if (key == 0)
        return false;
    jumpPaged(key);
    return true;
}

bool frmMatterList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataGrid1 && event->type() == QEvent::KeyRelease)
        guarded(this, [this] { Show_List_Client(); });
    return ClientsPickList::eventFilter(watched, event);
}

} // namespace clients
