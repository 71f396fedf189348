// Tolvane: the accounts program.
#include "common/Globals.h"
#include "common/StartUp.h"
#include "platform/files/FileOps.h"
#include "platform/os/SingleInstance.h"
#include "platform/printer/Fonts.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "posting/PaidItemRemainders.h"
#include "setup/windows/frmFindDataPath.h"
#include "shell/windows/Splash.h"

#include <QDir>
#include <QIcon>

#include <cstdlib>

namespace {

// The shared connection is a global: it must close while the database layer's own state is still there,
// also when Qt ends the process itself (a display that went away).
void closeDataFiles()
{
    common::DataConnection.close();
}

} // namespace

int main(int argc, char **argv)
{
    // Whatever library makes a file from here on, other accounts of this computer get no access to it.
    platform::files::closeToOtherAccounts();
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    // Every window, the child windows included, shows the program's own icon rather than the toolkit's.
    QApplication::setWindowIcon(
        QIcon(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tolvane.png"))));

    QString problem;
    if (!platform::printer::loadReportFonts(&problem)) {
        platform::ui::MsgBox(problem, platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbCritical);
        return 1;
    }

    // The start-up's repairs that post through the ledger, which lies above the upgrade steps.
    posting::Give_Upgrade_Repairs();
    platform::os::SingleInstance singleCopy;
    const common::StartUpWindows windows{setup::frmFindDataPath::choose, [] {
                                             if (!shell::startSplash())
                                                 QCoreApplication::exit(1);
                                         }};
    const bool started = common::Main(singleCopy, windows);
    // Registered once the database layer has made its state, so it runs before that state goes.
    std::atexit(closeDataFiles);
    if (!started)
        return 1;
    return app.exec();
}
