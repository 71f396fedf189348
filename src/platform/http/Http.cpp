#include "platform/http/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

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
    bool timedOut = false;
    int status = 0;
    QUrl redirectTo;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
};

Hop fetchOnce(QNetworkAccessManager &manager, const QUrl &url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    Hop hop;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        hop.timedOut = true;
        reply->abort();
    });
    // Data arriving starts the wait again.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &timer, [&] { timer.start(timeout); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    timer.start(timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (hop.timedOut)
        return hop;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    hop.status = status.isValid() ? status.toInt() : 0;
    hop.redirectTo = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    hop.error = reply->error();
    hop.errorText = reply->errorString();
    if (hop.status != 0 && !hop.redirectTo.isEmpty() && isRedirectStatus(hop.status))
        return hop;
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (hop.status != 0 && !reason.isEmpty())
        hop.errorText = reason;
    if (reply->isOpen())
        hop.body = reply->readAll();
    return hop;
}

} // namespace

bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    if (!to.isValid() || !isWebScheme(to) || to.host().isEmpty())
        return false;
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return true;
}

Reply getBytes(const QUrl &url, std::chrono::milliseconds timeout)
{
    if (!url.isValid() || url.isRelative() || !isWebScheme(url) || url.host().isEmpty())
        return failed(HttpError::InvalidUrl,
                      QStringLiteral("Not a web address: %1").arg(url.toDisplayString()));

    QNetworkAccessManager manager;
    QUrl current = url;
    for (int redirects = 0;; ++redirects) {
        const Hop hop = fetchOnce(manager, current, timeout);
        const QString where = current.toDisplayString();
        if (hop.timedOut)
            return failed(HttpError::Timeout,
                          QStringLiteral("No answer from %1 within %2 ms").arg(where).arg(timeout.count()));
        if (isRedirectStatus(hop.status) && !hop.redirectTo.isEmpty()) {
            const QUrl next = current.resolved(hop.redirectTo);
            if (!redirectAllowed(current, next))
                return failed(
                    HttpError::InsecureRedirect,
                    QStringLiteral("Refused redirect from %1 to %2").arg(where, next.toDisplayString()),
                    hop.status);
            if (redirects == maximumRedirects)
                return failed(HttpError::Network,
                              QStringLiteral("Too many redirects, the last from %1").arg(where), hop.status);
            current = next;
            continue;
        }
        if (hop.status != 0 && (hop.status < 200 || hop.status > 299))
            return failed(
                HttpError::HttpStatus,
                QStringLiteral("%1 answered %2 %3").arg(where).arg(hop.status).arg(hop.errorText).trimmed(),
                hop.status);
        if (hop.error != QNetworkReply::NoError)
            return failed(HttpError::Network, QStringLiteral("%1: %2").arg(where, hop.errorText), hop.status);
        if (hop.status == 0)
            return failed(HttpError::Network, QStringLiteral("%1 sent no HTTP answer").arg(where));

        Reply result;
        result.status = hop.status;
        result.finalUrl = current;
        result.body = hop.body;
        if (result.body.isEmpty()) {
            result.error = HttpError::EmptyBody;
            result.message = QStringLiteral("%1 sent no content").arg(where);
        }
        return result;
    }
}

TextReply getText(const QUrl &url, std::chrono::milliseconds timeout)
{
    TextReply text;
    static_cast<Reply &>(text) = getBytes(url, timeout);
    if (text.ok())
        text.text = decodeText(text.body);
    return text;
}

} // namespace platform::http
