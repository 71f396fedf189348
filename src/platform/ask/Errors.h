// The program's error protocol: what happens to an error nothing dealt with. The window layer's guard
// hands every error a handler lets go to it; the start-up does the same at the top of the program.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace platform::ask {

// The number shown for an exception that is no runtime::Error (the run time's "Internal error").
inline constexpr int InternalErrorNumber = 51;

// runtime::Error's number and description; for any other exception InternalErrorNumber and its what().
int errorNumber(const std::exception &error);
QString errorDescription(const std::exception &error);

using ErrorProtocol = std::function<void(const std::exception &error)>;
// Installs a protocol (empty: the default); returns the one it replaces.
ErrorProtocol setErrorProtocol(ErrorProtocol protocol);
// An error the program words itself (a lost connection to the server): its text and title, shown plainly.
struct PlainError
{
    QString text;
    QString title;
};
using ErrorWording = std::function<std::optional<PlainError>(const std::exception &error)>;
// Installs the program's words for the errors it words (the data layer's handler does); returns the old.
ErrorWording setErrorWording(ErrorWording wording);

// The default: the program's own words where it has them (OK, exclamation icon), else "Run-time error
// 'n':", the description, OK, critical icon.
void showError(const std::exception &error);

// Hands the error to the protocol. Nothing leaves here: a protocol that fails itself is not asked again.
void reportError(std::exception_ptr error) noexcept;

} // namespace platform::ask
