/*
 * Holds the checks and key rules the time windows share. Opening a window and posting from it go
 * through one refusal test, so a window left open past the year end is stopped when it posts.
 */
#include "time/windows/TimeWindows.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/MessageBox.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"

#include <QDate>
#include <QLineEdit>

namespace timerec {

namespace ui = platform::ui;

namespace {

bool refusedFor(bool posts)
{
    if (!common::UserRights.TimeRec) {
        ui::MsgBox(QStringLiteral("You do not have the rights to run this task."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return true;
    }
    // Period 12 still posts; 13 is refused, as is any period outside the current year.
    if (posts && (!common::InCurrentYear || common::Get_Current_Period() > 12)) {
        ui::MsgBox(QStringLiteral("Time cannot be posted once the year has ended."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return true;
    }
    return false;
}

} // namespace

bool Time_Window_Refused(bool posts)
{
    return refusedFor(posts);
}

bool Time_Posting_Refused()
{
    return refusedFor(true);
}

void matterKeys(QLineEdit *box)
{
    // The key is changed in place, and 0 drops it. Only a to z are shifted: 'a' (97) less 32 gives
    // 'A' (65).
    widgets::onKeyPress(box, box, [](int &key) {
        if (key == '\'' || key == '"')
            key = 0;
        else if (key >= 'a' && key <= 'z')
            key -= 'a' - 'A';
    });
}

// An empty box is filled first and then checked like typed text. A refused date leaves
// `remembered` unchanged.
bool Check_Time_Date(QLineEdit *box, QDate &remembered)
{
    if (box->text().isEmpty())
        box->setText(remembered.toString(QStringLiteral("dd/MM/yyyy")));
    if (!widgets::Check_Date_Format(box))
        return false;
    remembered = platform::runtime::CDate(box->text());
    return true;
}

} // namespace timerec
