// The time side of a generated practice, after its postings: the fee earners' grades and departments (and
// their code lists), the matters' budgets, and the time windows' and the billing's own postings over the
// open time entries: some matters' older time written off ("UL"), some entries moved to another matter
// ("UD" on it, one "UC" credit on the first), some billed ("UB") on a bill of their value in costs, as the
// Issue Costs window bills picked time. Draws on its own dice, so the postings before it stay as they were.
#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QStringList>

namespace bench {

struct TimeFacts
{
    int writtenOff = 0;  // matters with a write-off
    int transferred = 0; // matters with time moved off them
    int billed = 0;      // matters with time billed
};

// `matters` are the practice's matters (the transfers' targets), `firstDay` to `lastDay` the days a
// posting may take (the period they are posted in).
TimeFacts generateTimeLedger(platform::db::Connection &conn, const QStringList &matters,
                             const QDate &firstDay, const QDate &lastDay, quint64 seed, int group);

} // namespace bench
