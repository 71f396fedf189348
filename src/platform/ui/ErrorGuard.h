// The guard between the program's handlers and Qt: no exception leaves an event handler. One that a handler
// lets go ends the modal window it came from and goes to the program's error protocol.
#pragma once

#include "platform/ask/Errors.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace platform::ui {

using platform::ask::errorDescription;
using platform::ask::errorNumber;
using platform::ask::ErrorProtocol;
using platform::ask::InternalErrorNumber;
using platform::ask::setErrorProtocol;
using platform::ask::showError;

// Called in a catch block with the object whose event or signal was being handled: the innermost window in
// exec() that holds it unloads without asking, then the protocol gets the exception.
void handleHandlerError(QObject *where) noexcept;

template <class F> void guarded(QObject *where, F &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        handleHandlerError(where);
    }
}

// The program's application object: every event is delivered under the guard.
class Application : public QApplication
{
    Q_OBJECT
public:
    // Installs the window layer's answers to the asking interface: the dialogs, the pointer, the windows.
    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;
    // The program's event loop. While it runs, unloading the main window ends the program, as closing the
    // last window by its close box does.
    static int exec();
    static bool running();
};

} // namespace platform::ui
