// The base of every window: its life cycle (Load, Activate, QueryUnload, Unload), modal and modeless
// showing, and the program's collection of loaded windows.
#pragma once

#include "platform/ui/ErrorGuard.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform::ui {

class ValidationModel;

// Why a window is being unloaded.
enum class UnloadMode { CloseBox, Code, MainExit };

// Every window class derives from Form and declares Q_OBJECT: its class name is its name.
class Form : public QWidget
{
    Q_OBJECT
public:
    ~Form() override;

    // The class name without its namespace (frmClientDetails); also the objectName from load() on.
    QString formName() const;

    // Loads the window once per opening: joins the loaded windows and runs Form_Load. False when the window
    // refused to open; it is then unloaded again.
    bool load();
    bool isLoaded() const { return m_loaded; }

    // Loads, shows and activates a window that is not a child of the main window.
    bool showModeless();
    // Loads and shows the window modally; returns the result given to done() once it is unloaded (0 when it
    // refused to load or was closed otherwise).
    int exec();
    bool inExec() const { return m_inExec; }
    void done(int result);
    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }

    // Asks QueryUnload (which may refuse), then runs Unload and leaves the loaded windows. A window with
    // Qt::WA_DeleteOnClose is deleted afterwards. The main window, once it agrees, asks every other loaded
    // window with UnloadMode::MainExit (from the last loaded down); one refusal keeps them all, else all
    // unload, the main window last.
    bool unload(UnloadMode mode = UnloadMode::Code);

    // True when this window sits in the main window's MDI area.
    bool isMdiChild() const;

    // The focus rules of this window (made on first use).
    ValidationModel *validation();

    // Connects a signal of one of its controls to a handler of this window (cmdOK_Click); an exception the
    // handler lets go goes to the error protocol before it reaches Qt. (A plain connect is caught only by
    // Application, after passing through Qt's frames, which leak what they held.)
    template <class Sender, class Signal, class W, class... Args>
    QMetaObject::Connection on(Sender *sender, Signal signal, void (W::*handler)(Args...))
    {
        W *self = static_cast<W *>(this);
        return connect(sender, signal, this,
                       [self, handler](Args... args) { guarded(self, [&] { (self->*handler)(args...); }); });
    }
    // The same for any other handler: a lambda with what it needs (cmdDBCode_Click(i)).
    template <class Sender, class SignalClass, class... A, class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) QMetaObject::Connection
        on(Sender *sender, void (SignalClass::*signal)(A...), F &&handler)
    {
        return connectGuarded(this, sender, signal, std::forward<F>(handler));
    }

    // Tests: called with each form as it is shown modally, before the wait for it to close.
    using ModalHook = std::function<void(Form &)>;
    static ModalHook setModalHook(ModalHook hook);

signals:
    void unloaded();

protected:
    explicit Form(QWidget *parent = nullptr);

    virtual bool Form_Load() { return true; }
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool &, UnloadMode) {}
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent *event) override;
    // Enter presses the window's default button, as in a dialog (windows with a focus model have it there).
    void keyPressEvent(QKeyEvent *event) override;
    // Delivers every event of the window under the guard, so an error of its own event handlers stops here
    // rather than in Qt.
    bool event(QEvent *event) override;

private:
    friend class MdiMainForm;
    friend class Forms;
    friend void handleHandlerError(QObject *where) noexcept;
    void fireActivate() { Form_Activate(); }
    void leaveRegistry();
    // QueryUnload alone: false when it refused.
    bool askUnload(UnloadMode mode);
    // Unload without asking: what a refusal cannot stop.
    void finishUnload();
    void leave();
    QList<QPointer<Form>> othersFromLast() const;
    int runModal();
    // Unloads without asking, whatever Unload does.
    void abandon() noexcept;
    // After a handler's error: the innermost window in exec() that `where` belongs to unloads.
    static void endModalOf(QObject *where);

    bool m_loaded = false;
    bool m_deleting = false;
    bool m_unloading = false;
    bool m_closing = false;
    bool m_inExec = false;
    int m_result = 0;
};

// The collection of loaded windows, in the order they were loaded; hidden ones count.
class Forms
{
public:
    enum class OnRefusal { Stop, Continue };

    static int count();
    static QList<Form *> loaded();
    static bool isLoaded(const QString &name);
    static Form *find(const QString &name);

    // The loaded window of class T, else nullptr.
    template <class T> static T *find()
    {
        for (Form *f : loaded())
            if (f->metaObject() == &T::staticMetaObject)
                return qobject_cast<T *>(f);
        return nullptr;
    }
    template <class T> static bool isLoaded() { return find<T>() != nullptr; }
    // The one window of class T: the loaded one, else one made and not yet loaded, else a new one (freed
    // when it unloads).
    template <class T> static T *instance()
    {
        if (T *f = find<T>())
            return f;
        if (Form *f = waiting(&T::staticMetaObject))
            return qobject_cast<T *>(f);
        T *made = new T;
        adopt(made);
        return made;
    }
    // A loaded window other than the main window and me.
    static bool anyBut(const Form *me);

    static Form *mainForm();
    static void setMainForm(Form *main);

    // Unloads, from the last loaded down, every window but the main one that is a child of the main window
    // or hidden; a visible window of its own stays. Stops at the first refusal unless told to go on. True
    // when only the main window (or nothing) is left.
    static bool closeAll(UnloadMode mode = UnloadMode::Code, OnRefusal onRefusal = OnRefusal::Stop);

    // Deletes every window made by instance() that is not loaded: one that refused to load waits there to
    // be handed out again, so a test that is done with its windows starts the next from none.
    static void deleteWaiting();

private:
    static Form *waiting(const QMetaObject *type);
    static void adopt(Form *made);
};

} // namespace platform::ui
