/*
 * Brings the main window up and takes it down again. Form_Load installs a year-menu hook, sets
 * default fonts and captions, and lets the settings load before the font is applied. When the
 * window closes, Form_QueryUnload may refuse, and Form_Unload then restores the hook, saves the
 * settings and closes the data connection. Both closing steps read the flag that endAtOnce sets,
 * which skips the questions and the saving.
 */
#include "shell/windows/frmMain.h"

#include "common/DataConnection.h"
#include "platform/ui/MessageBox.h"
#include "shell/ShellRecords.h"
#include "shell/windows/MainMenus.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QFont>
#include <QPushButton>

namespace shell {

// ---- Start-up -------------------------------------------------------------------------------------------

bool frmMain::Form_Load()
{
    setWindowTitle(platform::ui::productName());
    // The lambda looks the window up on every call instead of capturing this, so a call that finds
    // no frmMain does nothing.
    m_previousYearHook = common::setYearMenusHook([](const common::YearMenus &menus) {
        if (frmMain *main = Forms::find<frmMain>())
            main->applyYearMenus(menus);
    });
    setMinimumSize(widgets::pixelsFromTwipsX(this, 8500), widgets::pixelsFromTwipsY(this, 6000));
    // The three fonts the settings name, as this desktop has them.
    QFont::insertSubstitution(kFontAriel, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(kFontSegoe, QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(kFontSansSerif, QStringLiteral("Nimbus Sans"));

    // These defaults must come before Load_Settings_File, so that whatever it sets wins;
    // applyMainFont has to follow both.
    common::FontSize = 8;
    common::FontName = kFontAriel;
    common::ToolbarLeft = false;
    menuEntry(QStringLiteral("mnuViewAriel"))->setChecked(true);

    menuEntry(QStringLiteral("mnuSettingsFee"))
        ->setText(QStringLiteral("&") + FeeEarnerTerm + QStringLiteral("s"));
    menuEntry(QStringLiteral("mnuSettingsMat"))
        ->setText(QStringLiteral("&") + MatterTypeTerm + QStringLiteral("s"));
    menuEntry(QStringLiteral("mnuMatterSearch"))->setText(MatterTerm + QStringLiteral(" Search"));

    const QString clientsTip = QStringLiteral("Clients/") + MatterTerm + QStringLiteral(" details");
    const QString archiveTip =
        QStringLiteral("Archived clients/") + MatterTerm.toLower() + QStringLiteral("s");
    module(Clients).top->setToolTip(clientsTip);
    module(Clients).left->setToolTip(clientsTip);
    module(Archive).top->setToolTip(archiveTip);
    module(Archive).left->setToolTip(archiveTip);

    Load_Settings_File();
    applyMainFont();
    takeBorders(90);
    return true;
}

// ---- Exit -----------------------------------------------------------------------------------------------

void frmMain::endAtOnce()
{
    m_endedAtOnce = true;
    unload(platform::ui::UnloadMode::Code);
}

// The order matters: log-out is last because every test above it can still keep the program
// running with the user at work.
void frmMain::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    if (common::QuitRequested || m_endedAtOnce)
        return;
    if (!common::InCurrentYear) {
        MsgBox(QStringLiteral("You must return to the current years accounts before exiting the system."),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Tolvane Law"));
        cancel = true;
        return;
    }
    if (!Forms::closeAll(platform::ui::UnloadMode::MainExit)) {
        cancel = true;
        return;
    }
    // The reminder's buttons set CancelExit; its close box leaves it as it was.
    if (isWindowAvailable(QStringLiteral("frmBackup")))
        openWindow(QStringLiteral("frmBackup"), OpenKind::Modal);
    if (CancelExit) {
        cancel = true;
        return;
    }
    // This has to happen here, since Form_Unload closes the connection that the log-out writes
    // through.
    if (common::DataConnection.isOpen() && !common::CurrentUser.isEmpty()) {
        // A write that fails has told the user why; the exit goes on, as the user asked.
        logUserOut(common::DataConnection, common::CurrentUser);
    }
}

void frmMain::Form_Unload()
{
    common::setYearMenusHook(std::move(m_previousYearHook));
    // An exit through QuitRequested still saves the settings; only endAtOnce leaves them
    // unwritten.
    if (!m_endedAtOnce)
        Save_Settings_File();
    if (common::DataConnection.isOpen())
        common::DataConnection.close();
}

} // namespace shell
