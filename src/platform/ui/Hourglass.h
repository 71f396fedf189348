// The busy pointer, for window code: the asking interface's counted Hourglass and NormalPointer, shown
// through the application's override cursor.
#pragma once

#include "platform/ask/Pointer.h"

namespace platform::ui {

using platform::ask::Hourglass;
using platform::ask::NormalPointer;

// Wait cursor and arrow on QApplication's override-cursor stack.
platform::ask::PointerShower &pointerOnScreen();

} // namespace platform::ui
