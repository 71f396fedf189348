/*
 * Fills a pick list from the Users table and makes it behave as modal: open puts a fresh window
 * under the caller's box, then spins a local event loop until that window unloads.
 */
#include "settings/windows/frmUserList.h"

#include "common/Globals.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>

namespace settings {

using platform::db::Recordset;

frmUserList::frmUserList() : KeyedPickList(QStringLiteral("UserName"))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void frmUserList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    // The window deletes itself on close. The QPointer then turns null, so the test below does not
    // reach into a deleted object.
    QPointer<frmUserList> list = new frmUserList;
    openUnder(list, box, adjust);
    // Modal from any opener: the caller goes on with the name in the box.
    if (list && list->isLoaded()) {
        QEventLoop wait;
        connect(list, &Form::unloaded, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

int frmUserList::startRow(const Recordset &rows, const QString &boxText)
{
    return KeyedPickList::startRow(rows, QStringLiteral("UserName"), boxText);
}

bool frmUserList::Form_Load()
{
    // NOCASE sorts "adams" beside "Adams" instead of after every capital.
    bindKeyedRows(common::DataConnection.query(
                      QStringLiteral("SELECT UserName,FullName FROM Users ORDER BY UserName COLLATE NOCASE")),
                  {{QStringLiteral("User Name"), QStringLiteral("UserName"), 1500, {}},
                   {QStringLiteral("Full Name"), QStringLiteral("FullName"), 2595, {}}});
    return true;
}

} // namespace settings
