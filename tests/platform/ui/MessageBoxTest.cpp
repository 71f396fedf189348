// Message boxes through the answerer, the rules of the real dialog, and the scripted answerer itself.
#include "platform/ui/MessageBox.h"
#include "support/MessageScript.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform::ui;
using namespace testsupport;

namespace {

// Checks message and input boxes by two routes: a MessageScript that holds queued answers and
// records each box, and the real Qt dialog driven by key presses. A script is created before the
// boxes it answers, and its records are read after them. The line-break and Escape rules are also
// checked directly, as tables of input and expected result. The script's own complaints are tested
// by expecting the failure it raises, so those tests pass only when the script objects.
struct DefaultCase
{
    MsgButtons buttons;
    // A position in the button set, not an answer: vbDefaultButton2 gives vbCancel for vbOKCancel
    // but vbNo for vbYesNo.
    MsgDefault named;
    MsgResult expected;
};

class MessageDefaults : public ::testing::TestWithParam<DefaultCase>
{
};

TEST_P(MessageDefaults, DefaultIsTheFirstButtonUnlessNamed)
{
    MessageScript script;
    // The script replies with the box's own default, so the result shows which button MsgBox
    // chose, not a value set here.
    script.answerDefault();
    EXPECT_EQ(
        MsgBox(QStringLiteral("Sure?"), GetParam().buttons, MsgIcon::vbQuestion, QString(), GetParam().named),
        GetParam().expected);
    EXPECT_EQ(script.last().defaultAnswer, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MessageDefaults,
    ::testing::Values(
        DefaultCase{MsgButtons::vbOKOnly, MsgDefault::vbDefaultButton1, MsgResult::vbOK},
        DefaultCase{MsgButtons::vbOKCancel, MsgDefault::vbDefaultButton1, MsgResult::vbOK},
        DefaultCase{MsgButtons::vbOKCancel, MsgDefault::vbDefaultButton2, MsgResult::vbCancel},
        DefaultCase{MsgButtons::vbYesNo, MsgDefault::vbDefaultButton1, MsgResult::vbYes},
        DefaultCase{MsgButtons::vbYesNo, MsgDefault::vbDefaultButton2, MsgResult::vbNo},
        DefaultCase{MsgButtons::vbYesNoCancel, MsgDefault::vbDefaultButton3, MsgResult::vbCancel},
        DefaultCase{MsgButtons::vbRetryCancel, MsgDefault::vbDefaultButton1, MsgResult::vbRetry},
        // A named button the set does not have falls back to the first.
        DefaultCase{MsgButtons::vbYesNo, MsgDefault::vbDefaultButton3, MsgResult::vbYes}));

TEST(MessageBox, EscapeOnlyWithCancelOrALoneOK)
{
    struct Case
    {
        MsgButtons buttons;
        bool allowed;
        // For a refused Escape this is the value the caller started with, not an answer.
        MsgResult answer;
    };
    for (const Case &c : {Case{MsgButtons::vbOKOnly, true, MsgResult::vbOK},
                          Case{MsgButtons::vbOKCancel, true, MsgResult::vbCancel},
                          Case{MsgButtons::vbYesNo, false, MsgResult::vbOK},
                          Case{MsgButtons::vbYesNoCancel, true, MsgResult::vbCancel},
                          Case{MsgButtons::vbRetryCancel, true, MsgResult::vbCancel}}) {
        // Starts afresh for each case. The vbYesNo row expects this vbOK back, so a refusal must
        // leave the caller's variable untouched.
        MsgResult answer = MsgResult::vbOK;
        EXPECT_EQ(escapeAllowed(c.buttons, &answer), c.allowed) << displayName(c.buttons).toStdString();
        EXPECT_EQ(answer, c.answer) << displayName(c.buttons).toStdString();
    }
}

TEST(MessageBox, EachKindOfLineBreakBreaksOnce)
{
    struct Case
    {
        const char *raw;
        const char *shown;
    };
    // A \r and a \n side by side, in either order, make one break, paired from the left:
    // "a\n\r\n\rb" is two pairs and so two breaks. Two equal characters never pair, so "\r\r" and
    // "\n\n" stay two breaks.
    for (const Case &c :
         {Case{"a\r\nb", "a\nb"}, Case{"a\n\rb", "a\nb"}, Case{"a\rb", "a\nb"}, Case{"a\nb", "a\nb"},
          Case{"a\r\n\r\nb", "a\n\nb"}, Case{"a\n\r\n\rb", "a\n\nb"}, Case{"a\n\nb", "a\n\nb"},
          Case{"a\r\rb", "a\n\nb"}, Case{"a\r\n", "a\n"}, Case{"plain", "plain"}})
        EXPECT_EQ(displayText(QString::fromLatin1(c.raw)), QString::fromLatin1(c.shown)) << c.raw;
}

TEST(MessageBox, RecordsWhatWasSaidAndGivesTheScriptedAnswers)
{
    MessageScript script;
    // Answers are used up in the order queued. The first also requires its box to contain
    // "continue"; the second accepts any text.
    script.answer(MsgResult::vbNo, QStringLiteral("continue")).answer(MsgResult::vbRetry);
    const QString text = QStringLiteral("Line one\r\nDo you want to continue?");
    EXPECT_EQ(MsgBox(text, MsgButtons::vbYesNo, MsgIcon::vbCritical, QStringLiteral("Warning!!!!"),
                     MsgDefault::vbDefaultButton2),
              MsgResult::vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Locked"), MsgButtons::vbRetryCancel, MsgIcon::vbExclamation),
              MsgResult::vbRetry);

    // Stops the test here if a record is missing, before at(0) is read.
    ASSERT_EQ(script.messages().size(), 2);
    const RecordedMessage &first = script.messages().at(0);
    EXPECT_EQ(first.text, text); // raw, breaks as built
    EXPECT_EQ(first.title, QStringLiteral("Warning!!!!"));
    EXPECT_EQ(first.icon, MsgIcon::vbCritical);
    EXPECT_EQ(first.buttons, MsgButtons::vbYesNo);
    EXPECT_EQ(first.defaultAnswer, MsgResult::vbNo);
    // No title of its own: the product name.
    EXPECT_EQ(script.last().title, QStringLiteral("Tolvane Law"));
    // Pins the number itself, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(MsgResult::vbRetry), 4);
}

TEST(MessageBox, InputBoxGivesTheTypedTextOrEmptyOnCancel)
{
    MessageScript script;
    script.type(QStringLiteral("1234")).cancelInput();
    // The typed "1234" wins over the offered "1".
    EXPECT_EQ(InputBox(QStringLiteral("Enter number"), QString(), QStringLiteral("1")),
              QStringLiteral("1234"));
    // QString compares null and empty as equal, so either would pass for a cancelled input.
    EXPECT_EQ(InputBox(QStringLiteral("Enter number"), QStringLiteral("Find")), QString());
    ASSERT_EQ(script.inputs().size(), 2);
    EXPECT_EQ(script.inputs().at(0).title, QStringLiteral("Tolvane Law"));
    EXPECT_EQ(script.inputs().at(0).defaultText, QStringLiteral("1"));
    EXPECT_EQ(script.inputs().at(1).title, QStringLiteral("Find"));
}

TEST(MessageBox, BeepIsCounted)
{
    MessageScript script;
    Beep();
    Beep();
    EXPECT_EQ(script.beeps(), 2);
}

TEST(MessageScript, UnexpectedBoxFailsWithItsTextAndGetsASafeAnswer)
{
    // Starts as vbYes, so the vbNo below can only have come from the unscripted box.
    MsgResult answer = MsgResult::vbYes;
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            answer = MsgBox(QStringLiteral("Delete everything?"), MsgButtons::vbYesNo);
        },
        "Unexpected message box: [Tolvane Law] \"Delete everything?\"");
    EXPECT_EQ(answer, MsgResult::vbNo);
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            answer = MsgBox(QStringLiteral("Post?"), MsgButtons::vbYesNoCancel);
        },
        "Post?");
    // With a Cancel button the fallback is vbCancel; the Yes/No box above had none and gave vbNo.
    EXPECT_EQ(answer, MsgResult::vbCancel);
    // Exactly one failure is allowed inside the block, so the inner EXPECT_EQ must itself pass.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            EXPECT_EQ(InputBox(QStringLiteral("Reference")), QString());
        },
        "Unexpected input box");
}

