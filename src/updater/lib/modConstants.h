// The updater's program-wide values: the product it updates, chosen by its command line, and whether
// the update has been done.
#pragma once

#include <QString>

namespace updater {

extern QString ProductName; // "Tolvane Law" (L1) or "Tolvane Property" (P1)
extern QString ProductCode; // "L" or "P": the download folder
extern bool UpdateDone;     // every listed file is in place

// Back to the values before a start (tests).
void resetConstants();

} // namespace updater
