// The period model's writers and the month end (modPeriodRoutines). The month end's data steps are one
// unit: the closing balances, the next period, the reversal of the marked journals and the purge of
// deleted messages are all written or none is, and MANAGER's process code is put back on every path.
#pragma once

#include "common/Progress.h"
#include "platform/db/TransactionGuard.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace periodend {

// What a month end came to. Declined: a question answered No (or Cancel at a lock before the unit), or
// the reversal date not given;
// AlreadyClosed: period 13 or later; Failed: a data step failed and nothing of them was kept.
enum class MonthEndOutcome { NotManager, Declined, AlreadyClosed, OtherWindows, OtherUsers, Failed, Done };

// The window layer's part and the points a test stands in at.
struct MonthEndSeams
{
    // The date of the reversing journals (frmMonthDate); none abandons the month end before it writes.
    std::function<std::optional<QDate>()> askReverseDate;
    // Called once the new period is committed: the main window's caption.
    std::function<void()> periodChanged;
    // Called inside the unit after each data step (1 balances, 2 period, 3 reversals, 4 messages).
    std::function<void(int step)> afterStep;
    // Called with the main file once its compacted copy is made, before the file is compacted.
    std::function<void(const QString &file)> beforeCopyBack;
    // The progress window of the closing balances and of the compaction.
    common::ProgressSink progress;
};

// Tools > Periodic Routines > Month End.
MonthEndOutcome Run_Month_End(const MonthEndSeams &seams = {});

// The data steps, each one statement (or one per reversal line) inside the caller's unit. The balances
// show their progress, a step a statement, unless the chart is empty.
void Save_Period_Balances(platform::db::TransactionGuard &unit, int period,
                          const common::ProgressSink &progress = {});
// Period 0 (the year end) leaves the month alone. SystemMonth is the caller's to set once committed.
void Advance_Period(platform::db::TransactionGuard &unit, int period);
// Reverses every marked "JD"/"JC" nominal line into one new transaction dated `date` and clears every
// mark; the number is taken inside the unit only when there is a line to reverse.
void Post_Reversing_Journals(platform::db::TransactionGuard &unit, const QDate &date);
void Purge_Deleted_Messages(platform::db::TransactionGuard &unit);

// Whether any nominal line is marked for reversal.
bool Has_Reversing_Journals();

// "Tolvane Law. (v1.0.0)       Accounting Period: 3   March.      Practice".
QString Main_Caption();

// The period the main file holds, read on a connection of its own rather than on one whose unit failed.
// With `untilServerAnswers`, a server that cannot be reached is waited for (the program's Retry/Cancel
// question) until it answers or the user gives up. None when it could not be read.
std::optional<int> Period_Read_Back(bool untilServerAnswers);

} // namespace periodend
