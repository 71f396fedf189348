// Closing every child window, and the boxes an open picker fills.
#pragma once

#include <QLineEdit>
#include <QPointer>

namespace widgets {

// Unloads, from the last loaded down, every window but the main one that is a child of the main window or
// hidden; a window that refuses stays and the others still go. True when only the main window is left.
bool Close_All_Windows();

// What an open picker fills.
extern QPointer<QLineEdit> PickTarget;
extern QPointer<QLineEdit> PickTarget2;
extern QPointer<QLineEdit> PickTarget3;

// Puts the picker targets back to none (tests call it between tests).
void resetPickTargets();

} // namespace widgets
