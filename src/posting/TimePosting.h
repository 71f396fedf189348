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

// Posts one entry ("UI"); TheDate is as typed. The answer says whether it was posted (posted(), with its
// number) and otherwise why not, so a window files or clears the entry only when it was.
RowResult Post_Time_Entry(const QString &FeeEarner, const QString &Matter, const QString &TheDate,
                          const QString &Details, const QString &Reference, int WeekNumber, int Units,
                          int Minutes, Currency ChargeValue, Currency CostValue, int Multiplier,
                          platform::db::Connection &conn = common::DataConnection);

} // namespace posting
