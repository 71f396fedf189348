/*
 * Reads the Help group of the installation's INI file into a HelpSettings, afresh on each call. A
 * default stands in where a key is absent; a key that is present but empty gives an empty text.
 */
#include "shell/InstallationSettings.h"

#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"

#include <QSettings>

namespace shell {

HelpSettings helpSettings()
{
    QSettings file(platform::files::joinPath(platform::os::programFolder(), kInstallationFileName),
                   QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Help"));
    HelpSettings help;
    help.makerSite =
        file.value(QStringLiteral("MakerSite"), QStringLiteral("https://www.tolvane.com")).toString();
    help.caseManagementName =
        file.value(QStringLiteral("CaseManagementName"), QStringLiteral("Cloud Case Management")).toString();
    help.caseManagementPage = file.value(QStringLiteral("CaseManagementPage"),
                                         QStringLiteral("https://www.tolvane.com/case-management"))
                                  .toString();
    help.remoteSupportPage =
        file.value(QStringLiteral("RemoteSupportPage"), QStringLiteral("https://support.tolvane.com/remote"))
            .toString();
    // Has no default. Blanks around the identifier are cut, so one made up of blanks counts as
    // empty.
    help.remoteSupportId = file.value(QStringLiteral("RemoteSupportId")).toString().trimmed();
    return help;
}

} // namespace shell
