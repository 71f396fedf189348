// The asking interface without a window layer (an engine run with no application's answers): every box
// takes its safe answer, the pointer is counted but not shown, and no window is loaded or closed.
#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/ask/Session.h"

#include <gtest/gtest.h>

using namespace platform::ask;

namespace {

// Takes the application's answers away for as long as it lives.
class NoWindowLayer : public ::testing::Test
{
protected:
    // Each setter returns what was installed before, and the fixture keeps those values so that
    // TearDown can put them back; without that a later test in the same process would run with no
    // application's answers.
    void SetUp() override
    {
        answerer_ = setMessageAnswerer(nullptr);
        dialogs_ = setDialogs(nullptr);
        shower_ = setPointerShower(nullptr);
        layer_ = setWindowLayer(nullptr);
    }
    void TearDown() override
    {
        setWindowLayer(layer_);
        setPointerShower(shower_);
        setDialogs(dialogs_);
        setMessageAnswerer(answerer_);
    }

private:
    MessageAnswerer *answerer_ = nullptr;
    // Same type as answerer_, so the compiler would not notice the two being restored into each
    // other's slot.
    MessageAnswerer *dialogs_ = nullptr;
    PointerShower *shower_ = nullptr;
    WindowLayer *layer_ = nullptr;
};

TEST_F(NoWindowLayer, ABoxTakesCancelWhereItHasOneElseItsDefault)
{
    // vbYesNo is the one set here with a choice but no Cancel, so its default decides: button 1
    // gives vbYes, button 2 gives vbNo. Where there is a Cancel the default button is passed over,
    // as vbRetryCancel gives vbCancel.
    const struct
    {
        MsgButtons buttons;
        MsgDefault defaultButton;
        MsgResult answer;
    } cases[] = {
        {MsgButtons::vbOKOnly, MsgDefault::vbDefaultButton1, MsgResult::vbOK},
        {MsgButtons::vbOKCancel, MsgDefault::vbDefaultButton1, MsgResult::vbCancel},
        {MsgButtons::vbRetryCancel, MsgDefault::vbDefaultButton1, MsgResult::vbCancel},
        {MsgButtons::vbYesNoCancel, MsgDefault::vbDefaultButton1, MsgResult::vbCancel},
        {MsgButtons::vbYesNo, MsgDefault::vbDefaultButton1, MsgResult::vbYes},
        {MsgButtons::vbYesNo, MsgDefault::vbDefaultButton2, MsgResult::vbNo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(displayName(c.buttons).toStdString());
        EXPECT_EQ(MsgBox(QStringLiteral("Unable to update record, record locked."), c.buttons,
                         MsgIcon::vbExclamation, QString(), c.defaultButton),
                  c.answer);
    }
    // The offered 10.00 must not come back: with nobody to ask, an input box answers with an empty
    // text, not with its default.
    EXPECT_EQ(InputBox(QStringLiteral("Enter the amount"), QString(), QStringLiteral("10.00")), QString());
    Beep();
}

// What a test's answerer sees: the request as the caller made it, with the product name as the empty title.
class Recorder : public MessageAnswerer
{
public:
    MsgResult answerMessage(const MessageRequest &request) override
    {
        last = request;
        // Differs from vbCancel, the answer a Retry/Cancel box takes by itself, so the test can
        // tell that the recorder was asked.
        return MsgResult::vbRetry;
    }
    QString answerInput(const InputRequest &) override { return QStringLiteral("typed"); }
    void beep() override { ++beeps; }

    MessageRequest last;
    int beeps = 0;
};

TEST_F(NoWindowLayer, AnAnswererInFrontAnswersEverything)
{
    Recorder recorder;
    setMessageAnswerer(&recorder);
    EXPECT_EQ(MsgBox(QStringLiteral("Locked."), MsgButtons::vbRetryCancel, MsgIcon::vbExclamation),
              MsgResult::vbRetry);
    EXPECT_EQ(recorder.last.title, productName());
    EXPECT_EQ(recorder.last.buttons, MsgButtons::vbRetryCancel);
    EXPECT_EQ(InputBox(QStringLiteral("Name")), QStringLiteral("typed"));
    Beep();
    EXPECT_EQ(recorder.beeps, 1);
    // The recorder is a local and dies before TearDown runs, so it has to be taken out here.
    setMessageAnswerer(nullptr);
}

// A shower that keeps its stack, as the override cursor does.
class Stack : public PointerShower
{
public:
    void push(bool busy) override { shapes.push_back(busy); }
    void pop() override { shapes.pop_back(); }
    // back() on an empty vector is undefined, hence the empty test first.
    bool busyShown() const override { return !shapes.empty() && shapes.back(); }

    std::vector<bool> shapes;
};

TEST_F(NoWindowLayer, ThePointerIsCountedWithOrWithoutAShower)
{
    {
        Hourglass busy;
        EXPECT_EQ(Hourglass::depth(), 1);
        EXPECT_FALSE(Hourglass::showing());
        NormalPointer normal;
    }
    EXPECT_EQ(Hourglass::depth(), 0);

    Stack stack;
    setPointerShower(&stack);
    {
        Hourglass outer;
        Hourglass inner;
        // Two nested hourglasses push one shape: the change from normal to busy reaches the
        // shower, and the second hourglass adds no shape of its own.
        EXPECT_EQ(stack.shapes, std::vector<bool>{true});
        {
            NormalPointer asking;
            NormalPointer again;
            EXPECT_EQ(stack.shapes, (std::vector<bool>{true, false}));
            EXPECT_FALSE(Hourglass::showing());
        }
        // Leaving the block has popped the single false that the two NormalPointers shared, which
        // leaves the true on top.
        EXPECT_TRUE(Hourglass::showing());
    }
    EXPECT_TRUE(stack.shapes.empty());
    setPointerShower(nullptr);
}

TEST_F(NoWindowLayer, NoWindowIsLoadedAndNoneIsClosed)
{
    EXPECT_EQ(loadedWindowCount(), 0);
    // With no layer this has only to return; there is nothing to close.
    closeMainWindow();

    struct Layer : WindowLayer
    {
        int loadedWindowCount() override { return 3; }
        void closeMainWindow() override { ++closed; }
        int closed = 0;
    } layer;
    setWindowLayer(&layer);
    EXPECT_EQ(platform::ask::loadedWindowCount(), 3);
    platform::ask::closeMainWindow();
    EXPECT_EQ(layer.closed, 1);
    setWindowLayer(nullptr);
}

} // namespace
