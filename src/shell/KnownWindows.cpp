// The windows and routines built so far, by the names the menus and the task list use. A subsystem's
// windows are added here when they land; the shell tests list what is still missing.
#include "shell/WindowCatalogue.h"

#include "common/Compacting.h"

namespace shell {

void registerKnownWindows()
{
    registerRoutine(QStringLiteral("Compact_Data_Files"), [] { common::Compact_Data_Files(); });
}

} // namespace shell
