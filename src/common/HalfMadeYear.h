// A year end in a data folder whose unit committed and that stopped before its steps after the commit (the
// earlier years' files put in place, the new year compacted into the main file's, the counters, period 1)
// leaves the main file at period 14: a half-made new year. The next start finishes those steps before
// anything else opens the data; until they are done no unit of the program writes into it (a posting, a
// record save, a period routine): the unit runner's gate refuses it, and the handler says what to do. On a
// server the year end is one unit that opens period 1 itself, so no year is ever left half made there.
#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace common {

// The native code of a unit refused by the gate (a DbError of ErrorCategory::Other).
inline constexpr char kHalfMadeYearCode[] = "TOLVANE_HALF_MADE_YEAR";

// What a unit refused by the gate is told.
QString Half_Made_Year_Text();

// The gate (platform::db::setUnitGate), installed by the program's error handling: throws the refusal for a
// unit that begins on DataConnection in a data folder whose main file is at period 14, unless this thread
// is inside a HalfMadeYearLetIn.
void Refuse_Half_Made_Year(platform::db::Connection &conn);

// While it lives, this thread's units pass the gate: the year end's own steps after its commit, their
// finishing at a start, and the marks that write nothing of the books: a user's login and logout,
// MANAGER's task, the program's version.
class HalfMadeYearLetIn
{
public:
    HalfMadeYearLetIn();
    ~HalfMadeYearLetIn();
    HalfMadeYearLetIn(const HalfMadeYearLetIn &) = delete;
    HalfMadeYearLetIn &operator=(const HalfMadeYearLetIn &) = delete;
};

// The start-up's step, with DataConnection open on the main file of a data folder: a half-made year is
// finished (its data held for it alone, as the year end held it) and the user told so; true then, and when
// there is nothing to finish. False once the user has been told why it cannot be finished now (another
// program has the data open, or a step failed) and what to do: the program then opens nothing else, and
// DataConnection is closed. Throws DbError only when the data cannot be held.
bool Finish_Stopped_Year_End();

} // namespace common
