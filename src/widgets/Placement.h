// Where the remembered windows stood: each saves its placement into its record (common::ClientsPlace ...)
// when it unloads, and every opener restores it before the window is shown and given the focus, also when
// it is already open. Kept in memory only, so every run starts with the windows where their design puts
// them. Geometry is in twips, of the window's frame in the main window's area (of the window itself when
// it has no frame there).
#pragma once

#include "common/Globals.h"

#include <QPoint>

class QWidget;

namespace platform::ui {
class Form;
class MdiMainForm;
} // namespace platform::ui

namespace widgets {

// From the window's Form_Unload.
void Save_Window_Place(platform::ui::Form &window, common::WindowPlace &place);
// A minimised window is only set back to normal; else, once saved, it is maximised, set to normal (it was
// closed minimised) or, when normal, put back at its place and size.
void Restore_Window_Place(platform::ui::Form &window, common::WindowPlace &place);

// Opens the window as a child of the main window with its placement restored and kept inside the main
// window's area, or brings it forward; false when it refused to load. (A new child is placed after the main
// window has framed it, which would otherwise put it where it chooses.)
bool showPlaced(platform::ui::MdiMainForm &main, platform::ui::Form &window, common::WindowPlace &place);

// Where a pop-up opened from a box stands, in screen pixels: at `wanted`, its opener's choice, so long as
// that is just under the box (else just under it); with no room below the box, above it; and moved in from
// any edge of the screen it would pass.
QPoint besideBox(const QWidget &popup, const QWidget &box, QPoint wanted);

} // namespace widgets
