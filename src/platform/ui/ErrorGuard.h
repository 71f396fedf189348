// The guard between the program's handlers and Qt: no exception leaves an event handler. One that a handler
// lets go ends the modal window it came from and goes to the program's error protocol.
#pragma once

#include "platform/ask/Errors.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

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

namespace detail {
template <class F, class Refs, std::size_t... I> constexpr bool takesLeading(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Refs>...>;
}
// How many of the signal's arguments, from the first, the handler takes: as many as it can.
template <class F, class Refs, std::size_t N = std::tuple_size_v<Refs>> constexpr std::size_t leadingCount()
{
    if constexpr (takesLeading<F, Refs>(std::make_index_sequence<N>{}))
        return N;
    else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
        return leadingCount<F, Refs, N - 1>();
    }
}
template <class F, class Refs, std::size_t... I> void callLeading(F &f, Refs &refs, std::index_sequence<I...>)
{
    std::invoke(f, std::get<I>(refs)...);
}
} // namespace detail

// The one way a handler is connected: to a signal of `sender`, for the lifetime of `where`, under the guard
// of `where` (the window, or the control of a window, the handler belongs to). The handler takes the
// signal's first arguments, as many as it declares. Form::on() is this for a window's own handlers.
template <class Sender, class SignalClass, class... A, class F>
QMetaObject::Connection connectGuarded(QObject *where, Sender *sender, void (SignalClass::*signal)(A...),
                                       F &&handler)
{
    return QObject::connect(sender, signal, where, [where, f = std::forward<F>(handler)](A... args) mutable {
        using Refs = std::tuple<std::remove_reference_t<A> &...>;
        Refs refs(args...);
        constexpr std::size_t taken = detail::leadingCount<decltype(f), Refs>();
        guarded(where, [&] { detail::callLeading(f, refs, std::make_index_sequence<taken>{}); });
    });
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