// Each block has its own script because an unused answer is reported when the script goes out of
// scope. A mismatched answer must still count as used, or a second failure would break the
// expectation.
TEST(MessageScript, AnswersAreCheckedAgainstTheBox)
{
    // An answer the box cannot give.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.answer(MsgResult::vbYes);
            EXPECT_EQ(MsgBox(QStringLiteral("Done"), MsgButtons::vbOKOnly), MsgResult::vbOK);
        },
        "not a button of");
    // Text the box does not say.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.answer(MsgResult::vbOK, QStringLiteral("posted"));
            MsgBox(QStringLiteral("Cancelled"));
        },
        "does not say \"posted\"");
    // An answer never asked for.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.answer(MsgResult::vbYes, QStringLiteral("Exit?"));
        },
        "was never asked for");
    // An input box where a message box was scripted.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.answer(MsgResult::vbOK);
            InputBox(QStringLiteral("Amount"));
        },
        "expected a message box but an input box came");
}

// The real dialog, driven by keys once it is up.
MsgResult realBoxWithKeys(MsgButtons buttons, MsgDefault named, QList<int> keys, QString *shown = nullptr)
{
    // MsgBox blocks until the box closes, so the keys have to come from a timer running in the
    // dialog's own event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks before the box is up do nothing, and takeFirst needs a non-empty list. The last
        // key must close the box, or MsgBox never returns.
        if (!box || keys.isEmpty())
            return;
        // Read before the key is sent, since that key may close the box.
        if (shown)
            *shown = box->text();
        // One key per tick: {Escape, Return} sends Escape first and Return on a later tick.
        QTest::keyClick(box, static_cast<Qt::Key>(keys.takeFirst()));
    });
    poll.start(20);
    return MsgBox(QStringLiteral("Real\r\nbox"), buttons, MsgIcon::vbQuestion, QString(), named);
}

