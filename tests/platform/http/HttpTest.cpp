/*
 * Exercises the blocking HTTP functions against a small local server and against addresses that
 * cannot be reached or must be refused. Success is checked down to the bytes, the decoded text and
 * the final address after redirects. Failures are checked by error kind, last status and message,
 * and must leave the body empty. The timing tests ask for a path that is never answered, so that
 * nothing but a timeout, a deadline or a cancel can end the call.
 */
#include "platform/http/Http.h"

#include "CannedHttpServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::http;
using namespace std::chrono_literals;

namespace {

class HttpTest : public ::testing::Test
{
protected:
    // The server is on this machine: no proxy from the environment may stand in between.
    static void SetUpTestSuite() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    // A new server for each test, so its request count starts at zero and no connection is left
    // over from the test before.
    CannedHttpServer server;
};

TEST_F(HttpTest, BytesComeBackExactlyAsSent)
{
    const Reply r = getBytes(server.url(QStringLiteral("/Law/Version.dat")), 5s);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.status, 200);
    // The size is given because the data begins with a zero byte.
    EXPECT_EQ(r.body, QByteArray("\x00\x01\x02\xff\xfe binary\r\n", 15));
    EXPECT_TRUE(r.message.isEmpty());
}

// The first two bodies are valid UTF-8. The third ends in the single byte E9, which is not, and
// must still come out as an accented e, so the decoder has to fall back to a one-byte encoding.
TEST_F(HttpTest, TextIsDecoded)
{
    const struct
    {
        const char *path;
        QString text;
    } cases[] = {
        {"/Law/MinWin.dat", QStringLiteral("8\r\n")},
        {"/Law/Additions.txt", QStringLiteral("Café notes\nline two\n")},
        {"/Law/latin1.txt", QStringLiteral("Café")},
    };
    for (const auto &c : cases) {
        const TextReply r = getText(server.url(QString::fromLatin1(c.path)), 5s);
        ASSERT_TRUE(r.ok()) << c.path << ": " << r.message.toStdString();
        EXPECT_EQ(r.text, c.text) << c.path;
    }
}

