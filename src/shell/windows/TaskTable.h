// What the task list of each module holds and opens: captions, icons, tool tips, the rights and period
// that grey each task, and the window each one opens. Data, read by frmMain.
#pragma once

#include "common/Globals.h"
#include "shell/windows/WindowCatalogue.h"

#include <QString>
#include <vector>

namespace shell {

using common::CostTerm;
using common::FeeEarnerTerm;
using common::MatterTerm;
using common::MatterTypeTerm;

// The six modules, in the order of the toolbars and the Modules menu.
enum Module { Clients = 1, Suppliers = 2, Nominal = 3, Time = 4, Archive = 5, Messages = 6 };

using Right = bool common::Rights::*;

// What a task does beyond opening its window.
enum class TaskSpecial {
    None,
    Charts,        // a chart window that fails to open says so
    ArchiveRecord, // opens the first archived client, nothing when there is none
    DeleteArchive  // windows guard, users guard, then the window modally
};

struct TaskRow
{
    QString caption;
    int icon = 0;
    QString toolTip;
    bool greyFromYearEnd = false; // greyed from period 13
    std::vector<Right> anyOf;     // greyed unless the user holds one of these
    // The window it opens.
    QString window;
    OpenKind kind = OpenKind::Child;
    common::WindowPlace *place = nullptr;
    // With the module window open, its procedure runs instead; else `global` := `globalValue` first.
    QString moduleWindow;
    QString moduleProcedure;
    QString *global = nullptr;
    QString globalValue;
    TaskSpecial special = TaskSpecial::None;
};

struct ModuleTasks
{
    QString heading;
    std::vector<TaskRow> tasks;
};

// The tasks of module 1 to 6; an empty list for Messages.
const ModuleTasks &tasksOf(int module);

// Whether the task is greyed for these rights in this period.
bool isTaskGreyed(const TaskRow &task, const common::Rights &rights, int period);

} // namespace shell
