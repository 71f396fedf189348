// Windows below the main window open windows of other subsystems by name through this link; the main window
// puts its catalogue behind it. With nothing behind it (a window on its own in a test), an entry says it is
// not available yet, as the main window does for windows not built.
#pragma once

#include <QString>
#include <functional>

namespace widgets {

// As the main window opens them: the single instance as a child window; the single instance modally; a new
// instance each time.
enum class LinkKind { Child, Modal, New };

using WindowOpener = std::function<bool(const QString &name, LinkKind kind, const QString &what)>;
using RoutineRunner = std::function<bool(const QString &name, const QString &what)>;

// The links while the scope lives (the catalogue's for the whole run, a test's for its length); empty
// functions make every entry "not available yet". The links it replaced come back when it ends.
class WindowLinksScope
{
public:
    WindowLinksScope(WindowOpener open, RoutineRunner run);
    ~WindowLinksScope();
    WindowLinksScope(const WindowLinksScope &) = delete;
    WindowLinksScope &operator=(const WindowLinksScope &) = delete;

private:
    WindowOpener previousOpen_;
    RoutineRunner previousRun_;
};

// False when the window is missing (after the message) or refused to load; Modal returns once it has closed.
// `what` names the entry in the message (the name itself when empty).
bool openLinkedWindow(const QString &name, LinkKind kind, const QString &what = {});
bool runLinkedRoutine(const QString &name, const QString &what = {});

} // namespace widgets
