// The windows and routines of other subsystems that the main window opens, found by name. Each subsystem's
// windows are entered here as they are built (registerKnownWindows); until then an entry that names one says
// "not available yet" rather than doing nothing.
#pragma once

#include "common/Globals.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

// The four ways the main window opens a window: the single instance as a child window; the same with its
// remembered placement restored first; the single instance modally; a new instance each time.
enum class OpenKind { Child, Placed, Modal, New };

// Makes or finds the window: `fresh` asks for a new instance (New), else the single one.
using FormMaker = std::function<platform::ui::Form *(bool fresh)>;
// Runs before the window is shown (the code-table editor learns its table).
using FormSetUp = std::function<void(platform::ui::Form &)>;

template <class T> FormMaker makerOf()
{
    return [](bool fresh) -> platform::ui::Form * {
        if (fresh)
            return new T;
        return platform::ui::Forms::instance<T>();
    };
}

void registerWindow(const QString &name, FormMaker make);
template <class T> void registerForm(const QString &name)
{
    registerWindow(name, makerOf<T>());
}
void registerRoutine(const QString &name, std::function<void()> run);
// A public procedure of a window, run on its loaded instance (frmClients.cmdClientRecord_Click).
void registerProcedure(const QString &window, const QString &procedure,
                       std::function<void(platform::ui::Form &)> run);

bool isWindowAvailable(const QString &name);
// The names of every window entered, in name order.
QStringList registeredWindows();
bool isRoutineAvailable(const QString &name);
bool isProcedureAvailable(const QString &window, const QString &procedure);
// Every name entered, sorted.
QStringList windowNames();
QStringList routineNames();
// Tests: the window's maker, to open it past the rights of the catalogue; empty when it is missing.
FormMaker windowMaker(const QString &name);

// The message of an entry whose window or routine is not built yet.
void notAvailableYet(const QString &what);

// Opens the window the way asked; `what` names the entry in the "not available yet" message. For Modal it
// returns once the window has closed. False when the window is missing (after the message) or refused to
// load.
bool openWindow(const QString &name, OpenKind kind, common::WindowPlace *place = nullptr,
                const FormSetUp &setUp = {}, const QString &what = {});
// Runs the routine; false (after the message) when it is missing.
bool runRoutine(const QString &name, const QString &what = {});
// Runs the procedure on the loaded window; false when the window is not loaded or it is missing.
bool runProcedure(const QString &window, const QString &procedure);

// Enters every window and routine that exists so far. Runs once, on first use of the catalogue.
void registerKnownWindows();

// Tests: what it registers lasts as long as it lives; the catalogue is put back afterwards.
class CatalogueScope
{
public:
    CatalogueScope();
    ~CatalogueScope();
    CatalogueScope(const CatalogueScope &) = delete;
    CatalogueScope &operator=(const CatalogueScope &) = delete;
};

} // namespace shell
