// The scripted answerer of message boxes and input boxes. A test states the answers it gives, in order;
// every box shown is recorded (title, text, icon, buttons) for assertions. A box the script did not expect,
// an answer that is not one of the box's buttons, and answers left unused fail the test.
#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>
#include <QVector>

namespace testsupport {

using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;

struct RecordedMessage
{
    QString text;  // raw
    QString title; // as shown
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::vbOKOnly;
    int defaultIndex = 0;
    MsgResult defaultAnswer = MsgResult::vbOK;
    MsgResult answer = MsgResult::vbOK;
    bool expected = true;
};

struct RecordedInput
{
    QString prompt;
    QString title;
    QString defaultText;
    QString answer;
    bool expected = true;
};

class MessageScript : public platform::ui::MessageAnswerer
{
public:
    // Installs itself until destroyed.
    MessageScript();
    ~MessageScript() override;
    MessageScript(const MessageScript &) = delete;
    MessageScript &operator=(const MessageScript &) = delete;

    // The next message box is answered so; with textContains, its raw text must contain it.
    MessageScript &answer(MsgResult result, const QString &textContains = QString());
    // The next message box is answered with its default button.
    MessageScript &answerDefault(const QString &textContains = QString());
    // The next input box: typed text, or Cancel.
    MessageScript &type(const QString &reply);
    MessageScript &cancelInput();

    int remaining() const { return static_cast<int>(m_steps.size() - m_next); }
    // Fails the test for each answer not used yet (the destructor does too), then forgets them.
    void verifyAllUsed();

    const QVector<RecordedMessage> &messages() const { return m_messages; }
    const QVector<RecordedInput> &inputs() const { return m_inputs; }
    // The last message box; fails the test when there was none.
    RecordedMessage last() const;
    int beeps() const { return m_beeps; }
    // Forgets what was recorded (not the script).
    void clearRecord();

    MsgResult answerMessage(const platform::ui::MessageRequest &request) override;
    QString answerInput(const platform::ui::InputRequest &request) override;
    void beep() override;

private:
    enum class Kind { Message, MessageDefault, Input, InputCancel };
    struct Step
    {
        Kind kind;
        MsgResult result;
        QString text;
    };
    const Step *takeStep(bool forMessage, const QString &shown);

    platform::ui::MessageAnswerer *m_previous = nullptr;
    QVector<Step> m_steps;
    qsizetype m_next = 0;
    QVector<RecordedMessage> m_messages;
    QVector<RecordedInput> m_inputs;
    int m_beeps = 0;
};

// The answerer under every script, installed between tests: a box nobody scripted fails the running test
// with its title and text and gets the safe answer (Cancel, else No, else the only button; "" for an input
// box). In a second process it is written to stderr and the process ends with kUnscriptedBoxExit.
platform::ui::MessageAnswerer &unscriptedBoxes();
constexpr int kUnscriptedBoxExit = 3;

// The real dialogs for as long as it lives: for tests of the dialogs themselves, which answer by keys.
class RealDialogs
{
public:
    RealDialogs() : m_previous(platform::ui::setMessageAnswerer(nullptr)) {}
    ~RealDialogs() { platform::ui::setMessageAnswerer(m_previous); }
    RealDialogs(const RealDialogs &) = delete;
    RealDialogs &operator=(const RealDialogs &) = delete;

private:
    platform::ui::MessageAnswerer *m_previous;
};

} // namespace testsupport
