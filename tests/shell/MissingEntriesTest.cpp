// Every task and menu entry either opens what it names or says it is not available yet. This is the list
// of what is still missing: it shrinks as the subsystems land and their windows join the catalogue. The
// links one window uses to open another are walked too, in the program's own source, so that no window
// link says "not available yet" either.
#include "MainWindowWindows.h"
#include "ShellFixture.h"

#include "shell/windows/TaskTable.h"
#include "shell/windows/WindowCatalogue.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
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
    // A task whose module window is open runs the window's own procedure instead.
    for (int module = 1; module <= 6; ++module)
        for (const shell::TaskRow &task : shell::tasksOf(module).tasks)
            if (!task.moduleWindow.isEmpty() &&
                !shell::isProcedureAvailable(task.moduleWindow, task.moduleProcedure))
                missing.insert(task.moduleWindow + QLatin1Char('.') + task.moduleProcedure);

    // Every window and routine of the menus and task lists is built.
    const QStringList stillMissing;
    QStringList found = missing.values();
    found.sort();
    QStringList expected = stillMissing;
    expected.sort();
    EXPECT_EQ(found, expected);
}

// The program's own source files, each with its text.
QVector<QPair<QString, QString>> sourceFiles()
{
    QVector<QPair<QString, QString>> files;
    QDirIterator it(QStringLiteral(TOLVANE_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.append({file.fileName(), QString::fromUtf8(file.readAll())});
    }
    return files;
}

// What a window asks the links for by name: every window it names (a window's name is only ever written to
// open, find or register that window, and the tables of launchers name theirs the same way) and every
// routine it runs, each of which the catalogue must have.
TEST_F(MissingEntriesTest, EveryWindowAndRoutineAWindowLinksToIsBuilt)
{
    const auto files = sourceFiles();
    ASSERT_GT(files.size(), 100) << TOLVANE_SOURCE_DIR "/src";
    const QRegularExpression windowName(QStringLiteral(R"re("(frm[A-Za-z0-9_]+)")re"));
    // The routine's name as its first argument: a literal (group 2), or whatever else is written there.
    const QRegularExpression routineCall(
        QStringLiteral(R"re(\brun(?:Linked)?Routine\(\s*(QStringLiteral\("([A-Za-z0-9_]+)"\)|[^,)]*))re"));
    QStringList missing;
    int windows = 0, routines = 0;
    for (const auto &[path, text] : files) {
        const QString file = path.mid(QStringLiteral(TOLVANE_SOURCE_DIR "/src").size());
        for (auto m = windowName.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            ++windows;
            if (!shell::isWindowAvailable(name))
                missing << file + QStringLiteral(": window ") + name;
        }
        for (auto m = routineCall.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch call = m.next();
            const QString argument = call.captured(1).trimmed();
            // The definitions and the declarations of the links themselves.
            if (argument.startsWith(QStringLiteral("const QString")) ||
                file.startsWith(QStringLiteral("/widgets/WindowLinks")) ||
                file.startsWith(QStringLiteral("/shell/windows/WindowCatalogue")))
                continue;
            const QString named = call.captured(2);
            ++routines;
            if (named.isEmpty()) {
                // The main window's own table of menu routines is walked by the test above.
                if (file != QStringLiteral("/shell/windows/frmMainMenus.cpp"))
                    missing << file + QStringLiteral(": a routine named by ") + argument +
                                   QStringLiteral(", which this walk cannot follow");
                continue;
            }
            if (!shell::isRoutineAvailable(named))
                missing << file + QStringLiteral(": routine ") + named;
        }
    }
    EXPECT_GT(windows, 150);
    EXPECT_GT(routines, 5);
    EXPECT_EQ(missing, QStringList());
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
