/*
 * Lists the payee names through the shared keyed picker, with Name as the column for both the
 * starting row and the typed-character jump.
 */
#include "settings/windows/frmPayeeList.h"

#include "common/Globals.h"

#include <QLineEdit>

namespace settings {

using platform::db::Recordset;

frmPayeeList::frmPayeeList() : KeyedPickList(QStringLiteral("Name")) {}

void frmPayeeList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    openUnder(platform::ui::Forms::instance<frmPayeeList>(), box, adjust);
}

int frmPayeeList::startRow(const Recordset &rows, const QString &boxText)
{
    return KeyedPickList::startRow(rows, QStringLiteral("Name"), boxText);
}

bool frmPayeeList::Form_Load()
{
    // PayeeID settles ties, so payees with the same name keep a steady order.
    bindKeyedRows(
        common::DataConnection.query(QStringLiteral("SELECT Name FROM Payees ORDER BY Name, PayeeID")),
        {{QStringLiteral("Payee Name"), QStringLiteral("Name"), 4100, {}}});
    return true;
}

} // namespace settings
