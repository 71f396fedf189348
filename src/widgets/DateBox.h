// The check every date box runs when it loses the focus or is validated.
#pragma once

class QLineEdit;

namespace widgets {

// Rewrites the box's text as common::Check_Date_Format gives it and, when that refuses the text, says so.
// True when the box is empty or holds a valid date.
bool Check_Date_Format(QLineEdit *box);

} // namespace widgets
