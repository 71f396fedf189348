// What an installation sets rather than the program: the maker's web pages of the Help menu and the
// practice's remote-support identifier. Read from Installation.ini in the program folder, group [Help];
// a missing key takes the maker's own default.
#pragma once

#include <QString>

namespace shell {

inline const QString kInstallationFileName = QStringLiteral("Installation.ini");

struct HelpSettings
{
    QString makerSite;          // MakerSite: shown as the caption of its menu entry too
    QString caseManagementName; // CaseManagementName: the caption of the case-management entry
    QString caseManagementPage; // CaseManagementPage
    QString remoteSupportPage;  // RemoteSupportPage: "?eid=" and the identifier are put after it
    QString remoteSupportId;    // RemoteSupportId: a GUID of 36 characters; empty when none was given
};

HelpSettings helpSettings();

} // namespace shell
