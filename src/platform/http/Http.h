// Blocking HTTP(S) GET for downloads: the caller waits while a local event loop runs the transfer.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QUrl>

#include <chrono>

class QIODevice;

namespace platform::http {

enum class HttpError {
    None,
    InvalidUrl,       // not an absolute http or https address
    Timeout,          // nothing arrived for the whole timeout
    HttpStatus,       // the server answered with a status outside 200-299
    EmptyBody,        // a 2xx answer without content
    InsecureRedirect, // a redirect from https to http, or to anything but http and https
    Network,          // no connection, a TLS failure, a broken transfer, too many redirects
    TooLarge,         // the content announced or sent passed the size allowed
    Deadline,         // the download had not finished by its deadline
    Cancelled,        // the user stopped it
    WriteFailed,      // the content could not be written where it was to go
};

struct Reply
{
    HttpError error = HttpError::None;
    int status = 0;  // the HTTP status of the last answer; 0 when none came
    QString message; // the cause, for a log or a message box; empty on success
    QByteArray body; // the content, exactly as received (empty when it went to a device)
    qint64 size = 0; // the bytes of content received
    QUrl finalUrl;   // where the content came from after redirects

    bool ok() const { return error == HttpError::None; }
};

struct TextReply : Reply
{
    QString text; // the body as UTF-8, or as Latin-1 when it is not valid UTF-8
};

inline constexpr std::chrono::milliseconds defaultTimeout{30000};

// Set by whoever offers a Cancel (on the thread that downloads); a download that is given one handles
// user input while it waits, so the Cancel can be clicked, and stops soon after it is set.
class Cancel
{
public:
    void request() { m_requested = true; }
    bool requested() const { return m_requested; }

private:
    bool m_requested = false;
};

struct Limits
{
    qint64 maxBytes = -1;                             // the most content accepted; negative: any
    std::chrono::milliseconds idle = defaultTimeout;  // the longest wait for the next data
    QDeadlineTimer deadline{QDeadlineTimer::Forever}; // the end of the whole download, redirects included
    const Cancel *cancel = nullptr;
};

// The timeout counts from the request and starts again whenever data arrives, so a large download
// that keeps coming is not cut off, while a server that stops answering is.
Reply getBytes(const QUrl &url, std::chrono::milliseconds timeout = defaultTimeout);
TextReply getText(const QUrl &url, std::chrono::milliseconds timeout = defaultTimeout);
Reply getBytes(const QUrl &url, const Limits &limits);
TextReply getText(const QUrl &url, const Limits &limits);
// Writes the content into `sink` as it arrives, so none of it is held in memory; the reply's body stays
// empty. After a failure the sink holds whatever had come.
Reply download(const QUrl &url, QIODevice &sink, const Limits &limits);

// Whether a redirect from `from` to `to` may be followed: only to http or https, and never from
// https to plain http.
bool redirectAllowed(const QUrl &from, const QUrl &to);

} // namespace platform::http
