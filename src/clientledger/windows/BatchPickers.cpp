/*
 * Makes the openers that the batch windows call with a line edit to bring up a list form for it;
 * no form opens until the returned lambda is run.
 */
#include "clientledger/windows/BatchPickers.h"

#include "clients/windows/frmMatterList.h"
#include "settings/windows/frmPayeeList.h"
#include "suppliers/windows/frmCreditorList.h"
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
    // The limits are captured by value because the opener may run after the caller's strings are
    // gone.
    return [from, to, banksOnly](QLineEdit *box) {
        widgets::frmNominalList::open(box, {from, to, banksOnly});
    };
}

posting::PickerOpener supplierPicker()
{
    return [](QLineEdit *box) { suppliers::frmCreditorList::open(box); };
}

} // namespace clientledger
