/*
 * Answers message boxes and input boxes from a list of steps, used up in the order the test added
 * them. A box asks takeStep for the next step, which must be of the box's own kind; the box is
 * then recorded with the answer it got, whether or not it was expected. A script makes itself the
 * current answerer when built and puts back the one it found when destroyed, so nested scripts
 * must end in reverse order. Under the scripts lies a fallback that fails the running test, or
 * ends a second process.
 */
#include "MessageScript.h"

#include "support/SecondProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

using platform::ui::buttonsOf;
using platform::ui::displayName;

namespace {

// Boxes with Yes, No and Cancel get Cancel, and Yes and No alone get No. With neither Cancel nor
// No the first button is taken, so the list must not be empty.
MsgResult safeAnswer(MsgButtons buttons)
{
    const QVector<MsgResult> all = buttonsOf(buttons);
    if (all.contains(MsgResult::vbCancel))
        return MsgResult::vbCancel;
    if (all.contains(MsgResult::vbNo))
        return MsgResult::vbNo;
    return all.first();
}

std::string describe(const platform::ui::MessageRequest &r)
{
    return QStringLiteral("[%1] \"%2\" (%3, %4)")
        .arg(r.title, r.text, displayName(r.buttons), displayName(r.icon))
        .toStdString();
}

std::string describe(const platform::ui::InputRequest &r)
{
    return QStringLiteral("[%1] \"%2\"").arg(r.title, r.prompt).toStdString();
}

// Nothing would answer the box: a test would wait for its time-out, a second process for ever.
[[noreturn]] void endSecondProcess(const std::string &shown)
{
    std::fprintf(stderr, "Unexpected %s\n", shown.c_str());
    // _Exit runs no exit handlers or static destructors and need not flush the streams, so what is
    // still buffered must be written out here.
    std::fflush(nullptr);
    std::_Exit(kUnscriptedBoxExit);
}

class UnscriptedBoxes : public platform::ui::MessageAnswerer
{
public:
    MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        const std::string shown = "message box: " + describe(request);
        if (inSecondProcess())
            endSecondProcess(shown);
        ADD_FAILURE() << "Unexpected " << shown;
        return safeAnswer(request.buttons);
    }
    QString answerInput(const platform::ui::InputRequest &request) override
    {
        const std::string shown = "input box: " + describe(request);
        if (inSecondProcess())
            endSecondProcess(shown);
        ADD_FAILURE() << "Unexpected " << shown;
        return QString();
    }
    void beep() override {}
};

} // namespace

platform::ui::MessageAnswerer &unscriptedBoxes()
{
    // Built on first use and kept until the process ends, so a pointer to it stays valid as the
    // answerer between scripts.
    static UnscriptedBoxes answerer;
    return answerer;
}

MessageScript::MessageScript()
{
    m_previous = platform::ui::setMessageAnswerer(this);
}

MessageScript::~MessageScript()
{
    verifyAllUsed();
    platform::ui::setMessageAnswerer(m_previous);
}

MessageScript &MessageScript::answer(MsgResult result, const QString &textContains)
{
    m_steps.append({Kind::Message, result, textContains});
    return *this;
}

MessageScript &MessageScript::answerDefault(const QString &textContains)
{
    // The vbOK here only fills the field: answerMessage takes the box's own default button for
    // this kind of step.
    m_steps.append({Kind::MessageDefault, MsgResult::vbOK, textContains});
    return *this;
}

MessageScript &MessageScript::type(const QString &reply)
{
    // The text field holds the reply to return for an input step, but the wording to look for in a
    // message step.
    m_steps.append({Kind::Input, MsgResult::vbOK, reply});
    return *this;
}

MessageScript &MessageScript::cancelInput()
{
    m_steps.append({Kind::InputCancel, MsgResult::vbCancel, QString()});
    return *this;
}

