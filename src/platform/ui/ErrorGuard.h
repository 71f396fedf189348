// The guard between the program's handlers and Qt: no exception leaves an event handler. One that a handler
// lets go ends the modal window it came from and goes to the program's error protocol.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace platform::ui {

// The number shown for an exception that is no runtime::Error (the run time's "Internal error").
inline constexpr int InternalErrorNumber = 51;

// runtime::Error's number and description; for any other exception InternalErrorNumber and its what().
int errorNumber(const std::exception &error);
QString errorDescription(const std::exception &error);

// What the program does with an error no handler dealt with.
using ErrorProtocol = std::function<void(const std::exception &error)>;
// Installs a protocol (empty: the default); returns the one it replaces.
ErrorProtocol setErrorProtocol(ErrorProtocol protocol);
// The default: "Run-time error 'n':", the description, OK, critical icon.
void showError(const std::exception &error);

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
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // The program's event loop. While it runs, unloading the main window ends the program, as closing the
    // last window by its close box does.
    static int exec();
    static bool running();
};

} // namespace platform::ui
