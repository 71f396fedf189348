/*
 * Turns exceptions from event handlers into reports to the error protocol, and lends the asking
 * interface its dialogs, pointer and windows while the application object lives. Events are caught
 * in notify, signal handlers in guarded; both end in handleHandlerError.
 */
#include "platform/ui/ErrorGuard.h"

#include "platform/ask/Session.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QFileDialog>

namespace platform::ui {

void handleHandlerError(QObject *where) noexcept
{
    const std::exception_ptr error = std::current_exception();
    // The modal window goes first, so it no longer blocks the program while the error is told.
    Form::endModalOf(where);
    platform::ask::reportError(error);
}

namespace {

bool g_running = false;

// The loaded forms, as the engine sees them.
class LoadedForms : public platform::ask::WindowLayer
{
public:
    int loadedWindowCount() override { return Forms::count(); }
    void closeMainWindow() override
    {
        // No main window, or one already unloaded, means nothing to do; Form_QueryUnload can still
        // refuse.
        if (Form *main = Forms::mainForm(); main && main->isLoaded())
            main->unload(UnloadMode::Code);
    }
};

LoadedForms g_loadedForms;

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    platform::ask::setDialogs(&realDialogs());
    platform::ask::setPointerShower(&pointerOnScreen());
    platform::ask::setWindowLayer(&g_loadedForms);
    platform::desktop::setFolderDialog([](QWidget *parent, const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    });
}

Application::~Application()
{
    platform::desktop::setFolderDialog({});
    platform::ask::setWindowLayer(nullptr);
    platform::ask::setPointerShower(nullptr);
    platform::ask::setDialogs(nullptr);
}

int Application::exec()
{
    // The earlier value is put back, not false, so a nested call leaves the outer one marked as
    // running.
    const bool outer = g_running;
    g_running = true;
    const int result = QApplication::exec();
    g_running = outer;
    return result;
}

bool Application::running()
{
    return g_running;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleHandlerError(receiver);
        return true;
    }
}

} // namespace platform::ui
