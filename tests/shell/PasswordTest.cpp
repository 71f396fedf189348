// The change of password: the current one proved against the stored hash, the new one confirmed and
// stored as a fresh hash.
#include "SessionFixture.h"

#include "shell/windows/frmPassword.h"

#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using shell::frmPassword;

namespace {

// Drives the password window as a modal dialog and then reads ANN's record to see what was kept.
// Each test hands run() a script for the window's next showing; exec() returns once the script has
// closed the window, so the checks after run() see the finished change. SetUp() leaves ANN current
// with the password OLD1 and keeps the stored value in `before`, which the tests that expect no
// change compare with.
frmPassword &pw(Form &f)
{
    return static_cast<frmPassword &>(f);
}

class PasswordTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        // The user is added before `before` is read; read earlier, it would not hold the value
        // that a refused change has to leave alone.
        SessionFixture::SetUp();
        addUser(QStringLiteral("ANN"), QStringLiteral("OLD1"));
        common::CurrentUser = QStringLiteral("ANN");
        common::UserRights.SettingsMenu = true; // the Settings menu's entry
        before = storedPassword();
    }
    QString storedPassword()
    {
        return userValue(QStringLiteral("ANN"), QStringLiteral("Password")).toString();
    }
    void run(std::function<void(frmPassword &)> operate)
    {
        // Queued ahead of exec(), which blocks while the window is open. The script therefore has
        // to end with a click that closes the window, OK or Cancel.
        modals().next(QStringLiteral("frmPassword"), [operate](Form &f) { operate(pw(f)); });
        Forms::instance<frmPassword>()->exec();
    }
    QString before;
};

TEST_F(PasswordTest, TheNewPasswordIsStoredAsAFreshHash)
{
    // The rounds build on each other: OLD1 becomes NEW22, then NEW22 becomes an empty password,
    // which is accepted and hashed like the first.
    const char *const cases[] = {"NEW22", ""};
    for (const char *newPassword : cases) {
        SCOPED_TRACE(newPassword);
        const QString current = storedPassword();
        // Finds out which round it is by trying OLD1 on the stored hash: old1 is typed in the
        // first round, new22 in the second. Lower case is typed on purpose, as the field has to
        // turn it into the upper case that was hashed.
        const QString typedCurrent = platform::crypto::verifyPassword(current, QStringLiteral("OLD1"))
                                         ? QStringLiteral("old1")
                                         : QStringLiteral("new22");
        run([&](frmPassword &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Change Password"));
            EXPECT_FALSE(w.cmdOK->isEnabled());
            typeText(w.txtCurrentPass, typedCurrent);
            EXPECT_EQ(w.txtCurrentPass->text(), typedCurrent.toUpper());
            // The current password is proved on leaving its field, and that is what enables OK.
            tab();
            EXPECT_TRUE(w.cmdOK->isEnabled());
            w.grab().save(tempFile(QStringLiteral("login-frmPassword.png")));
            typeText(w.txtNewPass, QString::fromLatin1(newPassword));
            tab();
            typeText(w.txtConfirmPass, QString::fromLatin1(newPassword));
            click(w.cmdOK);
        });
        const QString stored = storedPassword();
        // A changed value alone could still be clear text, so its form and its match with the new
        // password are checked too.
        EXPECT_NE(stored, current);
        EXPECT_TRUE(platform::crypto::isPasswordHash(stored));
        EXPECT_TRUE(platform::crypto::verifyPassword(stored, QString::fromLatin1(newPassword)));
        EXPECT_FALSE(Forms::isLoaded<frmPassword>());
    }
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(PasswordTest, AWrongCurrentPasswordKeepsTheFocusAndCancelStillCloses)
{
    // The only answer queued is for the Tab out of the field; Cancel then has to close the window
    // while the wrong password still stands there.
    messages().answer(MsgResult::vbOK, QStringLiteral("Incorrect password."));
    run([](frmPassword &w) {
        typeText(w.txtCurrentPass, QStringLiteral("OLD2"));
        tab();
        EXPECT_EQ(focused(), w.txtCurrentPass);
        EXPECT_FALSE(w.cmdOK->isEnabled());
        click(w.cmdCancel);
    });
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
    EXPECT_EQ(storedPassword(), before);
}

TEST_F(PasswordTest, AConfirmationThatDiffersIsCaughtOnLeavingAndAgainAtOk)
{
    // Answers are taken in the order of the messages: the first on leaving ABD against ABC, the
    // second at OK, after the X has changed the new password.
    messages().answer(MsgResult::vbOK, QStringLiteral("New and confirmation passwords do not match."));
    messages().answer(MsgResult::vbOK, QStringLiteral("New and confirmation passwords are not the same."));
    run([](frmPassword &w) {
        typeText(w.txtCurrentPass, QStringLiteral("OLD1"));
        tab();
        typeText(w.txtNewPass, QStringLiteral("ABC"));
        tab();
        typeText(w.txtConfirmPass, QStringLiteral("ABD"));
        tab();
        EXPECT_FALSE(w.cmdOK->isEnabled());
        // Put right, then the new one changed without leaving the confirmation again.
        ASSERT_TRUE(focusTo(w.txtConfirmPass));
        clearText(w.txtConfirmPass);
        typeText(w.txtConfirmPass, QStringLiteral("ABC"));
        ASSERT_TRUE(focusTo(w.txtNewPass));
        EXPECT_TRUE(w.cmdOK->isEnabled());
        typeText(w.txtNewPass, QStringLiteral("X"));
        click(w.cmdOK);
        // OK compares the two fields again, so a change made after the confirmation was left is
        // not stored: the window stays and OK is disabled.
        EXPECT_TRUE(w.isLoaded());
        EXPECT_FALSE(w.cmdOK->isEnabled());
        click(w.cmdCancel);
    });
    EXPECT_EQ(storedPassword(), before);
}

TEST_F(PasswordTest, AClearPasswordOfAnOldFileIsProvedAndReplacedByAHash)
{
    // Overwrites what SetUp() stored, so the window has clear text to prove the typed password
    // against.
    setUser(QStringLiteral("ANN"), QStringLiteral("Password"), QStringLiteral("CLEAR9"));
    run([](frmPassword &w) {
        typeText(w.txtCurrentPass, QStringLiteral("CLEAR9"));
        tab();
        typeText(w.txtNewPass, QStringLiteral("HASHED"));
        tab();
        typeText(w.txtConfirmPass, QStringLiteral("HASHED"));
        click(w.cmdOK);
    });
    EXPECT_TRUE(platform::crypto::isPasswordHash(storedPassword()));
    EXPECT_TRUE(platform::crypto::verifyPassword(storedPassword(), QStringLiteral("HASHED")));
}

} // namespace
