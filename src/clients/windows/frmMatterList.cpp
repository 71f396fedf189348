/*
 * Loading hands the matter table on the shared connection to the base list, which then calls back
 * through showListClient. That hook lands in Show_List_Client, which takes the client reference of
 * the highlighted row and looks up the label text with a query of its own.
 */
#include "clients/windows/frmMatterList.h"

#include "common/Globals.h"
#include "platform/ui/Hourglass.h"

#include <QLabel>

namespace clients {

frmMatterList::frmMatterList() = default;

void frmMatterList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    openUnder(platform::ui::Forms::instance<frmMatterList>(), box, adjust);
}

QString frmMatterList::clientLabelOf(const QString &clientRef)
{
    const platform::db::Recordset client = common::DataConnection.query(
        QStringLiteral("SELECT First_Name,Last_Name,Address1 FROM Client_Details WHERE Reference COLLATE "
                       "NOCASE = ? COLLATE NOCASE"),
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
    return loadMatters(common::DataConnection, QStringLiteral("Matter_Details"));
}

void frmMatterList::Show_List_Client()
{
    QString clientRef;
    // With no highlighted client the label keeps its text; a reference without a client row clears
    // it.
    if (highlightedClient(clientRef))
        labClientDetails->setText(clientLabelOf(clientRef));
}

} // namespace clients
