#include "clientledger/BatchPickers.h"

#include "clients/frmMatterList.h"
#include "settings/frmPayeeList.h"
#include "widgets/WindowLinks.h"
#include "widgets/frmNominalList.h"

namespace clientledger {

posting::PickerOpener matterPicker()
{
    return [](QLineEdit *box) { clients::frmMatterList::open(box); };
}

posting::PickerOpener payeePicker()
{
    return [](QLineEdit *box) { settings::frmPayeeList::open(box); };
}

posting::PickerOpener nominalPicker(const QString &from, const QString &to, bool banksOnly)
{
    return [from, to, banksOnly](QLineEdit *box) {
        widgets::frmNominalList::open(box, {from, to, banksOnly});
    };
}

// The supplier picker is opened by name: with none in the catalogue the user is told so.

posting::PickerOpener supplierPicker()
{
    return [](QLineEdit *) {
        widgets::openLinkedWindow(QStringLiteral("frmCreditorList"), widgets::LinkKind::New,
                                  QStringLiteral("Supplier list"));
    };
}

} // namespace clientledger
