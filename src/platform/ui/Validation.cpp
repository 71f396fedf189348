#include "platform/ui/Validation.h"

#include "platform/ask/Asked.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace platform::ui {

namespace {
const char *const kCausesValidation = "tolvaneCausesValidation";
const char *const kHasPicker = "tolvaneHasPicker";

bool isActivation(int reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
} // namespace

void setCausesValidation(QWidget *control, bool causes)
{
    control->setProperty(kCausesValidation, causes);
}

bool causesValidation(const QWidget *control)
{
    const QVariant v = control->property(kCausesValidation);
    return !v.isValid() || v.toBool();
}

bool takesEnterAsTab(QWidget *box)
{
    if (!box || !box->property(kHasPicker).toBool())
        return false;
    const ValidationModel *model = ValidationModel::ruling(box);
    return model && model->hasCheck(box);
}

// One application filter for every window that has a model.
class ValidationFilter : public QObject
{
public:
    static ValidationFilter &instance()
    {
        static ValidationFilter *f = [] {
            auto *filter = new ValidationFilter(qApp);
            qApp->installEventFilter(filter);
            return filter;
        }();
        return *f;
    }

    QHash<const QWidget *, ValidationModel *> models;

    ValidationModel *modelFor(QWidget *w) const
    {
        for (QWidget *p = w; p; p = p->parentWidget()) {
            if (ValidationModel *m = models.value(p))
                return m;
            if (p->isWindow())
                return nullptr; // a pop-up or dialog is a window of its own
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        const QEvent::Type t = ev->type();
        if (t != QEvent::FocusIn && t != QEvent::FocusOut && t != QEvent::MouseButtonPress &&
            t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick && t != QEvent::KeyPress &&
            t != QEvent::Shortcut)
            return false;
        if (!obj->isWidgetType() || models.isEmpty())
            return false;
        auto *w = static_cast<QWidget *>(obj);
        ValidationModel *m = modelFor(w);
        if (!m)
            return false;
        switch (t) {
        case QEvent::FocusOut:
            return m->onFocusOut(w, static_cast<QFocusEvent *>(ev)->reason());
        case QEvent::FocusIn:
            return m->onFocusIn(w, static_cast<QFocusEvent *>(ev)->reason());
        case QEvent::KeyPress:
            return m->onKey(w, static_cast<QKeyEvent *>(ev)->key());
        case QEvent::Shortcut:
            return m->onShortcut(w);
        default:
            return m->onMouse(w, t);
        }
    }

private:
    using QObject::QObject;
};

ValidationModel *ValidationModel::of(QWidget *root)
{
    ValidationFilter &f = ValidationFilter::instance();
    if (ValidationModel *m = f.models.value(root))
        return m;
    return new ValidationModel(root);
}

ValidationModel *ValidationModel::ruling(QWidget *control)
{
    return ValidationFilter::instance().modelFor(control);
}

ValidationModel::ValidationModel(QWidget *root) : QObject(root), m_root(root)
{
    ValidationFilter::instance().models.insert(root, this);
    connect(root, &QObject::destroyed, this, [this] {
        auto &models = ValidationFilter::instance().models;
        for (auto it = models.begin(); it != models.end();)
            it = it.value() == this ? models.erase(it) : std::next(it);
    });
    if (QWidget *f = QApplication::focusWidget(); f && owns(f))
        m_current = f;
}

ValidationModel::~ValidationModel()
{
    ValidationFilter::instance().models.remove(m_root.data());
    // The root may already be gone: remove by value too.
    auto &models = ValidationFilter::instance().models;
    for (auto it = models.begin(); it != models.end();)
        it = it.value() == this ? models.erase(it) : std::next(it);
}

void ValidationModel::setCheck(QWidget *box, std::function<bool()> check)
{
    if (!m_checks.contains(box))
        connect(box, &QObject::destroyed, this, [this, box] { m_checks.remove(box); });
    m_checks.insert(box, std::move(check));
}

bool ValidationModel::hasCheck(const QWidget *box) const
{
    return m_checks.contains(box);
}

void ValidationModel::setDefaultButton(QAbstractButton *button)
{
    m_default = button;
}

void ValidationModel::setCancelButton(QAbstractButton *button)
{
    m_cancel = button;
}

void ValidationModel::attachPicker(QWidget *box, QAbstractButton *button)
{
    box->setProperty(kHasPicker, true);
    button->setFocusPolicy(Qt::ClickFocus);
    QPointer<QAbstractButton> b(button);
    connect(this, &ValidationModel::gotFocus, button, [box, b](QWidget *w) {
        if (w == box && b)
            setCausesValidation(b, false);
    });
    connect(this, &ValidationModel::lostFocus, button, [box, b](QWidget *w) {
        if (w == box && b)
            setCausesValidation(b, true);
    });
}

bool ValidationModel::setFocusTo(QWidget *target)
{
    if (!target)
        return false;
    if (target->window()->isActiveWindow() || !owns(target)) {
        target->setFocus(Qt::OtherFocusReason);
        return target->hasFocus() || !target->window()->isActiveWindow();
    }
    // Qt only records the focus of an inactive window: judge the move here.
    if (QWidget *box = dueCheck(target)) {
        if (!runCheck(box))
            return false;
        m_pending = nullptr;
    }
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

bool ValidationModel::owns(const QWidget *w) const
{
    return w && ValidationFilter::instance().modelFor(const_cast<QWidget *>(w)) == this;
}

QWidget *ValidationModel::dueCheck(QWidget *target)
{
    if (m_inCheck)
        return nullptr; // a check that shows a message must not start another
    if (!causesValidation(target)) {
        if (!m_pending && m_current && m_current != target && hasCheck(m_current))
            m_pending = m_current;
        return nullptr;
    }
    QWidget *box = m_pending ? m_pending.data() : m_current.data();
    if (!box || box == target || !hasCheck(box) || !box->isVisible() || !box->isEnabled()) {
        m_pending = nullptr;
        return nullptr;
    }
    return box;
}

QWidget *ValidationModel::firstRefused(const QList<QWidget *> &order)
{
    const QList<QPointer<QWidget>> boxes(order.begin(), order.end());
    QPointer<ValidationModel> self(this);
    for (const QPointer<QWidget> &box : boxes)
        if (box && m_checks.contains(box) && box->isEnabled() && !box->isHidden() && !runCheck(box))
            return self ? box.data() : nullptr;
    return nullptr;
}

bool ValidationModel::runCheck(QWidget *box)
{
    const std::function<bool()> check = m_checks.value(box);
    m_inCheck = true;
    QPointer<ValidationModel> self(this);
    const bool ok = !check || check();
    if (self)
        m_inCheck = false;
    return ok;
}

void ValidationModel::dropMouseClick()
{
    // Qt hands the focus over before it delivers the press; the press follows at once. Its release is still
    // to come only while the button is held: one let go over a message box went to the box.
    m_dropPress = true;
    m_dropRelease = QGuiApplication::mouseButtons() != Qt::NoButton;
    QTimer::singleShot(0, this, [this] { m_dropPress = false; });
}

void ValidationModel::activateButton(QAbstractButton *button)
{
    if (!button->isEnabled() || !button->isVisible())
        return;
    if (QWidget *box = dueCheck(button)) {
        if (!runCheck(box)) {
            if (box != m_current)
                box->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_pending = nullptr;
    }
    button->click();
}

bool ValidationModel::onFocusOut(QWidget *w, int reason)
{
    if (m_keeping)
        return true; // the widget we take the focus back from never had it
    QWidget *to = QApplication::focusWidget();
    if (isActivation(reason) || !to || !owns(to))
        return false; // the window lost activation: no check
    if (to == m_passed) {
        m_passed = nullptr;
        return false;
    }
    QWidget *box = dueCheck(to);
    if (!box)
        return false;

    // Take the focus back into the box the user is leaving while its check runs, so that the check
    // (and any message it shows) sees a settled window.
    m_keeping = w;
    w->setFocus(Qt::OtherFocusReason);
    m_keeping = nullptr;

    QPointer<QWidget> target(to);
    const quint64 asked = platform::ask::questionsAsked();
    const bool ok = runCheck(box);
    if (!ok) {
        if (reason == Qt::MouseFocusReason)
            dropMouseClick();
        if (box != w)
            box->setFocus(Qt::OtherFocusReason);
        return true; // w keeps (or has already passed on) the focus
    }
    m_pending = nullptr;
    if (!target)
        return true;
    // A click whose check asked a question: the button was let go over the question, so the press that
    // follows would leave the button down and click nothing. The click goes on once the user has answered.
    QPointer<QAbstractButton> clickAfter;
    if (reason == Qt::MouseFocusReason && platform::ask::questionsAsked() != asked &&
        QGuiApplication::mouseButtons() == Qt::NoButton)
        clickAfter = qobject_cast<QAbstractButton *>(target.data());
    // Make the move again ourselves; Qt then repeats its own FocusIn, which we drop.
    m_passed = target;
    target->setFocus(static_cast<Qt::FocusReason>(reason));
    m_passed = nullptr;
    // Qt's repeat comes before this event is done, or not at all: a stale mark must not drop a later move.
    m_skipIn = target;
    QTimer::singleShot(0, this, [this] { m_skipIn = nullptr; });
    if (clickAfter) {
        dropMouseClick();
        QTimer::singleShot(0, clickAfter, [clickAfter] {
            if (clickAfter->isEnabled() && clickAfter->isVisible())
                clickAfter->click();
        });
    }
    return true;
}

bool ValidationModel::onFocusIn(QWidget *w, int reason)
{
    if (m_keeping)
        return w == m_keeping.data(); // it never lost the focus
    // A check that opened a window of its own left ours inactive: our move was only recorded, Qt repeats
    // nothing, and the focus arrives when the window is active again.
    if (m_skipIn && w == m_skipIn && !isActivation(reason)) {
        m_skipIn = nullptr;
        return true;
    }
    m_skipIn = nullptr;
    if (w != m_current) {
        QPointer<QWidget> old = m_current;
        m_current = w;
        if (old)
            emit lostFocus(old);
        emit gotFocus(w);
    }
    return false;
}

bool ValidationModel::onMouse(QWidget *, int type)
{
    if (type == QEvent::MouseButtonRelease) {
        const bool drop = m_dropRelease;
        m_dropRelease = false;
        return drop;
    }
    if (m_dropPress) {
        m_dropPress = false;
        return true;
    }
    m_dropRelease = false;
    return false;
}

bool ValidationModel::onShortcut(QWidget *w)
{
    // An access key clicks its button after moving the focus: judge the move before either happens.
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button || !button->isEnabled())
        return false;
    QWidget *box = dueCheck(button);
    if (!box)
        return false;
    if (!runCheck(box)) {
        if (box != m_current)
            box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    m_pending = nullptr;
    if (button->focusPolicy() != Qt::NoFocus) {
        m_passed = button;
        button->setFocus(Qt::ShortcutFocusReason);
        m_passed = nullptr;
    }
    return false;
}

bool ValidationModel::onKey(QWidget *w, int key)
{
    if (key == Qt::Key_Escape) {
        if (!m_cancel)
            return false;
        activateButton(m_cancel);
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
        return false;
    if (takesEnterAsTab(w)) {
        // The cashier's Enter after a code: the box is left as by Tab, through its check.
        QKeyEvent tabKey(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tabKey);
        return true;
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        button->click();
        return true;
    }
    if (!m_default)
        return false;
    activateButton(m_default);
    return true;
}

} // namespace platform::ui
