#include "platform/ui/Form.h"

#include "platform/ui/MdiMainForm.h"
#include "platform/ui/ScreenArea.h"
#include "platform/ui/Validation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <stdexcept>

namespace platform::ui {

namespace {
QList<Form *> g_loaded;
QList<Form *> g_living; // every window made, loaded or not
QList<Form *> g_inExec; // innermost last
QPointer<Form> g_main;
Form::ModalHook g_modalHook;

// Resets a flag however the scope is left, unless the window went with it.
class FlagScope
{
public:
    FlagScope(Form *form, bool &flag) : m_form(form), m_flag(flag) { m_flag = true; }
    ~FlagScope()
    {
        if (m_form)
            m_flag = false;
    }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    QPointer<Form> m_form;
    bool &m_flag;
};

Form *formOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *f = qobject_cast<Form *>(w))
            return f;
    return nullptr;
}

QPushButton *defaultButtonOf(Form *form)
{
    for (QPushButton *button : form->findChildren<QPushButton *>())
        if (button->isDefault() && button->isVisible() && button->isEnabled() && formOf(button) == form)
            return button;
    return nullptr;
}

// Unloading by code only hides a window, which Qt does not count as closing it: the main window's unload
// ends the program all the same, unless a window that is not ours is still on screen.
void endWithMainWindow(const QWidget *main)
{
    if (!Application::running() || !QGuiApplication::quitOnLastWindowClosed())
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != main && w->isVisible() && w->testAttribute(Qt::WA_QuitOnClose) &&
            (type == Qt::Window || type == Qt::Dialog))
            return;
    }
    QCoreApplication::quit();
}

// A window of its own that no one placed opens in the middle of the main window, or of the screen before
// there is one, as the message boxes do; wherever it was put, it stands wholly on the screen.
void centre(QWidget *window)
{
    if (!window->testAttribute(Qt::WA_Moved)) {
        window->ensurePolished();
        if (QLayout *l = window->layout())
            l->activate();
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize();
        QRect over;
        if (Form *main = Forms::mainForm(); main && main != window && main->isVisible())
            over = main->frameGeometry();
        else
            over = screenArea(window);
        if (!over.isEmpty())
            window->move(over.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    keepOnScreen(*window);
}

// A dialog keeps its size, and grows only when what it holds needs more.
class GrowOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            auto *window = static_cast<QWidget *>(watched);
            if (QLayout *l = window->layout()) {
                const QSize need = l->totalMinimumSize();
                if (need.width() > window->width() || need.height() > window->height())
                    window->setFixedSize(window->size().expandedTo(need));
            }
        }
        return false;
    }
};

// A dialog is not sized by the user: the window manager then draws no sizing handle along its foot.
void fixSize(QWidget *window)
{
    window->setFixedSize(window->size().expandedTo(window->minimumSizeHint()));
    if (window->layout() && !window->property("growsOnly").toBool()) {
        window->setProperty("growsOnly", true);
        window->installEventFilter(new GrowOnly(window));
    }
}

