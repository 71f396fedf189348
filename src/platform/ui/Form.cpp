#include "platform/ui/Form.h"

#include "platform/ui/Validation.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPointer>

namespace platform::ui {

namespace {
QList<Form *> g_loaded;
QPointer<Form> g_main;
Form::ModalHook g_modalHook;
} // namespace

Form::Form(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
}

Form::~Form()
{
    leaveRegistry();
    if (g_main == this)
        g_main = nullptr;
}

void Form::leaveRegistry()
{
    g_loaded.removeAll(this);
}

bool Form::load()
{
    if (m_loaded)
        return true;
    m_loaded = true;
    g_loaded.append(this);
    QPointer<Form> self(this);
    const bool ok = Form_Load();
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
    show();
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
    show();
    activateWindow();
    Form_Activate();

    QPointer<Form> self(this);
    int result = 0;
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, [&] {
        result = m_result;
        loop.quit();
    });
    m_inExec = true;
    if (g_modalHook)
        g_modalHook(*this);
    if (self && m_loaded)
        loop.exec(QEventLoop::DialogExec);
    if (self)
        m_inExec = false;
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
    m_unloading = true;
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    if (cancel) {
        m_unloading = false;
        return false;
    }
    Form_Unload();
    m_loaded = false;
    leaveRegistry();
    hide();
    m_unloading = false;
    emit unloaded();
    if (testAttribute(Qt::WA_DeleteOnClose) && !m_closing)
        deleteLater();
    return true;
}

void Form::closeEvent(QCloseEvent *event)
{
    if (!m_loaded || m_unloading) {
        event->accept();
        return;
    }
    m_closing = true;
    const bool ok = unload(UnloadMode::CloseBox);
    m_closing = false;
    if (ok)
        event->accept();
    else
        event->ignore();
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
