/*
 * Fills a pick list with the suppliers' references and names, read afresh at each load, and opens
 * it for the text box that is to receive the choice.
 */
#include "suppliers/windows/frmCreditorList.h"

#include "common/Globals.h"
#include "platform/ui/Hourglass.h"

#include <QLineEdit>

namespace suppliers {

frmCreditorList::frmCreditorList() : KeyedPickList(QStringLiteral("Reference")) {}

void frmCreditorList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    openUnder(platform::ui::Forms::instance<frmCreditorList>(), box, adjust);
}

bool frmCreditorList::Form_Load()
{
    platform::ui::Hourglass wait;
    // The order ignores ASCII case, so "ab1" comes before "AC1"; a binary order would put capitals
    // first.
    bindKeyedRows(common::DataConnection.query(QStringLiteral(
                      "SELECT Reference, Name FROM Creditors ORDER BY Reference COLLATE NOCASE")),
                  {{QStringLiteral("Reference"), QStringLiteral("Reference"), 1095, {}},
                   {QStringLiteral("Supplier"), QStringLiteral("Name"), 2985, {}}});
    return true;
}

} // namespace suppliers
