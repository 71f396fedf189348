#include "clientledger/BatchPickers.h"

#include "clients/frmMatterList.h"
#include "settings/frmPayeeList.h"
#include "widgets/WindowLinks.h"

namespace clientledger {

posting::PickerOpener matterPicker()
{
    return [](QLineEdit *box) { clients::frmMatterList::open(box); };
}

posting::PickerOpener payeePicker()
{
    return [](QLineEdit *box) { settings::frmPayeeList::open(box); };
}

// The nominal and supplier pickers are opened by name: with none in the catalogue the user is told so.
posting::PickerOpener nominalPicker(const QString &, const QString &, bool)
{
    return [](QLineEdit *) {
        widgets::openLinkedWindow(QStringLiteral("frmNominalList"), widgets::LinkKind::New,
                                  QStringLiteral("Select account"));
    };
}

posting::PickerOpener supplierPicker()
{
    return [](QLineEdit *) {
        widgets::openLinkedWindow(QStringLiteral("frmCreditorList"), widgets::LinkKind::New,
                                  QStringLiteral("Supplier list"));
    };
}

} // namespace clientledger