// Enter in a box presses the default button before the box or its key filter sees the key: a filter that
// takes capitals or digits only would otherwise swallow it. Windows whose focus model has a default
// button leave it to the model, and so do code and date boxes (Enter there moves on as Tab does).
class DefaultButtonFilter : public QObject
{
public:
    static void install()
    {
        static DefaultButtonFilter *filter = [] {
            auto *made = new DefaultButtonFilter(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        (void)filter;
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(ev);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
            return false; // Ctrl+Enter is a line feed the box may want
        auto *box = qobject_cast<QLineEdit *>(obj);
        if (!box || qobject_cast<QComboBox *>(box->parentWidget()))
            return false;
        if (takesEnterAsTab(box))
            return false;
        if (ValidationModel *model = ValidationModel::ruling(box); model && model->defaultButton())
            return false;
        // As the key would travel: the box's own window first, then those around it.
        for (Form *form = formOf(box); form; form = formOf(form->parentWidget())) {
            if (QPushButton *button = defaultButtonOf(form)) {
                button->click();
                return true;
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};
} // namespace

Form::Form(QWidget *parent) : QWidget(parent)
{
    if (qApp)
        DefaultButtonFilter::install();
    g_living.append(this);
}

Form::~Form()
{
    leaveRegistry();
    g_living.removeAll(this);
    g_inExec.removeAll(this);
    if (g_main == this)
        g_main = nullptr;
}

QString Form::formName() const
{
    const QString cls = QString::fromLatin1(metaObject()->className());
    return cls.mid(cls.lastIndexOf(u':') + 1);
}

void Form::leaveRegistry()
{
    g_loaded.removeAll(this);
}

bool Form::load()
{
    if (m_loaded)
        return true;
    // A class without Q_OBJECT would go by its base's name.
    if (metaObject() == &Form::staticMetaObject || metaObject() == &MdiMainForm::staticMetaObject)
        throw std::logic_error("A window class must declare Q_OBJECT");
    setObjectName(formName());
    m_loaded = true;
    g_loaded.append(this);
    QPointer<Form> self(this);
    bool ok = false;
    try {
        ok = Form_Load();
    } catch (...) {
        if (self) {
            m_loaded = false;
            leaveRegistry();
        }
        throw;
    }
    if (!self)
        return false;
    if (!ok && m_loaded) {
        // Refused to open: what Load took, Load gives back; nothing to ask.
        m_loaded = false;
        leaveRegistry();
    }
    return m_loaded;
}

bool Form::showModeless()
{
    if (!load())
        return false;
    const bool opening = !isVisible();
    // A window of its own (a preview, a chooser opened from a record) stands over the main window.
    const bool own = opening && this != g_main && (windowType() == Qt::Window || windowType() == Qt::Dialog);
    if (own)
        centre(this);
    show();
    // Its frame is known once it is on screen, and only once the window manager has framed it.
    if (own)
        keepOnScreenOnceShown(*this);
    raise();
    activateWindow();
    if (opening && !isMdiChild())
        Form_Activate();
    return true;
}

int Form::exec()
{
    m_result = 0;
    if (!load())
        return 0;
    if (!isWindow() || !(windowFlags() & Qt::Dialog))
        setWindowFlags(windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    QPointer<Form> self(this);
    try {
        return runModal();
    } catch (...) {
        // A modal window that an error got out of would block the program: it goes first.
        if (self)
            abandon();
        throw;
    }
}

int Form::runModal()
{
    if (isWindow()) {
        centre(this);
        fixSize(this);
    }
    show();
    if (isWindow())
        keepOnScreenOnceShown(*this);
    activateWindow();
    Form_Activate();

    QPointer<Form> self(this);
    int result = 0;
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, [&] {
        result = m_result;
        loop.quit();
    });
    // However exec() is left, the window is no longer in it.
    FlagScope inExec(this, m_inExec);
    g_inExec.append(this);
    struct LeaveExec
    {
        Form *form;
        ~LeaveExec() { g_inExec.removeAll(form); }
    } leaveExec{this};
    if (g_modalHook)
        g_modalHook(*this);
    if (self && m_loaded)
        loop.exec(QEventLoop::DialogExec);
    return result;
}

void Form::done(int result)
{
    m_result = result;
    unload(UnloadMode::Code);
}

bool Form::unload(UnloadMode mode)
{
    if (!m_loaded)
        return true;
    if (m_unloading)
        return false;
    if (!askUnload(mode))
        return false;
    if (this == g_main) {
        // Every other window is asked before any goes, so a refusal leaves all as they were.
        const QList<QPointer<Form>> others = othersFromLast();
        for (const QPointer<Form> &f : others)
            if (f && f->isLoaded() && !f->askUnload(UnloadMode::MainExit))
                return false;
        for (const QPointer<Form> &f : others)
            if (f)
                f->finishUnload();
    }
    finishUnload();
    return true;
}

QList<QPointer<Form>> Form::othersFromLast() const
{
    QList<QPointer<Form>> others;
    for (Form *f : g_loaded)
        if (f != this)
            others.prepend(f);
    return others;
}

bool Form::askUnload(UnloadMode mode)
{
    if (m_unloading)
        return false;
    FlagScope unloading(this, m_unloading);
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    return !cancel;
}

void Form::finishUnload()
{
    if (!m_loaded)
        return;
    {
        FlagScope unloading(this, m_unloading);
        Form_Unload();
    }
    leave();
}

void Form::leave()
{
    m_loaded = false;
    leaveRegistry();
    hide();
    emit unloaded();
    if (g_main == this)
        endWithMainWindow(this);
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        // Closed by its close box (or by Qt), Qt deletes it itself, later: it must not be handed out again
        // meanwhile.
        m_deleting = true;
        if (!m_closing)
            deleteLater();
    }
}

void Form::endModalOf(QObject *where)
{
    for (QObject *o = where; o; o = o->parent()) {
        auto *f = qobject_cast<Form *>(o);
        if (f && g_inExec.contains(f)) {
            f->abandon();
            return;
        }
    }
}

void Form::abandon() noexcept
{
    if (!m_loaded)
        return;
    try {
        FlagScope unloading(this, m_unloading);
        Form_Unload();
    } catch (...) {
        // Its Unload failed too; the window goes all the same and the first error is the one told.
    }
    leave();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QPushButton *button = defaultButtonOf(this)) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (!m_loaded || m_unloading) {
        event->accept();
        return;
    }
    bool ok = false;
    {
        FlagScope closing(this, m_closing);
        ok = unload(UnloadMode::CloseBox);
    }
    if (ok)
        event->accept();
    else
        event->ignore();
}

bool Form::event(QEvent *event)
{
    try {
        return QWidget::event(event);
    } catch (...) {
        handleHandlerError(this);
        return true;
    }
}

bool Form::isMdiChild() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget()) != nullptr;
}

