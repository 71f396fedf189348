// Answers every box with the first of its buttons it prefers (Cancel, else No, unless told otherwise), else
// its first, and keeps what each said: for the tests whose subject is not the windows' own messages.
#pragma once

#include "platform/ui/MessageBox.h"

#include <QStringList>
#include <QVector>

namespace shelltest {

class AnyBox : public platform::ui::MessageAnswerer
{
public:
    AnyBox() : m_previous(platform::ui::setMessageAnswerer(this)) {}
    ~AnyBox() override { platform::ui::setMessageAnswerer(m_previous); }
    AnyBox(const AnyBox &) = delete;
    AnyBox &operator=(const AnyBox &) = delete;

    QVector<platform::ui::MsgResult> preferred{platform::ui::MsgResult::vbCancel,
                                               platform::ui::MsgResult::vbNo};
    QStringList told; // each box's text, white space folded

    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        told.append(request.text.simplified());
        const QVector<platform::ui::MsgResult> buttons = platform::ui::buttonsOf(request.buttons);
        for (platform::ui::MsgResult answer : preferred)
            if (buttons.contains(answer))
                return answer;
        return buttons.front();
    }
    QString answerInput(const platform::ui::InputRequest &) override { return {}; }
    void beep() override {}

private:
    platform::ui::MessageAnswerer *m_previous;
};

} // namespace shelltest
