/*
 * Lets the user pick an archived client from a paged grid and writes the reference into the box
 * that opened it. The connection is borrowed before the window opens, since Form_Load refuses to
 * load without it.
 */
#include "archive/windows/frmArchClientList.h"

#include "platform/ui/Hourglass.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace archive {

frmArchClientList::frmArchClientList() : ArchivePicker(4515, 2430, QRect(15, 15, 4485, 2400), true) {}

void frmArchClientList::open(QLineEdit *box, platform::db::Connection &archive, widgets::PickAdjust adjust)
{
    auto *list = borrowing<frmArchClientList>(archive);
    openUnder(list, box, adjust);
}

bool frmArchClientList::Form_Load()
{
    platform::ui::Hourglass wait;
    if (!ArchConnection)
        return false;
    bindPaged(new clients::PagedRows(
        *ArchConnection, QStringLiteral("ArchiveClients"),
        {QStringLiteral("Reference"), QStringLiteral("First_Name"), QStringLiteral("Last_Name")},
        {QStringLiteral("Reference COLLATE NOCASE")},
        {{QStringLiteral("Reference"), QStringLiteral("Reference"), 1000},
         {QStringLiteral("Last Name"), QStringLiteral("Last_Name"), 1800},
         {QStringLiteral("First Name"), QStringLiteral("First_Name"), 1500}},
        this));
    // Rows are ordered by reference, so the first one at or after the box's text is the nearest
    // match. An empty archive has no row to show.
    if (paged()->rowCount() > 0)
        showRow(paged()->firstAtOrAfter(startText(PickTarget ? PickTarget->text() : QString())));
    return true;
}

void frmArchClientList::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (QLineEdit *box = PickTarget)
        box->setText(paged()->text(row, QStringLiteral("Reference")));
    // The window closes even when the box is gone; with no current row it stays open.
    unload();
}

bool frmArchClientList::gridKey(QKeyEvent *event)
{
    const int key = keyAsciiOf(event);
    // A key without a character code is reported as unhandled.
    if (key == 0)
        return false;
    jumpPaged(key);
    return true;
}

} // namespace archive
