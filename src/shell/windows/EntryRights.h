// Who may run what the main window offers: its menu entries, its module buttons, the tasks of the task list
// and the windows and routines the catalogue opens by name. The Enabled states the login sets come from
// here, and every run path checks here again, so an entry reached another way (by code, by a shortcut, by
// a window below the shell) is refused all the same.
#pragma once

#include "shell/windows/TaskTable.h"

#include <QString>
#include <utility>
#include <vector>

namespace shell {

struct Needs
{
    bool manager = false;      // the MANAGER user of this session
    std::vector<Right> rights; // every one of them
    std::vector<Right> anyOf;  // and, when it names any, one of these
    int setupStep = 0;         // or, while this step of the first-run set-up is due, nothing
    bool empty() const { return !manager && rights.empty() && anyOf.empty(); }
};

// The menus, submenus and entries that need something of their own, by control name. An entry needs what
// it names and what every menu above it names.
const std::vector<std::pair<QString, Needs>> &menuRights();
const Needs &menuNeeds(const QString &control);

// A module's right (none for Messages); its buttons, its Modules entry, its window and its tasks need it.
const Needs &moduleNeeds(int module);

// A window or routine opened by name: what the entry that offers it needs (a task window its module's right
// and one of the task's rights), and for the windows other windows open, what their opener needs. Each
// window checks the same again when it loads, however it was reached.
Needs windowNeeds(const QString &name);

// Whether the session's user holds them.
bool holds(const Needs &needs);
// True, after the refusal's message, when the session's user does not hold them.
bool refuse(const Needs &needs);

// Whether the task may run now: its module's right, one of its own rights, and the period.
bool mayRunTask(int module, const TaskRow &task);

} // namespace shell
