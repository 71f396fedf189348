// A window's figures kept as the data stands: read again when a change notice names what it shows
// (platform/db/ChangeNotices.h), another workstation's posting or this one's. Only the figures and lists a
// window reads again change; its boxes keep what the user is typing.
#pragma once

#include "platform/db/ChangeNotices.h"

#include <functional>

class QTreeWidget;

namespace platform::ui {
class Form;
}

namespace widgets {

// Follows the main data for `window` (what it follows is the window's to say, on the object handed back,
// a child of the window). `readAgain` runs under the window's error guard, from the event loop, never while
// a modal window or a pop-up is up (it waits for them to close, so no handler finds its list changed under
// it) nor while the window is hidden.
platform::db::ChangeNotices *followChanges(platform::ui::Form &window, std::function<void()> readAgain);

// `load` fills `list` again; the row that was current (by the number its first column keeps as its user
// data) is current again, so a re-read leaves the user on the entry they were on.
void readKeepingCurrent(QTreeWidget &list, const std::function<void()> &load);

} // namespace widgets
