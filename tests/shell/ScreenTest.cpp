// The main window as a user sees it after logging in: the left toolbar with the client tasks, the greyed
// ones drawn in grey. TOLVANE_SHOT names a PNG file to keep the picture in.
#include "ShellFixture.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "shell/SettingsFile.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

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

// A right click on either bar, either picture or the frame around them opens no menu, so nothing can show
// both bars at once; the View menu alone chooses which is shown.
TEST_F(ScreenTest, ARightClickOnABarOrAPictureOpensNothing)
{
    setUpPractice();
    logIn(QStringLiteral("ANN"), allRights());
    shell::frmMain &m = showMain();
    common::Load_System_Settings();
    const int shown = m.visibleToolbar();
    auto *frame = m.findChild<QMainWindow *>();
    ASSERT_NE(frame, nullptr);
    for (const char *name : {"tbTop", "tbLeft"}) {
        auto *bar = m.findChild<QToolBar *>(QLatin1String(name));
        ASSERT_NE(bar, nullptr) << name;
        for (QWidget *target :
             {static_cast<QWidget *>(bar), m.Picture1, m.Picture2, static_cast<QWidget *>(frame)}) {
            // A menu would run its own loop: the timer sees it, closes it and says so.
            bool menuSeen = false;
            QTimer::singleShot(0, [&menuSeen] {
                if (QWidget *popup = QApplication::activePopupWidget()) {
                    menuSeen = true;
                    popup->close();
                }
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    target->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(target, &click);
            QApplication::processEvents();
            EXPECT_FALSE(menuSeen) << name << " " << qPrintable(target->objectName());
        }
    }
    EXPECT_EQ(m.visibleToolbar(), shown);
    auto *top = m.findChild<QToolBar *>(QStringLiteral("tbTop"));
    auto *left = m.findChild<QToolBar *>(QStringLiteral("tbLeft"));
    EXPECT_FALSE(!top->isHidden() && !left->isHidden());
}

} // namespace
