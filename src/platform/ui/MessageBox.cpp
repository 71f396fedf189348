/*
 * Answers the asking interface's questions with real Qt dialogs. A message request becomes a
 * QMessageBox with its buttons added in the order buttonsOf gives, and the clicked button's place
 * in that order is turned back into a MsgResult. Input requests go to QInputDialog. Both kinds
 * hold a NormalPointer while the dialog is open.
 */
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
        // Accepting Esc without passing it on keeps QMessageBox from acting on it; every other key
        // takes the usual way.
        if (!m_escapable && e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        // An ignored close event leaves the box open, so the question still waits for a button.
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
    // Also the answer when exec() ends without one of the listed buttons; escapeAllowed is handed
    // its address and may change it.
    MsgResult escape = MsgResult::vbCancel;
    const bool escapable = escapeAllowed(req.buttons, &escape);
    Box box(escapable);
    box.setWindowTitle(req.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(req.text));
    box.setIcon(standardIcon(req.icon));
    // results and buttons run in step, and the default, the escape button and the answer all rely
    // on that. With vbYes and vbNo in results, a click on the second button gives index 1 and so
    // vbNo.
    const QVector<MsgResult> results = buttonsOf(req.buttons);
    QVector<QPushButton *> buttons;
    for (MsgResult r : results)
        buttons.append(box.addButton(standardButton(r)));
    // at() needs defaultIndex to lie within the list of buttons.
    box.setDefaultButton(buttons.at(req.defaultIndex));
    if (escapable)
        box.setEscapeButton(buttons.at(results.indexOf(escape)));
    NormalPointer normal;
    box.exec();
    const int at = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    return at >= 0 ? results.at(at) : escape;
}

class Dialogs : public MessageAnswerer
{
public:
    MsgResult answerMessage(const MessageRequest &request) override { return showRealBox(request); }
    QString answerInput(const InputRequest &req) override
    {
        NormalPointer normal;
        bool ok = false;
        const QString typed =
            QInputDialog::getText(QApplication::activeWindow(), req.title, displayText(req.prompt),
                                  QLineEdit::Normal, req.defaultText, &ok);
        // Cancel gives a null string, whatever had been typed.
        return ok ? typed : QString();
    }
    void beep() override { QApplication::beep(); }
};

} // namespace

MessageAnswerer &realDialogs()
{
    static Dialogs dialogs;
    return dialogs;
}

} // namespace platform::ui
