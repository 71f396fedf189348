// Closing every child window.
#pragma once

namespace widgets {

// Unloads, from the last loaded down, every window but the main one that is a child of the main window or
// hidden; a window that refuses stays and the others still go. True when only the main window is left.
bool Close_All_Windows();

} // namespace widgets
