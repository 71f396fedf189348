// Closing every child window, and the notice of new internal messages.
#pragma once

namespace common {

// Unloads, from the last loaded down, every window but the main one that is a child of the main window or
// hidden; a window that refuses stays and the others still go. True when only the main window is left.
bool Close_All_Windows();

// Tells CurrentUser how many messages have come in since they were last told ("You have n new
// message(s)") and stores the new count; says and stores nothing when none have. Works on DataConnection;
// a database error goes to the caller.
void Check_New_Messages();

} // namespace common
