// The per-user settings file: its eight keyed lines, what each value does when read, the program folder's
// copy for a user who has none, and the round trip through the main window.
#include "ShellFixture.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "platform/printer/Printer.h"
#include "shell/SettingsFile.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <utility>

using namespace shelltest;
using shell::DisplaySettings;

namespace {

// Checks the settings at two levels: settingsLines and applySettingsLines on plain string lists,
// then the main window reading and writing real files. The program folder holds one possible copy
// and the configuration folder the user's own. showMain reads the settings while the window is
// made, so a test that needs given values writes its file first. What was read shows in the
// globals of common, in the ticks of the View menu and in visibleToolbar, which gives 0 for no
// bar, 1 for the usual one and 2 for the left one.
class SettingsFileTest : public ShellTest
{
protected:
    QString userFile() const { return platform::files::joinPath(configFolder(), shell::kSettingsFileName); }
    QString programFile() const
    {
        return platform::files::joinPath(programFolder(), shell::kSettingsFileName);
    }
    void write(const QString &path, const QStringList &lines) { platform::files::writeLines(path, lines); }
    QStringList read(const QString &path) { return platform::files::readLines(path); }

    // Runs the lines over a default DisplaySettings. The printer callback records the name instead
    // of choosing a printer. It appends to the caller's list without clearing it, so names from
    // several calls would add up.
    DisplaySettings applied(const QStringList &lines, QStringList *chosen = nullptr)
    {
        DisplaySettings s;
        shell::applySettingsLines(lines, s, [chosen](const QString &name) {
            if (chosen)
                chosen->append(name);
        });
        return s;
    }
};

TEST_F(SettingsFileTest, TheFileHasEightKeyedLinesInOrder)
{
    DisplaySettings s;
    s.logo = false;
    s.toolbar = true;
    s.largeFonts = true;
    s.fontName = shell::kFontSegoe;
    s.toolbarLeft = true;
    s.useDefaultPrinter = true;
    s.previewZoom = 4;
    const QStringList lines = shell::settingsLines(s, QStringLiteral("Office Laser 2"));
    const QStringList expected = {"[Logo    ]=0",
                                  "[Toolbar ]=1",
                                  "[LargeFon]=1",
                                  "[Font    ]=1",
                                  "[Toolleft]=1",
                                  "[DefaultP]=1",
                                  "[LastPrn ]=Office Laser 2",
                                  "[PVzoom  ]=4"};
    EXPECT_EQ(lines, expected);
    // The key is padded to eight characters inside its brackets, 1 + 8 + 1 = 10, which puts the
    // equals sign at index 10 on each line.
    for (const QString &line : lines)
        EXPECT_EQ(line.indexOf(QLatin1Char('=')), 10) << line.toStdString();

    // A font without a number of its own is written as an empty value, and the line itself stays,
    // so the later lines keep their places.
    s.fontName = QStringLiteral("Courier");
    EXPECT_EQ(shell::settingsLines(s, QString())[3], QStringLiteral("[Font    ]="));
    s.fontName = shell::kFontSansSerif;
    EXPECT_EQ(shell::settingsLines(s, QString())[3], QStringLiteral("[Font    ]=2"));
}

TEST_F(SettingsFileTest, ValuesAreComparedExactlyAndBadLinesAreSkipped)
{
    // The trailing blank makes the value differ from "1", so the size stays at 8 instead of going
    // to 10.
    EXPECT_EQ(applied({"[LargeFon]=1 "}).fontSize, 8);
    EXPECT_EQ(applied({"[LargeFon]=1"}).fontSize, 10);
    {
        // An unknown font number leaves no font entry ticked, shown as -1, yet still yields a
        // usable font name.
        const DisplaySettings s = applied({"[Font    ]=3"});
        EXPECT_EQ(s.fontTicked, -1);
        EXPECT_EQ(s.fontName, shell::kFontAriel);
    }
    EXPECT_EQ(applied({"[Font    ]=2"}).fontName, shell::kFontSansSerif);
    // Text that is no number gives zoom 3, the same zoom a new user gets.
    EXPECT_EQ(applied({"[PVzoom  ]=abc"}).previewZoom, 3);
    EXPECT_EQ(applied({"[PVzoom  ]=5"}).previewZoom, 5);
    // A value other than 1 does not clear an earlier "[Toolleft]=1", whereas the Toolbar line
    // below reads 2 as off.
    EXPECT_TRUE(applied({"[Toolleft]=1", "[Toolleft]=x"}).toolbarLeft);
    EXPECT_FALSE(applied({"[Toolbar ]=2"}).toolbar);
    // Short lines and unknown or misspelt keys change nothing.
    const DisplaySettings s = applied({"[Logo    ]=", "[logo    ]=0", "[Other   ]=0", "x"});
    // The logo starts on, so a key matched without regard to case would show here as a logo
    // switched off.
    EXPECT_TRUE(s.logo);
}

// Lines act in the order they stand. settingsLines writes DefaultP before LastPrn, so a file saved
// with the default printer in use falls under the first case: the stored name is passed over and
// no printer is chosen.
TEST_F(SettingsFileTest, TheDefaultPrinterLineActsOnTheLastPrinterOnlyWhenItComesFirst)
{
    QStringList chosen;
    DisplaySettings s = applied({"[DefaultP]=1", "[LastPrn ]=Office Laser"}, &chosen);
    EXPECT_TRUE(s.useDefaultPrinter);
    EXPECT_EQ(s.lastPrinterName, QString());
    EXPECT_TRUE(chosen.isEmpty());

    s = applied({"[LastPrn ]=Office Laser", "[DefaultP]=1"}, &chosen);
    EXPECT_TRUE(s.useDefaultPrinter);
    EXPECT_EQ(s.lastPrinterName, QStringLiteral("Office Laser"));
    // The first call left the list empty, so one name here means the callback ran once, for the
    // second order of lines.
    EXPECT_EQ(chosen, QStringList{QStringLiteral("Office Laser")});
}

TEST_F(SettingsFileTest, ANewUserGetsTheDefaultsWrittenToHisOwnFile)
{
    shell::frmMain &m = showMain();
    ASSERT_TRUE(platform::files::fileExists(userFile()));
    const QStringList lines = read(userFile());
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"[Logo    ]=1", "[Toolbar ]=1", "[LargeFon]=1", "[Font    ]=1",
                                            "[Toolleft]=0", "[DefaultP]=0"}));
    // The printer differs from computer to computer, so this line is compared with the current
    // device instead of a fixed name.
    EXPECT_EQ(lines[6], QStringLiteral("[LastPrn ]=") + platform::printer::currentPrinter().deviceName());
    EXPECT_EQ(lines[7], QStringLiteral("[PVzoom  ]=3"));
    EXPECT_EQ(common::FontSize, 10);
    EXPECT_EQ(common::FontName, shell::kFontSegoe);
    EXPECT_TRUE(m.menuEntry(QStringLiteral("mnuViewSegoe"))->isChecked());
    EXPECT_FALSE(m.menuEntry(QStringLiteral("mnuViewAriel"))->isChecked());
    EXPECT_EQ(m.visibleToolbar(), 1);
}

