// The check every entry window makes when it opens and before it posts: the user's right to the task, then
// that the year end is not in progress.
#pragma once

#include <QString>

namespace posting {

// The period text an entry window shows while the year end is in progress.
QString Year_End_Posting_Text();

// True when `hasRight` holds and the current period is at most 12; otherwise tells the user why (the
// rights text, or `periodText`) and returns false.
bool Posting_Allowed(bool hasRight, const QString &periodText = Year_End_Posting_Text());

} // namespace posting
