/*
 * Fetches a web address with GET through Qt's network classes, waiting in a local event loop so
 * that the caller sees a plain blocking call. The functions that return a reply lead to fetch,
 * which asks fetchOnce for one hop at a time, judges redirects and turns the outcome into a Reply.
 * Within a hop, the timers and the reply's signals work on one shared Hop through lambdas, and the
 * first reason to stop is the one kept. Content goes to the sink if there is one, otherwise into
 * memory. Failures are reported in the Reply.
 */
#include "platform/http/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace platform::http {

namespace {

constexpr int maximumRedirects = 10;

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isRedirectStatus(int status)
{
    // Other 3xx answers, such as 304, are not followed and end as HttpStatus errors in fetch.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Reply failed(HttpError error, const QString &message, int status = 0)
{
    Reply reply;
    reply.error = error;
    reply.status = status;
    reply.message = message;
    return reply;
}

QString decodeText(const QByteArray &body)
{
    // Stateless makes a sequence cut off at the end an error instead of something to be continued.
    // The bytes 63 61 66 E9 are therefore not accepted as UTF-8 and are read as Latin-1, giving
    // "café".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

// One request, without following redirects: the caller judges each one and asks again, so every hop
// is a fresh request and https is never left for http.
struct Hop
{
    HttpError stopped = HttpError::None; // why the transfer was cut off
    int status = 0;
    QUrl redirectTo;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
    // Counts the content kept, also when it goes to a sink and body stays empty.
    qint64 size = 0;
};

constexpr qint64 kPiece = 64 * 1024;
constexpr std::chrono::milliseconds kCancelPoll{50};

Hop fetchOnce(QNetworkAccessManager &manager, const QUrl &url, const Limits &limits, QIODevice *sink)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    Hop hop;
    // Tested before the request is made, so a deadline used up by earlier hops sends nothing more.
    if (limits.deadline.hasExpired()) {
        hop.stopped = HttpError::Deadline;
        return hop;
    }
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Qt stops reading the socket while this much waits unread, so memory stays bounded whatever comes.
    reply->setReadBufferSize(kPiece);
    QEventLoop loop;
    auto stop = [&](HttpError why) {
        // abort makes the reply emit finished, and other handlers may still call stop. Recording
        // the reason before aborting, and only once, keeps a later one from hiding the real cause.
        if (hop.stopped != HttpError::None)
            return;
        hop.stopped = why;
        reply->abort();
    };
    auto statusNow = [&] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    // Only a 2xx answer's content is kept; that of a redirect or an error is read away.
    auto keeping = [&] {
        const int status = statusNow();
        return status >= 200 && status <= 299;
    };
    auto take = [&] {
        // Unwanted content has to be read too: left alone, it would fill the reply's buffer and
        // the transfer would stand still until the idle timer ended it.
        while (hop.stopped == HttpError::None && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(kPiece);
            if (!keeping())
                continue;
            hop.size += piece.size();
            // Checked before the piece is stored, so the sink never gets more than maxBytes. With
            // a limit of 100000, a first piece of 65536 bytes is kept and a second one, making
            // 131072, is dropped whole. A negative limit means none.
            if (limits.maxBytes >= 0 && hop.size > limits.maxBytes)
                return stop(HttpError::TooLarge);
            if (sink) {
                if (sink->write(piece) != piece.size())
                    return stop(HttpError::WriteFailed);
            } else {
                hop.body += piece;
            }
        }
    };

    QTimer idle;
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] { stop(HttpError::Timeout); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { stop(HttpError::Deadline); });
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
        // The pointer needs no test here, because this timer is started only when limits.cancel is
        // set.
        if (limits.cancel->requested())
            stop(HttpError::Cancelled);
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        idle.start(limits.idle);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An announced length over the limit ends the transfer before its content is read. take
        // still counts what really arrives, since the header may be absent.
        if (limits.maxBytes >= 0 && keeping() && length.isValid() && length.toLongLong() > limits.maxBytes)
            stop(HttpError::TooLarge);
    });
    // Data arriving starts the wait again.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        idle.start(limits.idle);
        take();
    });
    // Also emitted after an abort, so each way of stopping ends the loop as well.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start(limits.idle);
    // A deadline that never expires reports -1 as its remaining time, which the max would turn
    // into an immediate stop; hence the test.
    if (!limits.deadline.isForever())
        deadline.start(std::chrono::milliseconds(std::max<qint64>(0, limits.deadline.remainingTime())));
    if (limits.cancel)
        cancelPoll.start(kCancelPoll);
    // A reply already finished would not emit the signal again, and the loop would wait for the
    // idle timer. User input is handled during the wait only when there is a cancel to be asked
    // for; otherwise it is held back until the loop ends.
    if (!reply->isFinished())
        loop.exec(limits.cancel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Catches a request made after the last poll, so that a transfer that has just finished still
    // counts as cancelled.
    if (hop.stopped == HttpError::None && limits.cancel && limits.cancel->requested())
        stop(HttpError::Cancelled);
    // Takes what arrived together with the end of the transfer. This can still exceed the limit or
    // fail to write, so hop.stopped is judged only afterwards.
    take();
    idle.stop();
    deadline.stop();
    cancelPoll.stop();
    if (hop.stopped != HttpError::None)
        return hop;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    hop.status = status.isValid() ? status.toInt() : 0;
    hop.redirectTo = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    hop.error = reply->error();
    hop.errorText = reply->errorString();
    if (hop.status != 0 && !hop.redirectTo.isEmpty() && isRedirectStatus(hop.status))
        return hop;
    // The server's own phrase is preferred to Qt's text. HTTP/2 sends none, and then Qt's text
    // stays.
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (hop.status != 0 && !reason.isEmpty())
        hop.errorText = reason;
    return hop;
}

