// What the shell's information windows (About, the statistics) share: their closing row.
#pragma once

#include "platform/ui/ControlTypes.h"

namespace platform::ui {
class Form;
}

namespace shell {

// ok alone at the right of the grid's row, across two columns; Enter and Escape both press it.
void addOkRow(platform::ui::Form &window, QGridLayout *grid, int row, QPushButton *ok);

} // namespace shell
