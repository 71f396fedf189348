/*
 * Keeps two process-wide functions, one that opens a window by name and one that runs a routine,
 * and forwards each request to them. A WindowLinksScope swaps its own pair in and puts the earlier
 * pair back, so nested scopes must end in the reverse order of their start.
 */
#include "widgets/WindowLinks.h"

#include "platform/ui/MessageBox.h"

namespace widgets {

namespace {

// Made on first use, so it is ready whatever order static objects start in.
WindowOpener &opener()
{
    static WindowOpener open;
    return open;
}

RoutineRunner &runner()
{
    static RoutineRunner run;
    return run;
}

void sayNotAvailable(const QString &name, const QString &what)
{
    platform::ui::MsgBox((what.isEmpty() ? name : what) + QStringLiteral(" is not available yet."),
                         platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbInformation);
}

} // namespace

// The moved-from links are in an unspecified state until the body assigns them.
WindowLinksScope::WindowLinksScope(WindowOpener open, RoutineRunner run)
    : previousOpen_(std::move(opener())), previousRun_(std::move(runner()))
{
    opener() = std::move(open);
    runner() = std::move(run);
}

WindowLinksScope::~WindowLinksScope()
{
    opener() = std::move(previousOpen_);
    runner() = std::move(previousRun_);
}

bool openLinkedWindow(const QString &name, LinkKind kind, const QString &what)
{
    if (!opener()) {
        sayNotAvailable(name, what);
        return false;
    }
    return opener()(name, kind, what);
}

bool runLinkedRoutine(const QString &name, const QString &what)
{
    if (!runner()) {
        sayNotAvailable(name, what);
        return false;
    }
    return runner()(name, what);
}

} // namespace widgets
