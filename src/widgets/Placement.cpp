#include "widgets/Placement.h"

#include "platform/ui/MdiMainForm.h"
#include "widgets/Twips.h"

#include <QMdiSubWindow>

namespace widgets {

namespace {
// What the user moves and sizes: the frame around a child of the main window, else the window.
QWidget *frameOf(platform::ui::Form &window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window.parentWidget()))
        return sub;
    return &window;
}
} // namespace

void Save_Window_Place(platform::ui::Form &window, common::WindowPlace &place)
{
    QWidget *frame = frameOf(window);
    place.Saved = true;
    place.Top = twipsFromPixelsY(frame, frame->y());
    place.Left = twipsFromPixelsX(frame, frame->x());
    place.Height = twipsFromPixelsY(frame, frame->height());
    place.Width = twipsFromPixelsX(frame, frame->width());
    if (frame->isMaximized()) {
        place.Maximized = true;
        return; // Minimized stays as it was
    }
    place.Maximized = false;
    place.Minimized = frame->isMinimized();
}

void Restore_Window_Place(platform::ui::Form &window, common::WindowPlace &place)
{
    QWidget *frame = frameOf(window);
    if (frame->isMinimized()) {
        frame->showNormal();
        return;
    }
    if (!place.Saved)
        return;
    if (place.Maximized) {
        frame->showMaximized();
        return;
    }
    if (place.Minimized) {
        frame->showNormal();
        return;
    }
    if (frame->isMaximized())
        return;
    frame->move(pixelsFromTwipsX(frame, place.Left), pixelsFromTwipsY(frame, place.Top));
    frame->resize(pixelsFromTwipsX(frame, place.Width), pixelsFromTwipsY(frame, place.Height));
}

bool showPlaced(platform::ui::MdiMainForm &main, platform::ui::Form &window, common::WindowPlace &place)
{
    if (window.isMdiChild()) {
        Restore_Window_Place(window, place);
        return main.showChild(&window);
    }
    if (!main.showChild(&window))
        return false;
    Restore_Window_Place(window, place);
    main.activateChild(&window);
    return true;
}

} // namespace widgets
