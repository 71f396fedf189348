// The check every entry window makes when it opens and before it posts: the user's right to the task, then
// that the year end is not in progress; the question before an entry is abandoned; and what follows every
// Update Ledgers.
#pragma once

#include <QString>

class QWidget;

namespace posting {

// The period text an entry window shows while the year end is in progress.
QString Year_End_Posting_Text();

// True when `hasRight` holds and the current period is at most 12; otherwise tells the user why (the
// rights text, or `periodText`) and returns false.
bool Posting_Allowed(bool hasRight, const QString &periodText = Year_End_Posting_Text());

// The window brought forward and `question` asked; true when the user answers No and keeps the entry.
bool Keep_Entry(QWidget &window, const QString &question);
// The same before a batch with entries is closed ("Any entries in this batch will be lost. ..."), with No
// the default: Enter keeps the entries.
bool Keep_Batch_Entries(QWidget &window);

// After Update Ledgers, posted or not: the focus back to `first`, and the program ends when this user's
// log-in has been taken over.
void Entry_Done(QWidget *first);

} // namespace posting
