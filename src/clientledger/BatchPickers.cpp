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

posting::PickerOpener linkedPicker(const QString &window, const QString &what)
{
    return [window, what](QLineEdit *) { widgets::openLinkedWindow(window, widgets::LinkKind::New, what); };
}

} // namespace clientledger
