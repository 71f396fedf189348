// The pickers the client ledger's batch windows open, from the folders below the shell.
#pragma once

#include "posting/windows/BatchWindow.h"

namespace clientledger {

// The matter picker; the account and supplier lists of ledgers not here yet say so.
posting::PickerOpener matterPicker();
posting::PickerOpener payeePicker();
posting::PickerOpener linkedPicker(const QString &window, const QString &what);

} // namespace clientledger
