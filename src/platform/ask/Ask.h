// The questions and notices the program puts to the user: message boxes, input boxes and the beep. Every
// one goes through here, so the engine can ask in the middle of its work without knowing about windows. The
// window layer answers with its dialogs (installed at application start); a test installs an answerer of
// its own in front of them and checks what was said.
#pragma once

#include <QString>
#include <QVector>

namespace platform::ask {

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

// Whoever answers: the window layer's dialogs, or a test's script in front of them.
class MessageAnswerer
{
public:
    virtual ~MessageAnswerer();
    virtual MsgResult answerMessage(const MessageRequest &request) = 0;
    // The text typed; "" for Cancel.
    virtual QString answerInput(const InputRequest &request) = 0;
    virtual void beep() = 0;
};

// Installs an answerer in front of the dialogs (nullptr: the dialogs again); returns the one it replaces.
MessageAnswerer *setMessageAnswerer(MessageAnswerer *answerer);
MessageAnswerer *messageAnswerer();

// The window layer's real dialogs, installed once by the application. Without them (and without an
// answerer) a box gets its safe answer, Cancel where it has one, else its default button, and is logged.
MessageAnswerer *setDialogs(MessageAnswerer *dialogs);

MsgResult MsgBox(const QString &text, MsgButtons buttons = MsgButtons::vbOKOnly, MsgIcon icon = MsgIcon::None,
                 const QString &title = QString(), MsgDefault defaultButton = MsgDefault::vbDefaultButton1);
// Cancel gives "".
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());
void Beep();

} // namespace platform::ask

// A message box's names together, for a file that puts questions: `using namespace platform::ask::boxes;`.
namespace platform::ask::boxes {
using ask::MsgBox;
using ask::MsgButtons;
using ask::MsgDefault;
using ask::MsgIcon;
using ask::MsgResult;
} // namespace platform::ask::boxes
