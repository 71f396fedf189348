/*
 * Lists the archived matters through the shared matter pick list, with the highlighted matter's
 * client above the grid. The borrowed connection serves both the loading and each client lookup,
 * so it must outlast the window.
 */
#include "archive/windows/frmArchMatterList1.h"

#include "archive/windows/ArchiveWindows.h"
#include "platform/ui/Hourglass.h"

#include <QLabel>

namespace archive {

frmArchMatterList1::frmArchMatterList1() = default;

void frmArchMatterList1::open(QLineEdit *box, platform::db::Connection &archive, widgets::PickAdjust adjust)
{
    auto *list = borrowing<frmArchMatterList1>(archive);
    openUnder(list, box, adjust);
}

bool frmArchMatterList1::Form_Load()
{
    platform::ui::Hourglass wait;
    if (!ArchConnection)
        return false;
    return loadMatters(*ArchConnection, QStringLiteral("ArchiveMatters"));
}

void frmArchMatterList1::Show_Arch_List_Client()
{
    QString clientRef;
    // Without a highlighted client the label keeps its present text.
    if (!ArchConnection || !highlightedClient(clientRef))
        return;
    // A matter whose client is not in the archive shows no client.
    labClientDetails->setText(archivedClientLine(*ArchConnection, clientRef));
}

} // namespace archive
