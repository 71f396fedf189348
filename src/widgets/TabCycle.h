// Tab within a window that a sub-window holds: past its last control the focus comes round to its first,
// as in a dialog. Left to the sub-window, the focus would pass through it unwatched and the box left be
// taken unchecked.
#pragma once

class QWidget;

namespace widgets {

// The move of Tab (next) or Shift+Tab when it would leave the window: true when it came round within it;
// false leaves the move to Qt.
bool focusNextWithin(QWidget *window, bool next);

} // namespace widgets
