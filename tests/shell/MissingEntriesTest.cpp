// Every task and menu entry either opens what it names or says it is not available yet. This is the list
// of what is still missing: it shrinks as the subsystems land and their windows join the catalogue.
#include "MainWindowWindows.h"
#include "ShellFixture.h"

#include "shell/TaskTable.h"
#include "shell/WindowCatalogue.h"

#include <QAction>
#include <QMenu>
#include <QSet>

using namespace shelltest;

namespace {

class MissingEntriesTest : public ShellTest
{
};

TEST_F(MissingEntriesTest, TheWindowsAndRoutinesNotBuiltYet)
{
    QSet<QString> missing;
    for (int module = 1; module <= 6; ++module)
        for (const shell::TaskRow &task : shell::tasksOf(module).tasks)
            if (!shell::isWindowAvailable(task.window))
                missing.insert(task.window);
    QStringList windows = shell_test::kMainWindowWindows;
    windows << QStringLiteral("frmBackup") << QStringLiteral("frmInitCompany")
            << QStringLiteral("frmDefaultCodes");
    for (const QString &window : windows)
        if (!shell::isWindowAvailable(window))
            missing.insert(window);
    for (const char *routine : {"Run_Month_End", "Run_Year_End", "Compact_Data_Files", "Check_New_Messages"})
        if (!shell::isRoutineAvailable(QString::fromLatin1(routine)))
            missing.insert(QString::fromLatin1(routine));

    // Every window and routine of the menus and task lists is built.
    const QStringList stillMissing;
    QStringList found = missing.values();
    found.sort();
    QStringList expected = stillMissing;
    expected.sort();
    EXPECT_EQ(found, expected);
}

// An entry whose window is not in the catalogue says so instead of doing nothing (every entry of the menus
// and task lists has its window now, so the entry here is made up).
TEST_F(MissingEntriesTest, AMissingWindowSaysSo)
{
    setUpPractice();
    common::CurrentUser = QStringLiteral("MANAGER");
    showMain();
    const int loaded = platform::ui::Forms::count();
    messages().answer(MsgResult::vbOK, QStringLiteral("Loose Ends is not available yet."));
    EXPECT_FALSE(shell::openWindow(QStringLiteral("frmLooseEnds"), shell::OpenKind::Child, nullptr, {},
                                   QStringLiteral("Loose Ends")));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    EXPECT_EQ(platform::ui::Forms::count(), loaded);
    messages().verifyAllUsed();
}

} // namespace
