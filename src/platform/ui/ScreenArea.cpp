/*
 * Keeps windows wholly on the free part of the screen. screenArea gives the room, keptInside works
 * out the corner, and keepOnScreen first shrinks a window and then moves it. keepOnScreenOnceShown
 * adds a watcher that repeats the move alone while the window settles. All of them follow the area
 * a ScreenAreaScope has set, if there is one.
 */
#include "platform/ui/ScreenArea.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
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
        // The far edge is held first and the near edge last, so the near edge wins. With 1000 of
        // room from 0, a frame of 300 at 900 goes to 700; one of 1200 would go to -200 and is put
        // at 0.
        return std::max(start, std::min(at, start + room - size));
    };
    return {within(frame.x(), frame.width(), area.x(), area.width()),
            within(frame.y(), frame.height(), area.y(), area.height())};
}

namespace {

void moveOnScreen(QWidget &window, const QRect &area, const QSize &frame)
{
    // Uses the frame the caller measured, added to the window's present size, which may just have
    // been changed.
    const QRect outer(window.frameGeometry().topLeft(), window.size() + frame);
    const QPoint at = keptInside(outer, area);
    if (at != outer.topLeft())
        window.move(at);
}

// Moves it only: a size the program gave it after it was shown is its to keep.
void moveOnScreen(QWidget &window)
{
    const QRect area = screenArea(&window);
    if (!area.isEmpty())
        moveOnScreen(window, area, window.frameGeometry().size() - window.size());
}

} // namespace

void keepOnScreen(QWidget &window)
{
    const QRect area = screenArea(&window);
    if (area.isEmpty())
        return;
    // The frame the window manager adds, as far as it is known yet.
    const QSize frame = window.frameGeometry().size() - window.size();
    // The room for the window without its frame: an area of 1024 by 768 and a frame of 8 by 30
    // leave 1016 by 738. The minimum sizes are applied after this bound, so they win over it.
    const QSize room = area.size() - frame;
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size()
                          .boundedTo(room)
                          .expandedTo(window.minimumSizeHint())
                          .expandedTo(window.minimumSize()));
    moveOnScreen(window, area, frame);
}

namespace {

// Watches the program's events while one window settles: its moves and sizes, and the first key or button
// the user presses in it, which ends the watch.
class OnScreenKeeper : public QObject
{
public:
    static constexpr const char *kName = "onScreenKeeper";
    explicit OnScreenKeeper(QWidget &window) : QObject(&window), m_window(&window)
    {
        setObjectName(QLatin1String(kName));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // The move sends another Move event here; it ends there once the corner already fits.
            if (watched == m_window && m_window->isVisible())
                moveOnScreen(*m_window);
            break;
        case QEvent::Hide:
            if (watched == m_window)
                end();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // A press in a child control counts too, since its window() is the watched one. The
            // event itself goes on, as this filter returns false throughout.
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() == m_window)
                end();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void end()
    {
        qApp->removeEventFilter(this);
        // deleteLater leaves the object a child of the window for a while; without its name it no
        // longer stops a new keeper from being made.
        setObjectName(QString());
        deleteLater();
    }

    QPointer<QWidget> m_window;
};

} // namespace

void keepOnScreenOnceShown(QWidget &window)
{
    keepOnScreen(window);
    // One keeper per window is enough, and a window not yet visible gets none, so call this after
    // show().
    if (!qApp || !window.isVisible() ||
        window.findChild<QObject *>(QLatin1String(OnScreenKeeper::kName), Qt::FindDirectChildrenOnly))
        return;
    new OnScreenKeeper(window);
}

ScreenAreaScope::ScreenAreaScope(const QRect &area) : m_previous(g_area)
{
    g_area = area;
}

ScreenAreaScope::~ScreenAreaScope()
{
    // Putting back the previous area, not clearing it, lets scopes nest, as long as the inner one
    // ends first.
    g_area = m_previous;
}

} // namespace platform::ui
