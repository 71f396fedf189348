/*
 * Fills the main window's task list for a module and runs the task the user picks. Build_Task_List
 * makes one item per row of the module's task table, and greyTasks marks those that rights or
 * period rule out. A click or key press goes through lsvSubmenu_Click, which turns the row back
 * into a table entry for runTask. Item order and table order must therefore stay the same.
 */
#include "shell/windows/frmMain.h"

#include "common/DataConnection.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "shell/windows/EntryRights.h"
#include "shell/windows/MainMenus.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace shell {

namespace {

// The 22 icons of the task list, by their number.
QIcon taskIcon(int index, const QString &caption)
{
    static const QColor colours[] = {QColor(0x2e, 0x6d, 0xb4), QColor(0x2f, 0x8f, 0x4e),
                                     QColor(0xc7, 0x7c, 0x1e), QColor(0x8a, 0x4f, 0xa8),
                                     QColor(0xb3, 0x3a, 0x3a), QColor(0x1f, 0x8a, 0x8a)};
    // The remainder reuses the six colours: index 7 gives 7 % 6 = 1, the second colour, just as
    // index 1 does. The index must not be negative, or the remainder would fall outside the array.
    const QColor colour = colours[index % 6];
    return QIcon(letterIcon(caption.isEmpty() ? QChar('?') : caption.at(0), colour, 24));
}

// Item data slot holding whether a task is greyed; the click handler trusts this flag, not the
// item's colour.
const int kGhostedRole = Qt::UserRole + 1;

} // namespace

// ---- Task list ------------------------------------------------------------------------------------------

void frmMain::Build_Task_List(int moduleNumber)
{
    // Hidden first, so a module without tasks returns below with its heading set and no list
    // showing.
    lsvSubmenu->hide();
    lsvSubmenu->clear();
    const ModuleTasks &tasks = tasksOf(moduleNumber);
    labSubHeading->setText(tasks.heading);
    if (tasks.tasks.empty())
        return;
    for (const TaskRow &task : tasks.tasks) {
        auto *item = new QListWidgetItem(taskIcon(task.icon, task.caption), task.caption, lsvSubmenu);
        item->setToolTip(task.toolTip);
        item->setData(kGhostedRole, false);
    }
    // Only these four modules are greyed; items of the others keep the false set above.
    switch (moduleNumber) {
    case Clients:
        Grey_Client_Tasks();
        break;
    case Suppliers:
        Grey_Supplier_Tasks();
        break;
    case Nominal:
        Grey_Nominal_Tasks();
        break;
    case Time:
        Grey_Time_Tasks();
        break;
    default:
        break;
    }
    const int rows = lsvSubmenu->count();
    // The first row's height stands for all rows: 5 rows of 20 pixels give 100, plus 100 twips
    // turned into pixels. The early return for an empty table guarantees that row 0 exists.
    lsvSubmenu->setFixedHeight(lsvSubmenu->sizeHintForRow(0) * rows + widgets::pixelsFromTwipsY(this, 100));
    lsvSubmenu->show();
}

void frmMain::Grey_Client_Tasks()
{
    greyTasks(Clients);
}

void frmMain::Grey_Supplier_Tasks()
{
    greyTasks(Suppliers);
}

void frmMain::Grey_Nominal_Tasks()
{
    greyTasks(Nominal);
}

void frmMain::Grey_Time_Tasks()
{
    greyTasks(Time);
}

// The items just added, greyed by the task table's rights and the period read once.
void frmMain::greyTasks(int moduleNumber)
{
    // Item n is judged by table row n, and the loop stops at the shorter of the two.
    const std::vector<TaskRow> &tasks = tasksOf(moduleNumber).tasks;
    const int period = common::Get_Current_Period();
    const QColor greyText = palette().color(QPalette::Disabled, QPalette::Text);
    for (int n = 0; n < lsvSubmenu->count() && n < static_cast<int>(tasks.size()); ++n) {
        if (!shell::isTaskGreyed(tasks[static_cast<size_t>(n)], common::UserRights, period))
            continue;
        QListWidgetItem *item = lsvSubmenu->item(n);
        item->setData(kGhostedRole, true);
        item->setForeground(greyText);
        item->setIcon(QIcon(item->icon().pixmap(24, QIcon::Disabled)));
    }
}

