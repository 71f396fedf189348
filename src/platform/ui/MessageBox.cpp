#include "platform/ui/MessageBox.h"

#include "platform/ui/Hourglass.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

MessageAnswerer *g_answerer = nullptr;

QMessageBox::StandardButton standardButton(MsgResult r)
{
    switch (r) {
    case MsgResult::vbOK:
        return QMessageBox::Ok;
    case MsgResult::vbCancel:
        return QMessageBox::Cancel;
    case MsgResult::vbRetry:
        return QMessageBox::Retry;
    case MsgResult::vbYes:
        return QMessageBox::Yes;
    case MsgResult::vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::vbCritical:
        return QMessageBox::Critical;
    case MsgIcon::vbExclamation:
        return QMessageBox::Warning;
    case MsgIcon::vbQuestion:
        return QMessageBox::Question;
    case MsgIcon::vbInformation:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Qt would let Esc pick No in a Yes/No box; the run time did not, nor did its close box.
class Box : public QMessageBox
{
public:
    explicit Box(bool escapable) : m_escapable(escapable) {}

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!m_escapable && e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (!m_escapable) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool m_escapable;
};

MsgResult showRealBox(const MessageRequest &req)
{
    MsgResult escape = MsgResult::vbCancel;
    const bool escapable = escapeAllowed(req.buttons, &escape);
    Box box(escapable);
    box.setWindowTitle(req.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(req.text));
    box.setIcon(standardIcon(req.icon));
    const QVector<MsgResult> results = buttonsOf(req.buttons);
    QVector<QPushButton *> buttons;
    for (MsgResult r : results)
        buttons.append(box.addButton(standardButton(r)));
    box.setDefaultButton(buttons.at(req.defaultIndex));
    if (escapable)
        box.setEscapeButton(buttons.at(results.indexOf(escape)));
    NormalPointer normal;
    box.exec();
    const int at = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    return at >= 0 ? results.at(at) : escape;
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
    return {MsgResult::vbOK};
}

bool escapeAllowed(MsgButtons buttons, MsgResult *answer)
{
    const QVector<MsgResult> all = buttonsOf(buttons);
    MsgResult r;
    if (all.contains(MsgResult::vbCancel))
        r = MsgResult::vbCancel;
    else if (all.size() == 1 && all.first() == MsgResult::vbOK)
        r = MsgResult::vbOK;
    else
        return false;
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
    MessageAnswerer *old = g_answerer;
    g_answerer = answerer;
    return old;
}

MessageAnswerer *messageAnswerer()
{
    return g_answerer;
}

MsgResult MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title,
                 MsgDefault defaultButton)
{
    MessageRequest req;
    req.text = text;
    req.title = title.isEmpty() ? productName() : title;
    req.buttons = buttons;
    req.icon = icon;
    const int wanted = static_cast<int>(defaultButton);
    req.defaultIndex = wanted < buttonsOf(buttons).size() ? wanted : 0;
    if (g_answerer)
        return g_answerer->answerMessage(req);
    return showRealBox(req);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    InputRequest req{prompt, title.isEmpty() ? productName() : title, defaultText};
    if (g_answerer)
        return g_answerer->answerInput(req);
    NormalPointer normal;
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), req.title, displayText(prompt),
                                                QLineEdit::Normal, defaultText, &ok);
    return ok ? typed : QString();
}

void Beep()
{
    if (g_answerer) {
        g_answerer->beep();
        return;
    }
    QApplication::beep();
}

} // namespace platform::ui
