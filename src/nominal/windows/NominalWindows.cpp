#include "nominal/windows/NominalWindows.h"

#include "common/DataConnection.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "widgets/Placement.h"
#include "widgets/WindowLinks.h"

namespace nominal {

bool openNominalWindow(const QString &name, common::WindowPlace *place, const QString &what)
{
    if (!widgets::openLinkedWindow(name, widgets::LinkKind::Child, what))
        return false;
    if (platform::ui::Form *window = platform::ui::Forms::find(name); window && place)
        widgets::Restore_Window_Place(*window, *place);
    return true;
}

bool nominalTaskAllowed(std::initializer_list<Right> anyOf, bool postsEntries)
{
    bool holds = false;
    for (Right r : anyOf)
        holds = holds || common::UserRights.*r;
    if (!holds || !common::UserRights.NominalLedger) {
        platform::ui::MsgBox(QStringLiteral("You do not have the rights to run this task."),
                             platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                             QStringLiteral("Warning !!!"));
        return false;
    }
    if (postsEntries && common::Get_Current_Period() > 12) {
        platform::ui::Beep();
        return false;
    }
    return true;
}

bool nominalRecordAllowed()
{
    return nominalTaskAllowed({&common::Rights::NomUpdateRec, &common::Rights::NomViewRec}, false);
}

bool nominalPostingAllowed()
{
    return nominalTaskAllowed({&common::Rights::NomTrans}, true);
}

} // namespace nominal
