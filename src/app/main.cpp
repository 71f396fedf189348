// Tolvane: the accounts program. For now it brings up its main window over the data folder it finds.
#include "datafiles/FileNames.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/os/SingleInstance.h"
#include "platform/printer/Fonts.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"

namespace {

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// The chosen data folder is the first line of DataPath.Dat; a new user starts on the default one.
QString findDataFolder()
{
    const QString dataPathFile = platform::os::configFolder() + QLatin1Char('/') + datafiles::kDataPathFile;
    if (platform::files::fileExists(dataPathFile)) {
        const QStringList lines = platform::files::readLines(dataPathFile);
        if (!lines.isEmpty() && !lines.first().trimmed().isEmpty())
            return lines.first().trimmed();
    }
    return platform::os::defaultDataFolder();
}

} // namespace

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    using platform::ui::MsgBox;
    using platform::ui::MsgButtons;
    using platform::ui::MsgIcon;

    platform::os::SingleInstance singleCopy;
    if (!singleCopy.tryAcquire()) {
        MsgBox(QStringLiteral("Tolvane Law is already running on this computer."), MsgButtons::vbOKOnly,
               MsgIcon::vbExclamation, QString());
        return 1;
    }

    QString problem;
    if (!platform::printer::loadReportFonts(&problem)) {
        MsgBox(problem, MsgButtons::vbOKOnly, MsgIcon::vbCritical, QString());
        return 1;
    }

    platform::os::setDataFolder(findDataFolder());
    platform::files::makeFolder(platform::os::dataFolder());

    frmMain mainWindow;
    mainWindow.setWindowTitle(platform::ui::productName());
    mainWindow.resize(1024, 720);
    if (!mainWindow.showModeless())
        return 1;
    return app.exec();
}

#include "main.moc"