ValidationModel *Form::validation()
{
    return ValidationModel::of(this);
}

Form::ModalHook Form::setModalHook(ModalHook hook)
{
    ModalHook old = std::move(g_modalHook);
    g_modalHook = std::move(hook);
    return old;
}

int Forms::count()
{
    return static_cast<int>(g_loaded.size());
}

QList<Form *> Forms::loaded()
{
    return g_loaded;
}

bool Forms::isLoaded(const QString &name)
{
    return find(name) != nullptr;
}

Form *Forms::find(const QString &name)
{
    for (Form *f : g_loaded)
        if (f->formName() == name)
            return f;
    return nullptr;
}

Form *Forms::waiting(const QMetaObject *type)
{
    for (Form *f : g_living)
        if (f->metaObject() == type && !f->m_loaded && !f->m_deleting)
            return f;
    return nullptr;
}

void Forms::deleteWaiting()
{
    const QList<Form *> living = g_living;
    for (Form *f : living)
        if (g_living.contains(f) && !f->m_loaded && !f->m_deleting && f->testAttribute(Qt::WA_DeleteOnClose))
            delete f;
}

void Forms::adopt(Form *made)
{
    made->setAttribute(Qt::WA_DeleteOnClose);
    made->setObjectName(made->formName());
}

bool Forms::anyBut(const Form *me)
{
    for (Form *f : g_loaded)
        if (f != me && f != g_main)
            return true;
    return false;
}

Form *Forms::mainForm()
{
    return g_main;
}

void Forms::setMainForm(Form *main)
{
    g_main = main;
}

bool Forms::closeAll(UnloadMode mode, OnRefusal onRefusal)
{
    QList<QPointer<Form>> walk;
    for (Form *f : g_loaded)
        walk.append(f);
    for (qsizetype i = walk.size() - 1; i >= 0; --i) {
        Form *f = walk.at(i);
        if (!f || !f->isLoaded() || f == g_main)
            continue;
        if (!f->isMdiChild() && f->isVisible())
            continue; // a window of its own on screen is not ours to close
        if (!f->unload(mode) && onRefusal == OnRefusal::Stop)
            return false;
    }
    return count() <= 1;
}

} // namespace platform::ui
