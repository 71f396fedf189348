// What the main window's files share: the names they speak, the shape of one entry of its menus (the entries
// themselves are frmMain's table) and the letter icons of its module buttons and task list.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "shell/windows/TaskTable.h"
#include "shell/windows/WindowCatalogue.h"

#include <QString>

class QColor;
class QPixmap;

namespace shell {

using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;

class frmMain;

// The multi-user guards that run before an entry acts; the users guard first where both run.
enum class MenuGuard { None, Users, Windows, UsersThenWindows };

struct MenuRow
{
    QString parent;  // the control name of the menu it stands in
    QString control; // empty for a separator
    QString caption;
    bool submenu = false;
    bool checkable = false;
    MenuGuard guard = MenuGuard::None;
    // Who may run it is not here but in EntryRights, checked whenever it runs.
    // What it does: a handler of the main window, else a routine, else a window.
    void (frmMain::*handler)() = nullptr;
    QString routine;
    QString window;
    OpenKind kind = OpenKind::Child;
    common::WindowPlace *place = nullptr;
    FormSetUp setUp;
};

// The top-level menus, in menu-bar order: control name and caption.
struct TopMenu
{
    QString control;
    QString caption;
};
const std::vector<TopMenu> &topMenus();

// A plain square icon with a letter, in the module's colour or grey.
QPixmap letterIcon(QChar letter, const QColor &colour, int size);

} // namespace shell