void MessageScript::verifyAllUsed()
{
    // Starts at the first unused step: with five steps and three taken, the fourth and fifth are
    // each reported.
    for (qsizetype i = m_next; i < m_steps.size(); ++i) {
        const Step &s = m_steps.at(i);
        const bool message = s.kind == Kind::Message || s.kind == Kind::MessageDefault;
        ADD_FAILURE() << "Scripted " << (message ? "message box answer " : "input box answer ")
                      << (s.kind == Kind::Message ? displayName(s.result).toStdString() : std::string())
                      << (s.text.isEmpty() ? "" : " for \"") << s.text.toStdString()
                      << (s.text.isEmpty() ? "" : "\"") << " was never asked for";
    }
    // Emptying the list keeps the destructor from reporting the same steps again. The index must
    // go back to 0 with it, or steps added later would be skipped.
    m_steps.clear();
    m_next = 0;
}

RecordedMessage MessageScript::last() const
{
    if (m_messages.isEmpty()) {
        ADD_FAILURE() << "No message box was shown";
        return {};
    }
    return m_messages.last();
}

void MessageScript::clearRecord()
{
    m_messages.clear();
    m_inputs.clear();
    m_beeps = 0;
}

// Null means that the failure is already reported and the caller must choose an answer itself. The
// pointer leads into m_steps, so it holds only until steps are added or cleared.
const MessageScript::Step *MessageScript::takeStep(bool forMessage, const QString &shown)
{
    // The index stays put here, so an answer added after this failure is still the next one taken.
    if (m_next >= m_steps.size()) {
        ADD_FAILURE() << "Unexpected " << shown.toStdString();
        return nullptr;
    }
    const Step &s = m_steps.at(m_next);
    const bool isMessage = s.kind == Kind::Message || s.kind == Kind::MessageDefault;
    if (isMessage != forMessage) {
        ADD_FAILURE() << "The script expected " << (isMessage ? "a message box" : "an input box") << " but "
                      << (forMessage ? "a message box" : "an input box") << " came: " << shown.toStdString();
        ++m_next; // the test has failed; do not blame the boxes after this one
        return nullptr;
    }
    ++m_next;
    return &s;
}

MsgResult MessageScript::answerMessage(const platform::ui::MessageRequest &request)
{
    RecordedMessage rec;
    rec.text = request.text;
    rec.title = request.title;
    rec.icon = request.icon;
    rec.buttons = request.buttons;
    rec.defaultIndex = request.defaultIndex;
    // The index counts from 0 and must lie within the box's buttons: for Yes and No, index 1 gives
    // No.
    rec.defaultAnswer = buttonsOf(request.buttons).at(request.defaultIndex);

    const Step *step =
        takeStep(true, QStringLiteral("message box: ") + QString::fromStdString(describe(request)));
    if (!step) {
        rec.expected = false;
        rec.answer = safeAnswer(request.buttons);
    } else {
        // Wrong wording fails the test, but the step is used up and its answer still given, so the
        // program runs on as scripted. The match is case-sensitive.
        if (!step->text.isEmpty() && !request.text.contains(step->text))
            ADD_FAILURE() << "Message box " << describe(request) << " does not say \""
                          << step->text.toStdString() << "\"";
        rec.answer = step->kind == Kind::MessageDefault ? rec.defaultAnswer : step->result;
        // An answer the box has no button for is replaced, so the calling program does not get a
        // result that the real box could not return.
        if (!buttonsOf(request.buttons).contains(rec.answer)) {
            ADD_FAILURE() << "Scripted answer " << displayName(rec.answer).toStdString()
                          << " is not a button of " << describe(request);
            rec.answer = safeAnswer(request.buttons);
        }
    }
    m_messages.append(rec);
    return rec.answer;
}

QString MessageScript::answerInput(const platform::ui::InputRequest &request)
{
    RecordedInput rec{request.prompt, request.title, request.defaultText, QString(), true};
    const Step *step =
        takeStep(false, QStringLiteral("input box: ") + QString::fromStdString(describe(request)));
    if (!step) {
        rec.expected = false; // answered as Cancel
    } else if (step->kind == Kind::Input) {
        // A cancel step takes neither branch and keeps the null string set above, the same value
        // an unexpected box returns; only the expected flag tells the two apart.
        rec.answer = step->text;
    }
    m_inputs.append(rec);
    return rec.answer;
}

void MessageScript::beep()
{
    ++m_beeps;
}

} // namespace testsupport
