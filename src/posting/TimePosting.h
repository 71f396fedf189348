// Posting recorded time as time charged ("UI"): a line on the matter's time ledger raising its time balance,
// with time control "7503" debited and time suspense "7504" credited by the same value. No VAT. Each entry is
// one transaction of one line (SubNumber 0) in a unit of its own, by the protocol of RowPosting.h.
//
// The callers validate the entries and work out their values; the posters refuse, before anything is written
// or numbered, an entry whose units, week, multiplier or minutes do not fit the data files' 16-bit counts
// (Overflow) or whose date or multiplier is no date or number (Type mismatch).
#pragma once

#include "posting/EntryBatch.h"
#include "posting/RowPosting.h"

namespace posting {

// SystemSettings.TimeUnit: the minutes in one time unit; 0 when there is no settings row.
int Get_Time_Unit(platform::db::Connection &conn = common::DataConnection);

// Posts a time sheet for one fee earner; each row's minutes are its units times MinutesPerUnit. TransType
// is "UI". On return Sheet holds exactly the rows that were not posted, as Post_Client_Batch; a refused
// entry (Refused, with the error's number) stays and the rest of the sheet is posted.
BatchResult Post_Time_Sheet(TimeSheet &Sheet, TransType TransType, const QString &FeeEarner,
                            int MinutesPerUnit, platform::db::Connection &conn = common::DataConnection);

// One entry of the single-entry windows: TheDate as typed, the counts as worked out.
struct TimeEntry
{
    QString FeeEarner;
    QString Matter;
    QString TheDate;
    QString Details;
    QString Reference;
    int WeekNumber = 0;
    int Units = 0;
    int Minutes = 0;
    Currency ChargeValue;
    Currency CostValue;
    int Multiplier = 1;
};

// Posts one entry ("UI"). The answer says whether it was posted (posted(), with its number) and otherwise
// why not, so a window files or clears the entry only when it was.
RowResult Post_Time_Entry(const TimeEntry &Entry, platform::db::Connection &conn = common::DataConnection);

} // namespace posting