// Under the usual umask 022 the settings and their folder are the user's alone.
TEST_F(SettingsFileTest, TheFileAndItsFolderAreTheUsersAlone)
{
    // With the folder gone, saveSettingsFile has to create it too, and its mode can be checked as
    // well as the file's.
    ASSERT_TRUE(QDir(configFolder()).removeRecursively());
    // The umask belongs to the whole process, so it is put back before the first assertion that
    // could leave the test. Under 022 a plain creation would give 0755 and 0644; the tighter modes
    // must come from the saving code.
    const mode_t before = ::umask(022);
    const bool saved = shell::saveSettingsFile(DisplaySettings{}, QStringLiteral("P"));
    ::umask(before);
    ASSERT_TRUE(saved);
    for (const auto &[path, mode] : {std::pair{configFolder(), 0700u}, std::pair{userFile(), 0600u}}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
        EXPECT_EQ(st.st_mode & 0777, mode) << path.toStdString();
    }
}

TEST_F(SettingsFileTest, TheProgramFoldersCopyIsReadButNeverWritten)
{
    const QStringList copy = {"[Logo    ]=0", "[Toolbar ]=1", "[LargeFon]=0", "[Font    ]=2",
                              "[Toolleft]=1", "[DefaultP]=0", "[LastPrn ]=",  "[PVzoom  ]=2"};
    write(programFile(), copy);
    shell::frmMain &m = showMain();
    // Reading the shared copy does not give the user a file of his own; that waits for the first
    // save.
    EXPECT_FALSE(platform::files::fileExists(userFile()));
    EXPECT_EQ(common::FontName, shell::kFontSansSerif);
    EXPECT_EQ(common::FontSize, 8);
    EXPECT_TRUE(common::ToolbarLeft);
    EXPECT_EQ(common::PreviewZoom, 2);
    EXPECT_FALSE(m.menuEntry(QStringLiteral("mnuViewLogo"))->isChecked());
    EXPECT_EQ(m.visibleToolbar(), 2);

    m.Save_Settings_File();
    EXPECT_EQ(read(programFile()), copy);
    ASSERT_TRUE(platform::files::fileExists(userFile()));
    EXPECT_EQ(read(userFile())[3], QStringLiteral("[Font    ]=2"));
}

