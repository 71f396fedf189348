/*
 * Tests the running process first, then the argument, and only then creates and shows the window,
 * so a refused start builds no form. The product values are set before the window exists.
 */
#include "updater/lib/modStartup.h"

#include "platform/ui/Form.h"
#include "updater/engine/ProgramFiles.h"
#include "updater/lib/frmMain.h"
#include "updater/lib/modConstants.h"
#include "updater/lib/modProcs.h"

namespace updater {

frmMain *Updater_Main(const QStringList &arguments)
{
    if (!Is_Program_Running(kAccountsProcessName))
        return nullptr;
    UpdateDone = false;
    // The whole command line, exactly: one argument, case and blanks as they stand.
    const QString line = arguments.size() == 1 ? arguments.first() : QString();
    // Given both "L1" and "P1", line is empty and matches neither branch, so the result is
    // nullptr.
    if (line == QLatin1String("L1")) {
        ProductName = QStringLiteral("Tolvane Law");
        ProductCode = QStringLiteral("L");
    } else if (line == QLatin1String("P1")) {
        ProductName = QStringLiteral("Tolvane Property");
        ProductCode = QStringLiteral("P");
    } else {
        return nullptr;
    }
    frmMain *window = platform::ui::Forms::instance<frmMain>();
    if (!window->showModeless())
        return nullptr;
    return window;
}

} // namespace updater
