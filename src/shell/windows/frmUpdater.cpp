/*
 * Checks for a newer version and lets the user start the updater that the check brought.
 * Form_Activate leads to checkOnce, which asks the site, keeps the updater's digest and enables
 * cmdUpdate according to the answer; cmdUpdate_Click compares the updater in the program folder
 * with that digest before starting it. The checking flag and stopCheck tie checkOnce to
 * Form_QueryUnload, which turns a close during the check into a request to stop.
 */
#include "shell/windows/frmUpdater.h"

#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/desktop/Desktop.h"
#include "platform/os/Folders.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "updater/engine/ProgramFiles.h"
#include "updater/engine/UpdateRun.h"
#include "updater/engine/VersionCheck.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace shell {

namespace ui = platform::ui;

frmUpdater::frmUpdater()
    : Form(nullptr), txtInfo(new QPlainTextEdit(this)),
      cmdUpdate(new QPushButton(QStringLiteral("Update"), this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      lblBackup(new QLabel(QStringLiteral("Always take a BACKUP before updating your software."), this))
{
    setWindowTitle(QStringLiteral("Check for updates"));
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    txtInfo->setReadOnly(true);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    cmdUpdate->setToolTip(QStringLiteral("Update program"));
    cmdCancel->setToolTip(QStringLiteral("Cancel"));
    cmdUpdate->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(txtInfo, 0, 0, 1, 3);
    layout->addWidget(lblBackup, 1, 0);
    layout->addWidget(cmdUpdate, 1, 1);
    layout->addWidget(cmdCancel, 1, 2);
    // Sizes are given in twips, 1440 to the inch: 6600 by 3600 is about 4.6 by 2.5 inches.
    resize(widgets::pixelsFromTwipsX(this, 6600), widgets::pixelsFromTwipsY(this, 3600));

    on(cmdUpdate, &QPushButton::clicked, &frmUpdater::cmdUpdate_Click);
    on(cmdCancel, &QPushButton::clicked, &frmUpdater::cmdCancel_Click);
}

bool frmUpdater::Form_Load()
{
    move(0, widgets::pixelsFromTwipsY(this, 1000));
    // A font size of zero or less leaves the window's own font in place.
    if (common::FontSize > 0)
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Stays off until checkOnce has an answer that allows the update.
    cmdUpdate->setEnabled(false);
    return true;
}

void frmUpdater::Form_Activate()
{
    // The check runs with the window showing, so that Cancel can stop a download.
    if (!checked)
        checkOnce();
}

void frmUpdater::checkOnce()
{
    // Set before anything else, so that an activation arriving during the check or after a message
    // box does not start a second one. A failed check is therefore not repeated by this window
    // object.
    checked = true;
    // Without a site's key nothing it publishes could be verified: there is nothing to ask it.
    const updater::UpdateSite site = updater::updateSite();
    // Leaves with cmdUpdate still disabled. The paragraph about the package is added only when
    // installingPackage names one for the program folder.
    if (site.publicKey.isEmpty()) {
        const QString package = updater::installingPackage(platform::os::programFolder());
        txtInfo->setPlainText(
            QStringLiteral("No update site has been set for this installation.") +
            (package.isEmpty() ? QString()
                               : QStringLiteral("\n\nThis installation is the package %1: it is updated by "
                                                "installing the new package from the office's update site.")
                                     .arg(package)));
        ui::MsgBox(QStringLiteral("No update site has been set for this installation, so updates cannot be "
                                  "checked.") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("The site's address and key are set in ") +
                       updater::updateSettingsFile() + QStringLiteral("."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Check for updates"));
        return;
    }
    txtInfo->setPlainText(QStringLiteral("Checking Version...."));
    updater::CheckResult check;
    {
        // The inner block ends the hourglass before a message box can open or the window unloads.
        ui::Hourglass busy;
        checking = true;
        check = updater::checkForUpdate(site, platform::os::programFolder(), common::Get_Windows_Version(),
                                        updater::runningVersionCode(), &stopCheck);
        // Must be cleared before the unload below: while it is true, Form_QueryUnload cancels the
        // closing.
        checking = false;
    }
    // The request is tested as well as the result, because it may come just as the check ends in
    // some other way. The user's close was put off by Form_QueryUnload, so it is carried out here.
    if (check.end.kind == updater::RunEnd::Kind::Cancelled || stopCheck.requested()) {
        unload();
        return;
    }
    // Kept for cmdUpdate_Click, which has to know which updater this check accepted.
    updaterDigest = check.updaterDigest;
    cmdUpdate->setEnabled(check.updateAllowed);
    txtInfo->setPlainText(check.lines.join(QLatin1Char('\n')));
    // A refusal is tested before a failure, so at most one message appears, and the refusal with
    // its own reason comes first.
    if (check.end.kind == updater::RunEnd::Kind::Refused)
        ui::MsgBox(QStringLiteral("The update was refused.  ") + check.end.reason, ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Error!!!"));
    else if (check.failed)
        ui::MsgBox(QStringLiteral("Unable to contact server.  Please check your internet connection."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Error!!!"));
}

void frmUpdater::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // Closed while the check downloads: the download stops, and the window goes once the check has ended.
    if (checking) {
        // The window has to outlive the call in checkOnce, which holds a pointer to stopCheck. So
        // the close is cancelled here, and checkOnce unloads the window after checkForUpdate
        // returns.
        stopCheck.request();
        cancel = true;
    }
}

void frmUpdater::cmdUpdate_Click()
{
    // The file is compared with the digest at the click, since it may have changed on disk after
    // the check. If it does not match, nothing is started and the window stays open.
    const QString folder = platform::os::programFolder();
    if (!updater::updaterVerified(folder, updaterDigest)) {
        ui::MsgBox(QStringLiteral("The downloaded update program could not be verified as the maker's, so it "
                                  "has not been started."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Error!!!"));
        return;
    }
    // Whether it started is not followed: the window closes either way.
    platform::desktop::startProgram(folder + QLatin1Char('/') + updater::kUpdaterFileName,
                                    {QStringLiteral("L1")}, folder);
    unload();
}

// During a check this unload is turned by Form_QueryUnload into a request to stop; at other times
// the window closes.
void frmUpdater::cmdCancel_Click()
{
    unload();
}

} // namespace shell
