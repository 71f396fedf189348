// The main window as a user sees it after logging in: the left toolbar with the client tasks, the greyed
// ones drawn in grey. TOLVANE_SHOT names a PNG file to keep the picture in.
#include "ShellFixture.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "shell/SettingsFile.h"

#include <QImage>
#include <QListWidget>
#include <QPixmap>

using namespace shelltest;

namespace {

class ScreenTest : public ShellTest
{
};

TEST_F(ScreenTest, TheLeftToolbarShowsTheTasksGreyedByRights)
{
    setUpPractice();
    platform::files::writeLines(platform::files::joinPath(configFolder(), shell::kSettingsFileName),
                                {"[Logo    ]=1", "[Toolbar ]=1", "[LargeFon]=1", "[Font    ]=1",
                                 "[Toolleft]=1", "[DefaultP]=0", "[LastPrn ]=", "[PVzoom  ]=3"});
    common::Rights rights = allRights();
    rights.CliTrans = false;
    rights.Archive = false;
    logIn(QStringLiteral("ANN"), rights);
    shell::frmMain &m = showMain();
    common::Load_System_Settings();
    m.Apply_User_Rights();
    m.Set_Current_Year_Caption();
    m.moduleLeftClick(shell::Clients);
    ASSERT_EQ(m.visibleToolbar(), 2);

    const QImage shot = m.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (const QByteArray path = qgetenv("TOLVANE_SHOT"); !path.isEmpty())
        shot.save(QString::fromLocal8Bit(path));
    // A greyed task is drawn in the grey text colour, a live one is not.
    EXPECT_EQ(m.lsvSubmenu->item(3)->foreground().color(),
              m.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_NE(m.lsvSubmenu->item(0)->foreground().color(),
              m.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_FALSE(m.module(shell::Archive).grey->isHidden());
}

} // namespace
