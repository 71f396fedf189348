#include "suppliers/windows/SupplierWindows.h"

#include "common/DataConnection.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/PostingAllowed.h"
#include "widgets/KeyPress.h"
#include "widgets/Placement.h"
#include "widgets/WindowLinks.h"

#include <QLineEdit>

namespace suppliers {

bool openPlacedSupplierWindow(const QString &name, common::WindowPlace &place, const QString &what)
{
    if (!widgets::openLinkedWindow(name, widgets::LinkKind::Child, what))
        return false;
    if (platform::ui::Form *window = platform::ui::Forms::find(name))
        widgets::Restore_Window_Place(*window, place);
    return true;
}

void makeSupplierBox(QLineEdit *box, QWidget *pickerButton)
{
    box->setMaxLength(6);
    widgets::filterKeys(box, widgets::KeyFilter::MakeCapsCapsOnly);
    if (pickerButton)
        platform::ui::setCausesValidation(pickerButton, false);
}

bool refuseWithoutRight(bool held)
{
    if (held)
        return false;
    platform::ui::MsgBox(QStringLiteral("You do not have the rights to run this task."),
                         platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                         QStringLiteral("Warning !!!"));
    return true;
}

bool mayPostSupplierEntry()
{
    return posting::Posting_Allowed(common::UserRights.SupTrans);
}

platform::db::Recordset openNominalAccount(const QString &code)
{
    return common::DataConnection.query(
        QStringLiteral("SELECT Code,Description,Balance FROM Nominal WHERE Code = ? AND Status <> ?"),
        {code, QStringLiteral("C")});
}

} // namespace suppliers
