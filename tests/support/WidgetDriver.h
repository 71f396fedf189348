// Operating windows in tests as a user would: controls found by objectName, typing as keys (so key filters
// and Change run), clicks as mouse clicks and focus moves through the window's validation rules; and the
// script of modal windows a test expects, each operated by a callback of the test and closed.
#pragma once

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// The control of window called name; fails the test when there is none of that type.
template <class T = QWidget> T *control(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        ADD_FAILURE() << "No control " << name.toStdString() << " in " << window->objectName().toStdString();
    return found;
}

// Shows the window and waits until it is the active window, so that focus changes happen as on screen.
bool showActive(QWidget *window);

// Key by key, into the control as it is (give it the focus first where that matters).
void typeText(QWidget *control, const QString &text);
void pressKey(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Selects all and deletes it, by keys.
void clearText(QLineEdit *box);
// Keys to whatever has the focus.
void tab();
// Keys as a cashier types them ahead of the screen: each to the control that has the focus as it comes, with
// nothing waited for between them; a "\t" is Tab.
void typeAhead(const QString &keys);
void backTab();
void pressEnter();
void pressEscape();
void pressAccessKey(QChar letter);

// A left click in the middle of the control.
void click(QWidget *control);
void doubleClick(QWidget *control);

// Moves the focus by code, through the window's validation rules when it has them; false when refused.
bool focusTo(QWidget *control);
QWidget *focused();

// Fails the running test for every heading or shown value of the list (a tree or a table) that its column
// is too narrow to show whole, naming the column and the text.
void expectColumnsFitTheirTexts(const QWidget *list);

// The modal windows a test expects, in order. Each is operated by its callback once it is the active window,
// as on screen, so that focus changes and checks happen; one that does not become active within
// kModalActivationMs fails the test. The callback must close the window (a window left open is closed and
// fails the test); an unexpected modal window fails the test and is closed.
constexpr int kModalActivationMs = 2000;

// Sizes, loads and shows a test's main window; false when it did not become active.
[[nodiscard]] bool showMainWindow(platform::ui::Form *main, int width = 1100, int height = 800);

// Unloads every window but `keep`, as at a quit (nothing asks, nothing is saved), and lets Qt free them.
void unloadAllAsAtQuit(platform::ui::Form *keep = nullptr);

// The modal hook under every script, installed between tests: the window fails the running test and is
// closed (in a second process it is written to stderr and the process ends with kUnscriptedBoxExit).
void failUnscriptedModal(platform::ui::Form &form);

class ModalScript
{
public:
    using Operate = std::function<void(platform::ui::Form &)>;
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &next(const QString &formName, Operate operate);
    int remaining() const { return static_cast<int>(m_steps.size() - m_next); }
    void verifyAllUsed();
    // The names of the modal windows shown, in order.
    const QStringList &shown() const { return m_shown; }

private:
    void onShown(platform::ui::Form &form);
    struct Step
    {
        QString name;
        Operate operate;
    };
    platform::ui::Form::ModalHook m_previous;
    QVector<Step> m_steps;
    qsizetype m_next = 0;
    QStringList m_shown;
};

} // namespace testsupport
