#include "archive/windows/frmArchMatterList1.h"

#include "archive/windows/ArchiveWindows.h"
#include "platform/ui/Hourglass.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace archive {

frmArchMatterList1::frmArchMatterList1()
    : ClientsPickList(4515, 2820, QRect(15, 375, 4485, 2415), true),
      Label1(widgets::named<QLabel>(this, "Label1", QStringLiteral("Client"))),
      labClientDetails(widgets::named<QLabel>(this, "labClientDetails"))
{
    labClientDetails->setFrameShape(QFrame::Box);
    labClientDetails->setAutoFillBackground(true);
    labClientDetails->setBackgroundRole(QPalette::Base);
}

void frmArchMatterList1::open(QLineEdit *box, platform::db::Connection &archive, widgets::PickAdjust adjust)
{
    auto *list = platform::ui::Forms::instance<frmArchMatterList1>();
    list->ArchConnection = &archive;
    openUnder(list, box, adjust);
}

bool frmArchMatterList1::Form_Load()
{
    platform::ui::Hourglass wait;
    if (!ArchConnection)
        return false;
    using widgets::pixelsFromTwipsX;
    using widgets::pixelsFromTwipsY;
    Label1->setGeometry(pixelsFromTwipsX(this, 60), pixelsFromTwipsY(this, 75), pixelsFromTwipsX(this, 540),
                        pixelsFromTwipsY(this, 255));
    labClientDetails->setGeometry(pixelsFromTwipsX(this, 615), pixelsFromTwipsY(this, 45),
                                  pixelsFromTwipsX(this, 3870), pixelsFromTwipsY(this, 285));
    labClientDetails->clear();
    bindPaged(new clients::PagedRows(
        *ArchConnection, QStringLiteral("ArchiveMatters"),
        {QStringLiteral("Reference"), QStringLiteral("Number"), QStringLiteral("Description")},
        {QStringLiteral("Number")},
        {{QStringLiteral("Reference"), QStringLiteral("Number"), 1230},
         {QStringLiteral("Description"), QStringLiteral("Description"), 3000}},
        this));
    if (paged()->rowCount() == 0)
        return true;
    showRow(paged()->firstAtOrAfter(startText(PickTarget ? PickTarget->text() : QString())));
    Show_Arch_List_Client();
    on(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged,
       [this](const QModelIndex &, const QModelIndex &) { Show_Arch_List_Client(); });
    return true;
}

void frmArchMatterList1::Form_Unload()
{
    ClientsPickList::Form_Unload();
    ArchConnection = nullptr;
}

void frmArchMatterList1::Show_Arch_List_Client()
{
    const int row = currentRow();
    if (row < 0 || !ArchConnection)
        return;
    // A matter whose client is not in the archive shows no client.
    labClientDetails->setText(
        archivedClientLine(*ArchConnection, paged()->text(row, QStringLiteral("Reference"))));
}

void frmArchMatterList1::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (QLineEdit *box = PickTarget)
        box->setText(paged()->text(row, QStringLiteral("Number")));
    unload();
}

bool frmArchMatterList1::gridKey(QKeyEvent *event)
{
    const int key = keyAsciiOf(event);
    if (key == 0)
        return false;
    jumpPaged(key);
    return true;
}

bool frmArchMatterList1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataGrid1 && event->type() == QEvent::KeyRelease)
        guarded(this, [this] { Show_Arch_List_Client(); });
    return ClientsPickList::eventFilter(watched, event);
}

} // namespace archive
