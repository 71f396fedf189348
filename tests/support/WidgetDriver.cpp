/*
 * Drives windows through real key and mouse events and answers the modal windows they open. The
 * key helpers without a control argument look up the focused widget at each call, so they follow
 * wherever the last key moved the focus. A ModalScript hooks itself into Form while it lives: each
 * modal window shown takes the next step, is waited for, operated and closed, and steps left over
 * fail the test at the end. Scripts restore the hook they replaced, so nested ones must end in
 * reverse order.
 */
#include "WidgetDriver.h"

#include "common/Globals.h"
#include "platform/ui/Validation.h"
#include "support/MessageScript.h"
#include "support/SecondProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

using platform::ui::Form;
using platform::ui::UnloadMode;
using platform::ui::ValidationModel;

namespace {

// Climbs from the control to its window and takes the first model that is a direct child of a
// widget on the way, so the nearest one wins; null when there is none up to and including the
// window.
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
    // The pointer is null when the window was destroyed meanwhile, and a window already unloaded
    // needs nothing.
    if (f && f->isLoaded() && !f->unload(UnloadMode::Code))
        ADD_FAILURE() << "Modal window " << f->formName().toStdString() << " refused to close";
}

// Events are processed meanwhile, so the window may go; false then too.
bool waitUntilActive(const QPointer<Form> &f)
{
    // A destroyed window ends the wait at once instead of using up the timeout; the last test
    // turns that case into false.
    return QTest::qWaitFor([&] { return !f || QApplication::activeWindow() == f; }, kModalActivationMs) && f;
}

} // namespace

bool showMainWindow(Form *main, int width, int height)
{
    main->resize(width, height);
    main->load();
    return showActive(main);
}

void unloadAllAsAtQuit(Form *keep)
{
    // The flag has to stand during the unloads and be back at false afterwards, or the next test
    // would run as if quitting.
    common::QuitRequested = true;
    for (Form *w : platform::ui::Forms::loaded())
        if (w != keep && w->isLoaded())
            w->unload();
    common::QuitRequested = false;
    // Deferred deletes otherwise wait for an event loop, which a test may not enter again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void failUnscriptedModal(Form &form)
{
    if (inSecondProcess()) {
        std::fprintf(stderr, "Unexpected modal window %s\n", qPrintable(form.formName()));
        // _Exit runs no destructors or exit handlers and need not flush the streams, so the
        // message is flushed first.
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

void typeAhead(const QString &keys)
{
    // The focus is asked for again at each key: in "12\t5" the 1 goes to the first control, the
    // Tab moves on and the 5 goes to whatever has the focus then.
    for (const QChar key : keys) {
        if (key == u'\t')
            tab();
        else if (QWidget *w = keyTarget())
            QTest::keyClicks(w, QString(key));
    }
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
    // A check box or option reacts only on its mark and its text, at its left however wide its cell.
    QRect target = control->rect();
    // With a cell 200 wide and a size hint of 80 the click lands at x 39 instead of 99, which
    // could be past the text.
    if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control))
        target.setWidth(std::min(target.width(), control->sizeHint().width()));
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, target.center());
}

void doubleClick(QWidget *control)
{
    // A double-click arrives as press, release, double-click, release.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QTest::mouseDClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

bool focusTo(QWidget *control)
{
    // The model's answer is passed on, so a refused move gives false; without a model the focus is
    // simply set and the result is true.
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
    // The hook captures this object, so it must be taken back before the object goes; the
    // destructor does so.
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
    // Steps from m_next on were never reached. The list is cleared afterwards, so a call by the
    // test and the one in the destructor do not report the same step twice.
    for (qsizetype i = m_next; i < m_steps.size(); ++i)
        ADD_FAILURE() << "Modal window " << m_steps.at(i).name.toStdString() << " was never shown";
    m_steps.clear();
    m_next = 0;
}

void ModalScript::onShown(Form &form)
{
    m_shown.append(form.formName());
    // The callback may destroy the form, so everything after it goes through this pointer.
    QPointer<Form> f(&form);
    if (m_next >= m_steps.size()) {
        ADD_FAILURE() << "Unexpected modal window " << form.formName().toStdString();
    } else {
        // A copy, because the callback may add steps and move the list's storage. The step is used
        // up even when the name does not match, so the next window is compared with the following
        // step.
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
    // Reached on every path, so a window that was unexpected, wrongly named or left open does not
    // stay up.
    closeModal(f);
}

void expectColumnsFitTheirTexts(const QWidget *list)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(list);
    ASSERT_TRUE(view && view->model()) << "no list";
    const QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<const QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<const QTableView *>(view))
        header = table->horizontalHeader();
    ASSERT_TRUE(header);
    const QAbstractItemModel *model = view->model();
    const int headingMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The item delegate leaves the focus frame margin plus one pixel on each side of a text: a
    // margin of 2 makes 6, so a text of 50 pixels needs a column of 56.
    const int cellMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int c = 0; c < model->columnCount(); ++c) {
        const int width = header->sectionSize(c);
        if (header->isSectionHidden(c) || width == 0)
            continue;
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(width, header->fontMetrics().horizontalAdvance(heading) + headingMargin)
            << qPrintable(list->objectName()) << " heading " << qPrintable(heading) << " is cut";
        // Rows are taken without a parent index, so in a tree the top level is measured.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            const QVariant font = index.data(Qt::FontRole);
            // A cell with its own font, a bold one for example, is measured in that font and not
            // in the view's.
            const QFontMetrics metrics =
                font.isValid() ? QFontMetrics(font.value<QFont>()) : view->fontMetrics();
            EXPECT_GE(width, metrics.horizontalAdvance(text) + cellMargin)
                << qPrintable(list->objectName()) << " column " << qPrintable(heading) << " cuts "
                << qPrintable(text);
        }
    }
}

} // namespace testsupport
