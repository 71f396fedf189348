#include "clients/windows/frmClientList.h"

#include "common/Globals.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Hourglass.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace clients {

frmClientList::frmClientList() : ClientsPickList(4380, 2460, QRect(15, 15, 4335, 2415), true) {}

void frmClientList::open(QLineEdit *box, QLineEdit *referenceBox, int order, widgets::PickAdjust adjust)
{
    auto *list = platform::ui::Forms::instance<frmClientList>();
    list->ClientListOrder = order;
    list->PickTarget2 = referenceBox;
    openUnder(list, box, adjust);
}

QString frmClientList::sortFieldOf(int order)
{
    switch (order) {
    case 1:
        return QStringLiteral("Reference");
    case 2:
        return QStringLiteral("OldRef");
    case 3:
        return QStringLiteral("Last_Name");
    default:
        throw platform::runtime::InvalidProcedureCall();
    }
}

bool frmClientList::Form_Load()
{
    platform::ui::Hourglass wait;
    const int order = ClientListOrder;
    m_sortField = sortFieldOf(order);
    // Clients of one last name run by first name, as the name index holds them; the reference settles
    // the rest.
    QStringList sortOrder{order == 1 ? m_sortField + QStringLiteral(" COLLATE NOCASE") : m_sortField};
    if (order == 3)
        sortOrder << QStringLiteral("First_Name");
    if (order != 1)
        sortOrder << QStringLiteral("Reference COLLATE NOCASE");
    const PagedRows::Column first =
        order == 2 ? PagedRows::Column{QStringLiteral("Old Ref."), QStringLiteral("OldRef"), 975}
                   : PagedRows::Column{QStringLiteral("Reference"), QStringLiteral("Reference"), 975};
    bindPaged(new PagedRows(common::DataConnection, QStringLiteral("Client_Details"),
                            {QStringLiteral("Reference"), QStringLiteral("OldRef"),
                             QStringLiteral("First_Name"), QStringLiteral("Last_Name")},
                            sortOrder,
                            {first,
                             {QStringLiteral("Last Name"), QStringLiteral("Last_Name"), 1830},
                             {QStringLiteral("First Name"), QStringLiteral("First_Name"), 1275}},
                            this));
    const QString boxText = PickTarget ? PickTarget->text() : QString();
    // An empty box opens the list at its top, on clients without an old reference or name too.
    if (paged()->rowCount() == 0 || boxText.isEmpty())
        return true;
    // By name the typed text is taken as it is, in capitals; the names compare without regard to case.
    const QString start = order == 3 ? boxText.toUpper() : startText(boxText);
    showRow(paged()->firstAtOrAfter(start));
    return true;
}

void frmClientList::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString reference = paged()->text(row, QStringLiteral("Reference"));
    if (QLineEdit *box = PickTarget2) {
        // Emptied first, so the box's change runs even for the client it already holds.
        box->setText(QString());
        box->setText(reference);
    }
    unload();
}

bool frmClientList::gridKey(QKeyEvent *event)
{
    const int key = keyAsciiOf(event);
    if (key == 0)
        return false; // moving keys are the grid's
    jumpPaged(key);
    return true;
}

} // namespace clients
