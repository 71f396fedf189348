// What the time windows read of the practice's settings: the fee earner's rates (kept by the fee earner
// window) and the time-entry settings (kept by the time-entry settings window and the preferences).
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "time/TimeValue.h"

#include <optional>

namespace timerec {

// The fee earner of the code (case-blind); none for an empty or unknown code.
std::optional<FeeEarnerRates> Load_Fee_Earner(const QString &code,
                                              platform::db::Connection &conn = common::DataConnection);

// SystemSettings.TimeRef, TimeWeekNum and TimeMultiplier: leave that box out of every entry.
struct TimeEntrySettings
{
    bool noReference = false;
    bool noWeekNumber = false;
    bool noMultiplier = false;
};
TimeEntrySettings Load_Time_Settings(platform::db::Connection &conn = common::DataConnection);

} // namespace timerec
