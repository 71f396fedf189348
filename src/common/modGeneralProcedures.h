// The notice of new internal messages. (Closing every child window is the windows' own: widgets.)
#pragma once

namespace common {

// Tells CurrentUser how many messages have come in since they were last told ("You have n new
// message(s)") and stores the new count; says and stores nothing when none have. Works on DataConnection;
// a database error goes to the caller.
void Check_New_Messages();

} // namespace common
