#include "WidgetDriver.h"

#include "platform/ui/Validation.h"
#include "support/MessageScript.h"
#include "support/SecondProcess.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

using platform::ui::Form;
using platform::ui::UnloadMode;
using platform::ui::ValidationModel;

namespace {

ValidationModel *existingModel(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *m = p->findChild<ValidationModel *>(QString(), Qt::FindDirectChildrenOnly))
            return m;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

QWidget *keyTarget()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        ADD_FAILURE() << "No control has the focus";
    return w;
}

void closeModal(QPointer<Form> f)
{
    if (f && f->isLoaded() && !f->unload(UnloadMode::Code))
        ADD_FAILURE() << "Modal window " << f->formName().toStdString() << " refused to close";
}

// Events are processed meanwhile, so the window may go; false then too.
bool waitUntilActive(const QPointer<Form> &f)
{
    return QTest::qWaitFor([&] { return !f || QApplication::activeWindow() == f; }, kModalActivationMs) && f;
}

} // namespace

void failUnscriptedModal(Form &form)
{
    if (inSecondProcess()) {
        std::fprintf(stderr, "Unexpected modal window %s\n", qPrintable(form.formName()));
        std::fflush(nullptr);
        std::_Exit(kUnscriptedBoxExit);
    }
    ADD_FAILURE() << "Unexpected modal window " << form.formName().toStdString();
    closeModal(&form);
}

bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    const bool active = QTest::qWaitForWindowActive(window);
    if (!active)
        ADD_FAILURE() << "Window " << window->objectName().toStdString() << " did not become active";
    return active;
}

void typeText(QWidget *control, const QString &text)
{
    QTest::keyClicks(control, text);
}

void pressKey(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(control, key, modifiers);
}

void clearText(QLineEdit *box)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
}

void tab()
{
    if (QWidget *w = keyTarget())
        QTest::keyClick(w, Qt::Key_Tab);
}

void backTab()
{
    if (QWidget *w = keyTarget())
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
}

void pressEnter()
{
    if (QWidget *w = keyTarget())
        QTest::keyClick(w, Qt::Key_Return);
}

void pressEscape()
{
    if (QWidget *w = keyTarget())
        QTest::keyClick(w, Qt::Key_Escape);
}

void pressAccessKey(QChar letter)
{
    if (QWidget *w = keyTarget())
        QTest::keyClick(w, letter.toLatin1(), Qt::AltModifier);
}

void click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void doubleClick(QWidget *control)
{
    // A double-click arrives as press, release, double-click, release.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QTest::mouseDClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

bool focusTo(QWidget *control)
{
    if (ValidationModel *m = existingModel(control))
        return m->setFocusTo(control);
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

ModalScript::ModalScript()
{
    m_previous = Form::setModalHook([this](Form &f) { onShown(f); });
}

ModalScript::~ModalScript()
{
    verifyAllUsed();
    Form::setModalHook(std::move(m_previous));
}

ModalScript &ModalScript::next(const QString &formName, Operate operate)
{
    m_steps.append({formName, std::move(operate)});
    return *this;
}

void ModalScript::verifyAllUsed()
{
    for (qsizetype i = m_next; i < m_steps.size(); ++i)
        ADD_FAILURE() << "Modal window " << m_steps.at(i).name.toStdString() << " was never shown";
    m_steps.clear();
    m_next = 0;
}

void ModalScript::onShown(Form &form)
{
    m_shown.append(form.formName());
    QPointer<Form> f(&form);
    if (m_next >= m_steps.size()) {
        ADD_FAILURE() << "Unexpected modal window " << form.formName().toStdString();
    } else {
        const Step step = m_steps.at(m_next++);
        if (step.name != form.formName())
            ADD_FAILURE() << "Expected modal window " << step.name.toStdString() << " but "
                          << form.formName().toStdString() << " was shown";
        else if (!waitUntilActive(f))
            ADD_FAILURE() << "Modal window " << step.name.toStdString() << " did not become active within "
                          << kModalActivationMs << " ms";
        else {
            if (step.operate)
                step.operate(form);
            if (f && f->isLoaded())
                ADD_FAILURE() << "Modal window " << step.name.toStdString() << " was left open";
        }
    }
    closeModal(f);
}

} // namespace testsupport
