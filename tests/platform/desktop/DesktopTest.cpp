/*
 * Checks how addresses, files, folders and programs are handed over to the desktop. The URL
 * builders are tested first as plain functions, through tables where an empty string stands for a
 * refused address. The fixture tests then call the opening functions and read openedUrls() to see
 * what reached the opener, or that nothing did. Their return value tells failure from success, and
 * an empty address counts as success although nothing starts. Programs go another way: one test
 * runs a real shell, another puts a starter in its place.
 */
#include "platform/desktop/Desktop.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace desktop = platform::desktop;

namespace {

class DesktopTest : public TolvaneTest
{
protected:
    // Gives the URLs in their encoded form, so that a test compares the escapes themselves: a
    // space in a subject must show as %20.
    QStringList opened() const
    {
        QStringList urls;
        for (const QUrl &url : openedUrls())
            urls << QString::fromLatin1(url.toEncoded());
        return urls;
    }
};

} // namespace

TEST(WebPageUrl, SchemeIsAddedOnlyWhenMissingAndOnlyHttpOrHttpsPass)
{
    const struct
    {
        const char *address, *url; // "" = refused
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"  www.example.ie  ", "http://www.example.ie"},
        {"example.com/support?id=1", "http://example.com/support?id=1"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"localhost:8080", "http://localhost:8080"},
        {"http://www.example.com/", "http://www.example.com/"},
        {"HTTPS://secure.example.com/a", "https://secure.example.com/a"},
        {"https://remote.example.com", "https://remote.example.com"},
        {"ftp://files.example.com", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:someone@example.com", ""},
        {"data:text/html,hello", ""},
        {"C:\\Windows", ""},
        {"http://", ""},
        {"www.example.com\nwww.other.com", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QUrl url = desktop::webPageUrl(QString::fromLatin1(c.address));
        EXPECT_EQ(QString::fromLatin1(url.toEncoded()), QString::fromLatin1(c.url)) << c.address;
        // A refused address must give an invalid QUrl, which a caller can test for, as well as
        // empty text.
        EXPECT_EQ(url.isValid(), *c.url != '\0') << c.address;
    }
}

TEST(MailUrl, OneAddressAndAnEncodedSubject)
{
    const struct
    {
        const char *address;
        QString subject;
        const char *url; // "" = refused
    } cases[] = {
        {"accounts@example.com", "C0001", "mailto:accounts@example.com?subject=C0001"},
        {" accounts@example.com ", "C0001", "mailto:accounts@example.com?subject=C0001"},
        {"a@example.com", "", "mailto:a@example.com?subject="},
        {"a@example.com", QStringLiteral("A&B=C?D #1+\u00E9"),
         "mailto:a@example.com?subject=A%26B%3DC%3FD%20%231%2B%C3%A9"},
        {"a@example.com", "line\r\nBcc: x@evil.com",
         "mailto:a@example.com?subject=line%0D%0ABcc%3A%20x%40evil.com"},
        {"a%0A@example.com", "x", "mailto:a%250A@example.com?subject=x"}, // no smuggled escapes
        {"a@example.com?cc=b@example.com", "x", ""},
        {"a@example.com&body=hi", "x", ""},
        {"a@example.com,b@example.com", "x", ""},
        {"a@example.com;b@example.com", "x", ""},
        {"a@example.com\r\nBcc: b@example.com", "x", ""},
        {"a@example.com\nb", "x", ""},
        {"", "x", ""},
    };
    for (const auto &c : cases) {
        const QUrl url = desktop::mailUrl(QString::fromLatin1(c.address), c.subject);
        EXPECT_EQ(QString::fromLatin1(url.toEncoded()), QString::fromLatin1(c.url)) << c.address;
    }
}

TEST_F(DesktopTest, WebPageGoesToTheOpener)
{
    EXPECT_TRUE(desktop::openWebPage("www.example.com"));
    EXPECT_EQ(opened(), QStringList{"http://www.example.com"});
}

// The URL builders answer an empty address and a refused one alike, with an empty URL, so that URL
// alone cannot decide the result here: empty or blank is true, refused is false.
TEST_F(DesktopTest, EmptyAddressesStartNothingAndAreNoFailure)
{
    EXPECT_TRUE(desktop::openWebPage(""));
    EXPECT_TRUE(desktop::openWebPage("   "));
    EXPECT_TRUE(desktop::sendMail("", "C0001"));
    EXPECT_TRUE(desktop::sendMail("  ", "C0001"));
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(DesktopTest, RefusedAddressesStartNothingAndFail)
{
    EXPECT_FALSE(desktop::openWebPage("javascript:alert(1)"));
    EXPECT_FALSE(desktop::sendMail("a@example.com?bcc=b@example.com", "x"));
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(DesktopTest, MailGoesToTheOpener)
{
    EXPECT_TRUE(desktop::sendMail("accounts@example.com", "SUP 01"));
    EXPECT_EQ(opened(), QStringList{"mailto:accounts@example.com?subject=SUP%2001"});
}

TEST_F(DesktopTest, OpenerThatFailsIsReported)
{
    // An opener that returns false stands for a desktop that could not open the URL; both callers
    // must pass that on.
    desktop::setOpener([](const QUrl &) { return false; });
    EXPECT_FALSE(desktop::openWebPage("www.example.com"));
    EXPECT_FALSE(desktop::sendMail("a@example.com", "x"));
}

TEST_F(DesktopTest, DocumentIsOpenedByItsAbsoluteLocalUrl)
{
    const QString pdf = outputRoot() + "/PDFs/user/Statement 1.pdf";
    // The file has to exist, as openDocument answers false for a missing one. The blank in its
    // name checks that the path survives the trip to a URL and back.
    ASSERT_TRUE(QDir().mkpath(outputRoot() + "/PDFs/user"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(desktop::openDocument(pdf));
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(openedUrls()[0], QUrl::fromLocalFile(pdf));
    EXPECT_EQ(openedUrls()[0].toLocalFile(), pdf);
}

TEST_F(DesktopTest, MissingDocumentIsNotOpened)
{
    EXPECT_FALSE(desktop::openDocument(outputRoot() + "/missing.pdf"));
    EXPECT_FALSE(desktop::openDocument(""));
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(DesktopTest, FolderIsMadeBeforeItIsOpened)
{
    const QString folder = outputRoot() + "/CSVs/MANAGER";
    EXPECT_TRUE(desktop::openFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(openedUrls()[0].toLocalFile(), folder);
}

TEST_F(DesktopTest, FolderThatCannotBeMadeIsNotOpened)
{
    // A plain file named CSVs keeps the folder CSVs/MANAGER from being made beneath it.
    QFile f(outputRoot() + "/CSVs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // a file where the folder should be
    f.close();
    EXPECT_FALSE(desktop::openFolder(outputRoot() + "/CSVs/MANAGER"));
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(DesktopTest, FolderChooserGivesTheChoiceOrEmptyWhenCancelled)
{
    answerFolderChooser({"/srv/tolvane/data"});
    EXPECT_EQ(desktop::chooseFolder(nullptr, "Please select a folder.", "/"), "/srv/tolvane/data");
    // The single scripted answer was used up by the first call, so this one is a cancelled
    // chooser.
    EXPECT_EQ(desktop::chooseFolder(nullptr, "Please select a folder.", "/"), "");
}

TEST_F(DesktopTest, ProgramStartsDetachedInItsWorkingFolderWithItsArguments)
{
    const QString folder = programFolder();
    // With sh -c, the first argument after the command text becomes $0, so L1 in the output shows
    // that the arguments arrived. The file name is relative, so finding it in the folder shows the
    // working folder was set.
    ASSERT_TRUE(desktop::startProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("echo \"$0\" > started; pwd >> started"), QStringLiteral("L1")},
        folder));
    QFile started(folder + QStringLiteral("/started"));
    // A detached program cannot be waited for, so its file is polled for up to 200 x 20 ms, 4
    // seconds. "L1" and its line end are 3 bytes; a fourth means that pwd has written too.
    for (int i = 0; i < 200 && started.size() < 4; ++i)
        QThread::msleep(20);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // mid(0, 2) drops the empty piece that split leaves after the last line end.
    EXPECT_EQ(QString::fromUtf8(started.readAll()).split(QLatin1Char('\n')).mid(0, 2),
              (QStringList{QStringLiteral("L1"), QDir(folder).canonicalPath()}));

    EXPECT_FALSE(desktop::startProgram(folder + QStringLiteral("/no-such-program"), {}, folder));
    EXPECT_FALSE(desktop::startProgram(QString(), {}, folder));
}

TEST_F(DesktopTest, ProgramStarterStandsInForTheRealStart)
{
    QStringList seen;
    // Returning false also shows that startProgram hands back the starter's own answer.
    desktop::setProgramStarter([&](const QString &program, const QStringList &args, const QString &dir) {
        seen << program << args << dir;
        return false;
    });
    EXPECT_FALSE(desktop::startProgram(QStringLiteral("/opt/x/TolvaneUpdater"), {QStringLiteral("L1")},
                                       QStringLiteral("/opt/x")));
    EXPECT_EQ(seen, (QStringList{"/opt/x/TolvaneUpdater", "L1", "/opt/x"}));
}
