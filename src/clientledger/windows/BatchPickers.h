// The pickers the client ledger's batch windows open, from the folders below the shell.
#pragma once

#include "posting/windows/BatchWindow.h"

namespace clientledger {

posting::PickerOpener matterPicker();
posting::PickerOpener payeePicker();
// The nominal accounts from..to (as text), bank accounts only when asked.
posting::PickerOpener nominalPicker(const QString &from, const QString &to, bool banksOnly);
posting::PickerOpener supplierPicker();

} // namespace clientledger
