#include "platform/ui/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::ui {

namespace {
std::optional<QRect> g_area;
} // namespace

QRect screenArea(const QWidget *near)
{
    if (g_area)
        return *g_area;
    const QScreen *screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint keptInside(const QRect &frame, const QRect &area)
{
    const auto within = [](int at, int size, int start, int room) {
        return std::max(start, std::min(at, start + room - size));
    };
    return {within(frame.x(), frame.width(), area.x(), area.width()),
            within(frame.y(), frame.height(), area.y(), area.height())};
}

void keepOnScreen(QWidget &window)
{
    const QRect area = screenArea(&window);
    if (area.isEmpty())
        return;
    // The frame the window manager adds, as far as it is known yet.
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize room = area.size() - frame;
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size()
                          .boundedTo(room)
                          .expandedTo(window.minimumSizeHint())
                          .expandedTo(window.minimumSize()));
    const QRect outer(window.frameGeometry().topLeft(), window.size() + frame);
    const QPoint at = keptInside(outer, area);
    if (at != outer.topLeft())
        window.move(at);
}

ScreenAreaScope::ScreenAreaScope(const QRect &area) : m_previous(g_area)
{
    g_area = area;
}

ScreenAreaScope::~ScreenAreaScope()
{
    g_area = m_previous;
}

} // namespace platform::ui
