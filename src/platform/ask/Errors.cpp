/*
 * Takes an error that nothing dealt with and shows it in a message box, unless an installed
 * protocol handles it instead. reportError recovers the exception's type and calls the protocol or
 * showError; showError tries the installed wording first and falls back to number and description.
 * Both hooks are replaced by moving the old one out and returning it, so a caller can put it back.
 */
#include "platform/ask/Errors.h"

#include "platform/ask/Ask.h"
#include "platform/runtime/Error.h"

namespace platform::ask {

namespace {
ErrorProtocol g_protocol;

ErrorWording &wording()
{
    static ErrorWording words;
    return words;
}
} // namespace

ErrorWording setErrorWording(ErrorWording words)
{
    ErrorWording old = std::move(wording());
    wording() = std::move(words);
    return old;
}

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
    if (wording()) {
        // A wording that returns nothing for this error lets it fall through to the general box
        // below.
        if (const std::optional<PlainError> plain = wording()(error)) {
            MsgBox(plain->text, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, plain->title);
            return;
        }
    }
    MsgBox(
        QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(errorNumber(error)).arg(errorDescription(error)),
        MsgButtons::vbOKOnly, MsgIcon::vbCritical);
}

void reportError(std::exception_ptr error) noexcept
{
    try {
        // The inner try recovers the typed exception; the outer one swallows whatever the protocol
        // or the box throws, since an exception leaving a noexcept function ends the program.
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

} // namespace platform::ask
