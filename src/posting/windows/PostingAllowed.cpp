#include "posting/windows/PostingAllowed.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/MessageBox.h"

namespace posting {

using platform::ui::MsgBox;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;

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
    if (common::Get_Current_Period() > 12) {
        MsgBox(periodText, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return false;
    }
    return true;
}

} // namespace posting
