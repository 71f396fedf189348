// Mail, web pages and the folder chooser handed to the desktop: the user hears only of a launch that
// could not start.
#include "widgets/ShellLaunchers.h"

#include "platform/desktop/Desktop.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

using namespace widgets;
using namespace testsupport;

namespace {

class ShellLaunchersTest : public TolvaneTest
{
protected:
    // No program registered for any address: every launch is refused.
    void refuseLaunches()
    {
        // Returning false is how an opener reports that nothing could be started. The lambda holds
        // this, so it must not be called once the fixture is gone.
        platform::desktop::setOpener([this](const QUrl &url) {
            refused.push_back(url);
            return false;
        });
    }
    std::vector<QUrl> refused;
};

TEST_F(ShellLaunchersTest, AnEmptyAddressStartsNothingAndSaysNothing)
{
    // With launches refused, an attempt would leave a trace in the recorded addresses, so an empty
    // list shows that the opener was not even asked.
    refuseLaunches();
    Send_Mail(QString(), QStringLiteral("C0001"));
    Open_Web_Page(QString());
    EXPECT_TRUE(refused.empty());
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(ShellLaunchersTest, MailIsAddressedWithTheSubjectAndAWebPageGetsHttpInFront)
{
    Send_Mail(QStringLiteral("accounts@example.ie"), QStringLiteral("SMITH01 & Co"));
    Open_Web_Page(QStringLiteral("www.example.ie/parts"));
    Open_Web_Page(QStringLiteral("https://secure.example.ie"));
    // An ASSERT, because the lines below index the list up to 2.
    ASSERT_EQ(3u, openedUrls().size());
    EXPECT_EQ(QStringLiteral("mailto"), openedUrls()[0].scheme());
    EXPECT_EQ(QStringLiteral("accounts@example.ie"), openedUrls()[0].path());
    // Compared fully decoded, so the check covers the text of the subject and not how its spaces
    // and ampersand are written in the address.
    EXPECT_EQ(QStringLiteral("subject=SMITH01 & Co"), openedUrls()[0].query(QUrl::FullyDecoded));
    EXPECT_EQ(QUrl(QStringLiteral("http://www.example.ie/parts")), openedUrls()[1]);
    // An address that names its scheme keeps it.
    EXPECT_EQ(QUrl(QStringLiteral("https://secure.example.ie")), openedUrls()[2]);
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(ShellLaunchersTest, ARefusedLaunchIsToldWithTheExclamationIcon)
{
    refuseLaunches();
    struct Case
    {
        const char *what;
        std::function<void()> launch;
        QString text;
    };
    const Case cases[] = {
        {"mail", [] { Send_Mail(QStringLiteral("a@example.ie"), QStringLiteral("X")); },
         QStringLiteral("Unable to launch email application.")},
        {"web page", [] { Open_Web_Page(QStringLiteral("www.example.ie")); },
         QStringLiteral("Unable to launch internet browser application.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is set up before the launch that brings up the message, and the same text is
        // then compared with what was shown.
        messages().answer(MsgResult::vbOK, c.text);
        c.launch();
        const RecordedMessage shown = messages().last();
        EXPECT_EQ(c.text, shown.text);
        EXPECT_EQ(QStringLiteral("Tolvane Law"), shown.title);
        EXPECT_EQ(MsgIcon::vbExclamation, shown.icon);
        EXPECT_EQ(MsgButtons::vbOKOnly, shown.buttons);
    }
    // One for each case: both launches reached the opener before the user was told.
    EXPECT_EQ(2u, refused.size());
}

TEST_F(ShellLaunchersTest, TheChosenFolderComesBackAndCancelGivesEmptyText)
{
    answerFolderChooser({QStringLiteral("/srv/tolvane/data")});
    EXPECT_EQ(QStringLiteral("/srv/tolvane/data"),
              Browse_For_Folder(nullptr, QStringLiteral("Please select a folder.")));
    // Only one answer was given, so this second call stands for Cancel. QString() equals any empty
    // string, so the check does not tell null from empty.
    EXPECT_EQ(QString(), Browse_For_Folder(nullptr, QStringLiteral("Please select a folder.")));
}

TEST_F(ShellLaunchersTest, TheChooserIsOwnedByTheWindowWithTheTitleAsItsPrompt)
{
    QWidget owner;
    // Starts as null, so the check on the owner fails if the chooser is not called. The lambda
    // holds these locals by reference and returns an empty folder, as Cancel would.
    QWidget *seenOwner = nullptr;
    QString seenTitle;
    platform::desktop::setFolderChooser([&](QWidget *parent, const QString &title, const QString &) {
        seenOwner = parent;
        seenTitle = title;
        return QString();
    });
    Browse_For_Folder(&owner, QStringLiteral("Please select a folder."));
    EXPECT_EQ(&owner, seenOwner);
    EXPECT_EQ(QStringLiteral("Please select a folder."), seenTitle);
}

} // namespace
