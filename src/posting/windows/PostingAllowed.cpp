/*
 * Guards an entry from opening to update, speaking to the user through message boxes.
 * Posting_Allowed tests the right before the period, so a user without the right sees the rights
 * message alone. Both Keep questions run through one helper and differ in text and default button.
 */
#include "posting/windows/PostingAllowed.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/MessageBox.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace posting {

using namespace platform::ui::boxes;

QString Year_End_Posting_Text()
{
    return QStringLiteral("No entries can be posted while the year end is in progress.");
}

bool Posting_Allowed(bool hasRight, const QString &periodText)
{
    if (!hasRight) {
        MsgBox(QStringLiteral("You do not have the rights to run this task."), MsgButtons::vbOKOnly,
               MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return false;
    }
    // Period 12 still passes; 13 is the first value refused, with the caller's period text.
    if (common::Get_Current_Period() > 12) {
        MsgBox(periodText, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return false;
    }
    return true;
}

namespace {

// True means stay: No maps to true, so a caller may abandon the entry only on false.
bool keep(QWidget &window, const QString &question, MsgDefault defaultButton)
{
    window.raise();
    // In an MDI area the window sits inside a frame, and raising the window alone would not bring
    // that frame above its siblings.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window.parentWidget()))
        frame->raise();
    return MsgBox(question, MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Warning!"),
                  defaultButton) == MsgResult::vbNo;
}

} // namespace

bool Keep_Entry(QWidget &window, const QString &question)
{
    return keep(window, question, MsgDefault::vbDefaultButton1);
}

bool Keep_Batch_Entries(QWidget &window)
{
    return keep(window,
                QStringLiteral("Any entries in this batch will be lost. Are you sure you want to exit?"),
                MsgDefault::vbDefaultButton2);
}

void Entry_Done(QWidget *first)
{
    first->setFocus(Qt::OtherFocusReason);
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

} // namespace posting
