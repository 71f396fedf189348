// The focus rules every window relies on. A box may have a check; when the focus is about to leave it for
// a control that causes validation, the check runs first and a refusal keeps the focus in the box and drops
// the click, key or call that tried to move it. Controls that do not cause validation (Cancel, Clear, a
// picker button while its box has the focus) leave the box's check pending until the next validating move.
//
// Qt cannot veto a focus change, so an application event filter watches each window that has a model:
// the move is judged when the old widget is told it lost the focus, a refusal puts the focus straight
// back, and the mouse press or access key behind it never reaches its button.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

namespace platform::ui {

// Default true. Kept on the control itself.
void setCausesValidation(QWidget *control, bool causes);
bool causesValidation(const QWidget *control);

// A code or date box: a box with a check and a picker beside it. Enter there moves on as Tab does,
// whatever the window's default button, so the cashier's Enter after a code takes it.
bool takesEnterAsTab(QWidget *box);

class ValidationModel : public QObject
{
    Q_OBJECT
public:
    // The model of a window: everything inside root that has no nearer model of its own.
    static ValidationModel *of(QWidget *root);
    // The model that rules a control, if any; makes none.
    static ValidationModel *ruling(QWidget *control);
    ~ValidationModel() override;

    QWidget *root() const { return m_root; }

    // The box's check: true accepts, false keeps the focus in the box.
    void setCheck(QWidget *box, std::function<bool()> check);
    bool hasCheck(const QWidget *box) const;

    // Enter clicks the default button, Esc the cancel button; both obey the check like a click would.
    void setDefaultButton(QAbstractButton *button);
    void setCancelButton(QAbstractButton *button);
    QAbstractButton *defaultButton() const { return m_default; }

    // The picker button beside a box: no check while the box has the focus, no tab stop.
    void attachPicker(QWidget *box, QAbstractButton *button);

    // Moves the focus as the rules allow; false when a check refused (the focus is then in that box).
    bool setFocusTo(QWidget *target);
    // Runs the check of every box of `order` the user can reach, in that order, as leaving it would: the
    // first that refuses (it has said why), or nullptr when all accept.
    QWidget *firstRefused(const QList<QWidget *> &order);

    // The box whose check waits for the next validating move, if any.
    QWidget *pending() const { return m_pending; }
    // The control of this window that has (or last had) the focus.
    QWidget *current() const { return m_current; }

signals:
    void gotFocus(QWidget *control);
    void lostFocus(QWidget *control);

private:
    explicit ValidationModel(QWidget *root);
    friend class ValidationFilter;

    bool owns(const QWidget *w) const;
    // The box whose check must pass before the focus goes to target (nullptr: none); keeps the pending box.
    QWidget *dueCheck(QWidget *target);
    bool runCheck(QWidget *box);
    void dropMouseClick();
    void activateButton(QAbstractButton *button);

    bool onFocusOut(QWidget *w, int reason);
    bool onFocusIn(QWidget *w, int reason);
    bool onMouse(QWidget *w, int type);
    bool onShortcut(QWidget *w);
    bool onKey(QWidget *w, int key);

    QPointer<QWidget> m_root;
    QHash<const QWidget *, std::function<bool()>> m_checks;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_pending;
    QPointer<QAbstractButton> m_default;
    QPointer<QAbstractButton> m_cancel;
    QPointer<QWidget> m_passed;  // the move a check has just allowed, made by us
    QPointer<QWidget> m_skipIn;  // Qt repeats the FocusIn of a move we re-made inside its own
    QPointer<QWidget> m_keeping; // the box we hold the focus in while its check runs
    bool m_inCheck = false;
    bool m_dropPress = false;
    bool m_dropRelease = false;
};

} // namespace platform::ui
