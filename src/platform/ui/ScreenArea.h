// Where windows may stand: the part of the screen that panels and docks leave free, and the arithmetic that
// keeps a window wholly inside it. Tests give the program a screen of the size they ask for.
#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace platform::ui {

// The free area of the screen `near` stands on (the primary screen without one).
QRect screenArea(const QWidget *near = nullptr);

// The top left corner that puts `frame` wholly inside `area`, moved as little as it can; an edge the frame
// cannot keep inside (it is larger than the area) stays at the area's top or left.
QPoint keptInside(const QRect &frame, const QRect &area);

// Moves a window of its own (its frame) wholly onto the screen, shrinking it first to the screen's size
// where its minimum allows.
void keepOnScreen(QWidget &window);

// keepOnScreen now, and whenever the shown window moves or is sized until the user first presses a key or a
// button in it, moves it back wholly onto the screen: a window manager frames a window only once it is
// shown, pushing it down by its title bar, and a layout may still grow it then.
void keepOnScreenOnceShown(QWidget &window);

// Tests: the screen is `area` for as long as it lives.
class ScreenAreaScope
{
public:
    explicit ScreenAreaScope(const QRect &area);
    ~ScreenAreaScope();
    ScreenAreaScope(const ScreenAreaScope &) = delete;
    ScreenAreaScope &operator=(const ScreenAreaScope &) = delete;

private:
    std::optional<QRect> m_previous;
};

} // namespace platform::ui
