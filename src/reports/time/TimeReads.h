// The whole-ledger reads of the time reports, one statement each, named so that their plans can be checked.
#pragma once

#include <QString>

namespace timereports {

// Every matter of a range (two bounds) with its client and its time lines, in matter and date order.
QString timeLedgerRead();
// Every fee earner of a range with their lines of a week range (two bounds), a date range (two) or, for the
// write-offs, a date range and a type; the range's bounds last.
QString feeEarnerLinesRead(bool writeOffs, bool byWeek);

} // namespace timereports
