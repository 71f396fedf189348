// Blocking HTTP(S) GET for downloads: the caller waits while a local event loop runs the transfer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

namespace platform::http {

enum class HttpError {
    None,
    InvalidUrl,       // not an absolute http or https address
    Timeout,          // nothing arrived for the whole timeout
    HttpStatus,       // the server answered with a status outside 200-299
    EmptyBody,        // a 2xx answer without content
    InsecureRedirect, // a redirect from https to http, or to anything but http and https
    Network,          // no connection, a TLS failure, a broken transfer, too many redirects
};

struct Reply
{
    HttpError error = HttpError::None;
    int status = 0;  // the HTTP status of the last answer; 0 when none came
    QString message; // the cause, for a log or a message box; empty on success
    QByteArray body; // the content, exactly as received
    QUrl finalUrl;   // where the content came from after redirects

    bool ok() const { return error == HttpError::None; }
};

struct TextReply : Reply
{
    QString text; // the body as UTF-8, or as Latin-1 when it is not valid UTF-8
};

inline constexpr std::chrono::milliseconds defaultTimeout{30000};

// The timeout counts from the request and starts again whenever data arrives, so a large download
// that keeps coming is not cut off, while a server that stops answering is.
Reply getBytes(const QUrl &url, std::chrono::milliseconds timeout = defaultTimeout);
TextReply getText(const QUrl &url, std::chrono::milliseconds timeout = defaultTimeout);

// Whether a redirect from `from` to `to` may be followed: only to http or https, and never from
// https to plain http.
bool redirectAllowed(const QUrl &from, const QUrl &to);

} // namespace platform::http
