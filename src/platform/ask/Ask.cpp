/*
 * Turns message boxes, input boxes and beeps into calls on whichever answerer is installed: the
 * one set in front if there is one, otherwise the window layer's dialogs. MsgBox and InputBox
 * count the call, settle the title and, for a message box, the default button, then hand over a
 * complete request, so an answerer has no defaults to work out. With no answerer they log the text
 * and return a fixed answer instead of waiting. The answerers are not owned here, so whoever
 * installs one must keep it alive until it is replaced.
 */
#include "platform/ask/Ask.h"
#include "platform/ask/Asked.h"

#include <QStringList>
#include <QtDebug>

namespace platform::ask {

namespace {
MessageAnswerer *g_answerer = nullptr;
MessageAnswerer *g_dialogs = nullptr;

MessageAnswerer *answererNow()
{
    // Looked up afresh for each box, so a change of answerer takes effect with the next one.
    // Clearing the front answerer uncovers the dialogs, which stay installed underneath.
    return g_answerer ? g_answerer : g_dialogs;
}
} // namespace

QString productName()
{
    return QStringLiteral("Tolvane Law");
}

MessageAnswerer::~MessageAnswerer() = default;

QVector<MsgResult> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::vbOKOnly:
        return {MsgResult::vbOK};
    case MsgButtons::vbOKCancel:
        return {MsgResult::vbOK, MsgResult::vbCancel};
    case MsgButtons::vbYesNo:
        return {MsgResult::vbYes, MsgResult::vbNo};
    case MsgButtons::vbYesNoCancel:
        return {MsgResult::vbYes, MsgResult::vbNo, MsgResult::vbCancel};
    case MsgButtons::vbRetryCancel:
        return {MsgResult::vbRetry, MsgResult::vbCancel};
    }
    // Reached only by a value outside the enum. A lone OK keeps the list from being empty, which
    // MsgBox relies on when it picks a button by index.
    return {MsgResult::vbOK};
}

bool escapeAllowed(MsgButtons buttons, MsgResult *answer)
{
    const QVector<MsgResult> all = buttonsOf(buttons);
    MsgResult r;
    // Of the five sets only vbYesNo ends in false: it has two buttons and neither is Cancel.
    if (all.contains(MsgResult::vbCancel))
        r = MsgResult::vbCancel;
    else if (all.size() == 1 && all.first() == MsgResult::vbOK)
        r = MsgResult::vbOK;
    else
        return false;
    // Written only on success, so a caller can preload a fallback that survives a false return, as
    // MsgBox does.
    if (answer)
        *answer = r;
    return true;
}

QString displayText(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\r' || c == u'\n') {
            // A pair of different break characters is one break.
            const QChar other = c == u'\r' ? u'\n' : u'\r';
            // CR LF LF gives two breaks: the first LF is skipped as the partner of the CR, the
            // second counts by itself. CR CR also stays two, since equal characters never pair.
            if (i + 1 < raw.size() && raw.at(i + 1) == other)
                ++i;
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

QString displayName(MsgResult result)
{
    switch (result) {
    case MsgResult::vbOK:
        return QStringLiteral("OK");
    case MsgResult::vbCancel:
        return QStringLiteral("Cancel");
    case MsgResult::vbRetry:
        return QStringLiteral("Retry");
    case MsgResult::vbYes:
        return QStringLiteral("Yes");
    case MsgResult::vbNo:
        return QStringLiteral("No");
    }
    return QString();
}

QString displayName(MsgButtons buttons)
{
    QStringList names;
    for (MsgResult r : buttonsOf(buttons))
        names << displayName(r);
    return names.join(u'/');
}

QString displayName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QStringLiteral("no icon");
    case MsgIcon::vbCritical:
        return QStringLiteral("critical");
    case MsgIcon::vbExclamation:
        return QStringLiteral("exclamation");
    case MsgIcon::vbQuestion:
        return QStringLiteral("question");
    case MsgIcon::vbInformation:
        return QStringLiteral("information");
    }
    return QString();
}

MessageAnswerer *setMessageAnswerer(MessageAnswerer *answerer)
{
    // The caller gets the old pointer back so that it can restore it after a temporary
    // replacement.
    MessageAnswerer *old = g_answerer;
    g_answerer = answerer;
    return old;
}

MessageAnswerer *messageAnswerer()
{
    return g_answerer;
}

MessageAnswerer *setDialogs(MessageAnswerer *dialogs)
{
    MessageAnswerer *old = g_dialogs;
    g_dialogs = dialogs;
    return old;
}

namespace {
quint64 asked = 0;
} // namespace

quint64 questionsAsked()
{
    return asked;
}

MsgResult MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title,
                 MsgDefault defaultButton)
{
    // Counted before an answerer is looked for, so a box that falls through to the logged answer
    // counts too.
    ++asked;
    MessageRequest req;
    req.text = text;
    req.title = title.isEmpty() ? productName() : title;
    req.buttons = buttons;
    req.icon = icon;
    const int wanted = static_cast<int>(defaultButton);
    // The enum starts at 0 and so serves as an index. vbDefaultButton3 on a vbYesNo box is 2,
    // which is not below the size of 2, and falls back to the first button.
    req.defaultIndex = wanted < buttonsOf(buttons).size() ? wanted : 0;
    if (MessageAnswerer *a = answererNow())
        return a->answerMessage(req);
    // Nobody to ask: Cancel never goes on with something the user did not agree to.
    MsgResult answer = buttonsOf(buttons).at(req.defaultIndex);
    // Leaves the default button's answer in place for vbYesNo: No if the caller named
    // vbDefaultButton2, otherwise Yes.
    escapeAllowed(buttons, &answer);
    qWarning().noquote() << req.title << ":" << displayText(text) << "->" << displayName(answer);
    return answer;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    ++asked;
    InputRequest req{prompt, title.isEmpty() ? productName() : title, defaultText};
    if (MessageAnswerer *a = answererNow())
        return a->answerInput(req);
    qWarning().noquote() << req.title << ":" << displayText(prompt) << "-> Cancel";
    return QString();
}

void Beep()
{
    if (MessageAnswerer *a = answererNow())
        a->beep();
}

} // namespace platform::ask
