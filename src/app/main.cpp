// Tolvane: the accounts program.
#include "common/StartUp.h"
#include "frmSplash.h"
#include "platform/os/SingleInstance.h"
#include "platform/printer/Fonts.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "setup/frmFindDataPath.h"

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));

    QString problem;
    if (!platform::printer::loadReportFonts(&problem)) {
        platform::ui::MsgBox(problem, platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbCritical);
        return 1;
    }

    platform::os::SingleInstance singleCopy;
    const common::StartUpWindows windows{setup::frmFindDataPath::choose, app::showSplash};
    if (!common::Main(singleCopy, windows))
        return 1;
    return app.exec();
}
