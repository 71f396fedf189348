// What every time window checks for itself, whichever way it was opened: the TimeRec right, and for the
// windows that post, an open period of the current year. Each says why it refuses.
#pragma once

class QDate;
class QLineEdit;

namespace timerec {

// On opening: true (after the message) when the user may not open this window.
bool Time_Window_Refused(bool posts);
// Just before a posting: the same, once more.
bool Time_Posting_Refused();

// Matter boxes: an apostrophe or double quote is dropped, letters become capitals.
void matterKeys(QLineEdit *box);

// A date box of the time windows: an empty box takes `remembered`; a date that passes the format check is
// remembered. The period is asked about when the entry posts.
bool Check_Time_Date(QLineEdit *box, QDate &remembered);

} // namespace timerec
