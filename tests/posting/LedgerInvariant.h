// The ledger invariant every posting must keep: each matter's office, client and time balance, each nominal
// account's and each supplier's balance equals the sum of its ledger lines (memo lines move nothing; a
// nominal line counts Net, Vat or Net + Vat by its account's TransType), and every ledger line points to a
// transaction line and to an account that exists; a bill item that owes nothing gross owes 0 and 0. Posters'
// tests call it after every posting.
#pragma once

#include "platform/db/Connection.h"

namespace postingtest {

// Adds a test failure for every account or line that breaks the invariant, naming it.
void expectLedgerInvariant(platform::db::Connection &conn);

} // namespace postingtest
