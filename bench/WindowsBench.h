// The program's own windows timed over a practice: what the user waits for, to its first paint.
#pragma once

#include <QString>

namespace bench {

// The globals a logged-in user leaves set (the practice's settings, the user, its rights, the font).
void logInForWindows();

struct PickerTimes
{
    int rows = 0;          // clients in the list
    double openByName = 0; // seconds, the mean over the typed texts of the best of the runs
    double openByReference = 0;
    double worstOpen = 0;
    double openCpu = 0;   // processor seconds of an opening, the mean over the texts of the least
    double typeAhead = 0; // one typed key in the open list, mean
    double worstKey = 0;
};
// The client picker opened from a child window at typed texts, by last name and by reference, and keys
// typed into it.
PickerTimes timeClientPicker(int runs);

struct MatterViewTimes
{
    double seconds = 0;    // best of the runs
    double cpuSeconds = 0; // processor seconds, the least of the runs
    int lines = 0;
    QString officeBalance; // the running balances on the last line, as shown
    QString clientBalance;
};
// The record window's transactions tab chosen for the matter, the running balances shown.
MatterViewTimes timeMatterView(const QString &matter, int runs);

} // namespace bench
