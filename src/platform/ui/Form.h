// The base of every window: its life cycle (Load, Activate, QueryUnload, Unload), modal and modeless
// showing, and the program's collection of loaded windows.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform::ui {

class ValidationModel;

// Why a window is being unloaded.
enum class UnloadMode { CloseBox, Code, MainExit };

class Form : public QWidget
{
    Q_OBJECT
public:
    // name is the window's class name (frmClientDetails) and becomes its objectName.
    explicit Form(const QString &name, QWidget *parent = nullptr);
    ~Form() override;

    QString formName() const { return objectName(); }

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
    // Qt::WA_DeleteOnClose is deleted afterwards.
    bool unload(UnloadMode mode = UnloadMode::Code);

    // True when this window sits in the main window's MDI area.
    bool isMdiChild() const;

    // The focus rules of this window (made on first use).
    ValidationModel *validation();

    // Tests: called with each form as it is shown modally, before the wait for it to close.
    using ModalHook = std::function<void(Form &)>;
    static ModalHook setModalHook(ModalHook hook);

signals:
    void unloaded();

protected:
    virtual bool Form_Load() { return true; }
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool &, UnloadMode) {}
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent *event) override;

private:
    friend class MdiMainForm;
    void fireActivate() { Form_Activate(); }
    void leaveRegistry();

    bool m_loaded = false;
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
    // A loaded window other than the main window and me.
    static bool anyBut(const Form *me);

    static Form *mainForm();
    static void setMainForm(Form *main);

    // Unloads, from the last loaded down, every window but the main one that is a child of the main window
    // or hidden; a visible window of its own stays. Stops at the first refusal unless told to go on. True
    // when only the main window (or nothing) is left.
    static bool closeAll(UnloadMode mode = UnloadMode::Code, OnRefusal onRefusal = OnRefusal::Stop);
};

} // namespace platform::ui