bool frmMain::isTaskGreyed(int task) const
{
    // Tasks are numbered from 1, so task 1 is row 0. A number with no item gives a null pointer
    // and the answer false.
    QListWidgetItem *item = lsvSubmenu->item(task - 1);
    return item && item->data(kGhostedRole).toBool();
}

void frmMain::lsvSubmenu_KeyPress(int keyAscii)
{
    // 32 is the space bar and 13 is Enter. The flag is set before the call because
    // lsvSubmenu_Click runs nothing without it.
    if (keyAscii != 32 && keyAscii != 13)
        return;
    LeftButtonPressed = true;
    lsvSubmenu_Click();
}

void frmMain::lsvSubmenu_Click()
{
    QListWidgetItem *item = lsvSubmenu->currentItem();
    if (!item || !item->isSelected())
        return;
    const int number = lsvSubmenu->row(item) + 1;
    // Both cases drop the selection, but only a real press on a greyed task beeps; a selection
    // made without the button is cleared silently.
    if (!LeftButtonPressed || item->data(kGhostedRole).toBool()) {
        lsvSubmenu->setCurrentItem(nullptr);
        lsvSubmenu->clearSelection();
        if (LeftButtonPressed)
            platform::ui::Beep();
        return;
    }
    const ModuleTasks &tasks = tasksOf(CurrentModule);
    if (number < 1 || number > static_cast<int>(tasks.tasks.size()))
        return;
    runTask(CurrentModule, tasks.tasks[static_cast<size_t>(number - 1)]);
}

namespace {

// Any archived client's reference, "" when the archive holds none.
QString Get_First_Archive_Client()
{
    platform::db::Connection archive;
    archive.open(datafiles::fileAt(common::DataPath, datafiles::kArchiveFile));
    // LIMIT 1 without an ORDER BY leaves the choice of row to the database, so callers must not
    // count on the oldest or lowest reference.
    const platform::db::Recordset rs =
        archive.query(QStringLiteral("SELECT Reference FROM ArchiveClients LIMIT 1"));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Reference"));
}

} // namespace

void frmMain::runTask(int moduleNumber, const TaskRow &task)
{
    // The greying showed the rights and period of when the list was built; they are checked again now.
    if (!mayRunTask(moduleNumber, task)) {
        lsvSubmenu->setCurrentItem(nullptr);
        lsvSubmenu->clearSelection();
        platform::ui::Beep();
        return;
    }
    // Either check returning true ends the task here, before any window opens or any global is
    // changed.
    if (task.special == TaskSpecial::DeleteArchive) {
        if (common::Check_No_Other_Windows(true, 1))
            return;
        if (common::Check_Other_Users_Active(common::CurrentUser))
            return;
    }
    // When the module's window is already loaded, its own procedure does the work and no second
    // window is opened.
    if (!task.moduleWindow.isEmpty() && widgets::Is_Form_Loaded(task.moduleWindow)) {
        if (!runProcedure(task.moduleWindow, task.moduleProcedure))
            notAvailableYet(task.toolTip);
        return;
    }
    FormSetUp setUp;
    // For other tasks setUp stays empty. With an empty archive there is no record to show, so the
    // task ends without a message.
    if (task.special == TaskSpecial::ArchiveRecord) {
        const QString first = Get_First_Archive_Client();
        if (first.isEmpty())
            return;
        setUp = [first](Form &details) { details.setProperty("SelectedArch", first); };
    }
    // Written before openWindow so the new window can read it while loading; it is not put back if
    // opening fails.
    if (task.global)
        *task.global = task.globalValue;
    const bool opened = openWindow(task.window, task.kind, task.place, setUp, task.toolTip);
    if (!opened && task.special == TaskSpecial::Charts && isWindowAvailable(task.window))
        MsgBox(QStringLiteral("Unable to load Charts.  Please contact your Tolvane support agent."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Error!!!"));
}

} // namespace shell