TEST_F(SettingsFileTest, WhatTheViewMenuChangesIsWrittenAtExitAndReadNextTime)
{
    // Apart from the Toolbar line and the printer name, each value here is the opposite of, or
    // differs from, what is expected after the exit, so a line left unwritten would show.
    write(userFile(), {"[Logo    ]=1", "[Toolbar ]=1", "[LargeFon]=0", "[Font    ]=0", "[Toolleft]=0",
                       "[DefaultP]=0", "[LastPrn ]=", "[PVzoom  ]=3"});
    {
        shell::frmMain &m = showMain();
        m.chooseMenuEntry(QStringLiteral("mnuViewSegoe"));
        m.chooseMenuEntry(QStringLiteral("mnuLargeFonts"));
        m.chooseMenuEntry(QStringLiteral("mnuViewToolLeft"));
        m.chooseMenuEntry(QStringLiteral("mnuUseDefaultPrinter"));
        m.chooseMenuEntry(QStringLiteral("mnuViewLogo"));
        common::PreviewZoom = 5;
        EXPECT_EQ(m.visibleToolbar(), 2);
        common::QuitRequested = true; // no reminder: the exit steps are tested on their own
        ASSERT_TRUE(m.unload());
    }
    const QStringList lines = read(userFile());
    EXPECT_EQ(lines,
              (QStringList{"[Logo    ]=0", "[Toolbar ]=1", "[LargeFon]=1", "[Font    ]=1", "[Toolleft]=1",
                           "[DefaultP]=1",
                           QStringLiteral("[LastPrn ]=") + platform::printer::currentPrinter().deviceName(),
                           "[PVzoom  ]=5"}));
    // The second run needs the quit flag down and the connection open again. Font name and zoom
    // are wiped so that the values found afterwards must have come from the file.
    common::QuitRequested = false;
    common::Open_Data_Connection();
    common::FontName.clear();
    common::PreviewZoom = 0;
    shell::frmMain &again = showMain();
    EXPECT_EQ(common::FontName, shell::kFontSegoe);
    EXPECT_EQ(common::FontSize, 10);
    EXPECT_EQ(common::PreviewZoom, 5);
    EXPECT_TRUE(common::UseDefaultPrinter);
    EXPECT_EQ(again.visibleToolbar(), 2);
    EXPECT_FALSE(again.menuEntry(QStringLiteral("mnuViewLogo"))->isChecked());
}

TEST_F(SettingsFileTest, ToolbarEntriesShowOneStripOrNone)
{
    shell::frmMain &m = showMain();
    EXPECT_EQ(m.visibleToolbar(), 1);
    m.chooseMenuEntry(QStringLiteral("mnuViewToolLeft"));
    EXPECT_EQ(m.visibleToolbar(), 2);
    // Hiding the toolbar keeps the choice of side apart from whether a bar is shown, so ticking
    // the entry again brings back the left bar, 2, and not 1.
    m.chooseMenuEntry(QStringLiteral("mnuViewToolbar"));
    EXPECT_EQ(m.visibleToolbar(), 0);
    EXPECT_FALSE(common::ToolbarShown);
    m.chooseMenuEntry(QStringLiteral("mnuViewToolbar"));
    EXPECT_EQ(m.visibleToolbar(), 2);
    EXPECT_TRUE(common::ToolbarShown);
}

TEST_F(SettingsFileTest, FontEntriesRefuseWhileAChildWindowIsOpen)
{
    shell::frmMain &m = showMain();
    auto *child = platform::ui::Forms::instance<StandIn>();
    m.showChild(child);
    const QString before = common::FontName;
    // The answer is queued before the click because the message appears while the menu entry is
    // still being handled.
    messages().answer(MsgResult::vbOK, QStringLiteral("any other windows open"));
    m.chooseMenuEntry(QStringLiteral("mnuViewAriel"));
    EXPECT_EQ(common::FontName, before);
    // A refused entry must not keep a tick either, or the menu would disagree with the font in
    // use.
    EXPECT_FALSE(m.menuEntry(QStringLiteral("mnuViewAriel"))->isChecked());
    closeWindow(child);
    m.chooseMenuEntry(QStringLiteral("mnuViewAriel"));
    EXPECT_EQ(common::FontName, shell::kFontAriel);
    EXPECT_TRUE(m.menuEntry(QStringLiteral("mnuViewAriel"))->isChecked());
    EXPECT_FALSE(m.menuEntry(QStringLiteral("mnuViewSegoe"))->isChecked());
}

} // namespace