TEST_F(HttpTest, FailuresCarryTheirCause)
{
    // The status is the last one received, so an endless redirect reports 302 with a network
    // error. The server does send text with its 404, but the body must stay empty so that an error
    // page is not taken for the file.
    const struct
    {
        const char *path;
        HttpError error;
        int status;
        const char *inMessage;
    } cases[] = {
        {"/Law/missing.dat", HttpError::HttpStatus, 404, "404"},
        {"/Law/broken", HttpError::HttpStatus, 500, "500"},
        {"/Law/empty.txt", HttpError::EmptyBody, 200, "no content"},
        {"/Law/loop", HttpError::Network, 302, "/Law/loop"},
        {"/Law/to-ftp", HttpError::InsecureRedirect, 302, "ftp://"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const Reply bytes = getBytes(server.url(QString::fromLatin1(c.path)), 5s);
        EXPECT_FALSE(bytes.ok());
        EXPECT_EQ(bytes.error, c.error) << bytes.message.toStdString();
        EXPECT_EQ(bytes.status, c.status);
        EXPECT_TRUE(bytes.message.contains(QLatin1String(c.inMessage))) << bytes.message.toStdString();
        EXPECT_TRUE(bytes.body.isEmpty());

        // The text variant must pass the error on and not decode the failed body into text.
        const TextReply text = getText(server.url(QString::fromLatin1(c.path)), 5s);
        EXPECT_EQ(text.error, c.error);
        EXPECT_TRUE(text.text.isEmpty());
    }
}

TEST_F(HttpTest, RedirectsWithinHttpAreFollowed)
{
    for (const char *path : {"/Law/moved", "/Law/moved-twice"}) {
        const TextReply r = getText(server.url(QString::fromLatin1(path)), 5s);
        ASSERT_TRUE(r.ok()) << path << ": " << r.message.toStdString();
        EXPECT_EQ(r.text, QStringLiteral("8\r\n"));
        // The second path takes two hops, 301 and then 302, and finalUrl must name the place that
        // really answered, not the one asked for.
        EXPECT_EQ(r.finalUrl, server.url(QStringLiteral("/Law/MinWin.dat")));
    }
}

TEST_F(HttpTest, SilentServerTimesOut)
{
    QElapsedTimer clock;
    clock.start();
    // The server accepts the connection and reads the request but sends nothing, so the status
    // stays 0.
    const Reply r = getBytes(server.url(QStringLiteral("/Law/silent")), 300ms);
    EXPECT_EQ(r.error, HttpError::Timeout) << r.message.toStdString();
    EXPECT_EQ(r.status, 0);
    // The lower bound sits below 300 ms to allow for coarse timers; the upper one is wide so that
    // a busy machine does not fail the test.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 5000);
    // A count of one shows that a timeout does not lead to a silent second try.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(HttpTest, ContentPastTheLimitIsRefused)
{
    // The first path announces its 100000 bytes in a header; the second does not, so the limit has
    // to be applied to what actually arrives.
    for (const char *path : {"/Law/big", "/Law/big-unannounced"}) {
        SCOPED_TRACE(path);
        Limits limits;
        limits.maxBytes = 99999;
        const Reply refused = getBytes(server.url(QString::fromLatin1(path)), limits);
        EXPECT_EQ(refused.error, HttpError::TooLarge) << refused.message.toStdString();
        EXPECT_TRUE(refused.body.isEmpty());
        // The limit is inclusive: 100000 bytes pass at 100000 and are refused at 99999.
        limits.maxBytes = 100000;
        const Reply whole = getBytes(server.url(QString::fromLatin1(path)), limits);
        ASSERT_TRUE(whole.ok()) << whole.message.toStdString();
        EXPECT_EQ(whole.body, QByteArray(100000, 'b'));
    }
}

TEST_F(HttpTest, ADownloadGoesIntoItsDeviceOnlyFromTheFinalAnswer)
{
    QBuffer sink;
    ASSERT_TRUE(sink.open(QIODevice::WriteOnly));
    // The redirect carries a text of its own, which must not reach the device, as bytes once
    // written to it could not be taken back in general.
    const Reply r = download(server.url(QStringLiteral("/Law/moved-with-body")), sink, Limits{});
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
    // The three bytes of "8\r\n" went to the sink, so the size is reported although the body is
    // empty.
    EXPECT_EQ(r.size, 3);
    EXPECT_EQ(sink.data(), "8\r\n");
}

TEST_F(HttpTest, TheDeadlineAndCancelStopAServerThatKeepsTheConnection)
{
    QElapsedTimer clock;
    clock.start();
    Limits limits;
    // Set far beyond the test's length, so that the idle timeout cannot be what ends the call.
    limits.idle = 30s;
    // The deadline is a point in time and starts running here, before the request is made.
    limits.deadline = QDeadlineTimer(300ms);
    const Reply late = getBytes(server.url(QStringLiteral("/Law/silent")), limits);
    EXPECT_EQ(late.error, HttpError::Deadline) << late.message.toStdString();
    EXPECT_LT(clock.elapsed(), 5000);

    Cancel cancel;
    // The expired deadline must be lifted, or the second request would end by it and not by the
    // cancel.
    limits.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    limits.cancel = &cancel;
    // The timer belongs to this thread, so it can fire only if getBytes handles events while it
    // waits.
    QTimer::singleShot(200, [&] { cancel.request(); });
    clock.restart();
    const Reply stopped = getBytes(server.url(QStringLiteral("/Law/silent")), limits);
    EXPECT_EQ(stopped.error, HttpError::Cancelled) << stopped.message.toStdString();
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(HttpTest, HttpsToAPlainServerFailsAsNetworkError)
{
    QUrl secure = server.url(QStringLiteral("/Law/Version.dat"));
    // The server hangs up on the TLS handshake, which has to surface as a network error with
    // nothing in the body.
    secure.setScheme(QStringLiteral("https"));
    const Reply r = getBytes(secure, 5s);
    EXPECT_EQ(r.error, HttpError::Network) << r.message.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
}

TEST(HttpNoServer, RefusedConnectionIsANetworkError)
{
    // A port that was free a moment ago and has nobody listening now.
    quint16 port = 0;
    {
        // The inner block closes the probe before the request, leaving a port where a connection
        // is refused at once.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // This test does not use the fixture that turns the proxy off, so it does so itself.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const Reply r = getBytes(QUrl(QStringLiteral("http://127.0.0.1:%1/Law/Version.dat").arg(port)), 5s);
    EXPECT_EQ(r.error, HttpError::Network) << r.message.toStdString();
    EXPECT_FALSE(r.message.isEmpty());
}

TEST(HttpNoServer, OnlyAbsoluteWebAddressesAreFetched)
{
    // These have no scheme, no host or a scheme other than http and https, and each must be
    // refused with a message for the user.
    for (const char *address : {"", "Law/Version.dat", "ftp://127.0.0.1/Law/Version.dat",
                                "file:///etc/hostname", "http://", "not a url at all"}) {
        const Reply r = getBytes(QUrl(QString::fromLatin1(address)), 1s);
        EXPECT_EQ(r.error, HttpError::InvalidUrl) << address;
        EXPECT_FALSE(r.message.isEmpty());
    }
}

TEST(HttpRedirects, NeverFromHttpsToHttp)
{
    // The rule is tested directly, since the canned server speaks no TLS. A change of host is
    // allowed and so is a step up to https; a step down, another scheme or an empty target is not.
    // Capital letters in the scheme must make no difference.
    const struct
    {
        const char *from;
        const char *to;
        bool allowed;
    } cases[] = {
        {"http://a.example/Law/x", "http://b.example/Law/x", true},
        {"http://a.example/Law/x", "https://a.example/Law/x", true},
        {"https://a.example/Law/x", "https://b.example/Law/x", true},
        {"https://a.example/Law/x", "HTTPS://a.example/Law/y", true},
        {"https://a.example/Law/x", "http://a.example/Law/x", false},
        {"HTTPS://a.example/Law/x", "http://a.example/Law/x", false},
        {"https://a.example/Law/x", "ftp://a.example/Law/x", false},
        {"http://a.example/Law/x", "file:///etc/passwd", false},
        {"http://a.example/Law/x", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(redirectAllowed(QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to))),
                  c.allowed)
            << c.from << " -> " << c.to;
}

} // namespace
