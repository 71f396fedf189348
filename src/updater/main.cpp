// TolvaneUpdater: replaces the accounts program's files with a newer version.
#include "platform/ui/ErrorGuard.h"
#include "updater/lib/frmMain.h"
#include "updater/lib/modStartup.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TolvaneUpdater"));
    // mid(1) drops the program's own name, so a start with L1 passes just "L1".
    updater::frmMain *window = updater::Updater_Main(QCoreApplication::arguments().mid(1));
    if (!window)
        return 0;
    // Connected before exec() starts the event loop, so unloading the window ends the process.
    QObject::connect(window, &platform::ui::Form::unloaded, &app, &QCoreApplication::quit);
    return app.exec();
}