Reply fetch(const QUrl &url, const Limits &limits, QIODevice *sink)
{
    if (!url.isValid() || url.isRelative() || !isWebScheme(url) || url.host().isEmpty())
        return failed(HttpError::InvalidUrl,
                      QStringLiteral("Not a web address: %1").arg(url.toDisplayString()));

    QNetworkAccessManager manager;
    QUrl current = url;
    for (int redirects = 0;; ++redirects) {
        // The same limits go to each hop: the deadline covers the whole chain, while the idle time
        // starts anew with every request.
        const Hop hop = fetchOnce(manager, current, limits, sink);
        const QString where = current.toDisplayString();
        switch (hop.stopped) {
        case HttpError::None:
            break;
        case HttpError::Timeout:
            return failed(
                HttpError::Timeout,
                QStringLiteral("No answer from %1 within %2 ms").arg(where).arg(limits.idle.count()));
        case HttpError::TooLarge:
            return failed(HttpError::TooLarge,
                          QStringLiteral("%1 is larger than %2 bytes").arg(where).arg(limits.maxBytes));
        case HttpError::Deadline:
            return failed(HttpError::Deadline,
                          QStringLiteral("%1 did not arrive within the time allowed").arg(where));
        case HttpError::Cancelled:
            return failed(HttpError::Cancelled,
                          QStringLiteral("The download of %1 was cancelled").arg(where));
        // Of the reasons fetchOnce sets, only WriteFailed is left for this branch.
        default:
            return failed(hop.stopped, QStringLiteral("%1 could not be written as it arrived").arg(where));
        }
        if (isRedirectStatus(hop.status) && !hop.redirectTo.isEmpty()) {
            // A target such as "/b" takes its scheme and host from the current address;
            // redirectAllowed would refuse it unresolved, for want of both.
            const QUrl next = current.resolved(hop.redirectTo);
            if (!redirectAllowed(current, next))
                return failed(
                    HttpError::InsecureRedirect,
                    QStringLiteral("Refused redirect from %1 to %2").arg(where, next.toDisplayString()),
                    hop.status);
            // redirects counts those already followed, so ten are followed and the eleventh is
            // refused, after at most eleven requests.
            if (redirects == maximumRedirects)
                return failed(HttpError::Network,
                              QStringLiteral("Too many redirects, the last from %1").arg(where), hop.status);
            current = next;
            continue;
        }
        // Comes before the test of hop.error because Qt also reports answers like 404 as network
        // errors, and the status says more.
        if (hop.status != 0 && (hop.status < 200 || hop.status > 299))
            return failed(
                HttpError::HttpStatus,
                QStringLiteral("%1 answered %2 %3").arg(where).arg(hop.status).arg(hop.errorText).trimmed(),
                hop.status);
        // With a 2xx status this is a transfer that broke off midway. The partial body is not
        // returned, but a sink has already received its pieces.
        if (hop.error != QNetworkReply::NoError)
            return failed(HttpError::Network, QStringLiteral("%1: %2").arg(where, hop.errorText), hop.status);
        if (hop.status == 0)
            return failed(HttpError::Network, QStringLiteral("%1 sent no HTTP answer").arg(where));

        Reply result;
        result.status = hop.status;
        result.finalUrl = current;
        result.body = hop.body;
        result.size = hop.size;
        // A success without content, such as a 204, is reported as an error, though status and
        // finalUrl are filled in.
        if (result.size == 0) {
            result.error = HttpError::EmptyBody;
            result.message = QStringLiteral("%1 sent no content").arg(where);
        }
        return result;
    }
}

Limits idleOnly(std::chrono::milliseconds timeout)
{
    Limits limits;
    limits.idle = timeout;
    return limits;
}

} // namespace

bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    if (!to.isValid() || !isWebScheme(to) || to.host().isEmpty())
        return false;
    // From https only https is accepted; from http both are, so a chain may move up to https but
    // not back.
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return true;
}

Reply getBytes(const QUrl &url, std::chrono::milliseconds timeout)
{
    return fetch(url, idleOnly(timeout), nullptr);
}

TextReply getText(const QUrl &url, std::chrono::milliseconds timeout)
{
    return getText(url, idleOnly(timeout));
}

Reply getBytes(const QUrl &url, const Limits &limits)
{
    return fetch(url, limits, nullptr);
}

TextReply getText(const QUrl &url, const Limits &limits)
{
    TextReply text;
    // Fills only the Reply part; text stays empty unless the fetch succeeded.
    static_cast<Reply &>(text) = fetch(url, limits, nullptr);
    if (text.ok())
        text.text = decodeText(text.body);
    return text;
}

Reply download(const QUrl &url, QIODevice &sink, const Limits &limits)
{
    // The content is in the sink afterwards, so the reply's body is empty and size tells how much
    // was written.
    return fetch(url, limits, &sink);
}

} // namespace platform::http
