// Message boxes, input boxes and the beep. Every one the program shows goes through here, so that a
// test can install an answerer in place of the real dialog and check what was said.
#pragma once

#include <QString>
#include <QVector>

namespace platform::ui {

// The product name, also the title of a box that gives none.
QString productName();

enum class MsgButtons { vbOKOnly, vbOKCancel, vbYesNo, vbYesNoCancel, vbRetryCancel };
enum class MsgIcon { None, vbCritical, vbExclamation, vbQuestion, vbInformation };
// Which button is the default: the first unless another is named.
enum class MsgDefault { vbDefaultButton1, vbDefaultButton2, vbDefaultButton3 };
// The answers keep the run time's numbers, which some callers compare with.
enum class MsgResult { vbOK = 1, vbCancel = 2, vbRetry = 4, vbYes = 6, vbNo = 7 };

struct MessageRequest
{
    QString text;  // raw, line breaks as the caller built them
    QString title; // as shown: the product name when the caller gave none
    MsgButtons buttons = MsgButtons::vbOKOnly;
    MsgIcon icon = MsgIcon::None;
    int defaultIndex = 0; // index into buttonsOf(buttons)
};

struct InputRequest
{
    QString prompt;
    QString title;
    QString defaultText;
};

// The buttons of a set, left to right.
QVector<MsgResult> buttonsOf(MsgButtons buttons);
// The answer Esc (and the close box) gives, or none when the set has no Cancel and is not a lone OK.
bool escapeAllowed(MsgButtons buttons, MsgResult *answer = nullptr);
// The text as shown: CR LF, LF CR, a lone CR and a lone LF each become one line break.
QString displayText(const QString &raw);
QString displayName(MsgResult result);
QString displayName(MsgButtons buttons);
QString displayName(MsgIcon icon);

// Stands in for the real dialogs while installed (tests).
class MessageAnswerer
{
public:
    virtual ~MessageAnswerer();
    virtual MsgResult answerMessage(const MessageRequest &request) = 0;
    // The text typed; "" for Cancel.
    virtual QString answerInput(const InputRequest &request) = 0;
    virtual void beep() = 0;
};

// Installs an answerer (nullptr: the real dialogs); returns the one it replaces.
MessageAnswerer *setMessageAnswerer(MessageAnswerer *answerer);
MessageAnswerer *messageAnswerer();

MsgResult MsgBox(const QString &text, MsgButtons buttons = MsgButtons::vbOKOnly, MsgIcon icon = MsgIcon::None,
                 const QString &title = QString(), MsgDefault defaultButton = MsgDefault::vbDefaultButton1);
// Cancel gives "".
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());
void Beep();

} // namespace platform::ui
