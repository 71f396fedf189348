#include "platform/ui/ErrorGuard.h"

#include "platform/runtime/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"

namespace platform::ui {

namespace {
ErrorProtocol g_protocol;
} // namespace

int errorNumber(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const runtime::Error *>(&error))
        return e->number();
    return InternalErrorNumber;
}

QString errorDescription(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const runtime::Error *>(&error))
        return e->description();
    return QString::fromLocal8Bit(error.what());
}

ErrorProtocol setErrorProtocol(ErrorProtocol protocol)
{
    ErrorProtocol old = std::move(g_protocol);
    g_protocol = std::move(protocol);
    return old;
}

void showError(const std::exception &error)
{
    MsgBox(
        QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(errorNumber(error)).arg(errorDescription(error)),
        MsgButtons::vbOKOnly, MsgIcon::vbCritical);
}

void handleHandlerError(QObject *where) noexcept
{
    const std::exception_ptr error = std::current_exception();
    Form::endModalOf(where);
    // Nothing may leave here: a protocol that fails itself is not asked again.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            g_protocol ? g_protocol(e) : showError(e);
        } catch (...) {
            const runtime::Error unknown(InternalErrorNumber, QStringLiteral("Unknown error"));
            g_protocol ? g_protocol(unknown) : showError(unknown);
        }
    } catch (...) {
    }
}

namespace {
bool g_running = false;
} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

int Application::exec()
{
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