TEST(MessageBox, RealDialogHonoursDefaultAndEscape)
{
    const RealDialogs realDialogs;
    // With an answerer in place no real dialog would open for the keys to reach.
    ASSERT_EQ(messageAnswerer(), nullptr);
    // Esc does nothing in a Yes/No box; Enter then takes the named default.
    QString shown;
    EXPECT_EQ(realBoxWithKeys(MsgButtons::vbYesNo, MsgDefault::vbDefaultButton2,
                              {Qt::Key_Escape, Qt::Key_Return}, &shown),
              MsgResult::vbNo);
    // The \r\n passed in arrives in the dialog as a single \n.
    EXPECT_EQ(shown, QStringLiteral("Real\nbox"));
    EXPECT_EQ(realBoxWithKeys(MsgButtons::vbOKCancel, MsgDefault::vbDefaultButton1, {Qt::Key_Escape}),
              MsgResult::vbCancel);
    EXPECT_EQ(realBoxWithKeys(MsgButtons::vbOKOnly, MsgDefault::vbDefaultButton1, {Qt::Key_Escape}),
              MsgResult::vbOK);
    EXPECT_EQ(realBoxWithKeys(MsgButtons::vbYesNoCancel, MsgDefault::vbDefaultButton1, {Qt::Key_Return}),
              MsgResult::vbYes);
}

} // namespace
