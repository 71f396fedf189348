// The check every date box runs when it loses the focus or is validated.
#pragma once

#include <functional>

class QDate;
class QLineEdit;

namespace widgets {

// Rewrites the box's text as common::Check_Date_Format gives it and, when that refuses the text, says so.
// True when the box is empty or holds a valid date.
bool Check_Date_Format(QLineEdit *box);

// The period question for the date a box holds, asked once: a date the user has said Yes to is not asked
// about again each time the focus leaves the box or an action checks it, until the box's text changes.
bool Check_Trans_Date(QLineEdit *box, const QDate &date);

// The period question of a date the box has accepted, asked once the focus has gone where the user was going
// and what was typed after leaving the box has reached the box it was meant for: a question never takes
// keys meant for the box after it. `answered` hears the answer (at once, without a word, for a date already
// said Yes to); after a Yes the focus goes back where the user was going, after a No into the date box. A
// date already said No to is not deferred: `Declined_Trans_Date` tells, and the box's check asks again
// before the focus leaves.
void Ask_Trans_Date_After_Move(QLineEdit *box, const QDate &date, const std::function<void(bool)> &answered);
bool Declined_Trans_Date(const QLineEdit *box, const QDate &date);

// A date box's Validate once its format has passed: the question asked after the move
// (`Ask_Trans_Date_After_Move`), or at once for a date said No to, when a No keeps the focus in the box
// (false). `answered` hears each answer.
bool Accept_Trans_Date(QLineEdit *box, const QDate &date, const std::function<void(bool)> &answered);

// The Validate of an entry's date box, its question after the move: an empty box takes `entryDate`; the
// format check; `dateChecked` once the question is answered Yes (false until then, so that a posting's
// check asks), and `entryDate` takes the date said Yes to. The references must outlive the box.
bool Accept_Entry_Date(QLineEdit *box, QDate &entryDate, bool &dateChecked);

// The Validate of an entry's date box: an empty box takes `entryDate`; the format check, then the period
// question (common::Check_Trans_Date); `dateChecked` once the format passed, and `entryDate` takes an
// accepted date.
bool Check_Entry_Date(QLineEdit *box, QDate &entryDate, bool &dateChecked);

} // namespace widgets
