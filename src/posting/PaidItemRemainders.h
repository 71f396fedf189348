// Upgrade step 26's repair (datafiles/UpgradeSteps.h): the remainders older versions left on bill items that
// owe nothing gross, cleared through the ledger.
#pragma once

#include "platform/db/TransactionGuard.h"

namespace posting {

// Inside the file's unit: every bill item that owes nothing gross but keeps a net and a VAT remainder is set
// to owe 0 and 0; on the cash basis (the file's own VAT type) the VAT so taken off the items moves from
// suspense to control as the payment that settled them would have moved it, one line a VAT code under a
// number of its own dated today, so that suspense is again the items' outstanding VAT.
void Clear_Paid_Item_Remainders(platform::db::TransactionGuard &unit);

// Gives the start-up's step 26 this repair: called once by the program before it starts.
void Give_Upgrade_Repairs();

} // namespace posting
