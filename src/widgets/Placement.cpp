#include "widgets/Placement.h"

#include "platform/ui/MdiMainForm.h"
#include "platform/ui/ScreenArea.h"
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
        main.keepInside(&window);
        return main.showChild(&window);
    }
    if (!main.showChild(&window))
        return false;
    Restore_Window_Place(window, place);
    // Where it stood in a larger main window may be outside this one.
    main.keepInside(&window);
    main.activateChild(&window);
    return true;
}

QPoint besideBox(const QWidget &popup, const QWidget &box, QPoint wanted)
{
    const QRect area = platform::ui::screenArea(&box);
    const QRect boxRect(box.mapToGlobal(QPoint(0, 0)), box.size());
    QRect frame(wanted, popup.frameGeometry().size());
    // The opener's arithmetic of borders is out by the frames drawn here rather than by the system: the
    // pop-up neither covers its box nor stands away from it.
    if (frame.top() <= boxRect.bottom() || frame.top() > boxRect.bottom() + boxRect.height())
        frame.moveTop(boxRect.bottom() + 1);
    if (frame.left() > boxRect.right() || frame.right() < boxRect.left())
        frame.moveLeft(boxRect.left());
    if (area.isEmpty())
        return frame.topLeft();
    if (frame.bottom() > area.bottom() && boxRect.top() - frame.height() >= area.top())
        frame.moveBottom(boxRect.top() - 1);
    return platform::ui::keptInside(frame, area);
}

} // namespace widgets
