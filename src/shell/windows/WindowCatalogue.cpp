/*
 * Keeps three tables, of windows, routines and window procedures, and opens or runs their entries
 * by name. Access goes through catalogue(), which fills the tables on first use and links in the
 * windows below the shell. openWindow and runRoutine check the user's rights, look the name up and
 * only then act, with a message when it is missing. CatalogueScope saves the tables and puts them
 * back.
 */
#include "shell/windows/WindowCatalogue.h"

#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "shell/windows/EntryRights.h"
#include "widgets/Placement.h"
#include "widgets/WindowLinks.h"

#include <QHash>
#include <vector>

namespace shell {

using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::MdiMainForm;

namespace {

// Copied whole by CatalogueScope, so anything added here is saved and restored with the rest.
struct Catalogue
{
    QHash<QString, FormMaker> windows;
    QHash<QString, std::function<void()>> routines;
    QHash<QString, std::function<void(Form &)>> procedures; // "window.procedure"
};

// The bare store, without the first-use filling that catalogue() adds.
Catalogue &catalogueStore()
{
    static Catalogue store;
    return store;
}

// A stack, so that scopes can nest; they must end in the reverse order of their start.
std::vector<Catalogue> &savedCatalogues()
{
    static std::vector<Catalogue> saved;
    return saved;
}

Catalogue &catalogue()
{
    static bool known = false;
    if (!known) {
        // Set before registering, because registerWindow and its fellows call catalogue()
        // themselves and would otherwise start the filling again without end.
        known = true;
        registerKnownWindows();
        // Windows below the main window reach the catalogue through the link, for the rest of the run.
        static const widgets::WindowLinksScope links(
            [](const QString &name, widgets::LinkKind kind, const QString &what) {
                // A link cannot ask for Placed, since it has no WindowPlace to give; whatever is
                // neither Modal nor New opens as a child.
                const OpenKind how = kind == widgets::LinkKind::Modal ? OpenKind::Modal
                                     : kind == widgets::LinkKind::New ? OpenKind::New
                                                                      : OpenKind::Child;
                return openWindow(name, how, nullptr, {}, what);
            },
            [](const QString &name, const QString &what) { return runRoutine(name, what); });
    }
    return catalogueStore();
}

QString procedureKey(const QString &window, const QString &procedure)
{
    return window + QLatin1Char('.') + procedure;
}

} // namespace

// Entering a name again replaces its earlier maker.
void registerWindow(const QString &name, FormMaker make)
{
    catalogue().windows.insert(name, std::move(make));
}

void registerRoutine(const QString &name, std::function<void()> run)
{
    catalogue().routines.insert(name, std::move(run));
}

void registerProcedure(const QString &window, const QString &procedure, std::function<void(Form &)> run)
{
    catalogue().procedures.insert(procedureKey(window, procedure), std::move(run));
}

bool isWindowAvailable(const QString &name)
{
    return catalogue().windows.contains(name);
}

QStringList registeredWindows()
{
    QStringList names = catalogue().windows.keys();
    names.sort();
    return names;
}

bool isRoutineAvailable(const QString &name)
{
    return catalogue().routines.contains(name);
}

bool isProcedureAvailable(const QString &window, const QString &procedure)
{
    return catalogue().procedures.contains(procedureKey(window, procedure));
}

QStringList windowNames()
{
    QStringList names = catalogue().windows.keys();
    names.sort();
    return names;
}

QStringList routineNames()
{
    QStringList names = catalogue().routines.keys();
    names.sort();
    return names;
}

// A missing name yields an empty function, which must be tested before it is called.
FormMaker windowMaker(const QString &name)
{
    return catalogue().windows.value(name);
}

void notAvailableYet(const QString &what)
{
    platform::ui::MsgBox(what + QStringLiteral(" is not available yet."), platform::ui::MsgButtons::vbOKOnly,
                         platform::ui::MsgIcon::vbInformation);
}

bool openWindow(const QString &name, OpenKind kind, common::WindowPlace *place, const FormSetUp &setUp,
                const QString &what)
{
    // Whoever asks for it, from a menu, a task or a window below the shell.
    if (refuse(windowNeeds(name)))
        return false;
    // Looked up after the rights check, so a refused user does not also get the "not available
    // yet" message.
    const auto found = catalogue().windows.constFind(name);
    if (found == catalogue().windows.constEnd()) {
        notAvailableYet(what.isEmpty() ? name : what);
        return false;
    }
    // Only New asks for a fresh instance. A maker may return null, which ends the call without a
    // message.
    Form *window = (*found)(kind == OpenKind::New);
    if (!window)
        return false;
    // Has to run before exec, which comes back only once the window has closed.
    if (setUp)
        setUp(*window);
    if (kind == OpenKind::Modal) {
        window->exec();
        return true;
    }
    // Null while no MDI main window exists; the window then stands on its own and any placement is
    // ignored.
    auto *main = qobject_cast<MdiMainForm *>(Forms::mainForm());
    if (!main)
        return window->showModeless();
    if (kind == OpenKind::Placed && place)
        return widgets::showPlaced(*main, *window, *place);
    return main->showChild(window);
}

bool runRoutine(const QString &name, const QString &what)
{
    if (refuse(windowNeeds(name)))
        return false;
    const auto found = catalogue().routines.constFind(name);
    if (found == catalogue().routines.constEnd()) {
        notAvailableYet(what.isEmpty() ? name : what);
        return false;
    }
    // A copy: the routine may change the catalogue (a test's scope ending).
    const std::function<void()> run = *found;
    run();
    return true;
}

// Finds only a window that is already loaded and gives no message, so the caller can fall back on
// opening another one.
bool runProcedure(const QString &window, const QString &procedure)
{
    Form *loaded = Forms::find(window);
    const auto found = catalogue().procedures.constFind(procedureKey(window, procedure));
    if (!loaded || found == catalogue().procedures.constEnd())
        return false;
    const std::function<void(Form &)> run = *found;
    run(*loaded);
    return true;
}

// Copies through catalogue(), so the known windows are entered before the copy is taken and are
// still there after the restore.
CatalogueScope::CatalogueScope()
{
    savedCatalogues().push_back(catalogue());
}

// Writes straight to the store; the constructor has already made sure that the first filling is
// done.
CatalogueScope::~CatalogueScope()
{
    catalogueStore() = std::move(savedCatalogues().back());
    savedCatalogues().pop_back();
}

} // namespace shell
