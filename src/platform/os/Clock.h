// The system's clock. Tests pin it so "today" is the same on every run.
#pragma once

#include <QDate>
#include <QDateTime>

namespace platform::os {

// Local date and time, whole seconds; the pinned moment when one is set.
QDateTime now();
QDate today();

// Fixes now() and today() until unpinClock(); the moment does not advance.
void pinClock(const QDateTime &moment);
void unpinClock();

// Blocks the calling thread for the given seconds without processing events, so no window reacts
// meanwhile. Measured on a steady clock, so it ignores a pinned clock and changes of the time of day.
void Wait_Seconds(float seconds);

} // namespace platform::os
