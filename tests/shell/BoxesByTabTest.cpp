// The code and date boxes of the entry windows, opened through the catalogue and driven by keys as a user
// drives them: a valid value left by Tab is kept and the focus moves on; an invalid one keeps the focus and
// the window says why.
#include "ShellFixture.h"

#include "platform/ui/Form.h"
#include "shell/windows/WindowCatalogue.h"
#include "support/WidgetDriver.h"

#include <QLineEdit>

using namespace shelltest;
using platform::ui::Form;
using platform::ui::Forms;
using testsupport::focused;
using testsupport::focusTo;
using testsupport::tab;
using testsupport::typeText;

namespace {

struct BoxCase
{
    const char *window;
    const char *box;
    const char *valid;
    const char *invalid;
    // What the window says about the invalid value: a message box's text, or else its caption.
    const char *why;
    int messages; // message boxes saying it (typing may ask before Tab does)
};

const BoxCase kCases[] = {
    {"frmCostPayment", "txtNomAccount", "7650", "7777", "Nominal account 7777 is invalid or closed.", 2},
    {"frmCostPayment", "txtTransDate", "16/06/2026", "31/02/2026", "Incorrect date format", 1},
    {"frmCreditorAllocPayment", "txtNomAccount", "7650", "7777", "(Invalid or Closed Account)", 0},
    {"frmCreditorAllocPayment", "txtTransDate", "16/06/2026", "31/02/2026", "Incorrect date format", 1},
};

void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.window << "." << c.box;
}

class EntryWindowsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                           "('7650', 'Office Bank', 'G', 1)"));
        common::DataConnection.execute(QStringLiteral("UPDATE Settings1 SET DefaultOffice = '7650'"));
        setPeriod(6);
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentMonth = 6"));
        logIn(QStringLiteral("ANN"), allRights());
        showMain();
        ASSERT_TRUE(testsupport::showActive(main));
    }
    void TearDown() override
    {
        common::QuitRequested = true;
        for (Form *w : Forms::loaded())
            if (w != main && w->isLoaded())
                w->unload();
        common::QuitRequested = false;
        ShellTest::TearDown();
    }
    static void retype(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box)) << box->objectName().toStdString();
        box->selectAll();
        typeText(box, text);
    }
};

class BoxesByTabTest : public EntryWindowsTest, public ::testing::WithParamInterface<BoxCase>
{
};

TEST_P(BoxesByTabTest, AValidValueIsTakenAndAnInvalidOneKeepsTheFocusAndSaysWhy)
{
    const BoxCase &c = GetParam();
    const QString name = QString::fromLatin1(c.window);
    ASSERT_TRUE(shell::openWindow(name, shell::OpenKind::Child));
    Form *w = Forms::find(name);
    ASSERT_TRUE(w && w->isVisible());
    auto *box = testsupport::control<QLineEdit>(w, QString::fromLatin1(c.box));
    ASSERT_TRUE(box);

    const QString why = QString::fromLatin1(c.why);
    for (int i = 0; i < c.messages; ++i)
        messages().answer(testsupport::MsgResult::vbOK, why);
    retype(box, QString::fromLatin1(c.invalid));
    tab();
    EXPECT_EQ(focused(), box) << "the focus stays";
    if (c.messages == 0) {
        EXPECT_TRUE(w->windowTitle().contains(why)) << w->windowTitle().toStdString();
    }
    EXPECT_EQ(static_cast<int>(messages().messages().size()), c.messages);
    messages().verifyAllUsed();

    // Mended, the value is taken and the focus moves on.
    retype(box, QString::fromLatin1(c.valid));
    tab();
    EXPECT_NE(focused(), box) << "Tab moves on";
    EXPECT_EQ(box->text(), QString::fromLatin1(c.valid)) << "the value stays";
    messages().verifyAllUsed();
}

INSTANTIATE_TEST_SUITE_P(EntryWindows, BoxesByTabTest, ::testing::ValuesIn(kCases));

// A date outside the system month is asked about once: after Yes, leaving the box again asks nothing.
TEST_F(EntryWindowsTest, PayAllocateAsksAboutADateOutsideTheMonthOnce)
{
    common::CheckMonthFlag = true;
    common::SystemMonth = 6;
    ASSERT_TRUE(shell::openWindow(QStringLiteral("frmCreditorAllocPayment"), shell::OpenKind::Child));
    Form *w = Forms::find(QStringLiteral("frmCreditorAllocPayment"));
    ASSERT_TRUE(w);
    auto *date = testsupport::control<QLineEdit>(w, QStringLiteral("txtTransDate"));
    ASSERT_TRUE(date);
    messages().answer(testsupport::MsgResult::vbYes, QStringLiteral("'16/Dec/2026' is a different month"));
    retype(date, QStringLiteral("16/12/2026"));
    tab();
    EXPECT_NE(focused(), date);
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(focusTo(date));
        tab();
        EXPECT_NE(focused(), date) << again;
    }
    EXPECT_EQ(messages().messages().size(), 1);
    messages().verifyAllUsed();
}

} // namespace
